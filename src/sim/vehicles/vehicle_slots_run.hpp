#pragma once
// Lane slots and junctions against the saved city: a vehicle's slot set
// loaded from its record and stored back, junction operations run on the
// city's junction slots and the vehicles' queue links, the objects of a
// tile for the blocker search, and the refills of a vehicle's slots.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/save/objects/vehicle.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/vehicles/vehicle/core.hpp"
#include "sim/vehicles/vehicle/junction.hpp"
#include "sim/vehicles/vehicle/slots.hpp"
#include "sim/world/object.hpp"

namespace formats::save::game {
struct GameState;
}
namespace sim::world {
class GameLinks;
}
namespace sim::world::object_store {
class ObjectStore;
}
namespace sim::world::tile_people {
class TileLists;
struct TilePeople;
}  // namespace sim::world::tile_people
namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::vehicles::vehicle_slots_run {

using vehicle::slots::SlotSet;
using vehicle::slots::TileObj;
using vehicle::slots::Waypoint;
using world::object::ObjId;
using TurnCodes = std::array<std::uint8_t, 12>;
namespace rec = world::object::rec;

// Link names of the lane and junction state.
using world::link_names::WAITS_BEHIND;
using world::link_names::QUEUE_NEXT;
using world::link_names::QUEUE_PREV;

// Read once per run: store_loaded_slots also stores the set into copies and
// stops when they differ from the record.
inline constinit core::EnvCell SLOTS_VERIFY{"QZ_SLOTS_VERIFY", core::EnvRule::SetNotZero};

// The object a link of that name and place points at.
std::optional<ObjId> link_obj(std::span<const world::object::Link> links, std::string_view field,
                              std::array<std::uint32_t, 3> at = {});
// Points an existing link at the object (or at nothing); creates it only
// when there is an object to point at. True when the list changed.
bool set_link(std::vector<world::object::Link>& links, std::string_view field, std::array<std::uint32_t, 3> at,
              std::optional<ObjId> target);

// A saved waypoint as the driving code works with it; a route of them.
inline world::Waypoint working_waypoint(const formats::save::objects::vehicle::Waypoint& w) {
  const auto& h = w.head;
  const auto pair = w.f_08.value_or(std::array<std::uint8_t, 2>{0, 0});
  return world::Waypoint{
      world::Pos{h.pos.x, h.pos.y, static_cast<std::int8_t>(h.pos.sx), static_cast<std::int8_t>(h.pos.sy)}, h.kind,
      pair[0], pair[1], static_cast<std::int8_t>(h.dx), static_cast<std::int8_t>(h.dy)};
}
void working_route(std::span<const formats::save::objects::vehicle::Waypoint> saved, std::vector<world::Waypoint>& out);
// The position of an entity header.
inline world::Pos entity_pos(const formats::save::objects::Entity& e) {
  return world::Pos{e.pos.x, e.pos.y, static_cast<std::int8_t>(e.pos.sx), static_cast<std::int8_t>(e.pos.sy)};
}

// The vehicle's slot set from its record, its links and the turn codes kept
// for it; more than twelve tiles is a fault.
SlotSet load_slots(const rec::Vehicle& v, std::span<const world::object::Link> links, const world::map::Map& map,
                   const TurnCodes& codes);
// As load_slots; `clears_wait` tells whether the links hold a waiting link
// that names no vehicle and is not null, one that a store clears.
SlotSet load_slots(const rec::Vehicle& v, std::span<const world::object::Link> links, const world::map::Map& map,
                   const TurnCodes& codes, bool& clears_wait);
// The slots a drive reads before it needs the whole set: its own tile's and
// the next one's.
inline constexpr std::size_t HEAD_SLOTS = 2;
// As load_slots with only the first `head` slots read; the later ones stay
// empty until load_rest_slots reads them.
SlotSet load_slots(const rec::Vehicle& v, std::span<const world::object::Link> links, const world::map::Map& map,
                   const TurnCodes& codes, bool& clears_wait, std::size_t head);
// The record's slots from `from` on, as load_slots reads them.
void load_rest_slots(SlotSet& set, const rec::Vehicle& v, const world::map::Map& map, const TurnCodes& codes,
                     std::size_t from);
// Reads the later slots of a set that load_slots gave with its first slots only.
class RestSlots {
 public:
  virtual ~RestSlots() = default;
  virtual void read() = 0;
};
// Writes the set back; answers the twelve turn codes. A record without
// twelve tiles is a fault.
TurnCodes store_slots(const SlotSet& set, rec::Vehicle& v, std::vector<world::object::Link>& links);
// store_slots for a set of which load_slots read only the first `head`
// slots: the later ones are the record's, with the kept codes they were
// loaded with, and are not written.
TurnCodes store_slots(const SlotSet& set, rec::Vehicle& v, std::vector<world::object::Link>& links, std::size_t head,
                      const TurnCodes& kept);
// store_slots of the set load_slots gave for this record and links, which
// the record holds already: only a waiting link that names no vehicle is
// written.
TurnCodes store_loaded_slots(const SlotSet& set, rec::Vehicle& v, std::vector<world::object::Link>& links);
// As store_loaded_slots, with the `clears_wait` of that load: the links are
// not searched when it is false.
TurnCodes store_loaded_slots(const SlotSet& set, rec::Vehicle& v, std::vector<world::object::Link>& links,
                             bool clears_wait);
// As store_loaded_slots for a set of which load_slots read only the first
// `head` slots: the later ones are the record's, with the kept codes they
// were loaded with.
TurnCodes store_loaded_slots(const SlotSet& set, rec::Vehicle& v, std::vector<world::object::Link>& links,
                             bool clears_wait, std::size_t head, const TurnCodes& kept);
// store_loaded_slots for a set that was never read from this record: the
// kept codes, and a waiting link that names no vehicle cleared. A record
// without twelve tiles is a fault.
TurnCodes store_unread_slots(const rec::Vehicle& v, std::vector<world::object::Link>& links, const world::map::Map& map,
                             const TurnCodes& kept);

// The lane words of the vehicles of a junction: the driven vehicle's from its
// working set, the others' from their records.
class Lanes final : public vehicle::junction::LaneBits {
 public:
  Lanes(world::object_store::ObjectStore& store, std::uint32_t& driven_word, ObjId driven)
      : store_(store), word_(driven_word), driven_(driven) {}
  std::uint32_t get(ObjId v) override;
  void set(ObjId v, std::uint32_t word) override;

 private:
  world::object_store::ObjectStore& store_;
  std::uint32_t& word_;
  ObjId driven_;
};

// The junction of an index, none when the index has no slot.
std::optional<vehicle::junction::Junction> load_junction(const formats::save::game::GameState& game,
                                                         const world::GameLinks& links,
                                                         const world::object_store::ObjectStore& store,
                                                         std::uint32_t index);

enum class JunctionOp : std::uint8_t { Enter = 0, Leave = 1, Requeue = 2 };

// The world's side of junction operations.
struct JWorld {
  formats::save::game::GameState& game;
  world::GameLinks& links;
  world::object_store::ObjectStore& objects;

  // Operation 0 enter, 1 leave, any other requeue, for a vehicle with its
  // working lane word; answers the granted bit after an enter, else 0.
  // An enter of a vehicle already queued that would change nothing writes
  // nothing (under QZ_SLOTS_VERIFY the whole call runs after it and must
  // change nothing).
  std::uint32_t call(std::uint8_t op, std::int32_t junction, ObjId vehicle, std::uint32_t& lane_word);
  // The kind of a junction index (its low 16 bits), none without a slot.
  std::optional<std::uint8_t> junction_kind(std::uint32_t index) const;

 private:
  std::uint32_t call_full(std::uint8_t op, std::uint32_t index, ObjId vehicle, std::uint32_t& lane_word);
  void verify_settled(std::uint32_t index, ObjId vehicle, std::uint32_t lane_word, std::span<const ObjId> queue,
                      std::uint32_t granted);
};

// The lane word with the stage of the vehicle on its way through a junction.
std::uint32_t junction_lane(std::uint8_t kind, std::uint32_t lane_word, const world::Pos& pos);

// The objects on a tile; the driven vehicle (out of the store) is described
// by its slot, kind and mark.
void tile_objects(const world::tile_people::TileLists& lists, const world::object_store::ObjectStore& store,
                  std::int16_t x, std::int16_t y, ObjId self, std::uint8_t kind, std::uint8_t mark,
                  std::vector<TileObj>& out);

// The driven vehicle as the refills need it.
struct Driven {
  ObjId id = 0;
  std::uint8_t kind = 0;  // entity kind
  std::uint8_t mark = 0;  // `motion` byte 7 (stop code)
};

// fill_slots with the world's lookups, then the leave of a junction left.
void refill(SlotSet& set, const world::Pos& pos, std::span<const Waypoint> route, world::map::Map& map,
            const world::tile_people::TileLists& lists, JWorld& jw, core::rng::GameRng& rng, const Driven& v);
// On entering another tile: the old slot 0 goes, the vehicle moves between
// the tile lists, then the refill.
void on_tile_change(SlotSet& set, const world::Pos& pos, std::span<const Waypoint> route, world::map::Map& map,
                    world::tile_people::TilePeople& people, JWorld& jw, core::rng::GameRng& rng, const Driven& v);
// On a new route: slot 0 of the old route goes, then the refill on the new.
void set_destination_slots(SlotSet& set, const world::Pos& pos, std::span<const Waypoint> old_route,
                           std::span<const Waypoint> new_route, world::map::Map& map,
                           const world::tile_people::TileLists& lists, JWorld& jw, core::rng::GameRng& rng,
                           const Driven& v);

// The junction approach of a road vehicle about to move on within its tile
// (tile x, y): may stop it on a line (its fine offset), sets its wanted
// speed (s, or the cap c when `cap`), joins it to the junction ahead and
// may put a manoeuvre waypoint in front of its saved route. Answers one of
// the approach codes of the road tick. Draws nothing. It reads the slots
// past the first two only after `rest` read them, when it is given.
std::uint8_t junction_approach(vehicle::VehicleCore& core, std::int32_t& d, std::int32_t b, std::uint8_t s, bool cap,
                    std::uint8_t c, SlotSet& set, world::map::Map& map, std::int16_t x, std::int16_t y,
                    std::vector<formats::save::objects::vehicle::Waypoint>& waypoints, JWorld& jw, ObjId id,
                    RestSlots* rest = nullptr);

}  // namespace sim::vehicles::vehicle_slots_run
