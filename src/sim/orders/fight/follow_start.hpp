#pragma once
// Handing a squad leader the follow goal that tails its target.
#include <cstdint>
#include <optional>

#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::fight {

// Goes to phase 1 and puts a follow goal toward the order's place at the
// head of the leader's goals: tail word `word`, less 8 for a leader with a
// street-order marker state (`clear_marker` then clears the marker's bit);
// a target found by the search sets the in-sight bit and `value` to the
// squad's size. The order goes to the squad and the goal starts.
void start_follow(world::Person& leader, world::World& world, people::PeopleRun& run,
                  std::optional<world::object::ObjId> target, std::uint16_t word, bool clear_marker);

}  // namespace sim::orders::fight
