/*
 * Models a last-in, first-out store of freed goal records as a stack of bytes, where 1 marks the
 * record being followed. Freeing pushes bytes, allocating pops them, and take turns a popped 1
 * into the reuse flag or a pending person. The state lives in the Slot between watch and finish;
 * with an empty Slot the free and alloc calls do nothing.
 */
#include "sim/people/goal_pool.hpp"

#include <utility>

namespace sim::people::goal_pool {

namespace {

// Takes a tracked record: the watched person's reuse, or another's pending.
void take(Watch& w, ObjId person, std::uint8_t byte) {
  if (byte != 1) return;
  if (person == w.watched)
    w.reused = true;
  else
    w.pending = person;
}

std::uint8_t pop(Watch& w) {
  if (w.log.empty()) return 0;
  const std::uint8_t b = w.log.back();
  w.log.pop_back();
  return b;
}

}  // namespace

std::optional<Watch> watch(Slot& slot, ObjId person) {
  auto prev = std::move(slot);
  Watch fresh;
  fresh.watched = person;
  slot = std::move(fresh);
  return prev;
}

bool finish(Slot& slot, std::optional<Watch> previous) {
  const bool reused = slot && slot->reused;
  slot = std::move(previous);
  return reused;
}

void push_goal(std::vector<std::uint8_t>& log, const world::goals::Goal& goal, std::uint8_t byte) {
  // Nested records go in first, so the goal's own byte ends on top and is popped before theirs.
  for (const auto& s : goal.sub) push_goal(log, s, 0);
  log.push_back(byte);
}

void free_list(Slot& cw, ObjId person, const world::goals::GoalList& goals) {
  if (!cw) return;
  auto& w = *cw;
  const bool from_pending = w.pending == person;
  // Only the head can be tracked. If the watched person's first freed list has two plain goals, 1
  // and then 0 are pushed, so the second record taken afterwards is the tracked one.
  const bool mark = (person == w.watched && w.first) || from_pending;
  if (goals.empty()) {
    if (person == w.watched) w.first = false;
    return;
  }
  push_goal(w.log, goals.front(), mark ? 1 : 0);
  for (std::size_t i = 1; i < goals.size(); ++i) push_goal(w.log, goals[i], 0);
  if (person == w.watched) w.first = false;
  if (from_pending) w.pending.reset();
}

void free_one(Slot& slot, ObjId person, const std::optional<world::goals::Goal>& goal) {
  world::goals::GoalList l;
  if (goal) l.push_back(*goal);
  free_list(slot, person, l);
}

void free_heap(Slot& cw, const world::goals::GoalList& goals) {
  if (!cw) return;
  for (const auto& g : goals) push_goal(cw->log, g, 0);
}

void alloc(Slot& cw, ObjId person) {
  if (!cw || cw->log.empty()) return;
  take(*cw, person, pop(*cw));
}

void alloc_list(Slot& slot, ObjId person, const world::goals::GoalList& goals) {
  if (!slot) return;
  for (const auto& g : goals) {
    alloc(slot, person);
    alloc_list(slot, person, g.sub);
  }
}

void alloc_then_free(Slot& cw, ObjId person, const world::goals::GoalList& goals) {
  if (!cw) return;
  // Popping before the free keeps this list's own records from being the one taken; take runs last
  // so that a new pending mark waits for the person's next free.
  const std::uint8_t b = pop(*cw);
  free_list(cw, person, goals);
  take(*cw, person, b);
}

}  // namespace sim::people::goal_pool
