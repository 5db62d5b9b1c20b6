/*
 * Carries a crime event through its numbered states: a solved detective_week puts it in state 4,
 * update then seats a jury and opens the trial in state 5, and state 3 is the closed end. The
 * steps share the event and the table of people, reached by index, so a change to an event's lists
 * and the marks on the persons have to go together. Draws come from the passed generator, so their
 * number and order are part of the result.
 */
#include "sim/law/crime_events.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/rng.hpp"

namespace sim::law::crime_events {

namespace {

constexpr std::size_t MAX_WITNESSES = 5;  // more than this: no more
constexpr std::size_t MAX_PERPETRATORS = 9;
constexpr std::size_t MAX_JURORS = 11;
constexpr std::size_t JURY = 12;
constexpr std::uint32_t CHARGED = 0x40;
constexpr std::uint32_t IN_CUSTODY = 0x80;
constexpr std::uint8_t CLOSED = 3;
constexpr std::uint8_t CLOSING = 7;

Person& at(std::vector<Person>& people, std::uint32_t i) {
  if (i >= people.size()) base::fatal(base::cat("crime event: person index ", i, " past the table of ", people.size()));
  return people[i];
}

// The 1 is meant for update, where finish takes a week off on the way out; the event then stands
// at 0 instead of wrapping to 255.
void close(CrimeEvent& e) {
  e.weeks_left = 1;
  e.state = CLOSED;
}

// Adds half the evidence to the suspicion of all perpetrators, but only when the first of them has
// a gang link. Evidence 300 adds 150, and the sum wraps at 16 bits.
void notoriety_rise(CrimeEvent& e, std::vector<Person>& people) {
  if (e.perpetrators.empty() || !at(people, e.perpetrators.front()).has_gang_link) return;
  const auto rise = static_cast<std::int16_t>(static_cast<std::int32_t>(e.evidence) / 2);
  for (const std::uint32_t p : e.perpetrators) {
    auto& s = at(people, p).suspicion;
    s = static_cast<std::int16_t>(static_cast<std::uint16_t>(s) + static_cast<std::uint16_t>(rise));
  }
}

std::size_t count_limit(std::size_t gangs) { return gangs < 5 ? 4 : std::min<std::size_t>(gangs, 8); }

// Leaves a filled slot alone, so it can run again every week. A failed pick closes the event and
// raises suspicion; with neither judge nor attorney to be had, staff logs both and the suspicion
// rises twice.
void staff_one(CrimeEvent& e, std::optional<std::uint32_t>& slot, std::vector<Officer>& officers,
               UpdateContext& ctx, Log missing, std::vector<Log>& log) {
  if (slot) return;
  if (const auto i = pick_officer(officers)) {
    slot = *i;
    // The limit never passes 8, the size of v. A room of 15, from a perpetrator without a gang
    // part, adds no load.
    if (e.room < count_limit(ctx.gangs)) ++officers[*i].v[e.room];
    return;
  }
  log.push_back(missing);
  close(e);
  notoriety_rise(e, ctx.people);
}

// The jury search from a drawn place: the first person of the pool without a
// juror mark, walking on and wrapping; none after a whole round.
std::optional<std::uint32_t> free_juror(const UpdateContext& ctx, core::rng::GameRng& rng) {
  // Drawn before the pool is looked at, so an empty pool uses up a number too.
  const std::uint32_t r = rng.next();
  const std::size_t n = ctx.pool.size();
  if (n == 0) return std::nullopt;
  const std::size_t start = r % n;
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t p = ctx.pool[(start + k) % n];
    if (p < ctx.people.size() && !ctx.people[p].juror) return p;
  }
  return std::nullopt;
}

}  // namespace

