#pragma once
// Placing the people of a new city. The records of every person were drawn
// before; the placers copy a prototype of the template world, write the
// drawn values over it and add the object. No placer draws.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/save/objects/person.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people::person {
struct CivilianInit;
}
namespace sim::people::regroup {
struct Person19Init;
}
namespace sim::people::birds {
struct Flock;
}
namespace sim::vehicles::vehicle_start {
struct VehicleStart;
}
namespace sim::city_gen::new_city::plan::finish {
struct Furn;
}
namespace formats::save::city {
struct Block;
}
namespace sim::city_gen::new_city::steps {
struct TramStart;
}
namespace sim::law::judge {
struct CourtStart;
}
namespace sim::city_gen::new_city::steps {
struct FbiHeadInit;
}
namespace sim::city_gen::new_city::hq {
struct HoodInit;
}
namespace sim::city_gen::new_city::start {
struct GangStart;
}
namespace sim::city_gen::new_city::people {
struct GangMembers;
}

namespace sim::city_gen::new_city::populate {

namespace rec = world::object::rec;
using world::object::ObjId;

// ---- prototypes ----

// The records every placed person, bird and tram starts from, each the
// first of its class in the template world; absent when it has none.
struct Protos {
  std::optional<rec::Junction> junction;
  std::optional<formats::save::objects::chunks::Marker> marker;  // the junction's marker b, else c
  std::optional<rec::Civilian> civilian;
  std::optional<rec::Tram> tram;
  std::optional<rec::Type23> group;
  std::optional<rec::Civilian> member;
  std::optional<rec::Civilian> judge;
  std::optional<rec::Civilian> attorney;
  std::optional<rec::Type18> person18;
  std::optional<rec::Type20> mayor;
  std::optional<rec::Hood> hood;  // of kind 0x1D
  // The FBI office with the names of its child lists, in order.
  std::optional<std::pair<rec::Type22, std::vector<std::string_view>>> fbi;
  std::optional<rec::Type13> agent;
  // A zero grid of the first lieutenant's grid size, shared by every new one.
  std::optional<formats::save::objects::BitGrid> lt_grid;

