#pragma once
// Crime events: the working model of one event's week, the people and court
// officers its rules read.
#include <array>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "formats/save/objects/field_types.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::law::crime_events {

// What the rules know of one person.
struct Person {
  formats::save::objects::GangBytes hostility;
  formats::save::objects::GangBytes fear;
  std::uint32_t flags = 15;  // gang bits in the low five; 15 without a gang part
  std::int16_t suspicion = 0;
  std::uint8_t life_state = 0;  // the person's life state
  bool juror = false;          // bit 0 of byte 5 of the actor bits
  bool witness = false;        // the witness bit of the packed status word
  bool has_gang_link = false;  // a gang link to an object
  bool operator==(const Person&) const = default;
};

// A court officer's eight per-gang values.
struct Officer {
  std::array<std::uint32_t, 8> v{};
  std::uint64_t load() const { return std::accumulate(v.begin(), v.end(), std::uint64_t{0}); }
  bool operator==(const Officer&) const = default;
};

// One event as its week works on it; people are indices into the run's
// table of event people, judge and attorney indices into their lists.
struct CrimeEvent {
  std::uint32_t event_id = 0;
  std::uint32_t owner = 0;
  std::uint8_t crime_type = 0;
  formats::save::objects::Pos pos;
  std::uint8_t state = 1;
  std::uint8_t countdown = 0;
  bool flag_14c = false;
  std::uint8_t weeks_left = 0;
  std::uint8_t room = 0;
  std::uint32_t evidence = 0;
  std::optional<std::uint32_t> judge;
  std::optional<std::uint32_t> attorney;
  std::optional<std::uint32_t> lead;    // the investigator
  std::optional<std::uint32_t> second;  // the victim
  std::vector<std::uint32_t> perpetrators;
  std::vector<std::uint32_t> witnesses;
  std::vector<std::uint32_t> jurors;
  bool operator==(const CrimeEvent&) const = default;
};

// The outcome codes of `update` and `staff`.
enum class Log : std::uint8_t {
  NoPerpetrator = 0,
  TrialStarted = 1,
  NoJudge = 2,     // no T15 officer
  NoAttorney = 3,  // no T16 officer
  Dropped = 4,
  NoCourtCase = 5,
};

// What the weekly update reads besides the event: the people, the juror
// pool (people indices), the judges (T15) and attorneys (T16), the gang
// count G and the trial weeks of a crime type.
struct UpdateContext {
  std::vector<Person>& people;
  std::span<const std::uint32_t> pool;
  std::vector<Officer>& judges;
  std::vector<Officer>& attorneys;
  std::size_t gangs = 4;
  std::function<std::uint8_t(std::uint8_t)> trial_weeks;
};

// The list operations; each keeps its limit silently (6 witnesses, 10
// perpetrators, 12 jurors).
void add_witness(CrimeEvent& e, std::uint32_t person, std::vector<Person>& people);
void remove_witness(CrimeEvent& e, std::uint32_t person, std::vector<Person>& people);
void add_perp(CrimeEvent& e, std::uint32_t person, const std::vector<Person>& people);
void add_juror(CrimeEvent& e, std::uint32_t person, std::vector<Person>& people);

// The officer with the smallest load below 9999 (the first of equals); a
// load of 0 ends the search.
std::optional<std::uint32_t> pick_officer(std::span<const Officer> officers);
// Fills a missing judge, then a missing attorney; no officer closes the event.
void staff(CrimeEvent& e, UpdateContext& ctx, std::vector<Log>& log);
// Removes witnesses at random by the perpetrator's skill, then down to four.
std::uint32_t thin_witnesses(CrimeEvent& e, std::vector<Person>& people, std::uint8_t skill, core::rng::GameRng& rng);
// The weekly step of one event.
std::vector<Log> update(CrimeEvent& e, UpdateContext& ctx, core::rng::GameRng& rng, bool has_court_case,
                        bool detective_present);

// What one week of a detective's investigation gave.
enum class Detective : std::uint8_t {
  NotHis = 0,    // the event's detective is another
  Bribed = 1,    // the perpetrators' gang has him on its payroll
  Solved = 2,
  Ended = 3,     // not solved, no weeks left
  GoesOn = 4,   // not solved, weeks left
  Closed = 5,    // closed already
};

// One week of investigation by the detective `d` (people indices): the
// witnesses his skill loses are dropped, then, with witnesses left, one
// draw tries to solve the case. `pay` holds his payroll bits of gang slots
// 0 to 3, `pay_wide` of 4 to 7; `weeks` is the countdown of a solved case.
// Options: bit 0 GP1, bit 8 GP2 corrected.
Detective detective_week(CrimeEvent& e, std::vector<Person>& people, std::uint32_t d, std::uint8_t skill,
                         std::uint32_t pay, std::uint8_t pay_wide, std::uint8_t weeks, core::rng::GameRng& rng,
                         std::uint32_t options);

// The illegal business type a racket crime type (44 to 57) stands for;
// none for the others and, with GP8 off, for 44, 45, 48 and 51.
std::optional<std::uint8_t> racket_business(std::uint8_t crime_type, bool gp8);
// The week's racket check of an event of crime type 44 to 57 against the
// illegal business on its tile (`business_found`, its type); true when the
// event has just closed because its countdown ran out.
bool racket_week_with(CrimeEvent& e, bool business_found, std::uint8_t business_type, bool detective_present,
                      bool gp8);

// What the FBI knows of the gangster behind a racket: its suspicion of his
// gang and two of his skill bytes.
struct RacketFigures {
  std::int32_t suspicion = 0;
  std::uint8_t first = 0, second = 0;
  bool operator==(const RacketFigures&) const = default;
};
// Whether the FBI solves (or opens) a case: below crime type 44 one draw,
// evidence + skill + (r & 31) >= 256; from 44 on no draw, evidence + skill +
// suspicion above the two skill bytes + 180, never without figures.
bool fbi_leader_solves(std::uint8_t crime_type, std::uint8_t skill, std::int32_t evidence,
                       const std::optional<RacketFigures>& racket, core::rng::GameRng& rng);
bool fbi_starts_investigation(std::uint8_t crime_type, std::uint8_t skill, std::int32_t evidence,
                              const std::optional<RacketFigures>& racket, core::rng::GameRng& rng);

// One person of the FBI's wanted sweep: his status word and notoriety.
struct SweepEntry {
  std::uint32_t status = 0;
  std::int16_t notoriety = 0;
  bool operator==(const SweepEntry&) const = default;
};
// A sweep byte whose low five bits are 10 or less takes one draw and
// charges (0x40) a person whose notoriety is above (r & 63) + 200; a higher
// one marks 0x20 without a draw. True when the person was charged.
bool fbi_sweep(SweepEntry& entry, std::uint8_t sweep, core::rng::GameRng& rng);

}  // namespace sim::law::crime_events
