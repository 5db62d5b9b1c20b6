// The display panels (minimap, unit information, economy, event log) on
// hand-made snapshots: what they show, where they draw, what a click asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/gfx/frame.hpp"
#include "mods/draw.hpp"
#include "mods/panels/economy.hpp"
#include "mods/panels/eventlog.hpp"
#include "mods/panels/look.hpp"
#include "mods/panels/minimap.hpp"
#include "mods/panels/unitinfo.hpp"

namespace {

namespace glue = game::shell::mods_glue;
namespace look = mods::panels::look;
namespace minimap = mods::panels::minimap;
using game::gfx::Rect;
using Row = look::Row;

// A pixel that still holds this value counts as untouched, so it must differ from every colour the
// panels draw, or real drawing would go unnoticed.
constexpr std::uint32_t SENTINEL = 0xABCDEF;

// A street view of a city 4 x 3 blocks of 5 tiles.
glue::Snapshot city() {
  // Blocks run row by row, so block (bx, by) is blocks[by * 4 + bx], and map_w * map_h must equal
  // their number. The city is 20 x 15 tiles. The 9 at block (3, 1) is deliberately past the colour
  // table, and the view covers tiles 3..10 x 2..7. The pixel and tile numbers in the minimap tests
  // all follow from these values.
  glue::Snapshot s;
  s.view = glue::View::street;
  s.rect = {3, 2, 8, 6};
  s.zoom = 4;
  s.map_w = 4;
  s.map_h = 3;
  s.blocks = {0, 1, 2, 3, 4, 5, 6, 9, 1, 1, 1, 0};
  s.gang = 0;
  return s;
}

// Draws the mod into its place in a frame filled with SENTINEL.
game::gfx::Frame drawn(mods::Mod& m, const glue::Snapshot& s, std::int32_t w, std::int32_t h) {
  // The context gets a null art pointer, so every panel has to draw without art. The panel is
  // taken by reference because drawing can change it: the minimap takes clicks only after it has
  // drawn, and the click test calls this for that effect alone.
  game::gfx::Frame f(w, h);
  f.fill(0, 0, w, h, SENTINEL);
  mods::DrawContext c(f, nullptr, m.place(w, h));
  m.draw(c, s, false);
  return f;
}

glue::Input click(std::int32_t x, std::int32_t y, glue::Input::Kind kind = glue::Input::Kind::click) {
  glue::Input in;
  in.kind = kind;
  in.x = x;
  in.y = y;
  return in;
}

// Each call makes new panels, so nothing a panel remembers from drawing one snapshot reaches the
// next one.
std::vector<std::unique_ptr<mods::Mod>> all() {
  std::vector<std::unique_ptr<mods::Mod>> v;
  v.push_back(minimap::make());
  v.push_back(mods::panels::unitinfo::make());
  v.push_back(mods::panels::economy::make());
  v.push_back(mods::panels::eventlog::make());
  return v;
}

TEST(DisplayPanels, PlacesStayInTheFrameApartAndAboveTheBottomBar) {
  auto mods = all();
  for (auto [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}}) {
    SCOPED_TRACE(w);
    std::vector<Rect> places;
    for (const auto& m : mods) {
      const Rect p = m->place(w, h);
      EXPECT_GE(p.x, 0) << m->id();
      EXPECT_GE(p.y, look::TOP) << m->id();
      EXPECT_LE(p.x + p.w, w) << m->id();
      // The lowest 100 rows of the frame stay free for the bottom bar, so at 640 x 480 no panel
      // may reach below row 380.
      EXPECT_LE(p.y + p.h, h - 100) << m->id();
      // Two places are apart when one ends at or before the other's start on either axis, so
      // touching edges are allowed. Comparing only with the places already collected checks each
      // pair once and never a place with itself.
      for (const Rect& q : places)
        EXPECT_TRUE(p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y) << m->id();
      places.push_back(p);
    }
  }
}

