// The crime events' part of the reference repair: perpetrators, witnesses,
// jurors, the victim and the single people.
#include <algorithm>

#include "sim/lifecycle/fix_refs.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle::fix_refs {

using world::object::Class;
using world::object::Link;
using world::object::Ref;
using world::object::To;

namespace {

constexpr std::string_view PERPS = world::link_names::PERPETRATORS;
using world::link_names::WITNESSES;
using world::link_names::JURORS;
using world::link_names::VICTIM;
// The order matters: crime_event_cleanup treats the first name as the investigator's link and
// tests for it at the front of its list of noted names.
constexpr std::array<std::string_view, 3> SINGLES = {world::link_names::AT_2C, world::link_names::AT_30, world::link_names::AT_34};
// Bits 13 to 16 of the packed flags: the witness marks.
constexpr std::uint32_t WITNESS_MARKS = 0xFu << 13;

// Empty for an object without life bits, which state() would report as 0.
std::optional<std::uint8_t> life(const world::World& w, ObjId id) { return w.obj(id).data.life_low_bits(); }

// Replaced people count as gone too, so witnesses and single people are dropped without a
// successor taking their place.
bool gone(const world::World& w, ObjId id) {
  auto s = life(w, id);
  return w.is_dead(id) || (s && *s != 0);
}

// A replaced perpetrator passes his place on only to a holder of one of these classes; with any
// other class he is dropped.
bool may_take_over(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant;
}

// The live holder of the object's game id.
std::optional<ObjId> holder(const world::World& w, ObjId id) {
  auto g = w.obj(id).game_id;
  // Does not test for a removed slot as lookup_self does, so callers rule that out first.
  return g ? w.lookup_live(*g) : std::nullopt;
}

// A perpetrator: none drops him.
std::optional<Ref> perpetrator(const world::World& w, const Ref& target, std::uint8_t kind, EventCleanupCounts& c) {
  // An unresolved or empty target stays. A removed slot, or a person whose game id has no live
  // holder, is dropped.
  auto t = target.to();
  if (!t) return target;
  const std::optional<ObjId> r = w.is_dead(*t) ? std::nullopt : holder(w, *t);
  const auto s = life(w, *t);
  if (r) {
    const ObjId by = *r;
    if (!s || *s == 0) return target;
    // Kind 7 accepts a successor who is not alive himself. For example, a replaced man whose
    // holder is a dead Gangster is moved in kind 7 and dropped in any other kind.
    if (*s == 3 && may_take_over(w.obj(by).cls) && (kind == 7 || alive(w, by))) {
      ++c.perps_moved;
      return Ref(To{by});
    }
  }
  ++c.perps_dropped;
  return std::nullopt;
}

// Carries a link's second place through the rebuild, in which only the first place is numbered
// anew.
struct Placed {
  std::uint32_t second = 0;
  Ref target;
};

}  // namespace

