#include "sim/combat/crime_commit/events.hpp"

#include <algorithm>

#include "sim/law/court_week/linked.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::crime_commit {

namespace {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;
using world::object::To;
namespace p = formats::save::objects::person;

constexpr std::string_view EVENTS = "events";
constexpr std::string_view PERPS = "+0x10";
constexpr std::string_view WITNESSES = "+0x1C";
constexpr std::uint32_t TIP_EVIDENCE = 5;
constexpr std::size_t TIP_BYTE = 8;
constexpr std::size_t KEEP_BELOW = 5;

bool is_event(const world::World& w, ObjId id) {
  return id < w.objects.size() && w.obj(id).data.get<Class::CrimeEvent>() != nullptr;
}

void drop_one(world::World& w, ObjId event) {
  const auto list = law::court_week::linked(w, event, WITNESSES);
  const std::uint32_t r = w.rng.next() % static_cast<std::uint32_t>(list.size());
  people::order_chain::remove_witness(w, event, list[r]);
}

}  // namespace

std::uint8_t crime_evidence(const world::World& w, std::uint8_t crime_type) {
  const auto& rows = w.tables.crime_types;
  return crime_type < rows.size() ? rows[crime_type].suspicion : 0;
}

std::optional<ObjId> new_police_event(world::World& w, std::uint8_t crime_type) {
  if (!w.lists.t21 || *w.lists.t21 >= w.objects.size()) return std::nullopt;
  const ObjId police = *w.lists.t21;
  const auto& rows = w.tables.crime_types;
  p::CrimeEvent e;
  e.event_id = w.crime_event_count++;
  e.evidence = crime_evidence(w, crime_type);
  e.owner = 0;
  e.pos = {-1, -1, 48, 48};
  e.crime_type = crime_type;
  e.bits_14a = 1;
  e.bits_14b = 2;
  e.bits_14c = 0;
  e.weeks_left = crime_type < rows.size() ? rows[crime_type].byte6 : 0;
  e.f_07 = 0;
  e.room = 15;
  const ObjId id = w.add_object(Class::CrimeEvent, world::object::ObjData(std::move(e)),
                                world::object::Owner{police, EVENTS});
  return id;
}

void add_perp(world::World& w, ObjId event, ObjId perp, std::uint8_t gang) {
  if (!is_event(w, event)) return;
  const auto count = static_cast<std::uint32_t>(law::court_week::linked(w, event, PERPS).size());
  if (count >= MAX_PERPS) return;
  auto& o = w.obj_mut(event);
  o.links.push_back(Link{PERPS, {count, 0, 0}, To{perp}});
  o.data.get<Class::CrimeEvent>()->room = gang;
}

void thin(world::World& w, ObjId event, std::int32_t n) {
  if (!is_event(w, event)) return;
  for (; n > 0 && !law::court_week::linked(w, event, WITNESSES).empty(); --n) drop_one(w, event);
  while (law::court_week::linked(w, event, WITNESSES).size() >= KEEP_BELOW) drop_one(w, event);
}

void tip_event(world::World& w, ObjId event, ObjId tipper, std::uint8_t gang) {
  if (!is_event(w, event)) return;
  auto* e = w.obj_mut(event).data.get<Class::CrimeEvent>();
  e->evidence += TIP_EVIDENCE;
  w.tips.push_back(world::Tip{e->event_id, 0});
  if (gang < 4) {
    if (tipper >= w.objects.size()) return;
    const auto c = w.obj(tipper).cls;
    if (c < Class::Actor || c > Class::T24) return;
    if (auto* a = w.obj_mut(tipper).data.actor(); a && a->bits_24.v.size() > TIP_BYTE)
      a->bits_24.v[TIP_BYTE] = static_cast<std::uint8_t>(a->bits_24.v[TIP_BYTE] | 1u << gang);
  } else {
    map::gang_bits::tip_mark(w, tipper, gang);
  }
}

}  // namespace sim::combat::crime_commit
