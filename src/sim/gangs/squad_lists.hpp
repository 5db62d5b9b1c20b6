#pragma once
// The lieutenants' squad lists ("hoods_a") kept stable around operations
// that take people out of squads and put them back: a snapshot before, a
// restore after that keeps the old order of the members still alive and
// appends the newcomers. Also the squad lists a person belongs to and his
// removal from all of them.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::squad_lists {

using world::object::ObjId;

// Each live lieutenant of the gangs (slot order; "t1f_a", then "t1f_b")
// with a copy of his "hoods_a" list.
using Snapshot = std::vector<std::pair<ObjId, std::vector<ObjId>>>;

// A person's first place in one of an owner's child lists.
struct Membership {
  std::string_view list;  // static text
  ObjId owner = 0;
  std::size_t position = 0;
  bool operator==(const Membership&) const = default;
};

Snapshot snapshot(const world::World& w);
// Repairs the "hoods_a" list of every lieutenant of the snapshot still live.
void restore(world::World& w, Snapshot&& saved);

// Runs the operation between a snapshot and its restore; its result.
template <class Op>
decltype(auto) keep(world::World& w, Op&& op) {
  Snapshot saved = snapshot(w);
  struct Restore {
    world::World& w;
    Snapshot& saved;
    ~Restore() { restore(w, std::move(saved)); }
  } after{w, saved};
  return std::forward<Op>(op)(w);
}

// Takes the person out of the current "hoods_a" of every lieutenant whose
// snapshot list holds him.
void remove(world::World& w, ObjId person);
// The person's places in the lieutenants' lists and in the "hoods" of
// their gangsters, in snapshot order.
std::vector<Membership> memberships(const world::World& w, ObjId person);

// Runs the operation that takes the person away, then puts him back into
// every squad list he was in (at his old place) except the excluded one
// (owner, list name), from which every copy of him goes.
template <class Op>
void remove_from(world::World& w, ObjId person, std::pair<ObjId, std::string_view> excluded, Op&& op);
void put_back(world::World& w, ObjId person, const std::vector<Membership>& was,
              std::pair<ObjId, std::string_view> excluded);

template <class Op>
void remove_from(world::World& w, ObjId person, std::pair<ObjId, std::string_view> excluded, Op&& op) {
  const auto was = memberships(w, person);
  std::forward<Op>(op)(w);
  put_back(w, person, was, excluded);
}

}  // namespace sim::gangs::squad_lists
