#pragma once
// Goods deliveries by truck: loads and their trucks, the step of one load,
// the unloading into the destination tile, and the per-tick run of a gang
// slot's loads over the world's vehicles.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/save/objects/vehicle.hpp"
#include "sim/world/map.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct GangSlot;
}  // namespace sim::world
namespace sim::vehicles::vehicle {
class SpriteFrames;
}
namespace sim::people {
struct TickState;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::economy::goods_delivery {

using world::object::ObjId;

// The vehicle of a delivery entry whose truck is still to be made.
inline constexpr ObjId NO_TRUCK = 0xFFFFFFFF;

// Delivery flag bits: goods kind (3 = none), export load, returning.
inline constexpr std::uint8_t KIND_MASK = 3, NO_GOODS = 3, EXPORT = 4, RETURNING = 0x10;

// A packed tile position: column in the low 16 bits, row in the high 16.
constexpr std::uint32_t pack(std::uint32_t x, std::uint32_t y) { return (x & 0xFFFF) | (y << 16); }
constexpr std::uint16_t column_of(std::uint32_t p) { return static_cast<std::uint16_t>(p & 0xFFFF); }
constexpr std::uint16_t row_of(std::uint32_t p) { return static_cast<std::uint16_t>(p >> 16); }

// The working copy of a delivery entry; `vehicle` is the entry's object id
// plus one (0: none, so a truck still to be made reads 0).
struct DeliveryItem {
  std::uint32_t vehicle = 0;
  std::uint8_t flags = 0;
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::uint8_t amount = 0;
  bool operator==(const DeliveryItem&) const = default;
};

// Goods of one kind waiting at the gang: normal and export units.
struct Pending {
  std::uint32_t normal = 0;
  std::uint32_t exported = 0;
  bool operator==(const Pending&) const = default;
};
using PendingGoods = std::array<Pending, 3>;

// The working copies of a slot's deliveries, in list order.
std::vector<DeliveryItem> world_items(const world::GangSlot& slot);
// The pending goods of a slot: counters 8 + k and 17 + k.
PendingGoods pending_of(const world::GangSlot& slot);
// Writes the pending goods back and rebuilds the deliveries from the items:
// those with a vehicle stay, with their old vehicle and amount.
void store_back(world::GangSlot& slot, const PendingGoods& pending, const std::vector<DeliveryItem>& items,
                std::vector<std::string>& notes);

// What a load's step needs of its vehicle; vehicles are object ids plus one.
class DeliveryVehicles {
 public:
  virtual ~DeliveryVehicles() = default;
  // The kind of the vehicle's first waypoint; none without one.
  virtual std::optional<std::uint8_t> first_waypoint_kind(world::World& w, std::uint32_t vehicle) = 0;
  virtual std::uint32_t drive(world::World& w, std::uint32_t vehicle) = 0;
  virtual void arrived(world::World& w, std::uint32_t vehicle) = 0;
  virtual void turn_back(world::World& w, std::uint32_t vehicle, std::uint16_t x, std::uint16_t y) = 0;
  // 12 truck, 13 car, 0 otherwise.
  virtual std::uint8_t vtype(world::World& w, std::uint32_t vehicle) = 0;
  virtual void release(world::World& w, std::uint32_t vehicle, bool truck) = 0;
  virtual std::uint32_t game_id(world::World& w, std::uint32_t vehicle) = 0;
};

// Unloads an item at its destination; whether it was taken.
using Deliver = std::function<bool(world::World&, const DeliveryItem&)>;

// One step of one load: drive, or arrive and unload, give back or turn back.
void delivery_step(world::World& w, PendingGoods& pending, DeliveryItem& item, DeliveryVehicles& vehicles,
                   const Deliver& deliver);

// What the unloading reads of one tile for one goods kind.
struct TileGoods {
  std::uint8_t kind = 0;
  std::uint16_t status = 0;      // the building's bits_38_b
  std::uint8_t status_byte = 0;  // the building's bits_38_a
  std::uint16_t stock = 0;
  bool trades = false;  // the tile's business deals in the goods kind
  bool linked = false;  // a live object controls the tile
  std::uint8_t linked_kind = 0;
  bool operator==(const TileGoods&) const = default;
};
TileGoods own_update_tile(const world::World& w, std::size_t block, std::size_t cell, std::uint8_t goods);

// Unloads one load of gang slot `slot` into its destination: true when the
// load is used up, false when the destination refuses it.
bool goods_update_world(world::World& w, std::size_t slot, const DeliveryItem& item, std::vector<std::string>& notes);

// What the people tick drives a delivery vehicle with.
struct DriveData {
  const vehicles::vehicle::SpriteFrames* frames = nullptr;
};

// The people tick's own map: a baseline and a driven copy, both the base map
// with the world's pending tile marks; the driven copy's changes go back to
// the world as pending tile marks.
class PeopleDrive {
 public:
  bool built() const { return driven_.has_value(); }
  // The driven copy, made from the base map on first use.
  world::map::Map& build(const world::map::Map& base, const world::World& w);
  const world::map::Map* driven() const { return driven_ ? &*driven_ : nullptr; }
  // Appends a tile mark for every tile the driving changed; drops the copies.
  void finish(world::World& w);

