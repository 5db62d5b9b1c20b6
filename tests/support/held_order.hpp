#pragma once
// What a person holds once an order was given: the order at the head of his
// route, and the target the route names.
#include <optional>

#include "sim/people/people_run.hpp"
#include "sim/plans/street_order.hpp"
#include "sim/world/link_names.hpp"
#include "sim/world/world.hpp"

namespace test_support {

inline std::optional<sim::plans::street_order::Order> held_order(const sim::people::PeopleRun& run,
                                                                 const sim::world::World& w, sim::world::ObjId p) {
  const auto l = run.load(w, p);
  return l ? l->head : std::nullopt;
}

inline std::optional<sim::world::ObjId> route_target(const sim::world::World& w, sim::world::ObjId p) {
  const auto r = w.obj(p).link(sim::world::link_names::ROUTE_AT_1C);
  if (!r) return std::nullopt;
  return r->to();
}

}  // namespace test_support
