#pragma once
// The gangsters' orders: taking a new order at once, putting the current one
// back on the queue, and carrying the leader's order to his squad.
#include <cstdint>
#include <optional>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::orders::gangster_orders {

inline constexpr const char* NOTE_KEPT_RIDE = "Gangster_take_order: car slot +0x40 of a kept vehicle goal";
inline constexpr const char* NOTE_STOPPED_TARGET = "0x4C8940: slot +0x80 of a stopped target that is not a hood / officer";

// An order handed to `take_order`.
struct TakenOrder {
  world::goals::GoalList goals;
  std::optional<world::object::ObjId> target;
  formats::save::objects::person::RouteHead head;
};

// The person requeues or drops his current order and carries out the given one.
void take_order(world::Person& person, world::World& world, people::PeopleRun& run, TakenOrder order);
// Puts the person's current planned order back at the head of his queue.
void queue_current(world::Person& person, world::World& world, people::PeopleRun& run);
// Copies the leader's order and goals to every member of its squad.
void copy_order_to_squad(world::Person& leader, world::World& world, people::PeopleRun& run);
// The gang slot of the first lawyer of the person's gang.
std::optional<std::uint8_t> lawyer_gang(const world::World& world, world::object::ObjId person);
// A fresh order of the type numbered by the run's serial; a position makes it a `Priority` order.
formats::save::objects::person::RouteHead fight_order(people::PeopleRun& run, std::uint8_t type,
                                                      const std::optional<world::Pos>& pos);
// The position moved onto pavement when it is not on pavement.
void onto_pavement(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos);

// The squad's reaction to a rival gang member: compare strengths, then
// fight, flee or take the fight order.
void fight_gang(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId target,
                std::uint8_t extra, std::uint8_t code);
// The squad's reaction to law officers in sight.
void fight_officers(world::Person& person, world::World& world, people::PeopleRun& run,
                    world::object::ObjId target);

}  // namespace sim::orders::gangster_orders