// The size is tested before the push, so a sixth witness still gets in. Evidence grows by a
// quarter, 100 to 125, and remove_witness takes a fifth, which brings 125 back to 100.
void add_witness(CrimeEvent& e, std::uint32_t person, std::vector<Person>& people) {
  if (e.witnesses.size() > MAX_WITNESSES) return;
  e.witnesses.push_back(person);
  e.evidence = static_cast<std::uint32_t>(static_cast<std::int32_t>(e.evidence) +
                                          static_cast<std::int32_t>(e.evidence) / 4);
  at(people, person).witness = true;
}

// Takes the person by value, since callers pass an element of the very list that erase shifts.
// Someone not on the list changes neither evidence nor mark.
void remove_witness(CrimeEvent& e, std::uint32_t person, std::vector<Person>& people) {
  const auto it = std::find(e.witnesses.begin(), e.witnesses.end(), person);
  if (it == e.witnesses.end()) return;
  e.witnesses.erase(it);
  e.evidence = static_cast<std::uint32_t>(static_cast<std::int32_t>(e.evidence) -
                                          static_cast<std::int32_t>(e.evidence) / 5);
  at(people, person).witness = false;
}

void add_perp(CrimeEvent& e, std::uint32_t person, const std::vector<Person>& people) {
  if (e.perpetrators.size() > MAX_PERPETRATORS) return;
  if (person >= people.size()) base::fatal(base::cat("crime event: person index ", person, " past the table"));
  e.perpetrators.push_back(person);
  // Each perpetrator added overwrites the room, so the last one decides it.
  e.room = static_cast<std::uint8_t>(people[person].flags & 31);
}

void add_juror(CrimeEvent& e, std::uint32_t person, std::vector<Person>& people) {
  if (e.jurors.size() > MAX_JURORS) return;
  e.jurors.push_back(person);
  at(people, person).juror = true;
}

std::optional<std::uint32_t> pick_officer(std::span<const Officer> officers) {
  std::uint64_t best = 9999;
  std::optional<std::uint32_t> found;
  for (std::uint32_t i = 0; i < officers.size(); ++i) {
    const std::uint64_t load = officers[i].load();
    if (load < best) {
      best = load;
      found = i;
    }
    if (load == 0) break;
  }
  return found;
}

void staff(CrimeEvent& e, UpdateContext& ctx, std::vector<Log>& log) {
  staff_one(e, e.judge, ctx.judges, ctx, Log::NoJudge, log);
  staff_one(e, e.attorney, ctx.attorneys, ctx, Log::NoAttorney, log);
}

std::uint32_t thin_witnesses(CrimeEvent& e, std::vector<Person>& people, std::uint8_t skill, core::rng::GameRng& rng) {
  std::uint32_t removed = 0;
  auto remove_one = [&] {
    const std::uint32_t r = rng.next();
    remove_witness(e, e.witnesses[r % e.witnesses.size()], people);
    ++removed;
  };
  // Fixed before the list shrinks: skill 32 with 6 witnesses gives 192 / 64 = 3. A high skill can
  // ask for more than there are, hence the empty test; the remainder by size needs at least one.
  const std::size_t n = skill * e.witnesses.size() / 64;
  for (std::size_t k = 0; k < n && !e.witnesses.empty(); ++k) remove_one();
  while (e.witnesses.size() >= 5) remove_one();
  return removed;
}

