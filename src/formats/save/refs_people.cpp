/*
 * Reads the reference fields of people, routes, vehicles and crime events in stream order, so
 * reordering two reads would misassign the ids. Whether a route follows, and which steps have a
 * target, is not in this stream but comes from the object records parsed earlier.
 */
#include "formats/save/refs_people.hpp"

namespace formats::save::refs {

Result<ActorRefs> actor(Cur& c) {
  ActorRefs a;
  TRY(a.f_48, opt(c));
  TRY(a.count, c.u8());
  // The low two bits give the number of ids: a count byte of 0x86 is stored whole and reads 2 ids.
  TRY(a.f_2c, c.u32s(a.count & 3u));
  return a;
}

Result<CivRefs> civ(Cur& c, const objects::person::Civilian& rec) {
  CivRefs r;
  TRY(r.person.actor, actor(c));
  if (rec.base.route) {
    TRY(r.person.route, route(c, *rec.base.route));
  }
  TRY(r.f_68, opt(c));
  return r;
}

Result<RouteRefs> route(Cur& c, const objects::person::Route& rec) {
  RouteRefs r;
  for (std::size_t n = 0; n < rec.steps.size(); ++n) {
    // Steps without a target take no bytes. With step kinds 4, 5, 0, 3 two targets are read,
    // stored with steps 1 and 3.
    if (!has_target(rec.steps[n].kind)) continue;
    TRY(auto target, opt(c));
    r.steps.push_back(StepRefs{static_cast<std::uint32_t>(n), target});
  }
  TRY(r.f_1c, opt(c));
  return r;
}

Result<std::vector<RouteRefs>> routes(Cur& c, const std::vector<objects::person::Route>& recs) {
  return each(c, recs, [](Cur& cc, const objects::person::Route& x) { return route(cc, x); });
}

Result<VehicleRefs> vehicle(Cur& c) {
  VehicleRefs v;
  TRY(v.ids_28, ids(c));
  TRY(v.queue_next, opt(c));
  TRY(v.queue_prev, opt(c));
  TRY(v.waits_behind, opt(c));
  return v;
}

Result<std::vector<VehicleRefs>> vehicles(Cur& c, std::size_t n) {
  std::vector<VehicleRefs> out;
  for (std::size_t i = 0; i < n; ++i) {
    TRY(auto v, vehicle(c));
    out.push_back(std::move(v));
  }
  return out;
}

Result<CrimeEventRefs> event(Cur& c) {
  CrimeEventRefs e;
  TRY(e.f_2c, opt(c));
  TRY(e.f_30, opt(c));
  TRY(e.f_34, opt(c));
  TRY(e.links_3c, links(c));
  TRY(e.victim, opt(c));
  TRY(auto n, c.u8());
  TRY(e.ids_10, c.u32s(n));
  TRY(e.links_1c, links(c));
  return e;
}

}  // namespace formats::save::refs
