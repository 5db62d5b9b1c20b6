/*
 * Pins the exact text made from a week's report: step lines in padded or tab-separated form, the
 * figures line, status names and the switches line. One hand-built report feeds the step and
 * figures checks, so changing an entry there changes the expected strings too.
 */
#include "game/loop/week_text.hpp"

#include <gtest/gtest.h>

namespace {

namespace wt = game::loop::week_text;

sim::week::WeekReport report() {
  sim::week::WeekReport r;
  using enum sim::week::PhaseStatus;
  // The entries cover a step with and without a gang number, and with and without a note.
  r.entries.push_back({std::nullopt, Done, "", "Week_counter", 0x65FA00, 0, 12});
  r.entries.push_back({2u, Skipped, "", "Gang_ai_turn", 0x6D6070, 3, 15});
  r.entries.push_back({std::nullopt, Partial, "no template", "Type24_week", 0x6633F0, 0, 15});
  r.figures[16] = 1;
  r.figures[23] = -2;
  return r;
}

TEST(WeekText, OneLinePerStepThenTheFigures) {
  const auto lines = wt::step_lines(report(), "week 1 turn", false, 5);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "   5  -          Done   0x65fa00       0    12 Week_counter");
  EXPECT_EQ(lines[1], "   6  2       Skipped   0x6d6070       3    15 Gang_ai_turn");
  EXPECT_EQ(lines[2], "   7  -       Partial   0x6633f0       0    15 Type24_week | no template");
  // With no first number given, counting starts at 0. This form adds the label and keeps the last
  // tab when the note is empty.
  const auto tsv = wt::step_lines(report(), "week 1 turn", true);
  EXPECT_EQ(tsv[1], "week 1 turn\t1\t2\tSkipped\t0x6d6070\t3\t15\tGang_ai_turn\t");
  EXPECT_EQ(tsv[2], "week 1 turn\t2\t-\tPartial\t0x6633f0\t0\t15\tType24_week\tno template");
  EXPECT_EQ(wt::figures_line(report(), "w", false),
            "figures: 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 -2");
  EXPECT_EQ(wt::figures_line(sim::week::WeekReport{}, "w", true).rfind("w\tfigures\t0\t0", 0), 0u);
  EXPECT_EQ(wt::status_name(sim::week::PhaseStatus::Missing), "Missing");
  EXPECT_EQ(wt::status_name(sim::week::PhaseStatus::NoCounterpart), "NoCounterpart");
  // A value outside the enum falls back to its number.
  EXPECT_EQ(wt::status_name(static_cast<sim::week::PhaseStatus>(9)), "9");
}

TEST(WeekText, TheSwitchesLineNamesEachSwitch) {
  const std::string env = wt::env_line();
  EXPECT_EQ(env.rfind("env: QZ_FL2=", 0), 0u) << env;
  for (const char* name : {"QZ_FBI_AREA=", "QZ_IDX_VERIFY=", "QZ_PERSON_VERIFY="})
    EXPECT_NE(env.find(name), std::string::npos) << name;
}

}  // namespace
