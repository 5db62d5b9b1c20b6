/*
 * Translates between the world and the trial rules, which work on plain records. The saved list is
 * loaded into CourtCase values and written back whole; a case holds an event number and an owner
 * flag rather than an object id, so find_event searches the owner's child list to reach the event.
 * From there verdict_facts, accused and judge_of copy links, flags and counters into trial
 * structs. record_judge goes the other way and writes the chosen judge into the event and the
 * judge's own counter.
 */
#include "sim/law/court_week/cases.hpp"

#include <algorithm>

#include "base/bytes.hpp"
#include "base/fatal.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/law/event_links.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::law::court_week {

namespace {

using world::object::Class;
using world::object::ObjId;

constexpr std::uint32_t IN_CUSTODY = 0x80;
constexpr std::uint32_t CHARGED = 0x40;

// The table is raw bytes, four to a slot: slot 3 starts at byte 12, and 32 bytes make eight slots.
std::int32_t counter_of(const formats::save::objects::GangTable<32>& t, std::size_t slot) {
  return static_cast<std::int32_t>(base::le32(t.v, slot * 4));
}

void set_counter(formats::save::objects::GangTable<32>& t, std::size_t slot, std::int32_t v) {
  base::store_u32(t.v, slot * 4, static_cast<std::uint32_t>(v));
}

}  // namespace

std::vector<CourtCase> cases_of(const world::World& w) {
  std::vector<CourtCase> out;
  out.reserve(w.game.chunk16.cases.size());
  for (const auto& e : w.game.chunk16.cases)
    out.push_back(
        CourtCase{static_cast<std::uint32_t>(e.event), e.state, e.verdict, e.police != 0, e.countdown, e.b_4});
  return out;
}

// Replaces the whole saved list, so `cases` must hold every case that is to survive. The order is
// kept, since case_event addresses cases by position.
void store_cases(world::World& w, const std::vector<CourtCase>& cases) {
  auto& saved = w.game.chunk16.cases;
  saved.clear();
  saved.reserve(cases.size());
  for (const auto& c : cases) {
    formats::save::misc::Chunk16Entry e;
    e.state = c.state;
    e.countdown = c.countdown;
    e.police = c.police ? 1 : 0;
    e.verdict = c.verdict;
    e.b_4 = c.spare;
    e.event = static_cast<std::int32_t>(c.event);
    saved.push_back(e);
  }
}

bool has_case(const world::World& w, std::uint32_t event) {
  const auto& cases = w.game.chunk16.cases;
  return std::any_of(cases.begin(), cases.end(),
                     [&](const auto& c) { return static_cast<std::uint32_t>(c.event) == event; });
}

std::optional<ObjId> find_event(const world::World& w, bool police, std::uint32_t event) {
  const auto owner = police ? w.lists.police : w.lists.fbi;
  if (!owner || *owner >= w.objects.size()) return std::nullopt;
  for (const ObjId id : w.obj(*owner).child_list(world::link_names::EVENTS)) {
    // Ids past the object table and dead events are passed over, so a case can outlast its event;
    // callers must expect none.
    if (id >= w.objects.size() || w.dead.contains(id)) continue;
    const auto* e = w.obj(id).data.get<Class::CrimeEvent>();
    if (e && e->event_id == event) return id;
  }
  return std::nullopt;
}

std::optional<ObjId> case_event(const world::World& w, std::size_t index) {
  const auto& cases = w.game.chunk16.cases;
  if (index >= cases.size()) return std::nullopt;
  return find_event(w, cases[index].police != 0, static_cast<std::uint32_t>(cases[index].event));
}

// The first link of the name decides alone: if it is unresolved or points past the object table
// the result is none, even when a later link would do.
std::optional<ObjId> one(const world::World& w, ObjId id, std::string_view field) {
  const auto link = w.obj(id).link(field);
  if (!link) return std::nullopt;
  const auto to = link->to();
  if (!to || *to >= w.objects.size()) return std::nullopt;
  return to;
}

bool gang_person(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}

formats::save::objects::person::HoodBase* gang_part(world::World& w, ObjId id) {
  if (!gang_person(w.obj(id).cls)) return nullptr;
  return w.obj_mut(id).data.part<formats::save::objects::person::HoodBase>();
}

std::optional<std::uint32_t> status_word(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  if (!gang_person(o.cls)) return std::nullopt;
  const auto* h = o.data.part<formats::save::objects::person::HoodBase>();
  if (!h) return std::nullopt;
  return h->flags;
}

