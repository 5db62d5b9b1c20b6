/*
 * Exercises the functions that settle each layout value of a city plan, either keeping the random
 * draw or taking the value requested in the plan's LayoutEdit. Tests of single choosers put an
 * edit into a plan, call the chooser, then compare both its result and the plan's layout_report,
 * where refusals leave notes and final values are recorded. Plan and report are shared state that
 * choosers add to, so the report has to be cleared between cases. The closing tests print a report
 * as one line and run the full layout to compare whole reports.
 */
#include "sim/city_gen/new_city/plan/choices.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "sim/city_gen/new_city/plan/layout.hpp"
#include "sim/city_gen/new_city/plan/plan_fx.hpp"

namespace {

using namespace plan_fx;
using plan::LayoutEdit;
using plan::Pos;
namespace kind = plan::kind;

std::vector<std::string> notes(const CityPlan& p) { return p.layout_report.notes; }

// The plan with the edit handed in and a fresh report.
void edited(CityPlan& p, LayoutEdit e) {
  p.layout_edit = std::move(e);
  // Choosers append to the report, so without this reset the notes and river draws of an earlier
  // case would break the exact comparisons.
  p.layout_report = {};
}

// A 40 x 32 plan with avenues and a railway column drawn, nothing typed.
// Railway column 35, a diagonal river column at 12.
CityPlan framed() {
  CityPlan p = blank();
  p.avenue_cols = {5, 13, 27, 36};
  p.avenue_rows = {4, 11, 22, 27};
  p.has_railway = p.has_river = true;
  p.rail_col = 35;
  // A nonzero turn makes column 12 diagonal, which is what later refuses an avenue there.
  p.river[12].turn = 1;
  return p;
}

TEST(LayoutChoices, AnEmptyEditKeepsEveryDrawAndRecordsIt) {
  CityPlan p = framed();
  EXPECT_TRUE(LayoutEdit{}.is_empty());
  EXPECT_EQ(plan::chosen_kind(p, true, false), std::pair(true, false));
  EXPECT_EQ(plan::river_draw(p, 3, 7), 3);
  // An empty optional tells the caller to keep its own draw. The centre and growth choosers
  // instead take the draw as an argument and hand it back.
  EXPECT_FALSE(plan::chosen_rail_col(p));
  EXPECT_FALSE(plan::chosen_station(p));
  EXPECT_FALSE(plan::chosen_avenue(true, 0, p));
  EXPECT_EQ(plan::chosen_centre({19, 15}, p), (Pos{19, 15}));
  EXPECT_EQ(plan::chosen_growth(p, {7, 8, 9}), (std::array<std::int32_t, 3>{7, 8, 9}));
  EXPECT_TRUE(plan::chosen_parks(p).empty());
  const auto r = p.layout_report;
  EXPECT_TRUE(r.notes.empty());
  EXPECT_EQ(r.river_draws, std::vector<std::uint8_t>{3});
  EXPECT_EQ(r.river_masks, std::vector<std::uint8_t>{7});
  EXPECT_EQ(r.centre, (Pos{19, 15}));
  EXPECT_EQ(r.growth, (std::array<std::int32_t, 3>{7, 8, 9}));
  // The centre and growth in use are recorded even when nobody asked for them. These flags alone
  // tell a request from a draw.
  EXPECT_FALSE(r.centre_given || r.growth_given);
}

TEST(LayoutChoices, TheCityKindFollowsTheEdit) {
  struct Case {
    LayoutEdit edit;
    bool drawn_rail, drawn_river;
    std::pair<bool, bool> got;
    std::vector<std::string> notes;
  };
  LayoutEdit none_at_all, by_column, by_draws, rail_off;
  // Switching off both is refused as a whole: with both drawn, the result stays true and true,
  // plus a note.
  none_at_all.rail = false, none_at_all.river = false;
  // Asking for a railway column implies a railway, so the drawn false becomes true. One river draw
  // override implies a river in the same way.
  by_column.rail_col = 9;
  by_draws.river_draws = {std::nullopt, 2};
  // An explicit "no railway" wins over the station row, which is dropped with a note.
  rail_off.rail = false, rail_off.station_row = 9;
  const Case cases[] = {
      {none_at_all, true, true, {true, true},
       {"no railway and no river: the original's generator never builds a city without both"}},
      {by_column, false, true, {true, true}, {}},
      {by_draws, true, false, {true, true}, {}},
      {rail_off, true, true, {false, true}, {"railway column / station row chosen for a city without railway"}},
  };
  for (const auto& c : cases) {
    CityPlan p = framed();
    edited(p, c.edit);
    EXPECT_EQ(plan::chosen_kind(p, c.drawn_rail, c.drawn_river), c.got);
    EXPECT_EQ(notes(p), c.notes);
  }
  // The answer has three states: true when a river is implied, false when it is switched off, and
  // nullopt when the edit leaves it open.
  EXPECT_EQ(by_draws.wants_river(), true);
  EXPECT_EQ(LayoutEdit{}.wants_river(), std::nullopt);
  EXPECT_EQ(none_at_all.wants_river(), false);
  EXPECT_FALSE(by_draws.is_empty());
  // Entries that are all nullopt request nothing, and a size alone does not count as a layout edit
  // either.
  LayoutEdit absent;
  absent.river_draws = {std::nullopt, std::nullopt};
  absent.size = {80, 64};
  EXPECT_TRUE(absent.is_empty());
}

TEST(LayoutChoices, OverridesAreCheckedAgainstTheirDrawWindows) {
  CityPlan p = framed();
  // Column 35 is the railway column, so station row 9 is refused here although it lies inside
  // 5..=26.
  p.block(35, 9).kind = kind::RIVER;
  p.block(35, 14).kind = kind::STATION;
  p.block(18, 15).kind = kind::RIVER;
  struct Case {
    LayoutEdit edit;
    std::function<std::optional<std::int32_t>()> ask;
    std::optional<std::int32_t> got;
    std::string note;
  };
  auto edit = [](auto set) {
    LayoutEdit e;
    set(e);
    return e;
  };
  const auto rail = [&] { return plan::chosen_rail_col(p); };
  const auto station = [&] { return plan::chosen_station(p); };
  // The inner lambda outlives this call, so it copies i but refers to p. The chooser therefore
  // runs only when the loop asks, after the case's edit has been stored.
  auto col = [&](std::size_t i) { return [&p, i] { return plan::chosen_avenue(true, i, p); }; };
  auto row = [&](std::size_t i) { return [&p, i] { return plan::chosen_avenue(false, i, p); }; };
  // Limits are inclusive: railway columns 9 and 30 pass while 10 and 36 fail. A value inside its
  // window can still be refused for what occupies it, as avenue column 35 is by the railway.
  const Case cases[] = {
      {edit([](LayoutEdit& e) { e.rail_col = 10; }), rail, {}, "railway column 10: outside 4..=9 and 30..=35"},
      {edit([](LayoutEdit& e) { e.rail_col = 9; }), rail, 9, ""},
      {edit([](LayoutEdit& e) { e.rail_col = 30; }), rail, 30, ""},
      {edit([](LayoutEdit& e) { e.rail_col = 36; }), rail, {}, "railway column 36: outside 4..=9 and 30..=35"},
      {edit([](LayoutEdit& e) { e.station_row = 4; }), station, {}, "station row 4: outside 5..=26"},
      {edit([](LayoutEdit& e) { e.station_row = 9; }), station, {}, "station row 9: the river's block in the railway column"},
      {edit([](LayoutEdit& e) { e.station_row = 26; }), station, 26, ""},
      {edit([](LayoutEdit& e) { e.avenue_cols[0] = 8; }), col(0), {}, "tram avenue column 0 = 8: outside 4..=7"},
      {edit([](LayoutEdit& e) { e.avenue_cols[1] = 12; }), col(1), {}, "tram avenue column 1 = 12: a diagonal river column"},
      {edit([](LayoutEdit& e) { e.avenue_cols[3] = 35; }), col(3), {}, "tram avenue column 3 = 35: the railway column"},
      {edit([](LayoutEdit& e) { e.avenue_cols[3] = 38; }), col(3), 38, ""},
      {edit([](LayoutEdit& e) { e.avenue_rows[1] = 13; }), row(1), {}, "tram avenue row 1 = 13: outside 10..=12"},
      {edit([](LayoutEdit& e) { e.avenue_rows[3] = 26; }), row(3), 26, ""},
      {edit([](LayoutEdit& e) { e.avenue_rows[2] = 21; }), row(2), 21, ""},
  };
  for (const auto& c : cases) {
    edited(p, c.edit);
    EXPECT_EQ(c.ask(), c.got) << c.note;
    // An empty note stands for an empty list, not for a list holding one empty string.
    EXPECT_EQ(notes(p), c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
  }
  // The station's row, for a row override.
  CityPlan q = framed();
  // Row 4 is refused even though it is already the plan's avenue row 0.
  q.block(35, 4).kind = kind::STATION;
  LayoutEdit e;
  e.avenue_rows[0] = 4;
  edited(q, e);
  EXPECT_FALSE(plan::chosen_avenue(false, 0, q));
  EXPECT_EQ(notes(q), std::vector<std::string>{"tram avenue row 0 = 4: the station's row"});
}

TEST(LayoutChoices, CentreGrowthAndRiverDrawOverrides) {
  CityPlan p = framed();  // the centre's window: 18..=22, 14..=18
  p.block(18, 15).kind = kind::RIVER;
  struct Case {
    Pos want, got;
    std::string note;
  } cases[] = {
      {{23, 16}, {20, 16}, "centre 23,16: outside the draw window 18..=22, 14..=18"},
      {{18, 15}, {20, 16}, "centre 18,15: block taken (type 0x14)"},
      {{22, 18}, {22, 18}, ""},
  };
  for (const auto& c : cases) {
    LayoutEdit e;
    e.centre = c.want;
    edited(p, e);
    EXPECT_EQ(plan::chosen_centre({20, 16}, p), c.got);
    EXPECT_EQ(notes(p), c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
    // The flag says a centre was asked for, even if it was refused; the recorded centre is the one
    // really used.
    EXPECT_TRUE(p.layout_report.centre_given);
    EXPECT_EQ(p.layout_report.centre, c.got);
  }
  LayoutEdit g;
  // Each value is judged alone: 51 falls back to the drawn 3, 40 is taken, and -1 falls back to 5.
  g.growth = {51, 40, -1};
  {
    edited(p, g);
    EXPECT_EQ(plan::chosen_growth(p, {3, 4, 5}), (std::array<std::int32_t, 3>{3, 40, 5}));
    EXPECT_EQ(notes(p), (std::vector<std::string>{"growth value 0 = 51: outside 0..=50",
                                                  "growth value 2 = -1: outside 0..=10"}));
    EXPECT_TRUE(p.layout_report.growth_given);
  }
  g.growth = {50, std::nullopt, 10};
  {
    edited(p, g);
    EXPECT_EQ(plan::chosen_growth(p, {3, 4, 5}), (std::array<std::int32_t, 3>{50, 4, 10}));
    EXPECT_TRUE(notes(p).empty());
  }
  // The k-th river draw of the plan, masked.
  LayoutEdit r;
  // Overrides go by call order, and a nullopt still uses up its turn. The first call keeps 2, the
  // second gives 0xFF & 7 = 7, and the third is past the list and keeps 1.
  r.river_draws = {std::nullopt, 0xFF};
  edited(p, r);
  EXPECT_EQ(plan::river_draw(p, 2, 3), 2);
  EXPECT_EQ(plan::river_draw(p, 1, 7), 7);
  EXPECT_EQ(plan::river_draw(p, 1, 3), 1);
  EXPECT_EQ(p.layout_report.river_draws, (std::vector<std::uint8_t>{2, 7, 1}));
}

TEST(LayoutChoices, LargeAvenuesAndSecondaryCentres) {
  CityPlan p = blank(48, 48);
  p.avenue_cols = {5, 12, 20, 28, 36, 44};
  p.avenue_rows = {4, 12, 20, 28, 36, 43};
  // Columns run from 0 to 47, so no avenue requested here can meet the railway.
  p.rail_col = 48;
  p.block(16, 30).kind = kind::RIVER;
  struct Case {
    bool vertical;
    std::size_t i;
    std::int32_t v;
    std::optional<std::int32_t> got;
    std::string note;
  } cases[] = {
      {true, 0, 3, {}, "tram avenue column 0 = 3: outside 4..=7"},
      {true, 5, 46, 46, ""},
      {true, 5, 47, {}, "tram avenue column 5 = 47: outside 43..=46"},
      {false, 5, 44, 44, ""},
      {false, 5, 45, {}, "tram avenue row 5 = 45: outside 42..=44"},
  };
  for (const auto& c : cases) {
    LayoutEdit e;
    (c.vertical ? e.large.avenue_cols : e.large.avenue_rows)[c.i] = c.v;
    edited(p, e);
    EXPECT_EQ(plan::large::chosen_avenue(c.vertical, c.i, p), c.got) << c.note;
    EXPECT_EQ(notes(p), c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
  }
  // Quadrant 2 (west, south): columns 13..=19, rows 29..=35.
  struct Sec {
    // The box lies strictly between avenues: columns 12 and 20 leave 13..=19, rows 28 and 36 leave
    // 29..=35. A request at column 12 is on the avenue itself.
    Pos want;
    // A refused request falls back to the draw, which may be absent. A valid one supplies a centre
    // even where none was drawn.
    std::optional<Pos> drawn, got;
    std::string note;
  } secs[] = {
      {{12, 30}, Pos{15, 31}, Pos{15, 31}, "secondary centre 0 12,30: outside its avenue box 13..=19, 29..=35"},
      {{16, 30}, std::nullopt, std::nullopt, "secondary centre 0 16,30: block taken (type 0x14)"},
      {{17, 30}, std::nullopt, Pos{17, 30}, ""},
  };
  for (const auto& s : secs) {
    LayoutEdit e;
    e.large.secondary[0] = s.want;
    edited(p, e);
    EXPECT_EQ(plan::large::chosen_secondary(s.drawn, 2, 0, p), s.got) << s.note;
    EXPECT_EQ(notes(p), s.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.note});
    const auto r = p.layout_report;
    // The quadrant is recorded even when no centre results, so this list can be longer than the
    // list of centres.
    EXPECT_EQ(r.secondary_quadrants, std::vector<std::uint64_t>{2});
    EXPECT_EQ(r.secondary.size(), s.got ? 1u : 0u);
    EXPECT_TRUE(r.secondary_given);
  }
}

TEST(LayoutChoices, TheReportAsOneLine) {
  plan::LayoutReport r;
  r.avenue_cols = {5, 13, 27, 36};
  r.avenue_rows = {4, 11, 22, 27};
  r.rail = r.river = true;
  r.rail_col = 32;
  r.station = 14;
  // Draws are printed in pairs joined by a slash, and an odd last one stands alone: 2/1,6/3,0.
  r.river_draws = {2, 1, 6, 3, 0};
  EXPECT_EQ(r.spec(), "cols=5,13,27,36:rows=4,11,22,27:rail=32:station=14:river=2/1,6/3,0");
  r.station.reset();
  // The draws stay in the report, but the line now shows only river=off.
  r.river = false;
  r.centre_given = r.growth_given = true;
  r.centre = {20, 16};
  r.growth = {50, 0, 10};
  r.parks = {{3, 4}, {5, 6}};
  EXPECT_EQ(r.spec(), "cols=5,13,27,36:rows=4,11,22,27:rail=32:river=off:centre=20,16:growth=50/0/10:parks=3/4,5/6");
  plan::LayoutReport big;
  big.cols = 80, big.rows = 64;
  big.large_cols = {5, 17};
  big.large_rows = {4, 9};
  big.secondary_given = true;
  big.secondary = {{10, 11}};
  EXPECT_EQ(big.spec(), "size=huge:cols=5,17:rows=4,9:rail=off:river=off:secondary=10/11");
  // Only the exact 80 by 64 printed as huge; one row less falls back to the plain numbers.
  big.rows = 63;
  EXPECT_EQ(big.spec().substr(0, 13), "size=80x63:co");
}

TEST(LayoutChoices, EachPlanKeepsItsOwnRecord) {
  LayoutEdit e;
  // Column 10 is just outside the railway windows, so every plan built with this edit gets exactly
  // one note.
  e.rail_col = 10;
  std::vector<plan::LayoutReport> reports;
  for (const std::uint32_t seed : {11u, 12u}) {
    GameRng rng{seed};
    CityPlan p = *plan::create_blocks(40, 32, rng);
    p.layout_edit = e;
    RecordingLayer layer;
    ASSERT_TRUE(plan::layout(p, rng, layer));
    reports.push_back(p.layout_report);
  }
  // The edit is applied and noted in each plan alone, and a plan's report
  // holds only its own river draws: the same city again gives the same.
  for (const auto& r : reports)
    EXPECT_EQ(r.notes, (std::vector<std::string>{"railway column 10: outside 4..=9 and 30..=35"}));
  // A new generator is needed because the earlier one has advanced. Seed 11 was the first in the
  // loop, hence reports[0].
  GameRng rng{11};
  CityPlan again = *plan::create_blocks(40, 32, rng);
  again.layout_edit = e;
  RecordingLayer layer;
  ASSERT_TRUE(plan::layout(again, rng, layer));
  EXPECT_EQ(again.layout_report, reports[0]);
}

}  // namespace