  // Reads the world only; ids of its lists must lie in its store.
  static Protos from_scenario(const world::World& world);
};

// ---- conventions of the placers ----

// The middle of tile (x, y).
formats::save::objects::Pos centre(std::int32_t x, std::int32_t y);
// A person's first position pair: a negative value keeps its low byte.
std::uint16_t coord(std::int32_t v);
// A new route numbered with `serial`, which then rises by one (wrapping).
formats::save::objects::person::Route fresh_route(std::uint16_t& serial);
// Makes the person the controller of the tile at (x, y) when the tile is on
// the city, in its block and has a tile link; else nothing.
void control_tile(world::World& world, std::int32_t x, std::int32_t y, ObjId person);

// ---- civilians and groups ----

// Groups of nine records (the group, then its eight members), at most four,
// each on the first business tile near the middle of its block position.
std::vector<ObjId> place_groups(world::World& world, const Protos& protos,
                                std::span<const std::pair<std::int32_t, std::int32_t>> blocks,
                                std::span<const ::sim::people::regroup::Person19Init> records);
// Civilians, listed in row 0 before its first person of class 18.
std::vector<ObjId> place_civilians(world::World& world, const Protos& protos,
                                   std::span<const ::sim::people::person::CivilianInit> records);

// ---- court, city and FBI persons ----

// A court, city or FBI person from the prototype's person part and its
// record, of that kind, at `pos`; street kind 41 on the map, else 54.
rec::Civilian court_person(const rec::Civilian& proto, const ::sim::law::judge::CourtStart& start,
                           std::uint8_t kind, std::uint8_t offset, std::uint16_t& serial,
                           const formats::save::objects::Pos& pos, bool on_map);
// Judges, then attorneys (each with his extra byte), at the court.
std::vector<ObjId> place_court_staff(world::World& world, const Protos& protos,
                                     std::span<const ::sim::law::judge::CourtStart> judges,
                                     std::span<const std::pair<::sim::law::judge::CourtStart, std::uint8_t>> attorneys);
bool place_mayor(world::World& world, const Protos& protos, std::int32_t x, std::int32_t y,
                 const ::sim::law::judge::CourtStart& mayor);
// The FBI office with its agents.
bool place_fbi(world::World& world, const Protos& protos, std::int32_t x, std::int32_t y,
               const steps::FbiHeadInit& fbi);
// At most four persons of kind 0x18, person k at position k.
std::vector<ObjId> place_person18(world::World& world, const Protos& protos,
                                  std::span<const std::pair<std::int32_t, std::int32_t>> positions,
                                  std::span<const ::sim::law::judge::CourtStart> records);

// ---- gang members ----

// A member's packed values: `flags`, then the bytes `bits_a0`, `time_served` and the
// loyalty base.
constexpr std::uint64_t member_values(std::uint32_t flags, std::uint8_t bits_a0, std::uint8_t time_served,
                                      std::uint8_t loyalty) {
  return std::uint64_t{flags} | std::uint64_t{bits_a0} << 32 | std::uint64_t{time_served} << 40 |
         std::uint64_t{loyalty} << 48;
}
// The weekly wage a member starts with (category 2 a boss, 5 a lieutenant,
// 3 a hood), by his own gang's column g mod 4.
std::uint16_t member_wage(const hq::HoodInit& init, std::uint8_t category, std::size_t g);
// A gang person of kind `kind` at (x, y) from the hood prototype; the
// attitude toward his own gang g takes `own`, toward the others `other`.
rec::Hood member_hood(const rec::Hood& proto, const hq::HoodInit& init, std::uint8_t kind, std::int32_t x,
                      std::int32_t y, std::size_t g, std::uint64_t values, std::uint16_t wage, std::uint8_t own,
                      std::uint8_t other, std::uint8_t offset, std::uint16_t& serial);
// Every gang's boss, lieutenant, first hood and further hoods; the bosses
// of the first gangs take their route serials from `serials`.
std::vector<ObjId> place_gang_members(world::World& world, const Protos& protos,
                                      std::span<const start::GangStart> starts,
                                      std::span<const people::GangMembers> members,
                                      std::span<const std::uint16_t> serials);

// ---- birds, trams and start vehicles ----

// One junction per flock, its followers as markers b and c.
std::vector<ObjId> place_birds(world::World& world, const Protos& protos,
                               std::span<const ::sim::people::birds::Flock> flocks);
// Trams on their lines, each numbered from `number` (which rises) and linked
// as "players" at (line, heading slot, trams already there).
std::vector<ObjId> place_trams(world::World& world, const Protos& protos, std::span<const steps::TramStart> starts,
                               std::uint32_t& number);
// The start trucks and cars; a car of kind 7 or more is not made and takes
// no number. `doors` gives a vehicle type's door list length.
std::vector<ObjId> place_start_vehicles(world::World& world,
                                        std::span<const vehicles::vehicle_start::VehicleStart> starts,
                                        std::uint32_t& number, const std::function<std::size_t(std::uint16_t)>& doors);

// ---- furniture and the tiles' lists ----

// Per block (in block order) the furniture of its 25 tiles, column by column.
using BlockFurniture = std::array<std::vector<plan::finish::Furn>, 25>;
// Appends the furniture to the saved tiles' item lists, the last piece of a
// tile first; `frames` holds the frame count of each furniture type.
void place_furniture(std::span<formats::save::city::Block> blocks, std::uint32_t width,
                     std::span<const BlockFurniture> furniture, std::span<const std::uint8_t> frames);
// The creation stamp of an object: an event's number, a vehicle's number, a
// person's game id; none for the rest.
std::optional<std::uint32_t> creation_stamp(const world::object::Object& obj);
// Rebuilds the per-tile lists, visiting the objects in creation order.
void join_tiles_in_creation_order(world::World& world);

}  // namespace sim::city_gen::new_city::populate