std::vector<Log> update(CrimeEvent& e, UpdateContext& ctx, core::rng::GameRng& rng, bool has_court_case,
                        bool detective_present) {
  std::vector<Log> log;
  auto finish = [&] {
    e.weeks_left = static_cast<std::uint8_t>(e.weeks_left - 1);
    return log;
  };
  auto drop = [&] {
    log.push_back(Log::Dropped);
    close(e);
    notoriety_rise(e, ctx.people);
  };
  if (e.second) {
    if (e.state == CLOSED) {
      e.weeks_left = 1;
      return finish();
    }
    // A victim who is also among the perpetrators ends the event without a log entry or a rise in
    // suspicion.
    if (std::find(e.perpetrators.begin(), e.perpetrators.end(), *e.second) != e.perpetrators.end()) {
      close(e);
      return finish();
    }
  }
  // State 7 is let through without perpetrators and then only counts down.
  if (e.perpetrators.empty() && e.state != CLOSED && e.state != CLOSING) {
    log.push_back(Log::NoPerpetrator);
    close(e);
    return finish();
  }
  switch (e.state) {
    case 2:
      if (!detective_present && (e.owner == 0 || e.owner == 1)) e.state = 1;
      break;
    case CLOSED:
      e.weeks_left = 1;
      break;
    case 4: {
      if (e.weeks_left == 0) {
        drop();
        break;
      }
      // add_juror marks each one found, so the next search passes him by. Jurors seated in an
      // earlier week stay and count towards the 12.
      while (e.jurors.size() < JURY) {
        const auto j = free_juror(ctx, rng);
        if (!j) break;
        add_juror(e, *j, ctx.people);
      }
      if (e.jurors.size() < JURY) {
        drop();
        break;
      }
      // All perpetrators are charged, held or not, but the trial needs at least one in custody.
      // Otherwise the event stays in state 4 and tries again while weeks_left runs down.
      std::uint32_t held = 0;
      for (const std::uint32_t p : e.perpetrators) {
        auto& person = at(ctx.people, p);
        if (person.flags & IN_CUSTODY) ++held;
        person.flags |= CHARGED;
      }
      if (held >= 1) {
        log.push_back(Log::TrialStarted);
        // Set before staff, because a missing officer closes the event there and state 3 has to
        // stand.
        e.state = 5;
        staff(e, ctx, log);
        e.weeks_left = ctx.trial_weeks ? ctx.trial_weeks(e.crime_type) : 0;
      }
      break;
    }
    case 5:
      if (has_court_case) {
        staff(e, ctx, log);
      } else {
        log.push_back(Log::NoCourtCase);
        close(e);
      }
      break;
    default:
      break;
  }
  return finish();
}

// The tests run in a fixed order and the first that settles the week returns. An event without an
// investigator counts as another's and is closed. weeks_left is never counted down here, only set
// on closing or solving.
Detective detective_week(CrimeEvent& e, std::vector<Person>& people, std::uint32_t d, std::uint8_t skill,
                         std::uint32_t pay, std::uint8_t pay_wide, std::uint8_t weeks, core::rng::GameRng& rng,
                         std::uint32_t options) {
  constexpr std::uint8_t CLOSED = 3, SOLVED = 4;
  const auto close = [&] {
    e.weeks_left = 1;
    e.state = CLOSED;
  };
  if (e.lead != d) {
    close();
    return Detective::NotHis;
  }
  if (e.state == CLOSED) return Detective::Closed;
  const std::uint32_t g = e.perpetrators.empty() ? 15 : at(people, e.perpetrators.front()).flags & 31;
  // The range tests keep a g of 8 or more, such as 15 for no gang, out of both shifts.
  if ((g < 4 && (pay >> g & 1)) || (g >= 4 && g < 8 && (pay_wide >> (g - 4) & 1))) {
    close();
    return Detective::Bribed;
  }
  const bool gp1 = options & 1, gp2 = options >> 8 & 1;
  const auto drop = [&](std::size_t i) {
    remove_witness(e, e.witnesses[i], people);
    // Comes on top of the fifth that remove_witness takes: evidence 100 goes to 80 and then to 16.
    e.evidence = static_cast<std::uint32_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(e.evidence)) * 20 / 100);
  };
  if (g < 8) {
    const std::int32_t t = -(skill / 4);
    // Without GP2 the index moves on even after a removal, past the witness who slid into the
    // place: of four who would all go, the first and third are dropped and two stay. GP1 turns the
    // verdict round.
    for (std::size_t i = 0; i < e.witnesses.size();) {
      const auto& p = at(people, e.witnesses[i]);
      const bool gone = (std::int32_t{p.hostility[g]} - std::int32_t{p.fear[g]} > t) != gp1;
      if (gone) drop(i);
      if (!gone || !gp2) ++i;
    }
  } else if ((skill >= 4) != gp1) {
    for (std::size_t i = 0; i < e.witnesses.size();) {
      drop(i);
      if (!gp2) ++i;
    }
  }
  if (!e.witnesses.empty()) {
    const std::uint32_t r = rng.next();
    // With evidence 240 and skill 20 the draw must give 41 or more. A case without witnesses takes
    // no draw and cannot be solved.
    if (static_cast<std::int64_t>(static_cast<std::int32_t>(e.evidence)) + skill + r % 50 >= 301) {
      e.state = SOLVED;
      e.weeks_left = weeks;
      return Detective::Solved;
    }
  }
  if (e.weeks_left != 0) return Detective::GoesOn;
  close();
  return Detective::Ended;
}

