#pragma once
// Small services of the people ticks: the order flag word in working bit
// order, the people forms of two methods of the played game's person
// objects (message delivery, giving up a squad role), fresh route heads and
// the per-thread squad cursors.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/object.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::world {
struct Person;
}

namespace sim::people {

struct PeopleRun;
using world::object::ObjId;

// Plans a street path from `from` to `to` and puts its runs as walk goals
// in front of the person's goals; whether the planning succeeded. `gm2`:
// the route search's correction of that fault (the world's `faults.gm2`).
bool plan_path(const world::map::Map& map, core::rng::GameRng& rng, world::Person& person, const world::Pos& from,
               const world::Pos& to, std::uint8_t kind, std::uint8_t second, bool gm2);

// The head's flag word (`bits_0c`, first byte low) in working bit order,
// and back; bits 8 to 15 are the same in both.
inline std::uint16_t order_flags(const formats::save::objects::person::RouteHead& head) {
  return world::order_flags::get(head);
}
inline std::uint16_t set_order_flags(formats::save::objects::person::RouteHead& head, std::uint16_t working) {
  world::order_flags::set(head, working);
  return world::order_flags::stored(head);
}

// A new route head numbered `n`: empty grids, no flags, no positions.
formats::save::objects::person::RouteHead fresh_route_head(std::uint16_t n);

// Delivers the person's pending messages: law officers through the
// officers' delivery, everybody else through the people messages.
void deliver_messages(world::Person& p, world::World& w, PeopleRun& run);
// deliver_messages, then whether the person still has a route head and the same,
// non-zero number of goals with a head goal of kind 12.
bool deliver_keeps_head(world::Person& p, world::World& w, PeopleRun& run);
// The person gives up its squad role.
void leave_squad_role(world::Person& p, world::World& w, PeopleRun& run);

// Replaces every entry of the squad in the run's squad cursors by one.
void squad_cursor_set(PeopleRun& run, ObjId squad, std::optional<ObjId> cursor);
// Takes the squad's first entry; none when it has none.
std::optional<std::optional<ObjId>> squad_cursor_take(PeopleRun& run, ObjId squad);

}  // namespace sim::people