// Works in two phases: it first decides about everyone from the unchanged links, then rewrites
// links, event record and person flags. Mixing them would let one decision see the half-finished
// result of another.
EventCleanupCounts crime_event_cleanup(world::World& w, ObjId event) {
  EventCleanupCounts c;
  if (w.obj(event).cls != Class::CrimeEvent) return c;
  const auto* record = w.obj(event).data.get<Class::CrimeEvent>();
  std::uint8_t kind = record ? static_cast<std::uint8_t>(record->bits_14a & 31) : 0;

  std::vector<Ref> perps;
  // Perpetrators are ordered by their second place, witnesses and jurors by their first; the links
  // are written back the same way below.
  for (const auto& [k, second, target] : entries(w, event, PERPS, 1))
    if (auto kept = perpetrator(w, target, kind, c)) perps.push_back(*kept);

  std::vector<Placed> witnesses;
  std::vector<ObjId> dropped_witnesses;
  for (const auto& [k, second, target] : entries(w, event, WITNESSES, 0)) {
    if (auto t = target.to(); t && gone(w, *t)) {
      ++c.witnesses_dropped;
      dropped_witnesses.push_back(*t);
    } else {
      witnesses.push_back({second, target});
    }
  }

  std::vector<Placed> jurors;
  std::vector<ObjId> released;
  for (const auto& [k, second, target] : entries(w, event, JURORS, 0)) {
    auto t = target.to();
    auto s = t ? life(w, *t) : std::nullopt;
    if (t && (w.is_dead(*t) || (s && *s != 0 && *s != 3))) {
      ++c.jurors_dropped;
      released.push_back(*t);
    } else if (t && s == 3) {
      if (auto r = holder(w, *t)) {
        if (*r != *t) ++c.jurors_moved;
        jurors.push_back({second, To{*r}});
      } else {
        ++c.jurors_dropped;
      }
    } else {
      jurors.push_back({second, target});
    }
  }

  // The outer optional says whether the victim link is rewritten at all, the inner one whom it
  // names; an empty inner value removes the link. Only a replaced victim gets here, so a dead one
  // stays linked.
  std::optional<std::optional<ObjId>> new_victim;
  if (auto v = w.obj(event).link(VICTIM))
    if (auto t = v->to(); t && !w.is_dead(*t) && life(w, *t) == 3) {
      new_victim = holder(w, *t);
      if (*new_victim != t) c.victims_moved = 1;
    }

  std::vector<std::string_view> noted;
  for (auto name : SINGLES)
    if (auto l = w.obj(event).link(name))
      if (auto t = l->to(); t && gone(w, *t)) noted.push_back(name);
  c.singles_dropped = static_cast<std::uint32_t>(noted.size());
  auto investigator = w.obj(event).link(SINGLES[0]);
  // The names are noted in SINGLES order, so looking at the front is enough. A missing or
  // unresolved investigator counts as not kept.
  bool keeps_investigator = investigator && investigator->to() && (noted.empty() || noted.front() != SINGLES[0]);

  auto& o = w.obj_mut(event);
  std::erase_if(o.links, [&](const Link& l) {
    return l.field == PERPS || l.field == WITNESSES || l.field == JURORS ||
           std::find(noted.begin(), noted.end(), l.field) != noted.end();
  });
  for (std::size_t i = 0; i < perps.size(); ++i)
    o.links.push_back(Link{PERPS, {0, static_cast<std::uint32_t>(i), 0}, perps[i]});
  // The first place closes up while the second is preserved: if the middle of three witnesses
  // goes, the last moves from 2 to 1 and keeps his second place.
  for (std::size_t i = 0; i < witnesses.size(); ++i)
    o.links.push_back(Link{WITNESSES, {static_cast<std::uint32_t>(i), witnesses[i].second, 0}, witnesses[i].target});
  for (std::size_t i = 0; i < jurors.size(); ++i)
    o.links.push_back(Link{JURORS, {static_cast<std::uint32_t>(i), jurors[i].second, 0}, jurors[i].target});
  if (new_victim) {
    std::erase_if(o.links, [](const Link& l) { return l.field == VICTIM; });
    if (*new_victim) o.links.push_back(Link{VICTIM, {0, 0, 0}, To{**new_victim}});
  }

  if (auto* e = o.data.get<Class::CrimeEvent>()) {
    // Each dropped witness costs a fifth of what is left, in whole numbers: two of them take 100
    // to 80 and then to 64. A score below 5 no longer shrinks.
    for (std::size_t i = 0; i < dropped_witnesses.size(); ++i) {
      auto score = static_cast<std::int32_t>(e->evidence);
      e->evidence = static_cast<std::uint32_t>(score - score / 5);
    }
    if (!keeps_investigator && kind == 2) {
      // Replaces the low five bits by kind 1 and keeps the upper three, so 0x42 becomes 0x41.
      e->bits_14a = static_cast<std::uint8_t>((e->bits_14a & 0xE0) | 1);
      c.kind_lowered = true;
    }
  }

  for (ObjId p : dropped_witnesses)
    people::order_chain::set_flags64(w, p, people::order_chain::flags64(w, p) & ~WITNESS_MARKS);
  for (ObjId p : released) release_juror(w, p);
  return c;
}

void cleanup_events(world::World& w, ObjId holder, FixCounts& c) {
  auto list = w.obj(holder).child_list(world::link_names::EVENTS);
  // Copied because the cleanup of an event gets the world as mutable.
  std::vector<ObjId> events(list.begin(), list.end());
  for (ObjId e : events) {
    auto r = crime_event_cleanup(w, e);
    c.perps_dropped += r.perps_dropped;
    c.perps_moved += r.perps_moved;
    c.witnesses_dropped += r.witnesses_dropped;
    c.jurors_dropped += r.jurors_dropped;
    c.jurors_moved += r.jurors_moved;
    c.victims_moved += r.victims_moved;
    c.singles_dropped += r.singles_dropped;
    c.kind_lowered = c.kind_lowered || r.kind_lowered;
    ++c.events_visited;
  }
}

void release_juror(world::World& w, ObjId person) {
  auto& o = w.obj_mut(person);
  if (!world::object::is_actor(o.cls)) return;
  if (auto* a = o.data.actor()) {
    auto& bits = a->bits_24.v;
    // Each byte has its own length test, so a field of six bytes has just byte 5 cleared.
    if (bits.size() > 5) bits[5] = 0;
    if (bits.size() > 6) bits[6] = 0;
  }
}

}  // namespace sim::lifecycle::fix_refs