// Whatever the snapshot holds, a panel draws inside its place only; over
// the organiser it draws nothing and takes no click.
TEST(DisplayPanels, DrawInsideTheirPlaceAndNotOverTheOrganiser) {
  glue::Snapshot full = city();
  // Thirty figures, week entries and log lines are more than the panels have rows for, and the
  // long log text is wider than a panel, so both the row limit and the text width are put to the
  // test.
  full.focus = glue::Person{7, "J. Smith", "Walking", 4, 4, {}, std::vector<glue::Figure>(30, {"Fists", 3})};
  full.week_figures.assign(30, {"Income", 50});
  full.log.assign(30, {"Something happened far too long to fit in any panel at all, really", std::pair{1, 1}});
  glue::Snapshot big = full;  // a city larger than the minimap holds
  big.map_w = 100;
  big.map_h = 90;
  big.blocks.assign(100 * 90, 2);
  // The city is 500 x 450 tiles, so this view hangs over all four of its sides and its outline has
  // to be clipped.
  big.rect = {-20, -20, 1000, 1000};
  for (const glue::Snapshot& s : {glue::Snapshot{}, city(), full, big}) {
    for (auto& m : all()) {
      SCOPED_TRACE(m->id());
      // The second frame is only 70 rows high, less than the 100 kept free at the bottom, so a
      // place may fall partly or wholly outside it. Drawing must still be clipped to both the
      // place and the frame.
      for (auto [w, h] : {std::pair{640, 480}, std::pair{90, 70}}) {
        const Rect p = m->place(w, h);
        const auto f = drawn(*m, s, w, h);
        // Every pixel changed lies in the place.
        std::int64_t changed = 0, inside = 0;
        for (std::int32_t y = 0; y < h; ++y)
          for (std::int32_t x = 0; x < w; ++x)
            if (f.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] != SENTINEL) {
              ++changed;
              inside += x >= p.x && y >= p.y && x < p.x + p.w && y < p.y + p.h;
            }
        // Equality means no pixel outside the place changed. A panel with nothing to show passes
        // with 0 on both sides.
        EXPECT_EQ(changed, inside) << w << "x" << h;
      }
    }
  }
  // Only the view differs from the full snapshot drawn above, so an empty frame here comes from
  // the organiser and not from missing data.
  glue::Snapshot org = full;
  org.view = glue::View::organiser;
  for (auto& m : all()) {
    SCOPED_TRACE(m->id());
    const auto f = drawn(*m, org, 640, 480);
    EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), SENTINEL), 640 * 480);
    const Rect p = m->place(640, 480);
    mods::Requests out;
    EXPECT_FALSE(m->event(click(p.x + p.w - 2, p.y + 2), org, out));
    EXPECT_TRUE(out.empty());
  }
}

