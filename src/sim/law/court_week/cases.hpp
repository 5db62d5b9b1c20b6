#pragma once
// The court cases of the saved list and the records the trial rules read of
// the people and judges behind them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/save/objects/person.hpp"
#include "sim/law/trial.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::court_week {

struct CourtCase {
  std::uint32_t event = 0;   // the crime event's number
  std::uint8_t state = 0;    // the stage: 0, 1, 2 running, 3 decided
  std::uint8_t verdict = 0;  // 1 cleared, 2 convicted, 3 dropped
  bool police = false;       // the event is in the police's list, else the FBI's
  std::uint8_t countdown = 0;
  std::uint8_t spare = 0;    // carried unchanged
  bool operator==(const CourtCase&) const = default;
};

// The saved list as working cases, and back (a load and a store leave it
// unchanged).
std::vector<CourtCase> cases_of(const world::World& w);
void store_cases(world::World& w, const std::vector<CourtCase>& cases);
// Whether a saved case has that event number.
bool has_case(const world::World& w, std::uint32_t event);

// The live crime event of that number in the police's or the FBI's "events".
std::optional<world::object::ObjId> find_event(const world::World& w, bool police, std::uint32_t event);
// The crime event of the saved case at that index; none past the end.
std::optional<world::object::ObjId> case_event(const world::World& w, std::size_t index);

// The target of the object's first link of that name when it is an object.
std::optional<world::object::ObjId> one(const world::World& w, world::object::ObjId id, std::string_view field);

// Gang people: accountants, lawyers, squad gangsters, hoods, bosses and
// lieutenants.
bool gang_person(world::object::Class c);
// The gang person's HoodBase part; null for other kinds.
formats::save::objects::person::HoodBase* gang_part(world::World& w, world::object::ObjId id);
// The person's status word (its low five bits the gang slot); none for other
// kinds.
std::optional<std::uint32_t> status_word(const world::World& w, world::object::ObjId id);

trial::Accused accused(const world::World& w, world::object::ObjId person);
trial::Judge judge_of(const world::World& w, world::object::ObjId id);

// The week's judges: the attorneys of id-list row 10 as the trial reads them.
std::vector<trial::Judge> judges_of(const world::World& w, const std::vector<world::object::ObjId>& ids);

// What the verdict reads of a crime event: the first accused's gang slot and
// his gang's lawyer, the jurors' hostility, the event's own judge, its
// evidence and its court state.
trial::VerdictCase verdict_facts(const world::World& w, world::object::ObjId event);

// The judge a verdict picked from the list becomes the event's attorney link and
// takes one more case against the event's gang slot (0 to 3).
void record_judge(world::World& w, world::object::ObjId event, world::object::ObjId judge);

}  // namespace sim::law::court_week
