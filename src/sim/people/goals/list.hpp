#pragma once
// Tidying a freshly planned goal list: empty walks dropped, walks that run
// on in one direction joined, square corners cut by a short diagonal.
#include <cstdint>

#include "sim/world/pos.hpp"
#include "sim/world/goal.hpp"

namespace sim::people::goals {
namespace kind = world::goals::kind;
}

namespace sim::people::goals::list {

// Walk record fields.
inline constexpr std::size_t FLAGS = 0x04, STEP_X = 0x08, STEP_Y = 0x09, TARGET = 0x0A, PATH_KIND = 0x10,
                             PATH_SECOND = 0x11;
inline constexpr std::uint8_t STRAIGHT = 0x01, SMOOTHED = 0x02;
// Joins shorter than this on both legs keep their square corner.
inline constexpr std::int32_t SHORT = 8;

// A goal's target bytes as a street position.
world::Pos target(const world::goals::Goal& g);
void set_target(world::goals::Goal& g, const world::Pos& p);
bool is_walk(const world::goals::Goal& g);
bool is_null_walk(const world::goals::Goal& g);
bool is_diagonal(const world::goals::Goal& g);
// The pair (tile, offset) with the offset brought into 0..95.
void normalise(std::int16_t& tile, std::int32_t offset, std::int8_t& out);

// Removes null walks; the goal that moves into a removed one's place is not
// looked at in the same pass.
void drop_null_walks(world::goals::GoalList& list);
// Joins neighbouring walks; a join that would not move forward drops the
// first walk and, past the head, adds one to `count`.
void merge_walks(world::goals::GoalList& list, const world::Pos& start, std::uint32_t& count);
// drop_null_walks, merge_walks and the corner cuts; the joins past the head
// that would not move forward.
std::uint32_t smooth(world::goals::GoalList& list, const world::Pos& start);

}  // namespace sim::people::goals::list