TEST(DisplayPanels, MinimapDrawsTheBlocksAndTheView) {
  auto m = minimap::make();
  const glue::Snapshot s = city();
  const auto f = drawn(*m, s, 640, 480);
  const Rect b = minimap::box(s, minimap::place(640, 480).w);
  // Each block is 2 x 2 pixels and the border takes 2 pixels on each side, 4 in all, so 4 x 3
  // blocks give a box of 12 x 10.
  EXPECT_EQ(b.w, 4 * 2 + 4);
  EXPECT_EQ(b.h, 3 * 2 + 4);
  const Rect p = minimap::place(640, 480);
  // The box is relative to the panel's place, so both offsets are added, then the 2 border pixels.
  // After that, at(0, 0) is the map's first pixel and negative coordinates fall on the border.
  const std::int32_t ox = p.x + b.x + 2, oy = p.y + b.y + 2;
  auto at = [&](std::int32_t x, std::int32_t y) { return f.pixels[std::size_t(oy + y) * 640 + std::size_t(ox + x)]; };
  // Block (bx, by) covers pixels 2bx..2bx+1; index 9 is out of the table.
  // The view's rectangle, tiles 3..10 x 2..7, is pixels 1..4 x 0..2 and is
  // drawn over the blocks.
  EXPECT_EQ(at(0, 2), minimap::COLOURS[4]);
  EXPECT_EQ(at(7, 3), minimap::COLOURS[0]);  // index 9
  EXPECT_EQ(at(6, 5), minimap::COLOURS[0]);
  EXPECT_EQ(at(0, 4), minimap::COLOURS[1]);
  EXPECT_EQ(at(1, 0), minimap::VIEW);
  EXPECT_EQ(at(4, 2), minimap::VIEW);
  EXPECT_EQ(at(2, 1), minimap::COLOURS[1]);  // inside the outline
  // The border has two rings: the background colour next to the map and the edge colour outside
  // it.
  EXPECT_EQ(at(-1, -1), look::BACK);
  EXPECT_EQ(at(-2, -2), look::EDGE);
  EXPECT_EQ(f.pixels[std::size_t(oy) * 640 + std::size_t(ox - 3)], SENTINEL);  // left of the box

  struct Case {
    Rect rect;
    std::optional<Rect> pixels;
  };
  // A tile t lies on pixel t * 2 / 5, rounded down, and the last covered tile is included. Tiles
  // 3..10 give pixels 1..4, hence x 1 and width 4. The view is clipped to the map first: from -7
  // with width 10 only tiles 0..2 remain, all on pixel 0. Nothing left after clipping, or a zero
  // width, gives no rectangle.
  const Case cases[] = {
      {{3, 2, 8, 6}, Rect{1, 0, 4, 3}},
      {{0, 0, 20, 15}, Rect{0, 0, 8, 6}},
      {{-7, -3, 10, 5}, Rect{0, 0, 1, 1}},  // partly off the map
      {{18, 13, 30, 30}, Rect{7, 5, 1, 1}},
      {{20, 0, 5, 5}, std::nullopt},  // right of the map
      {{-9, 0, 4, 4}, std::nullopt},
      {{3, 2, 0, 6}, std::nullopt},
  };
  for (const Case& c : cases) {
    glue::Snapshot v = s;
    v.rect = {c.rect.x, c.rect.y, c.rect.w, c.rect.h};
    EXPECT_EQ(minimap::view_pixels(v), c.pixels) << c.rect.x << "," << c.rect.y;
  }
  // Of a city larger than the panel, the blocks around the view's middle.
  glue::Snapshot large = s;
  large.map_w = 100;
  large.map_h = 90;
  large.blocks.assign(100 * 90, 1);
  struct Large {
    glue::TileRect rect;
    std::pair<std::int32_t, std::int32_t> origin;
    std::optional<Rect> pixels;
  };
  // The origins show a window of 80 x 64 blocks, centred on the view's middle and held inside the
  // city. In the first case the middle is tile (250, 225), block (50, 45), so the origin is (10,
  // 13). Tile 240 is pixel 96 of the whole city, less 10 * 2 for the origin, which gives 76. At
  // the right and bottom ends the origin stops at 100 - 80 = 20 and 90 - 64 = 26.
  const Large larges[] = {
      {{240, 220, 20, 10}, {10, 13}, Rect{76, 62, 8, 4}},
      {{495, 0, 5, 5}, {20, 0}, Rect{158, 0, 2, 2}},
      {{0, 440, 5, 10}, {0, 26}, Rect{0, 124, 2, 4}},
  };
  for (const Large& c : larges) {
    large.rect = c.rect;
    EXPECT_EQ(minimap::origin(large), c.origin) << c.rect.x;
    EXPECT_EQ(minimap::view_pixels(large), c.pixels) << c.rect.x;
  }
  large.rect = larges[0].rect;
  // The origin is added when going back from pixels to tiles: block (10, 13) starts at tile (50,
  // 65), and the middle of its first pixel lies one tile further on each axis.
  EXPECT_EQ(minimap::tile_at(large, 0, 0), (std::pair{51, 66}));
  EXPECT_EQ(minimap::origin(s), (std::pair{0, 0}));

  glue::Snapshot bad = s;
  bad.blocks.pop_back();  // fewer blocks than the city has: no map
  EXPECT_EQ(minimap::box(bad, 200), Rect{});
  EXPECT_EQ(minimap::view_pixels(bad), std::nullopt);
}

