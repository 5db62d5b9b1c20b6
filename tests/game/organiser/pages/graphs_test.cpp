/*
 * Checks the graphs page from raw history bytes to drawn pixels. history_world packs weekly
 * figures into a world, graph_data turns them into series per category and gang, graph_scale picks
 * the row step, and graph_line and graph_draw paint into a chart of ink numbers. The ChartFx tests
 * skip the world and write the flat series array by hand. The GraphsPage tests go through an
 * organiser, where graph_for fills the state before graphs_page draws from it.
 */
#include "game/organiser/pages/graphs.hpp"

#include <gtest/gtest.h>

#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/pages_fx.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"

namespace game::organiser::pages {
namespace {

using Rows = std::vector<std::vector<std::int64_t>>;

// A world of `gangs` gangs whose history holds the given weeks of figures
// (per week, per gang column, F1 to F6).
sim::world::World history_world(std::size_t gangs, const std::vector<std::vector<std::array<std::int32_t, 6>>>& weeks) {
  sim::world::World w;
  for (std::size_t g = 0; g < gangs; ++g) plan_fx::add_gang(w, static_cast<std::uint8_t>(g));
  // A gang column is six 4-byte figures, 24 bytes, so a week of 96 bytes has room for four columns
  // and one of 192 for eight. The weeks passed in must keep to that number of columns, or their
  // bytes land in the next week.
  const std::size_t block = w.gang_bytes() < 5 ? 96 : 192;
  auto& rep = w.game.report;
  rep.gang_history.assign(block * weeks.size(), 0);
  for (std::size_t k = 0; k < weeks.size(); ++k)
    for (std::size_t g = 0; g < weeks[k].size(); ++g)
      for (std::size_t i = 0; i < 6; ++i) {
        // The figures are stored low byte first. Going through unsigned lets a negative figure be
        // cut into bytes: -512 becomes FFFFFE00 and is written as 00 FE FF FF.
        const auto v = static_cast<std::uint32_t>(weeks[k][g][i]);
        for (std::size_t b = 0; b < 4; ++b)
          rep.gang_history[k * block + 24 * g + 4 * i + b] = static_cast<std::uint8_t>(v >> (8 * b));
      }
  rep.tail_a = static_cast<std::uint32_t>(weeks.size());
  return w;
}

TEST(Graphs, SharesAddUpTo100AndTheOtherSeriesAreTheFigures) {
  // Row 0 holds whole percentages. Three equal scores give 33 each, and the missing 1 goes to the
  // first gang, hence 34. In the capped case the second gang gets 19999 + 3 / 3 = 20000, the same
  // as the cap, so both have 50.
  struct Case {
    const char* name;
    std::vector<std::array<std::int32_t, 6>> week;
    std::vector<std::int64_t> shares;
  };
  const Case cases[] = {
      {"all scores 0", {{}, {}, {}, {}}, {0, 0, 0, 0}},
      {"three thirds", {{0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {}}, {34, 33, 33, 0}},
      {"four equal", {{0, 0, 7}, {0, 0, 7}, {0, 0, 7}, {0, 0, 7}}, {25, 25, 25, 25}},
      // 20000 for assets of 20 million, F1 / 1000 below, F2 / 3.
      {"assets capped", {{20'000'000, 0, 0}, {19'999'999, 3, 0}, {}, {}}, {50, 50, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto w = history_world(4, {c.week});
    const auto rows = graph_data(w);
    ASSERT_EQ(rows[0].size(), 4u);
    for (std::size_t g = 0; g < 4; ++g) EXPECT_EQ(rows[0][g], (std::vector<std::int64_t>{c.shares[g]})) << g;
  }
  // The rows are indexed by category, gang and week. Categories 1 to 6 take F1 to F6, with F4
  // scaled: 256 x 100 >> 8 = 100 and -512 x 100 >> 8 = -200.
  const auto w = history_world(2, {{{1, 2, 3, 256, 5, 6}, {}}, {{7, 8, 9, -512, 11, 12}, {}}});
  const auto rows = graph_data(w);
  EXPECT_EQ(rows[1][0], (std::vector<std::int64_t>{1, 7}));
  EXPECT_EQ(rows[4][0], (std::vector<std::int64_t>{100, -200}));  // F4 x 100 >> 8
  EXPECT_EQ(rows[6][0], (std::vector<std::int64_t>{6, 12}));
  EXPECT_EQ(rows[6][1], (std::vector<std::int64_t>{0, 0}));
}

TEST(Graphs, ShortHistoryReadsZeroAndAtMostEightWeeks) {
  auto w = history_world(2, std::vector<std::vector<std::array<std::int32_t, 6>>>(10, {{1000, 0, 0}, {}}));
  EXPECT_EQ(graph_data(w)[1][0].size(), 8u);
  // The second week starts at byte 96, so 20 more bytes hold F1 to F5 of gang 0 and stop just
  // before F6. tail_a goes on claiming two weeks, which makes the reader meet the end of the bytes
  // by itself.
  w.game.report.gang_history.resize(96 + 20);  // week 1's gang 0 F6 is cut off
  w.game.report.tail_a = 2;
  const auto rows = graph_data(w);
  EXPECT_EQ(rows[1][0], (std::vector<std::int64_t>{1000, 1000}));
  EXPECT_EQ(history(w, 1)[0][5], 0);
  EXPECT_EQ(history(w, 5)[1][0], 0);
}

TEST(Graphs, ScaleStepFromTheRangeAndTheCategory) {
  struct Case {
    std::vector<std::int64_t> values;
    std::size_t cat;
    std::int64_t step;
  };
  // A range of 21 still takes step 1, while 22 moves on to 2. A range of 150 takes 10, which makes
  // 15 rows. Category 6 gives 5 for the same 21, and an empty list or a range of nothing gives 1.
  const Case cases[] = {
      {{0, 150}, 1, 10},  {{20, 150}, 1, 10},  // measured from 0
      {{0, 2'000'000}, 1, 100000}, {{0, 21}, 1, 1}, {{0, 22}, 1, 2}, {{0, 21}, 6, 5},
      {{}, 1, 1},         {{-100, 0}, 1, 5},     {{5, 5}, 1, 1}, {{0, 4'000'000'000}, 1, 2'146'483'647},
  };
  for (const Case& c : cases) EXPECT_EQ(graph_scale(c.values, c.cat), c.step) << c.values.size() << " " << c.cat;
}

Chart blank(std::int32_t w, std::int32_t h) { return {w, h, std::vector<std::uint8_t>(std::size_t(w * h), 0)}; }
// Scans row by row, so an expected pixel list must be sorted by y first and x second.
std::vector<std::pair<std::int32_t, std::int32_t>> set_pixels(const Chart& c) {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  for (std::int32_t y = 0; y < c.h; ++y)
    for (std::int32_t x = 0; x < c.w; ++x)
      if (c.at(x, y)) out.emplace_back(x, y);
  return out;
}

TEST(Graphs, LineSegments) {
  using P = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // Both flat and vertical lines leave out the far end, but the steep one reaches its last row.
  // Between the ends the position is cut down, not rounded: in the steep case x is y / 3, which
  // stays 0 for y = 2. The thickness t has no effect on the vertical case, where t = 3 still gives
  // one column of pixels.
  struct Case {
    const char* name;
    std::int32_t x0, y0, x1, y1, t;
    P pixels;
  };
  const Case cases[] = {
      {"vertical, down to y1 - 1", 2, 1, 2, 4, 3, {{2, 1}, {2, 2}, {2, 3}}},
      {"vertical upwards draws nothing", 2, 4, 2, 1, 1, {}},
      {"horizontal, runs upward", 1, 3, 3, 3, 2, {{1, 2}, {2, 2}, {1, 3}, {2, 3}}},
      {"shallow from the left end", 4, 2, 0, 0, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {"steep", 0, 0, 1, 3, 1, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {"clipped at the edges", -2, 1, 2, 1, 3, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chart img = blank(6, 6);
    graph_line(img, 9, c.x0, c.y0, c.x1, c.y1, c.t);
    EXPECT_EQ(set_pixels(img), c.pixels);
  }
}

// The series array is one week count followed by seven categories, each with eight weeks per gang
// and eight more for the player's copy. With one gang that is 1 + 7 x 16 = 113 entries.
struct ChartFx : ::testing::Test {
  // This has to stay above L, which measures text with it, because members are initialised in the
  // order of their declaration. CW needs L in the same way.
  gfx::Sprites font = pages_fx::font();  // line height 10
  // One gang column: n = 1, series of 56 + 57 entries.
  std::vector<std::int32_t> series = std::vector<std::int32_t>(113, 0);
  GraphInput in;
  static constexpr std::int32_t W = 300, H = 250;
  // The left margin, the week columns' width, the zero line, the row step.
  const std::int32_t L = gfx::Frame::ctext_width(font, "9999") + 10, CW = (W - L - 5) >> 3, Y0 = H - 34, R = 10;

  void SetUp() override {
    in.inks = {50};
    in.player_ink = 60;
    in.cat = 1;
  }
  // The series is copied in at each draw, so a test can change it or the flags between two draws.
  Chart draw() {
    in.series = series;
    return graph_draw(in, font, W, H);
  }
  void week(std::size_t w, std::int32_t v) { series[1 + 1 * 16 + w] = v; }  // category 1, gang 0
};

TEST_F(ChartFx, OneWeekOfBarsAndNoLines) {
  series[0] = 1;
  week(0, 10);  // step 1: ten rows of 10 pixels
  in.bars = true;
  const Chart c = draw();
  // The bar for 10 covers the 100 pixels from Y0 - 1 = 215 up to Y0 - 100 = 116, and 115 is
  // already empty.
  const std::int32_t x = L + 5;
  EXPECT_EQ(c.at(x, Y0 - 1), 50);
  EXPECT_EQ(c.at(x, Y0 - 10 * R), 50);
  EXPECT_EQ(c.at(x, Y0 - 10 * R - 1), 0);
  EXPECT_EQ(c.at(x + CW, Y0 - 1), 0);  // no second week
  EXPECT_EQ(c.at(L + 4, 0), 1);        // the y axis
  EXPECT_EQ(c.at(W - 2, Y0), 1);       // the x axis
  // A line joins two weeks, so with a single week the gang's ink must not appear at all.
  in.bars = false;
  const Chart lines = draw();
  for (const auto& [px, py] : set_pixels(lines)) EXPECT_NE(lines.at(px, py), 50);
}

TEST_F(ChartFx, NegativeLinesFallBelowTheZeroLineAndStayInside) {
  series[0] = 2;
  week(0, -10);
  // A value far outside the chart: the line towards it has to be cut at the image's edge and the
  // pixel buffer must keep its size.
  week(1, -2'000'000'000);
  in.bars = false;
  const Chart c = draw();
  EXPECT_EQ(c.px.size(), std::size_t(W * H));
  bool below = false;
  for (const auto& [x, y] : set_pixels(c))
    if (c.at(x, y) == 50) below = below || y > Y0;
  EXPECT_TRUE(below);
  in.bars = true;
  const Chart bars = draw();
  for (const auto& [x, y] : set_pixels(bars)) EXPECT_NE(bars.at(x, y), 50);  // no bars below 0
}

TEST_F(ChartFx, OwnGangViewDrawsThePlayersCopyInItsInk) {
  series[0] = 1;
  // Entry 25 is week 0 of the player's copy, straight after the eight weeks of gang 0. The gang's
  // own entry stays 0, so a bar in ink 60 can come from nowhere but the copy.
  series[1 + 16 + 8] = 5;  // the player's copy of category 1
  in.all = false;
  const Chart c = draw();
  EXPECT_EQ(c.at(L + 5, Y0 - 1), 60);
}

struct GraphsPage : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  org_art::OrgArt oa = pages_fx::art();
  gfx::Art art = pages_fx::text_art();
  gfx::Frame f{800, 600};

  void SetUp() override {
    o.installed.org_art = [this](const game::organiser::Organiser&) -> const org_art::OrgArt* { return &oa; };
    o.origin = {0, 0};
  }
};

TEST_F(GraphsPage, GraphForFillsOnceForTheWorldsSize) {
  s.world = history_world(5, {{{1000, 0, 0}, {}, {}, {}, {}}});
  graph_for(o.pages, s);
  EXPECT_TRUE(o.pages.graph_ready);
  ASSERT_EQ(o.pages.graph_state.size(), 56u * 5 + 57);
  EXPECT_EQ(o.pages.graph_state[0], 1);
  EXPECT_EQ(o.pages.graph_state[1 + 1 * 48], 1000);  // category 1, gang 0, week 0
  // If the second graph_for filled the state again, the week count in entry 0 would drop to 0.
  s.world.game.report.tail_a = 0;
  graph_for(o.pages, s);
  EXPECT_EQ(o.pages.graph_state[0], 1);  // kept for the organiser
}

TEST_F(GraphsPage, ButtonsWithOneRecordedWeek) {
  s.world = history_world(2, {{{1000, 0, 0}, {}}});
  graph_for(o.pages, s);
  // Lines are asked for on purpose. With one week the page shows bars all the same, which the
  // pressed bars button below confirms.
  o.pages.graph_bars = false;
  o.pages.graph_all = true;
  o.pages.graph_cat = 2;
  graphs_page(o, f, art, s);
  using K = PgBtn::Kind;
  const auto b = pages_fx::pg_buttons(o);
  ASSERT_EQ(b.size(), 10u);  // seven categories, no lines button, bars, own and all
  EXPECT_EQ(b[7], (PgBtn{K::GraphBar, 1}));
  // The test art paints sprite n in grey level 100 + n, so the low byte of a pixel tells which
  // sprite was drawn. The buttons stand 44 pixels apart, and 159 + 88 is therefore category 2.
  auto sprite = [&](std::int32_t x) { return (pages_fx::px(f, x + 1, 482) & 0xFF) - 100; };
  EXPECT_EQ(sprite(159 + 88), 7u);  // category 2 pressed
  EXPECT_EQ(sprite(472), 23u);      // lines disabled
  EXPECT_EQ(sprite(516), 25u);      // bars pressed
  EXPECT_EQ(sprite(560), 27u);
  EXPECT_EQ(sprite(604), 31u);
}

TEST_F(GraphsPage, GangKeysWithFiveGangsAreColouredBoxes) {
  s.world = history_world(6, {});
  graph_for(o.pages, s);
  graphs_page(o, f, art, s);
  // Gang number 5: x 152 + 2 x 167; colour entry 0 takes palette entry 188.
  EXPECT_EQ(pages_fx::px(f, 152 + 334 + 1, 539), pages_fx::grey(188));
  EXPECT_EQ(pages_fx::px(f, 152 + 334 - 1, 539), 0u);
  // In the 640 layout the box is in layout units too (the fill scales it): four fifths in frame pixels.
  gfx::Frame g(640, 480);
  g.scaled640 = true;
  // The box corner (486, 538) becomes (388, 430) in whole frame pixels. The checks look one pixel
  // inside it and 66 pixels to the right, where the box has ended.
  graphs_page(o, g, art, s);
  EXPECT_EQ(pages_fx::px(g, (486 * 4) / 5 + 1, (538 * 4) / 5 + 1), pages_fx::grey(188));
  EXPECT_EQ(pages_fx::px(g, (486 * 4) / 5 + 66, (538 * 4) / 5 + 1), 0u);
}

}  // namespace
}  // namespace game::organiser::pages
