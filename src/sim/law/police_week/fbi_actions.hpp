#pragma once
// What the FBI starts on its cases: an arrest team with a raid order and a
// truck, an investigation under a new leader, and the purge of officials on
// the gangs' payrolls.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

struct ArrestTeam {
  std::vector<world::object::ObjId> agents;    // in the order drawn
  std::vector<world::object::ObjId> suspects;  // in tile-list order
  std::optional<world::object::ObjId> truck;
  world::object::ObjId leader = 0;
  bool operator==(const ArrestTeam&) const = default;
};

struct PurgeResult {
  std::vector<world::object::ObjId> removed;
  bool counted = false;
  std::uint32_t count = 0;
  bool operator==(const PurgeResult&) const = default;
};

// The raid and investigation order heads; each raises the serial by 2.
formats::save::objects::person::RouteHead raid_order(const world::World& w, const formats::save::objects::Pos& at,
                                                     std::uint16_t& serial);
formats::save::objects::person::RouteHead investigation_order(std::uint16_t& serial);

// A new leader with a raid order on the event, up to seven agents of the
// pool, the gang people on the event's tile marked and an FBI truck. None
// when no leader is made or the event is no crime event; such a leader
// goes back to the pool.
std::optional<ArrestTeam> fbi_start_arrest_team(world::World& w, const world::map::Map& map,
                                                world::object::ObjId fbi, world::object::ObjId event);
// A new leader with an investigation order on the event; 0 when no leader
// is made.
std::uint8_t fbi_start_investigation(world::World& w, world::object::ObjId fbi, world::object::ObjId event);
// Counts the force's bribed officers and arms the purge past 100; an armed
// purge removes a share (bribes x rate / 512) of each lawyer's officials.
PurgeResult fbi_purge(world::World& w, world::object::ObjId fbi, std::uint8_t rate);

}  // namespace sim::law::police_week
