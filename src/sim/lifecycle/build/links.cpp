/*
 * Flattens nested save records into one list of named links. No id is looked up here: a set id is
 * wrapped as Unresolved together with its lookup, and an unset optional one becomes Null, so its
 * link still appears in the list. Each table method appends to what `out` already holds and
 * reaches it through push. The larger records start with the civilian's links by calling civ, and
 * both civ and routes hand their steps to route.
 */
#include "sim/lifecycle/build/links.hpp"

namespace sim::lifecycle::build {

using world::object::Lookup;
using world::object::Null;
using world::object::Ref;
using world::object::Unresolved;

Ref target(const refs::OptId& id, Lookup how) {
  if (!id) return Ref(Null{});
  return Ref(Unresolved{*id, how});
}

Ref target(refs::Id id, Lookup how) { return Ref(Unresolved{id, how}); }

void push(Links& out, std::string_view field, Ref to, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  out.push_back(world::object::Link{field, {a, b, c}, to});
}

namespace {

// The list position goes into the second number and the first stays 0, so the third id gets {0, 2,
// 0}.
void listed(Links& out, std::string_view field, const refs::IdList& ids) {
  for (std::size_t j = 0; j < ids.size(); ++j) push(out, field, target(ids[j]), 0, static_cast<std::uint32_t>(j));
}

}  // namespace

void L::civ(Links& out, const refs::CivRefs& r) {
  const auto& actor = r.person.actor;
  push(out, world::link_names::AT_48, target(actor.f_48));
  listed(out, world::link_names::AT_2C, actor.f_2c);
  if (r.person.route) route(out, world::link_names::ROUTE_STEP, world::link_names::ROUTE_AT_1C, 0, *r.person.route);
  push(out, world::link_names::AT_68, target(r.f_68, Lookup::Chunk20));
}

// The second number is the step number from the save, not the loop position: steps 4 and 7 of
// route 1 give {1, 4, 0} and {1, 7, 0}. A route with no steps still gets its tail link.
void L::route(Links& out, std::string_view step, std::string_view tail, std::uint32_t n, const refs::RouteRefs& r) {
  for (const auto& s : r.steps) push(out, step, target(s.target), n, s.step);
  push(out, tail, target(r.f_1c), n);
}

void L::routes(Links& out, std::string_view step, std::string_view tail, const std::vector<refs::RouteRefs>& r) {
  for (std::size_t n = 0; n < r.size(); ++n) route(out, step, tail, static_cast<std::uint32_t>(n), r[n]);
}

void L::t11(Links& out, const refs::Type11Refs& r) {
  civ(out, r.civ);
  routes(out, world::link_names::ROUTES_78_STEP, world::link_names::ROUTES_78_AT_1C, r.routes);
  push(out, world::link_names::AT_88, target(r.f_88));
  push(out, world::link_names::CHIEF, target(r.chief));
}

void L::hood_base(Links& out, const refs::HoodBaseRefs& r) {
  civ(out, r.civ);
  routes(out, world::link_names::ROUTES_88_STEP, world::link_names::ROUTES_88_AT_1C, r.routes);
  push(out, world::link_names::GANG, target(r.gang));
  push(out, world::link_names::AT_78, target(r.f_78));
  push(out, world::link_names::AT_A4, target(r.f_a4));
}

void L::vehicle(Links& out, const refs::VehicleRefs& r) {
  listed(out, world::link_names::AT_28, r.ids_28);
  push(out, world::link_names::QUEUE_NEXT, target(r.queue_next));
  push(out, world::link_names::QUEUE_PREV, target(r.queue_prev));
  push(out, world::link_names::WAITS_BEHIND, target(r.waits_behind));
}

void L::event(Links& out, const refs::CrimeEventRefs& r, std::uint32_t owner) {
  // Owner 1 gives ById and owner 2 gives Ignored, but an unset id is Null for either.
  push(out, world::link_names::AT_2C, target(r.f_2c, owner >= 2 ? Lookup::Ignored : Lookup::ById));
  push(out, world::link_names::AT_30, target(r.f_30));
  push(out, world::link_names::AT_34, target(r.f_34));
  // Here the position comes first and the saved `b` second, unlike in listed: the second juror
  // with `b` 5 gets {1, 5, 0}.
  for (std::size_t j = 0; j < r.links_3c.size(); ++j)
    push(out, world::link_names::JURORS, target(r.links_3c[j].id), static_cast<std::uint32_t>(j), r.links_3c[j].b);
  push(out, world::link_names::VICTIM, target(r.victim));
  listed(out, world::link_names::PERPETRATORS, r.ids_10);
  for (std::size_t j = 0; j < r.links_1c.size(); ++j)
    push(out, world::link_names::WITNESSES, target(r.links_1c[j].id), static_cast<std::uint32_t>(j), r.links_1c[j].b);
}

}  // namespace sim::lifecycle::build
