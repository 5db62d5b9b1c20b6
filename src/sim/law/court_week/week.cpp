/*
 * Runs the courts' weekly pass over a working copy of the saved cases. trial_facts gathers what
 * the trial rules read, progress_case advances the case, and the result goes back into the case,
 * the event's court state and the accused's flags before the outcome is acted on. carry_out takes
 * convicted people out of their gang and puts them in id-list row 6, from which case_remove_people
 * retires them when the case finishes. After the pass, intake opens and closes cases by the
 * events' court states, and the list is stored last.
 */
#include "sim/law/court_week/week.hpp"

#include <algorithm>
#include <vector>

#include "base/bytes.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/law/court_week/case_verdict.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/law/event_links.hpp"
#include "sim/law/trial.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::law::court_week {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace rec = world::object::rec;

constexpr std::size_t POOL = 5;       // the free hoods the sack puts back
constexpr std::size_t CONVICTED = 6;  // the convicted people
constexpr std::size_t ATTORNEYS = 10;
constexpr std::uint32_t IN_CUSTODY = 0x80;
constexpr std::uint32_t CHARGED = 0x40;
// Court states of an event, held in the low five bits of `bits_14a`: intake opens a case at READY
// and turns DROPPED into CLOSING.
constexpr std::uint8_t READY = 5;
constexpr std::uint8_t DROPPED = 3;
constexpr std::uint8_t CLOSING = 7;

// Callers pass ids already found to be crime events, so another class means a broken invariant and
// stops the program.
rec::CrimeEvent& event_record(world::World& w, ObjId event) {
  auto* e = w.obj_mut(event).data.get<Class::CrimeEvent>();
  if (!e) base::fatal(base::cat("court week: object ", event, " is not a crime event"));
  return *e;
}

std::uint8_t officer_skill(const world::World& w, ObjId id) {
  const auto& d = w.obj(id).data;
  if (const auto* t = d.get<Class::PoliceSquad>()) return t->base.grade;
  if (const auto* t = d.get<Class::FbiLeader>()) return t->base.grade;
  return 0;
}

// `accused` follows the order of linked(). write_marks and carry_out call linked() again to turn
// the trial's indices back into people, so the perpetrator links must not change in between.
trial::TrialCase trial_facts(const world::World& w, ObjId event) {
  const auto& e = *w.obj(event).data.get<Class::CrimeEvent>();
  trial::TrialCase f;
  for (const ObjId p : linked(w, event, world::link_names::PERPETRATORS)) f.accused.push_back(accused(w, p));
  f.mode = static_cast<std::int32_t>(e.owner);
  f.weight = static_cast<std::int32_t>(e.evidence);
  if (const auto d = event_links::investigator_of(w, event); d && (w.obj(*d).cls == Class::PoliceSquad || w.obj(*d).cls == Class::FbiLeader)) {
    f.officer = true;
    f.officer_skill = officer_skill(w, *d);
  }
  if (const auto j = event_links::attorney_of(w, event)) {
    f.sentence_flag = true;
    f.sentence_limit = judge_of(w, *j).rank;
  }
  f.state = e.bits_14a;
  f.crime = e.crime_type;
  return f;
}

void write_marks(world::World& w, ObjId event, const std::vector<trial::Accused>& accused) {
  const auto ids = linked(w, event, world::link_names::PERPETRATORS);
  for (std::size_t j = 0; j < std::min(ids.size(), accused.size()); ++j)
    if (auto* h = gang_part(w, ids[j])) {
      // Both bits are rewritten from the trial's answer and the rest is kept: flags 0xC3 with held
      // set and named clear become 0x83.
      h->flags = (h->flags & ~(IN_CUSTODY | CHARGED)) | (accused[j].held ? IN_CUSTODY : 0) |
                 (accused[j].named ? CHARGED : 0);
    }
}

void erase_all(std::vector<ObjId>& row, ObjId id) { std::erase(row, id); }

void add_unique(std::vector<ObjId>& row, ObjId id) {
  if (std::find(row.begin(), row.end(), id) == row.end()) row.push_back(id);
}

