/*
 * Builds and changes the police's crime events, whose perpetrators and witnesses are numbered
 * links on the event object. An event starts off the map with no one linked; callers then add
 * perpetrators, place it, search for witnesses and thin them. Each witness raises the evidence and
 * gets a bit that keeps him out of later searches while it is set. Door steps and witness removals
 * draw from the world's generator, so the order of calls affects later draws.
 */
#include "sim/combat/crime_commit/events.hpp"

#include <algorithm>

#include "sim/law/court_week/linked.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/territory.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/world_ctx.hpp"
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

using world::link_names::EVENTS;
constexpr std::string_view PERPS = world::link_names::PERPETRATORS;
using world::link_names::WITNESSES;
constexpr std::uint32_t TIP_EVIDENCE = 5;
constexpr std::size_t TIP_BYTE = 8;
constexpr std::size_t KEEP_BELOW = 5;
constexpr std::size_t MAX_WITNESS_LINKS = 6;
constexpr std::int32_t OPEN_RADIUS = 5;
// Hostility must exceed fear by more than this: 150 against 85 makes a witness, 150 against 86
// does not.
constexpr int FEAR_MARGIN = 64;

bool is_event(const world::World& w, ObjId id) {
  return id < w.objects.size() && w.obj(id).data.get<Class::CrimeEvent>() != nullptr;
}

// The list must not be empty, since the draw is taken modulo its size. Each removal uses one draw.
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

// The police check comes before the counter is raised, so a failed call uses up no event number.
// Position and room are placeholders until the event is placed and a perpetrator linked;
// `bits_14c` at 0 leaves it open for a group to note.
std::optional<ObjId> new_police_event(world::World& w, std::uint8_t crime_type) {
  if (!w.lists.police || *w.lists.police >= w.objects.size()) return std::nullopt;
  const ObjId police = *w.lists.police;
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

// The current count becomes the new link's number. Past the limit the room stays unchanged too.
void add_perp(world::World& w, ObjId event, ObjId perp, std::uint8_t gang) {
  if (!is_event(w, event)) return;
  const auto count = static_cast<std::uint32_t>(law::court_week::linked(w, event, PERPS).size());
  if (count >= MAX_PERPS) return;
  auto& o = w.obj_mut(event);
  o.links.push_back(Link{PERPS, {count, 0, 0}, To{perp}});
  o.data.get<Class::CrimeEvent>()->room = gang;
}

void add_witness(world::World& w, ObjId event, ObjId civilian) {
  if (!is_event(w, event)) return;
  const auto count = static_cast<std::uint32_t>(law::court_week::linked(w, event, WITNESSES).size());
  if (count >= MAX_WITNESS_LINKS) return;
  auto& o = w.obj_mut(event);
  o.links.push_back(Link{WITNESSES, {count, 0, 0}, To{civilian}});
  auto& e = *o.data.get<Class::CrimeEvent>();
  const auto ev = static_cast<std::int32_t>(e.evidence);
  // Integer growth that compounds: 60 becomes 75, then 93, then 116. Evidence below 4 does not
  // grow.
  e.evidence = static_cast<std::uint32_t>(ev + ev / 4);
  people::order_chain::set_flags64(w, civilian, people::order_chain::flags64(w, civilian) | people::order_chain::WITNESS_BIT);
}

// The kind of the centre tile picks the search. Kinds 0 and 12 use a radius of 5 whatever the
// caller asked; kind 2 and kinds from 13 give no witnesses but still count as success; the rest
// first take a door step.
bool find_witnesses(world::World& w, people::PeopleRun& run, ObjId event, std::uint8_t gang, std::int16_t x,
                    std::int16_t y, std::int32_t radius) {
  const auto& map = *run.tables.map;
  if (!map.on_map(x, y)) return false;
  const std::uint8_t kind = map.kind_at(x, y).value_or(0);
  world::Pos centre{x, y, 48, 48};
  if (kind == 0 || kind == 12) {
    radius = OPEN_RADIUS;
  } else if (kind == 2 || kind >= 13) {
    return true;
  } else {
    map::path::door_step(map, w.rng, centre, 1);
  }
  const auto [mw, mh] = map.size();
  // Taken after the door step, so sight lines run to the same centre the walk uses.
  const formats::save::objects::Pos seen{centre.x, centre.y, 48, 48};
  map::territory::ring_walk(centre.x, centre.y, 5 * mw, 5 * mh, [&](std::int32_t tx, std::int32_t ty) {
    if (std::abs(tx - centre.x) > radius || std::abs(ty - centre.y) > radius) return false;
    if (!map.on_map(tx, ty)) return true;
    const bool street = map.kind_at(tx, ty).value_or(0xFF) == 0;
    // Besides street tiles only the centre itself is searched, whatever its kind.
    if (!street && !(tx == centre.x && ty == centre.y)) return true;
    const auto on_tile = w.tile_people.at(static_cast<std::int16_t>(tx), static_cast<std::int16_t>(ty));
    const std::vector<ObjId> here(on_tile.begin(), on_tile.end());
    for (const ObjId id : here) {
      if (id >= w.objects.size() || w.obj(id).cls != Class::Civilian) continue;
      // Skips people already bound as witnesses, which also prevents a second link to this event.
      if (people::order_chain::flags64(w, id) & people::order_chain::WITNESS_BIT) continue;
      const auto* a = w.obj(id).data.actor();
      const auto* ent = w.obj(id).data.entity();
      if (!a || !ent) continue;
      // People on the street need a clear line to the centre; those on a centre tile that is no
      // street are already there.
      if (street) {
        auto ctx = run.ctx(w);
        ctx.set_speed(w.speed);
        if (!people::goals::line_of_sight(ctx, ent->pos, seen, false)) continue;
      }
      // The gang test must come first, because the number indexes both arrays.
      if (gang > 7 || int{a->hostility[gang]} - int{a->fear[gang]} <= FEAR_MARGIN) continue;
      add_witness(w, event, id);
    }
    return true;
  });
  return true;
}

// Zero or a negative n skips the first loop, but the second still applies. With 6 witnesses and n
// = 1, five remain, and one more goes to leave four.
void thin(world::World& w, ObjId event, std::int32_t n) {
  if (!is_event(w, event)) return;
  for (; n > 0 && !law::court_week::linked(w, event, WITNESSES).empty(); --n) drop_one(w, event);
  while (law::court_week::linked(w, event, WITNESSES).size() >= KEEP_BELOW) drop_one(w, event);
}

void tip_event(world::World& w, ObjId event, ObjId tipper, std::uint8_t gang) {
  if (!is_event(w, event)) return;
  auto* e = w.obj_mut(event).data.get<Class::CrimeEvent>();
  e->evidence += TIP_EVIDENCE;
  // The tip names the event by its own number, not by its object id.
  w.tips.push_back(world::Tip{e->event_id, 0});
  // Gangs 0 to 3 have a bit each in one byte of the tipper, so gang 2 sets 4; higher gangs are
  // marked elsewhere. The evidence and the tip stand even if the tipper can't be marked.
  if (gang < 4) {
    if (tipper >= w.objects.size()) return;
    const auto c = w.obj(tipper).cls;
    if (c < Class::Actor || c > Class::Informer) return;
    if (auto* a = w.obj_mut(tipper).data.actor(); a && a->bits_24.v.size() > TIP_BYTE)
      a->bits_24.v[TIP_BYTE] = static_cast<std::uint8_t>(a->bits_24.v[TIP_BYTE] | 1u << gang);
  } else {
    map::gang_bits::tip_mark(w, tipper, gang);
  }
}

}  // namespace sim::combat::crime_commit
