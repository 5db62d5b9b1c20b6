/*
 * Reads the nested reference records of officers, squads, the two heads and dock groups. Larger
 * records are built from smaller ones: a head reads squads, a squad reads officers, and an officer
 * starts with a civ record. Most list lengths come from the parsed object records, so those must
 * belong to the same object the cursor is at.
 */
#include "formats/save/refs_police.hpp"

namespace formats::save::refs {

namespace person = objects::person;

namespace {

// One body for Type11 and Type13, which differ in type but supply the same base and routes.
template <class P>
Result<Type11Refs> officer(Cur& c, const P& rec) {
  Type11Refs r;
  TRY(r.civ, civ(c, rec.base));
  TRY(r.routes, routes(c, rec.routes));
  TRY(r.f_88, opt(c));
  TRY(r.chief, opt(c));
  return r;
}

template <class S>
Result<Type12Refs> squad(Cur& c, const S& rec) {
  Type12Refs r;
  TRY(r.base, t11(c, rec.base));
  // The generic lambda lets overload resolution pick the t11 for the member type, so the same code
  // serves both squad types.
  TRY(r.members, each(c, rec.members, [](Cur& cc, const auto& m) { return t11(cc, m); }));
  TRY(r.f_a, opt(c));
  // The vehicle sits between f_a and f_b. Reading it when the record has none would take f_b's
  // bytes for it.
  if (rec.vehicle) {
    TRY(r.vehicle, vehicle(c));
  }
  TRY(r.f_b, opt(c));
  return r;
}

Result<std::vector<CrimeEventRefs>> events(Cur& c, std::size_t n) {
  std::vector<CrimeEventRefs> out;
  for (std::size_t i = 0; i < n; ++i) {
    TRY(auto e, event(c));
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

Result<Type11Refs> t11(Cur& c, const person::Type11& rec) { return officer(c, rec); }
Result<Type11Refs> t11(Cur& c, const person::Type13& rec) { return officer(c, rec); }
Result<Type12Refs> t12(Cur& c, const person::Type12& rec) { return squad(c, rec); }
Result<Type12Refs> t14(Cur& c, const person::Type14& rec) { return squad(c, rec); }

Result<Type21Refs> t21(Cur& c, const person::Type21& rec) {
  Type21Refs r;
  TRY(r.civ, civ(c, rec.base));
  TRY(r.events, events(c, rec.events.size()));
  for (const auto& list : rec.type12.v) {
    // An empty squad list reads nothing but still adds an empty entry, so positions match
    // rec.type12.
    TRY(auto squads, each(c, list, [](Cur& cc, const person::Type12& s) { return t12(cc, s); }));
    r.type12.push_back(std::move(squads));
  }
  TRY(r.type11, each(c, rec.type11, [](Cur& cc, const person::Type11& p) { return t11(cc, p); }));
  TRY(r.ids_70, ids(c));
  TRY(r.vehicles, vehicles(c, rec.vehicles.size()));
  // The grid has a fixed size, so an id list is read for all 80 cells whatever the record holds.
  for (auto& cell : r.grid) {
    TRY(cell, ids(c));
  }
  for (const auto& list : rec.items) {
    std::vector<IdList> per_item;
    for (std::size_t i = 0; i < list.size(); ++i) {
      TRY(auto l, ids(c));
      per_item.push_back(std::move(l));
    }
    r.items.push_back(std::move(per_item));
  }
  return r;
}

Result<Type22Refs> t22(Cur& c, const person::Type22& rec) {
  Type22Refs r;
  TRY(r.civ, civ(c, rec.base));
  TRY(r.events, events(c, rec.events.size()));
  TRY(r.type14, each(c, rec.type14, [](Cur& cc, const person::Type14& s) { return t14(cc, s); }));
  TRY(r.type13, each(c, rec.type13, [](Cur& cc, const person::Type13& p) { return t11(cc, p); }));
  TRY(r.ids_b0, ids(c));
  TRY(r.vehicles, vehicles(c, rec.vehicles.size()));
  return r;
}

Result<Type23Refs> t23(Cur& c, const person::Type23& rec) {
  Type23Refs r;
  TRY(r.civ, civ(c, rec.base.base));
  TRY(r.members, each(c, rec.members, [](Cur& cc, const person::Type19& m) { return t19(cc, m); }));
  TRY(auto word, c.u32());
  // The count is signed: 0xFFFFFFFF becomes -1, the loop does not run and the list stays empty.
  auto n = static_cast<std::int32_t>(word);
  // No check against the bytes left and nothing reserved: a count past the
  // data ends at the first pair that does not fit.
  for (std::int32_t i = 0; i < n; ++i) {
    EventPair p;
    TRY(p.first, c.u32());
    TRY(p.second, c.u32());
    r.events.push_back(p);
  }
  return r;
}

}  // namespace formats::save::refs