void raise_raid_record(world::World& w, std::uint64_t sentence) {
  // A sentence packs the gang slot in its low byte, the crime in the next and the evidence in the
  // upper 32 bits. 0x0000002800000502 is slot 2, crime 5, evidence 40; it goes to byte 16 (crime)
  // and bytes 20 to 23 (evidence) of the table.
  const auto slot = static_cast<std::size_t>(sentence & 0xFF);
  if (slot > 7 || !w.lists.fbi) return;
  auto* fbi = w.obj_mut(*w.lists.fbi).data.get<Class::FbiHead>();
  if (!fbi) return;
  const auto crime = static_cast<std::uint8_t>(sentence >> 8 & 0xFF);
  const auto evidence = static_cast<std::int32_t>(static_cast<std::uint32_t>(sentence >> 32));
  auto& raids = fbi->gang_evidence.v;
  // Equal evidence keeps the crime already recorded; a strictly higher value replaces both.
  if (static_cast<std::int32_t>(base::le32(raids, slot * 8 + 4)) >= evidence) return;
  raids[slot * 8] = crime;
  base::store_u32(raids, slot * 8 + 4, static_cast<std::uint32_t>(evidence));
}

void carry_out(world::World& w, ObjId event, const trial::Convictions& c, bool gl3, CourtWeekCounts& n) {
  // A copy taken before any link is retargeted, so the indices in `c` stay valid throughout.
  const auto ids = linked(w, event, world::link_names::PERPETRATORS);
  for (const std::size_t k : c.convicted) {
    if (k >= ids.size()) base::fatal(base::cat("court week: convicted index ", k, " past the accused list"));
    const ObjId person = ids[k];
    ObjId convicted = person;
    if (const auto gang = world::person_links::gang_of(w, person)) {
      // Read before the sack and written back after it, so the convicted person carries the gang's
      // slot whatever the sack does to the word.
      const std::uint32_t slot = status_word(w, person).value_or(15) & 31;
      // The replacement is found by comparing row 5 before and after the sack. With 3, 8 before
      // and 3, 8, 12, 20 after, sacking 12 gives 20 as the replacement.
      const std::vector<ObjId> before = w.lists.rows[POOL];
      n.sacked += gangs::roster::sack(w, *gang, person) ? 1 : 0;
      std::optional<ObjId> replacement;
      for (const ObjId id : w.lists.rows[POOL])
        if (id != person && std::find(before.begin(), before.end(), id) == before.end()) {
          replacement = id;
          break;
        }
      const Class cls = w.obj(person).cls;
      if ((cls == Class::Lieutenant || cls == Class::Gangster) && replacement) {
        ++n.replaced;
        // With GL3 the replacement takes over the accused's link and is also the one entered as
        // convicted below; otherwise the sacked person is.
        if (gl3) {
          auto& links = w.obj_mut(event).links;
          auto it = std::find_if(links.begin(), links.end(), [&](const auto& l) {
            return l.field == world::link_names::PERPETRATORS && l.target.to() == std::optional<ObjId>{person};
          });
          if (it != links.end()) it->target = world::object::To{*replacement};
          convicted = *replacement;
        }
      }
      if (auto* h = gang_part(w, convicted)) h->flags = (h->flags & ~31u) | slot;
    }
    // Leaving the free row keeps a convict from being listed as a free hood, and add_unique keeps
    // one entry for someone convicted in two cases.
    erase_all(w.lists.rows[POOL], convicted);
    add_unique(w.lists.rows[CONVICTED], convicted);
  }
  for (const auto s : c.sentences) raise_raid_record(w, s);
  for (const std::size_t b : c.bosses) {
    if (b >= ids.size()) base::fatal(base::cat("court week: boss index ", b, " past the accused list"));
    if (auto* g = w.obj_mut(ids[b]).data.get<Class::Gang>()) g->out_of_game = 1;
  }
}

void intake(world::World& w, std::vector<CourtCase>& cases, CourtWeekCounts& n) {
  for (const auto owner : {w.lists.police, w.lists.fbi}) {
    if (!owner || *owner >= w.objects.size()) continue;
    const auto span = w.obj(*owner).child_list(world::link_names::EVENTS);
    // The loop runs over a copy, so it does not rely on the span into the owner while events are
    // being changed.
    const std::vector<ObjId> events(span.begin(), span.end());
    for (const ObjId id : events) {
      if (id >= w.objects.size() || w.is_dead(id)) continue;
      auto* e = w.obj(id).data.get<Class::CrimeEvent>();
      if (!e) continue;
      auto it = std::find_if(cases.begin(), cases.end(), [&](const auto& c) { return c.event == e->event_id; });
      const std::uint8_t court = e->bits_14a & 31;
      // The search above keeps an event from getting a second case. A new one starts at stage 0
      // with a countdown of 4, and owner 0 marks it as the police's.
      if (court == READY && it == cases.end()) {
        cases.push_back(CourtCase{e->event_id, 0, 0, e->owner == 0, 4, 0});
        ++n.opened;
      } else if (court == DROPPED && it != cases.end()) {
        // CLOSING replaces the whole field, so the event no longer matches DROPPED.
        event_record(w, id).bits_14a = CLOSING;
        it->state = 3;
        it->countdown = 1;
        it->verdict = 3;
        ++n.closed;
      }
    }
  }
}

}  // namespace