std::optional<std::uint8_t> racket_business(std::uint8_t t, bool gp8) {
  constexpr int NONE = -1;
  constexpr int plain[14] = {NONE, NONE, 1, 2, NONE, 8, 4, NONE, 6, 7, 9, 14, 11, 12};
  // Type 44 has no business in either table; this one adds 0 for 45, 3 for 48 and 5 for 51.
  constexpr int fixed[14] = {NONE, 0, 1, 2, 3, 8, 4, 5, 6, 7, 9, 14, 11, 12};
  if (t < 44 || t > 57) return std::nullopt;
  const int v = (gp8 ? fixed : plain)[t - 44];
  return v == NONE ? std::nullopt : std::optional<std::uint8_t>(static_cast<std::uint8_t>(v));
}

// A missing or different business closes the event at once but gives false; true is kept for a
// countdown already at 0. In state 2 no week is counted.
bool racket_week_with(CrimeEvent& e, bool found, std::uint8_t type, bool detective_present, bool gp8) {
  const auto wanted = racket_business(e.crime_type, gp8);
  if (!wanted || !found || type != *wanted) {
    e.state = 3;
    e.weeks_left = 0;
    return false;
  }
  if (e.state == 2) {
    if (!detective_present) e.state = 1;
    return false;
  }
  if (e.weeks_left == 0) {
    e.weeks_left = 1;
    e.state = 3;
    return true;
  }
  e.weeks_left -= 1;
  return false;
}

namespace {

// Sums in the played game's 32-bit signed arithmetic.
std::int32_t add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Both public FBI rules end here, so a change affects both. A racket has to pass its bar, not just
// reach it: skill bytes 40 and 40 set it at 260, and a sum of 260 fails.
bool fbi_solve(std::uint8_t t, std::uint8_t skill, std::int32_t evidence, const std::optional<RacketFigures>& racket,
               core::rng::GameRng& rng) {
  if (t < 44) {
    const auto r = static_cast<std::int32_t>(rng.next() & 31);
    return add32(add32(evidence, skill), r) >= 256;
  }
  if (!racket) return false;
  return add32(add32(evidence, skill), racket->suspicion) > std::int32_t{racket->first} + racket->second + 180;
}

}  // namespace

bool fbi_leader_solves(std::uint8_t t, std::uint8_t skill, std::int32_t evidence,
                       const std::optional<RacketFigures>& racket, core::rng::GameRng& rng) {
  return fbi_solve(t, skill, evidence, racket, rng);
}

bool fbi_starts_investigation(std::uint8_t t, std::uint8_t skill, std::int32_t evidence,
                              const std::optional<RacketFigures>& racket, core::rng::GameRng& rng) {
  return fbi_solve(t, skill, evidence, racket, rng);
}

bool fbi_sweep(SweepEntry& entry, std::uint8_t sweep, core::rng::GameRng& rng) {
  if ((sweep & 31) > 10) {
    entry.status |= 0x20;
    return false;
  }
  const auto r = static_cast<std::int32_t>(rng.next() & 63);
  // The draw adds 0 to 63, so a notoriety of 200 or less is never charged and one of 264 or more
  // always is.
  if (entry.notoriety <= r + 200) return false;
  entry.status |= 0x40;
  return true;
}

}  // namespace sim::law::crime_events
