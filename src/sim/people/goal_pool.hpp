#pragma once
// The goal storage watch of a person's step. Goals are held by value; the
// watch follows which freed goal records a pooled store would hand out
// again, so that a step can tell whether the person's own freed head record
// came back to it.
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::people::goal_pool {

using world::object::ObjId;

struct Watch {
  std::vector<std::uint8_t> log;  // one byte per freed record, 1 tracked
  std::optional<ObjId> pending;   // took a tracked record; its next freed head is tracked
  ObjId watched = 0;
  bool first = true;   // until the watched person frees a list
  bool reused = false;  // the watched person took a tracked record
  bool operator==(const Watch&) const = default;
};

// Where a people pass keeps its watch; none while off.
using Slot = std::optional<Watch>;

// Installs a fresh watch of the person in `slot`; the one installed before.
std::optional<Watch> watch(Slot& slot, ObjId person);
// Puts the previous watch back; whether the replaced one saw its reuse.
bool finish(Slot& slot, std::optional<Watch> previous);

// The goal's nested records (recursively, byte 0), then the goal's byte.
void push_goal(std::vector<std::uint8_t>& log, const world::goals::Goal& goal, std::uint8_t byte);
// The person frees the records of these goals.
void free_list(Slot& slot, ObjId person, const world::goals::GoalList& goals);
void free_one(Slot& slot, ObjId person, const std::optional<world::goals::Goal>& goal);
// Records freed by nobody in particular.
void free_heap(Slot& slot, const world::goals::GoalList& goals);
// The person takes one record.
void alloc(Slot& slot, ObjId person);
// The person takes the records of a new list.
void alloc_list(Slot& slot, ObjId person, const world::goals::GoalList& goals);
// The person takes one record, then frees the list.
void alloc_then_free(Slot& slot, ObjId person, const world::goals::GoalList& goals);

}  // namespace sim::people::goal_pool