TEST(DisplayPanels, MinimapClickCentresTheView) {
  const glue::Snapshot s = city();
  using Tile = std::optional<std::pair<std::int32_t, std::int32_t>>;
  // A pixel spans 2.5 tiles and stands for the tile at its middle, rounded down: pixel 7 gives 7.5
  // * 2.5 = 18.75, so tile 18. The map is 8 x 6 pixels, so column 8, row 6 and negative
  // coordinates have no tile.
  const std::pair<std::pair<std::int32_t, std::int32_t>, Tile> tiles[] = {
      {{0, 0}, std::pair{1, 1}}, {{1, 0}, std::pair{3, 1}}, {{7, 5}, std::pair{18, 13}},
      {{8, 0}, std::nullopt},    {{0, 6}, std::nullopt},    {{-1, 0}, std::nullopt},
  };
  for (auto [xy, want] : tiles) EXPECT_EQ(minimap::tile_at(s, xy.first, xy.second), want) << xy.first << "," << xy.second;

  auto m = minimap::make();
  mods::Requests out;
  // Before it has drawn, the panel takes nothing.
  const Rect p = minimap::place(640, 480);
  const Rect b = minimap::box(s, p.w);
  // This is map pixel (7, 5), the last one, past the 2 border pixels; it asks for tile (18, 13).
  const std::int32_t x = p.x + b.x + 2 + 7, y = p.y + b.y + 2 + 5;
  EXPECT_FALSE(m->event(click(x, y), s, out));
  drawn(*m, s, 640, 480);
  struct Case {
    glue::View view;
    glue::Input in;
    bool taken;
    mods::Requests asks;
  };
  // Taking a click and asking for something are separate. The whole box, border included, swallows
  // left and right clicks so they do not pass through, but only a left click on the map in the
  // street or plan view asks to centre. Pointer moves and clicks beside the box are left alone.
  const Case cases[] = {
      {glue::View::street, click(x, y), true, {glue::CentreView{18, 13}}},
      {glue::View::plan, click(x - 7, y - 5), true, {glue::CentreView{1, 1}}},
      {glue::View::street, click(p.x + b.x, p.y + b.y), true, {}},  // on the border
      {glue::View::street, click(x, y, glue::Input::Kind::right), true, {}},
      {glue::View::street, click(x, y, glue::Input::Kind::move), false, {}},
      {glue::View::street, click(p.x + b.x - 1, y), false, {}},  // left of the box
      {glue::View::none, click(x, y), true, {}},
  };
  for (const Case& c : cases) {
    glue::Snapshot v = s;
    v.view = c.view;
    // The requests are shared by all cases, so they are emptied first; otherwise an earlier
    // request would show up in a later comparison.
    out.clear();
    EXPECT_EQ(m->event(c.in, v, out), c.taken) << c.in.x << "," << c.in.y;
    EXPECT_EQ(out, c.asks) << c.in.x << "," << c.in.y;
  }
}

