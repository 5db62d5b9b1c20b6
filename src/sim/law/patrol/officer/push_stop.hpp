#pragma once
// The stand goal put at the head of a person's goals to make it wait.
#include <cstdint>

#include "sim/world/goal.hpp"

namespace sim::law::patrol::officer {

// Puts a stand goal of `ticks` ticks (word +0x08) and the tag (byte +0x0A)
// at the head of the list; every other byte is 0 and its nested list empty.
void push_stop(world::goals::GoalList& goals, std::uint8_t tag, std::uint16_t ticks);

}  // namespace sim::law::patrol::officer