std::uint32_t case_remove_people(world::World& w, ObjId event, bool gl2) {
  std::uint32_t retired = 0;
  for (std::size_t i = 0;;) {
    // Read anew each round because a link was erased. With GL2 `i` stays 0 and the next person
    // moves into place; without it, of accused A, B, C, D, A and C are unlinked while B and D
    // stay.
    const auto ids = linked(w, event, world::link_names::PERPETRATORS);
    if (i >= ids.size()) break;
    const ObjId f = ids[i];
    auto& convicted = w.lists.rows[CONVICTED];
    // People not in the convicted row are unlinked without being retired or counted.
    if (std::find(convicted.begin(), convicted.end(), f) != convicted.end()) {
      erase_all(convicted, f);
      gangs::actions::retire(w, f);
      ++retired;
    }
    auto& links = w.obj_mut(event).links;
    auto it = std::find_if(links.begin(), links.end(), [&](const auto& l) {
      return l.field == world::link_names::PERPETRATORS && l.target.to() == std::optional<ObjId>{f};
    });
    if (it != links.end()) links.erase(it);
    if (!gl2) ++i;
  }
  return retired;
}

CourtWeekCounts court_cases_week_opts(world::World& w, bool gl1, bool gl2, bool gl3) {
  CourtWeekCounts n;
  std::vector<CourtCase> cases = cases_of(w);
  n.at_start = static_cast<std::uint32_t>(cases.size());
  // Copied together with `judges` so that `ctx.picked` indexes both. The judges are read once, so
  // counts raised by record_judge during the pass do not show in this list.
  const std::vector<ObjId> judge_ids = w.lists.rows[ATTORNEYS];
  const std::vector<trial::Judge> judges = judges_of(w, judge_ids);
  for (std::size_t p = 0; p < cases.size(); ++p) {
    CourtCase& c = cases[p];
    const auto event = find_event(w, c.police, c.event);
    std::optional<trial::TrialCase> facts;
    if (event) facts = trial_facts(w, *event);
    trial::Case tc{c.state, c.countdown, c.verdict};
    // Passed as a function, so the verdict's facts are gathered when the rules ask for them.
    trial::Context ctx{[&]() -> std::optional<trial::VerdictCase> {
                         if (!event) return std::nullopt;
                         return verdict_facts(w, *event);
                       },
                       judges, w.rng, std::nullopt};
    const trial::Step step = trial::progress_case(tc, facts ? &*facts : nullptr, trial::Options{}, gl1, ctx);
    c.state = tc.stage;
    c.countdown = tc.countdown;
    c.verdict = tc.verdict;
    // The case stays in the list with its advanced values. Past this point `facts` is set, since
    // it is filled exactly when the event is found.
    if (!event) {
      ++n.closed;
      continue;
    }
    if (ctx.picked) record_judge(w, *event, judge_ids[*ctx.picked]);
    event_record(w, *event).bits_14a = facts->state;
    // Has to come before carry_out: with GL3 a link may then point to the replacement, who would
    // receive the convict's marks.
    write_marks(w, *event, facts->accused);
    switch (step.outcome) {
      case trial::Outcome::NoFacts:
      case trial::Outcome::Closed:
        ++n.closed;
        break;
      case trial::Outcome::ToTrial:
        ++n.to_trial;
        break;
      case trial::Outcome::Verdict:
        ++n.verdicts;
        n.convicted += static_cast<std::uint32_t>(step.convictions.convicted.size());
        carry_out(w, *event, step.convictions, gl3, n);
        break;
      case trial::Outcome::Finished:
        ++n.removed;
        n.retired += case_remove_people(w, *event, gl2);
        cases.erase(cases.begin() + static_cast<std::ptrdiff_t>(p));
        break;
      case trial::Outcome::None:
      case trial::Outcome::Talked:
        break;
    }
  }
  // Runs after the loop, so a case opened now is first advanced next week, and before the store,
  // which would otherwise miss its changes.
  intake(w, cases, n);
  store_cases(w, cases);
  return n;
}

CourtWeekCounts court_cases_week(world::World& w, bool gl1) { return court_cases_week_opts(w, gl1, false, false); }

CourtWeekCounts court_cases_week_with(world::World& w, bool gl1, bool gl2) {
  return court_cases_week_opts(w, gl1, gl2, false);
}

}  // namespace sim::law::court_week