TEST(DisplayPanels, UnitInformationRows) {
  using mods::panels::unitinfo::rows;
  glue::Snapshot s = city();
  EXPECT_EQ(rows(s), (std::vector<Row>{{"Nobody followed", ""}}));
  // The person has an order, "Cancel", that must not appear among the rows, and an ability of 0
  // that must.
  s.focus = glue::Person{7, "J. Smith", "Guarding", 4, 4, {{"Cancel", true, false}}, {{"Fists", 7}, {"Driving", 0}}};
  EXPECT_EQ(rows(s), (std::vector<Row>{{"J. Smith", ""}, {"Guarding", ""}, {"Fists", "7"}, {"Driving", "0"}}));
  s.focus->abilities.assign(14, {"Stealth", 2});
  // Name, status and 14 abilities make 16 candidates. The list must hold exactly ROWS of them and
  // still end in an ability, not in a marker for omitted ones.
  const auto many = rows(s);
  ASSERT_EQ(many.size(), std::size_t(mods::panels::unitinfo::ROWS));
  EXPECT_EQ(many.back(), (Row{"Stealth", "2"}));
}

TEST(DisplayPanels, EconomyRows) {
  using mods::panels::economy::rows;
  glue::Snapshot s = city();
  // A negative gang means none, which replaces all the figures by a single row.
  s.gang = -1;
  EXPECT_EQ(rows(s), (std::vector<Row>{{"No gang", ""}}));
  s.gang = 2;
  s.cash = 12345;
  s.week = 7;
  s.week_figures = {{"Income", 4000}, {"Wages", -1500}};
  // Amounts are grouped by thousands, and the minus sign stands before the dollar sign. Week and
  // cash come first, then the week's figures in their given order.
  EXPECT_EQ(rows(s), (std::vector<Row>{{"Week 7", ""}, {"Cash", "$12,345"}, {"Income", "$4,000"}, {"Wages", "-$1,500"}}));
  s.week_figures.assign(20, {"Costs", 1});
  EXPECT_EQ(rows(s).size(), std::size_t(mods::panels::economy::ROWS));
}

TEST(DisplayPanels, EventLogLinesAndTheirPlaces) {
  namespace ev = mods::panels::eventlog;
  glue::Snapshot s = city();
  s.log = {{"Newest", std::pair{12, 9}}, {"No place", std::nullopt}, {"Older", std::pair{0, 14}}};
  // Rows: the title from 4, the lines from 16, 12 pixels each.
  const std::pair<std::int32_t, std::optional<std::size_t>> rows[] = {
      {0, std::nullopt}, {15, std::nullopt}, {16, 0}, {27, 0}, {28, 1}, {40, 2}, {52, std::nullopt}, {-5, std::nullopt},
  };
  for (auto [y, want] : rows) EXPECT_EQ(ev::line_at(s, y), want) << y;
  s.log.assign(9, {"Line", std::pair{1, 2}});
  EXPECT_EQ(ev::line_at(s, 16 + 12 * (ev::LINES - 1)), std::size_t(ev::LINES - 1));
  EXPECT_EQ(ev::line_at(s, 16 + 12 * ev::LINES), std::nullopt);

  s.log = {{"Newest", std::pair{12, 9}}, {"No place", std::nullopt}, {"Off the city", std::pair{20, 3}}};
  auto m = ev::make();
  const Rect p = ev::place(640, 480);
  drawn(*m, s, 640, 480);
  // The box of a title and three lines sits at the place's bottom.
  const std::int32_t top = p.y + p.h - look::rows_height(4);
  const std::pair<std::int32_t, mods::Requests> cases[] = {
      {top + 16, {glue::CentreView{12, 9}}},
      {top + 30, {}},
      {top + 42, {}},  // the city is 20 tiles wide
      {top + 2, {}},
  };
  for (const auto& [y, asks] : cases) {
    mods::Requests out;
    EXPECT_TRUE(m->event(click(p.x + 10, y), s, out)) << y;
    EXPECT_EQ(out, asks) << y;
  }
  mods::Requests out;
  // Clicks are tested against the box as drawn, whose height follows the number of lines, and not
  // against the larger place.
  EXPECT_FALSE(m->event(click(p.x + 10, top - 1), s, out));  // above the box, inside the place
}

}  // namespace