// Works for people outside the gangs too: without a status word held, named, gone and nerve keep
// their defaults. A word of 0xC3 gives held 1, named 1 and, before the gang lookup, slot 3.
trial::Accused accused(const world::World& w, ObjId person) {
  trial::Accused a;
  const auto& o = w.obj(person);
  const auto status = status_word(w, person);
  if (status) {
    a.held = (*status & IN_CUSTODY) != 0 ? 1 : 0;
    a.named = (*status & CHARGED) != 0 ? 1 : 0;
    a.gone = o.data.life_state().value_or(world::life::ALIVE) == world::life::DEAD ? 1 : 0;
    // The part needs no null check here, because status_word gives a value only when it exists.
    a.nerve = o.data.part<formats::save::objects::person::HoodBase>()->loyalty;
  }
  const auto gang = world::person_links::gang_of(w, person);
  a.in_gang = gang ? 1 : 0;
  // 15 stands in for a missing status word. When the person's gang is found in `gang_slots`, its
  // index there replaces this value.
  a.slot = static_cast<std::uint8_t>(status.value_or(15) & 31);
  if (gang)
    for (std::size_t s = 0; s < w.gang_slots.size(); ++s)
      if (w.gang_slots[s].gang == *gang) {
        a.slot = static_cast<std::uint8_t>(s);
        break;
      }
  a.boss = o.cls == Class::Gang ? 1 : 0;
  return a;
}

// An object without actor data or an attorney record leaves the matching fields at their defaults
// instead of failing.
trial::Judge judge_of(const world::World& w, ObjId id) {
  trial::Judge j;
  const auto& o = w.obj(id);
  if (const auto* a = o.data.actor()) std::copy(a->hostility.v.begin(), a->hostility.v.end(), j.hostility.begin());
  if (const auto* t = o.data.get<Class::Attorney>()) {
    for (std::size_t s = 0; s < 8; ++s) j.bribes[s] = counter_of(t->bribes, s);
    j.rank = t->rank;
  }
  return j;
}

std::vector<trial::Judge> judges_of(const world::World& w, const std::vector<ObjId>& ids) {
  std::vector<trial::Judge> out;
  out.reserve(ids.size());
  for (const ObjId id : ids) out.push_back(judge_of(w, id));
  return out;
}

// `event` must be a crime event, as the ids from find_event are; the record is dereferenced
// without a check.
trial::VerdictCase verdict_facts(const world::World& w, ObjId event) {
  const auto& e = *w.obj(event).data.get<Class::CrimeEvent>();
  trial::VerdictCase v;
  v.weight = static_cast<std::int32_t>(e.evidence);
  v.state = e.bits_14a;
  const auto perps = linked(w, event, world::link_names::PERPETRATORS);
  if (!perps.empty()) {
    v.accused_known = true;
    // The slot comes from the status word alone, without the `gang_slots` search that accused()
    // makes. A first accused without a status word gets 15, and the bounds test below then decides
    // whether a gang is looked up.
    v.accused_slot = static_cast<std::uint8_t>(status_word(w, perps.front()).value_or(15) & 31);
    const std::size_t slot = v.accused_slot;
    if (slot < w.gang_slots.size() && slot < w.gang_bytes()) {
      const auto lawyers = w.obj(w.gang_slots[slot].gang).child_list(world::link_names::LAWYER);
      // Just the first entry of the gang's lawyer list counts. The class test has to come first,
      // because the HoodBase part is dereferenced directly.
      if (!lawyers.empty() && gang_person(w.obj(lawyers.front()).cls)) {
        v.lawyer = true;
        v.lawyer_worth =
            w.obj(lawyers.front()).data.part<formats::save::objects::person::HoodBase>()->intelligence;
      }
    }
  }
  for (const auto juror : linked(w, event, world::link_names::JURORS)) {
    // A juror without actor data still adds a row of zeros, so the jury keeps its size.
    std::array<std::uint8_t, 8> row{};
    if (const auto* a = w.obj(juror).data.actor()) row = a->hostility.v;
    v.jurors.push_back(row);
  }
  if (const auto judge = event_links::attorney_of(w, event)) v.own_judge = judge_of(w, *judge);
  return v;
}

void record_judge(world::World& w, ObjId event, ObjId judge) {
  auto& links = w.obj_mut(event).links;
  auto it = std::find_if(links.begin(), links.end(), [](const auto& l) { return l.field == event_links::ATTORNEY; });
  // An existing attorney link is retargeted, not joined by a second one, so a later verdict
  // replaces the judge.
  if (it != links.end())
    it->target = world::object::To{judge};
  else
    links.push_back(world::object::Link{event_links::ATTORNEY, {0, 0, 0}, world::object::To{judge}});
  // The link is already set at this point; a room above 3 merely skips the count. Room 2 adds one
  // to the number at byte 8 of the judge's table.
  const std::uint8_t room = w.obj(event).data.get<Class::CrimeEvent>()->room;
  if (room > 3) return;
  if (auto* t = w.obj_mut(judge).data.get<Class::Attorney>()) set_counter(t->bribes, room, counter_of(t->bribes, room) + 1);
}

}  // namespace sim::law::court_week
