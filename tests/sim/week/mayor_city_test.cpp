// The mayor's phase, the race it starts, the pool cars and the FBI's leaders
// and investigations in the week end of the full synthetic city.
#include <gtest/gtest.h>

#include <string>

#include "sim/law/election_week.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/week/turn.hpp"
#include "sim/week/week_options_fx.hpp"
#include "sim/world/world.hpp"

namespace {

using namespace sim::week;
using sim::world::World;
using week_options_fx::quiet;
namespace ew = sim::law::election_week;

// Gives the first entry whose label begins with the text, or nullptr if there is none. The pointer
// goes into r's entries, so r must outlive it.
const PhaseEntry* entry(const WeekReport& r, std::string_view label) {
  for (const auto& e : r.entries)
    if (e.label.starts_with(label)) return &e;
  return nullptr;
}

TEST(MayorCity, TheCountPastTwentyOneStartsARaceThatRunsSixWeeks) {
  World w = full_city_fx::full_city();
  ASSERT_TRUE(w.lists.mayor);
  // Judges that have never stood: the last one runs against the mayor.
  for (const auto j : w.lists.rows[ew::JUDGES_ROW]) w.obj_mut(j).data.get<sim::world::object::Class::Judge>()->candidate = 0;
  // The first turn takes this count past 21 and starts the race; that turn is the only one in
  // which the mayor's phase reports Partial.
  w.obj_mut(*w.lists.mayor).data.get<sim::world::object::Class::Mayor>()->term_weeks = 21;
  std::vector<std::uint8_t> weeks;
  for (int turn = 0; turn < 8; ++turn) {
    const WeekReport r = run_week(w, quiet());
    const auto* mayor = entry(r, "mayor +0x2A4 weekly");
    ASSERT_TRUE(mayor);
    EXPECT_EQ(mayor->status, turn == 0 ? PhaseStatus::Partial : PhaseStatus::Done) << turn << ": " << mayor->note;
    for (const std::string_view label :
         {"Election_week", "police weekly: police cars", "FBI weekly: car list", "FBI weekly: 0x587930 per leader"}) {
      const auto* e = entry(r, label);
      ASSERT_TRUE(e) << label;
      EXPECT_EQ(e->status, PhaseStatus::Done) << label << ": " << e->note;
    }
    weeks.push_back(ew::load(w).week);
  }
  // Turn 0 starts the race at week 1 and turn 1 still ends at 1; turns 2 to 6 raise it to 6, and
  // turn 7 ends the race and sets it back to 0.
  EXPECT_EQ(weeks, (std::vector<std::uint8_t>{1, 1, 2, 3, 4, 5, 6, 0}));
  EXPECT_FALSE(w.week_state.election_running);
}

TEST(MayorCity, ALoadedRaceRunsWhileItsWeekIsSet) {
  for (const std::uint8_t week : {0, 3}) {
    auto save = synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32});
    ASSERT_TRUE(save.has_value());
    // The byte has to be set before from_save, because election_running is settled while the world
    // is built: 0 leaves it off, 3 turns it on.
    save->game.chunk23.bytes_3[22] = week;
    auto w = sim::lifecycle::from_save(std::move(*save), {});
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(ew::load(*w).week, week);
    EXPECT_EQ(w->week_state.election_running, week != 0) << int{week};
  }
}

TEST(MayorCity, TheFbiLeadersAndInvestigationsRunWithTheDataFiles) {
  World w = full_city_fx::full_city();
  // The equipment must be in place before the turn, as both phases are expected to be Done in this
  // first week.
  police_fx::equip(w);
  const WeekReport r = run_week(w, quiet());
  for (const std::string_view label : {"FBI weekly: leaders' weekly", "Fbi_investigations"}) {
    const auto* e = entry(r, label);
    ASSERT_TRUE(e) << label;
    EXPECT_EQ(e->status, PhaseStatus::Done) << label << ": " << e->note;
  }
}

TEST(MayorCity, WithoutAnFbiObjectItsStepsAreSkipped) {
  World w = full_city_fx::full_city();
  w.lists.fbi.reset();
  const WeekReport r = run_week(w, quiet());
  EXPECT_TRUE(entry(r, "FbiSuspicion_week (no FBI object)"));
  // The suspicion step leaves an entry that names the reason, while these steps leave none at all.
  // As entry() compares only the beginning, a longer label with the same start would fail here
  // too.
  EXPECT_FALSE(entry(r, "FBI weekly: car list"));
  EXPECT_FALSE(entry(r, "FBI weekly: 0x587930 per leader"));
  EXPECT_FALSE(entry(r, "FBI weekly: leaders' weekly"));
  EXPECT_FALSE(entry(r, "Fbi_investigations"));
}

}  // namespace