 private:
  std::optional<world::map::Map> driven_;
  std::vector<world::map::Flags2c> baseline_;
};

// The deliveries' vehicles over the world, in the tick (a tick state) or
// from the people tick (no tick state: a vehicle is driven on the people
// drive's copy, a release is recorded and handed to `on_release`).
class WorldVehicles final : public DeliveryVehicles {
 public:
  explicit WorldVehicles(people::TickState* tick) : tick_(tick) {}
  // The people tick's setting; it drives only with both a map and driving data.
  WorldVehicles(const world::map::Map* base, const DriveData* data, std::function<void(world::World&, ObjId)> release);
  std::optional<std::uint8_t> first_waypoint_kind(world::World& w, std::uint32_t vehicle) override;
  std::uint32_t drive(world::World& w, std::uint32_t vehicle) override;
  void arrived(world::World& w, std::uint32_t vehicle) override;
  void turn_back(world::World& w, std::uint32_t vehicle, std::uint16_t x, std::uint16_t y) override;
  std::uint8_t vtype(world::World& w, std::uint32_t vehicle) override;
  void release(world::World& w, std::uint32_t vehicle, bool truck) override;
  std::uint32_t game_id(world::World& w, std::uint32_t vehicle) override;

  std::vector<std::string> notes;
  std::vector<ObjId> released;
  std::optional<PeopleDrive> people_drive;
  const world::map::Map* base_map = nullptr;
  const DriveData* drive_data = nullptr;
  std::function<void(world::World&, ObjId)> on_release;

 private:
  people::TickState* tick_ = nullptr;
};

// Removes the first waypoint of a truck or car, if it has one.
void pop_waypoint(world::World& w, ObjId id);

// Steps the deliveries of one gang slot; the notes it took a way out for.
std::vector<std::string> tick_deliveries(world::World& world, people::TickState& tick, std::size_t slot);

// ---- loads and trucks ----

// A truck asked for by a planned delivery: the entry of the slot's delivery
// list that waits for it, its kind and base value.
struct TruckRequest {
  std::uint32_t entry = 0;
  std::uint8_t kind = 0;
  std::uint16_t base = 0;
  bool operator==(const TruckRequest&) const = default;
};

// The deliveries one gang slot plans over the world before its trucks are made.
struct NewLoads {
  world::World* world = nullptr;
  std::uint32_t slot = 0;
  std::vector<TruckRequest> requests;
};

// The two draws of a new truck: the kind draw with bits 4 to 7 cleared, and
// the base value.
struct TruckDraws {
  std::uint32_t kind = 0;
  std::uint16_t base = 0;
  bool operator==(const TruckDraws&) const = default;
};
TruckDraws truck_ctor_draws(core::rng::GameRng& rng);

// The split of an amount into loads of at most 32 units.
std::vector<std::uint8_t> export_loads(std::int32_t amount);
// One delivery entry per load, each on a free truck or a requested one.
void add_loads(NewLoads& loads, core::rng::GameRng& rng, std::uint32_t from, std::uint32_t to, std::uint8_t goods,
               const std::vector<std::uint8_t>& sizes, bool exported);
// The split and the loads.
void add_deliveries(NewLoads& loads, core::rng::GameRng& rng, std::uint32_t from, std::uint32_t to,
                    std::uint8_t goods, std::int32_t amount, bool exported);

// A tile column and row.
struct ExportPoint {
  std::int16_t x = 0, y = 0;
  bool operator==(const ExportPoint&) const = default;
};
// The nearer of the two export points (a missing one is never chosen); a
// tie draws once.
std::optional<ExportPoint> export_destination(ExportPoint target, std::optional<ExportPoint> first,
                                              std::optional<ExportPoint> second, core::rng::GameRng& rng);
// Plans the export of the tile's whole stock of one goods kind (0 to 2) to
// the nearer export point: the stock is taken and loaded.
void export_good_on(NewLoads& loads, core::rng::GameRng& rng, std::int32_t column, std::int32_t row, std::uint8_t kind,
                    std::vector<std::string>& notes);
// Clears and then sets bits of a truck's or car's vehicle flag byte, in the
// byte's own bit order (bit 2: taken for an export).
void set_flag_54(world::World& w, ObjId id, std::uint8_t set, std::uint8_t clear);
// Makes the trucks the planned deliveries asked for; their ids.
std::vector<world::object::ObjId> finish_new_trucks(NewLoads& loads, world::World& world, std::uint32_t slot);

// ---- exports ----

// The export of every goods kind of an on-map tile, planned into the loads.
void export_plan(NewLoads& loads, core::rng::GameRng& rng, std::int32_t column, std::int32_t row,
                 std::vector<std::string>& notes);
// One goods kind, planned and its trucks made.
void export_good(world::World& w, std::uint32_t slot, std::int32_t column, std::int32_t row, std::uint8_t kind,
                 std::vector<std::string>& notes);
// Every goods kind of an on-map tile, planned and the trucks made; the notes.
std::vector<std::string> export_deliveries(world::World& w, std::uint32_t slot, std::int32_t column, std::int32_t row);

// The vehicle of the first load waiting at a packed position, and where it
// goes; the later loads from there lose their first waypoint and drive on.
struct TakenVehicle {
  ObjId vehicle = 0;
  std::uint32_t to = 0;
  bool operator==(const TakenVehicle&) const = default;
};
std::optional<TakenVehicle> export_take_vehicle(world::World& w, std::size_t slot, std::uint32_t from);

// What unloading a gangster's vehicle gave: the notes, the vehicles released,
// and whether the first load of a vehicle with its game id is another's.
struct Unloaded {
  std::vector<std::string> notes;
  std::vector<ObjId> released;
  bool other_first = true;
};
// Steps the loads of one vehicle from the people tick.
Unloaded export_unload_with(world::World& w, std::size_t slot, ObjId vehicle, const world::map::Map* base_map,
                            const DriveData* drive_data, std::function<void(world::World&, ObjId)> on_release);
Unloaded export_unload(world::World& w, std::size_t slot, ObjId vehicle, const world::map::Map* base_map,
                       const DriveData* drive_data);

}  // namespace sim::economy::goods_delivery
