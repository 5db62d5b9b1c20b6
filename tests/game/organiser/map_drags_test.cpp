#include "game/organiser/base/map_drags.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "faces_fx.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/orders/card_fx.hpp"
#include "game/organiser/sounds.hpp"
#include "game/ui/portrait.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan.hpp"
#include "game/views/rooftop/roof.hpp"

namespace game::organiser {
namespace {

using card_fx::cells;
using card_fx::Xy;
using Cells = std::vector<Xy>;
using Class = sim::world::object::Class;
using views::rooftop::Roof;

// One row of the space bar's table: the page and its switches before, the
// views and marks after. The zoom box is on before every press.
struct SpaceCase {
  Page page;
  std::uint8_t side = 2;
  std::optional<std::uint8_t> acc_side{};
  std::uint8_t law_side = 0;
  bool gangs_map = false, pool = false;
  // After:
  std::uint8_t side_after = 2;
  std::optional<std::uint8_t> acc_after{};
  std::uint8_t law_after = 0;
  bool plan_after = false, enlarged_after = false, zoom_after = true, tail_after = false;
};

TEST(SpaceBar, FlipsThePagesMapAndDropsTheZoomBox) {
  const std::vector<SpaceCase> cases = {
      {.page = Page::Lieutenants, .side_after = 4, .zoom_after = false, .tail_after = true},
      {.page = Page::Lieutenants, .side = 4, .side_after = 2, .tail_after = true},  // the box stays
      {.page = Page::Lieutenants, .pool = true},                                    // the pool view: nothing
      {.page = Page::Accountant, .acc_side = 2, .acc_after = 4, .zoom_after = false},
      {.page = Page::Accountant, .acc_side = 4, .acc_after = 2, .zoom_after = false},
      {.page = Page::Accountant, .acc_side = 7, .acc_after = 7, .zoom_after = false},  // the sheet stays
      {.page = Page::Accountant, .zoom_after = false},                                // no panel yet
      {.page = Page::Lawyer, .law_side = 4, .law_after = 2, .zoom_after = false},
      {.page = Page::Lawyer, .law_side = 8, .law_after = 8, .zoom_after = false},
      {.page = Page::Gangs, .gangs_map = true, .plan_after = true, .zoom_after = false},
      {.page = Page::Gangs},  // no map shown
      {.page = Page::Maps, .enlarged_after = true, .zoom_after = false},
      {.page = Page::News},
  };
  for (const SpaceCase& c : cases) {
    Organiser o = Organiser::make();
    o.page = c.page;
    o.people.side_panel = c.side;
    o.people.pool = c.pool;
    o.people.gangs_map = c.gangs_map;
    o.money.acc_side = c.acc_side;
    o.money.law_side = c.law_side;
    o.reports.zoom = true;
    o.tail_pending = false;
    o.space();
    const std::string at = base::cat("page ", c.page.name(), " side ", int(c.side));
    EXPECT_EQ(o.people.side_panel, c.side_after) << at;
    EXPECT_EQ(o.money.acc_side, c.acc_after) << at;
    EXPECT_EQ(o.money.law_side, c.law_after) << at;
    EXPECT_EQ(o.people.gangs_plan, c.plan_after) << at;
    EXPECT_EQ(o.reports.enlarged, c.enlarged_after) << at;
    EXPECT_EQ(o.reports.zoom, c.zoom_after) << at;
    EXPECT_EQ(o.tail_pending, c.tail_after) << at;
    EXPECT_EQ(o.pages.roof_large, c.page == Page::Maps && c.enlarged_after) << at;
  }
}

// The player's gang on a 3 x 2 block city with a lieutenant whose area
// covers the map, and a rooftop panel at (100, 50), 200 x 100, over it.
struct MapDrags : ::testing::Test, card_fx::CardWorld {
  Organiser o = Organiser::make();
  Roof kept = Roof::make(100, 50, 200, 100, 3, 2);  // the panel while none is shown
  std::vector<std::string> calls;
  std::uint32_t lt = 0;

  void SetUp() override {
    lt = area_lieutenant();
    show(true);
  }
  // Shows the rooftop panel on the map, or takes it away keeping its state.
  void show(bool on) {
    if (on && !o.lt_map.roof) {
      o.lt_map.roof = std::move(kept);
    } else if (!on && o.lt_map.roof) {
      kept = std::move(*o.lt_map.roof);
      o.lt_map.roof.reset();
    }
  }
  Roof& roof() { return o.lt_map.roof ? *o.lt_map.roof : kept; }
  // The screen point inside tile (tx, ty) of the panel, its origin at 0.
  static std::int32_t px(std::int32_t tx) { return 100 + 20 * tx + 5; }
  static std::int32_t py(std::int32_t ty) { return 50 + 20 * ty + 5; }
  // An area drag started on tile (x0, y0) as the rooftop click starts it,
  // held over (x1, y1) and released there.
  void drag(std::uint8_t purpose, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    o.reports.roof_area = purpose;
    roof().area_drag(px(x0), py(y0));
    o.reports.map_drag = true;
    o.press = {true, px(x0), py(y0)};
    o.hold(s, px(x1), py(y1));
    o.release(s, px(x1), py(y1));
  }
  std::vector<Xy> area() const {
    std::vector<Xy> out;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        if (views::plan::area_cell(s.world, lt, x, y)) out.emplace_back(x, y);
    return out;
  }
};

TEST_F(MapDrags, TheRightButtonScrollsTheRooftopFromInsideItsPanel) {
  o.right_drag(true, 150, 80);
  o.right_drag(true, 130, 60);
  EXPECT_EQ((std::pair{roof().origin_x, roof().origin_y}), (std::pair{-20, -20}));
  o.right_drag(true, -2000, -2000);  // kept within the margins
  EXPECT_EQ((std::pair{roof().origin_x, roof().origin_y}), (std::pair{-200, -100}));
  o.right_drag(false, 0, 0);
  EXPECT_FALSE(roof().rdrag.active);
  // A press outside the panel starts nothing; no panel, nothing at all.
  o.right_drag(true, 99, 80);
  o.right_drag(true, 150, 49);
  EXPECT_FALSE(roof().rdrag.active);
  show(false);
  o.right_drag(true, 150, 80);
  EXPECT_FALSE(roof().rdrag.active);
}

TEST_F(MapDrags, TheLieutenantsAreaIsPaintedInBlocks) {
  // Tiles (0, 0) to (6, 2) touch blocks (0, 0) and (1, 0).
  drag(0, 0, 0, 6, 2);
  EXPECT_EQ(area(), (Cells{{0, 0}, {1, 0}}));
  EXPECT_FALSE(roof().area.active);
  EXPECT_FALSE(o.reports.map_drag);
  EXPECT_TRUE(calls.empty());
  // Backwards over the same blocks undoes it.
  drag(0, 6, 2, 0, 0);
  EXPECT_TRUE(area().empty());
  // Without a selected lieutenant the tiles are dropped.
  w().obj_mut(lt).cls = Class::Hood;
  drag(0, 0, 0, 0, 0);
  EXPECT_FALSE(roof().area.active);
}

TEST_F(MapDrags, TheLawCardsAreaFlipsTilesAndWholeBuildings) {
  business({{1, 1}, {2, 1}, {3, 1}}, 5);
  o.money.law_card = money::LawCard{};
  o.money.law_card->kind = 26;
  o.money.law_card->area = money::tiles_grid(w());
  auto& grid = o.money.law_card->area;
  // One tile of the building marks all of it.
  drag(1, 2, 1, 2, 1);
  EXPECT_EQ(cells(grid), (Cells{{1, 1}, {2, 1}, {3, 1}}));
  // The first flip (an empty tile set) decides for the building's tiles
  // the rectangle flips off.
  drag(1, 0, 0, 2, 1);
  EXPECT_EQ(cells(grid), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}));
  drag(1, 1, 1, 1, 1);
  EXPECT_EQ(cells(grid), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}}));
  // Past the map the rectangle is cut; another card kind takes nothing.
  drag(1, 13, 8, 20, 20);
  EXPECT_EQ(cells(grid).size(), 4u + 4u);
  o.money.law_card->kind = 25;
  drag(1, 0, 0, 0, 0);
  EXPECT_EQ(cells(grid).size(), 8u);
  EXPECT_TRUE(area().empty()) << "not the lieutenant's area";
}

TEST_F(MapDrags, TheJobCardTakesTheTilesInItsPlacementModes) {
  orders::CardSel c = open(4);
  c.target_set = orders::tile_grid(w());
  set(c.target_set, {{1, 1}, {7, 7}, {12, 2}});
  o.orders.ord.job_card = c;
  drag(2, 3, 3, 5, 5);  // blocks (0, 0) to (1, 1)
  EXPECT_EQ(cells(o.orders.ord.job_card->area), (Cells{{1, 1}, {7, 7}}));
  o.orders.ord.job_card.reset();
  drag(2, 0, 0, 0, 0);  // no card: the drag just ends
  EXPECT_FALSE(roof().area.active);
}

TEST_F(MapDrags, WithoutARooftopAreaTheReleaseEndsAnOverlayDrag) {
  // Without the lieutenant overlay an overlay drag ends painting nothing.
  const std::vector<Xy> before = area();
  o.lt_map.overlay_drag = maps::OverlayDrag{true, 1, 1};
  o.reports.map_drag = true;
  o.release(s, 10, 10);
  EXPECT_FALSE(o.lt_map.overlay_drag);
  show(false);
  EXPECT_FALSE(map_release(o, s));  // no drag at all
  o.lt_map.overlay_drag = maps::OverlayDrag{true, 1, 1};
  EXPECT_TRUE(map_release(o, s));
  EXPECT_FALSE(o.lt_map.overlay_drag);
  EXPECT_EQ(area(), before);
  // Holding extends only a running rooftop drag.
  show(true);
  map_held(o, px(1), py(1));
  EXPECT_FALSE(roof().area.active);
}

TEST_F(MapDrags, APlanDragStartsAtThePressAndTheMapsClickTakesIt) {
  o.page = Page::Maps;
  o.scaled = true;
  o.faults.set("GU5", true);
  const Btn map = Btn::pg({pages::PgBtn::Kind::MapClick, 0});
  o.buttons.push_back({0, 0, 800, 600, map});
  // The maps page's plan over the frame's top left, unscrolled: a block is
  // 32 frame pixels.
  o.pages.map_view = views::plan::View{0, 0, 400, 400, 0, 0};
  // The lawyer's area card: the police map in drag mode, its blocks marked
  // from the press to the release.
  const auto law_card = [&] {
    o.money.law_card.emplace();
    o.money.law_card->kind = 26;
    o.money.law_card->area = orders::tile_grid(w());
  };
  const auto sorted = [](Cells c) {
    std::sort(c.begin(), c.end());
    return c;
  };
  const auto marked = [&] { return sorted(cells(o.money.law_card->area)); };
  const auto block = [](std::int32_t bx, std::int32_t by) {
    Cells out;
    for (std::int32_t y = 5 * by; y < 5 * by + 5; ++y)
      for (std::int32_t x = 5 * bx; x < 5 * bx + 5; ++x) out.emplace_back(x, y);
    return out;
  };
  law_card();
  o.map_return_page = Page::Lawyer;
  o.click(s, 40, 80);  // the layout point (50, 100)
  EXPECT_EQ(o.lt_map.press_at, (std::pair{50, 100}));
  EXPECT_EQ(o.held, map);
  EXPECT_FALSE(o.reports.map_drag) << "the release goes on to the armed map";
  o.release(s, 80, 120);
  // Pressed in block (1, 2), released in (2, 3): the card's two-block-high
  // area takes blocks 1 and 2 of its last row.
  Cells both = block(1, 1);
  for (const Xy& c : block(2, 1)) both.push_back(c);
  EXPECT_EQ(marked(), sorted(both));
  EXPECT_FALSE(o.lt_map.press_at);
  // A drag given up off the map leaves its start; the next press drops it,
  // so a press and release on one point marks one block.
  law_card();
  o.click(s, 10, 10);
  o.buttons.clear();
  o.release(s, 10, 10);
  EXPECT_TRUE(o.lt_map.press_at);
  o.buttons.push_back({0, 0, 800, 600, map});
  o.click(s, 80, 40);
  o.release(s, 80, 40);
  EXPECT_EQ(marked(), sorted(block(2, 1)));
  // Without the card a click on the map acts at once: the pick tool's mark
  // moves to the plan point under it.
  o.money.law_card.reset();
  o.pages.plan_pick.emplace().kind = 0;
  o.click(s, 40, 80);
  ASSERT_TRUE(o.pages.plan_pick);
  EXPECT_EQ((std::array{o.pages.plan_pick->kind, o.pages.plan_pick->a, o.pages.plan_pick->b}), (std::array{0, 40, 80}));
}

TEST_F(MapDrags, APortraitIsTheOrganisersFaceInItsArtsColours) {
  const faces_fx::Faces faces;
  org_art::OrgArt art;
  for (std::size_t i = 0; i < art.colours.size(); ++i) art.colours[i] = std::uint32_t(0x10000 + i);
  bool have_art = true;
  o.installed.org_art = [&](const game::organiser::Organiser&) -> const org_art::OrgArt* { return have_art ? &art : nullptr; };
  const std::uint32_t p = person(Class::Hood, 0, 0);
  faces_fx::Faces::give(w());

  // The 800 layout: the large face at the point, even while small faces are
  // chosen for the organiser's other portraits.
  o.small_faces = true;
  gfx::Frame f(24, 24);
  portrait(o, f, w(), p, 3, 4);
  EXPECT_TRUE(faces_fx::Faces::at(f, art.colours, 3, 4));
  EXPECT_EQ(faces_fx::Faces::pixels(f, art.colours), faces_fx::Faces::area());

  // The 640 layout: the small face at four fifths of the layout point.
  o.scaled = true;
  f = gfx::Frame(24, 24);
  f.scaled640 = true;
  portrait(o, f, w(), p, 10, 20);
  EXPECT_TRUE(faces_fx::Faces::at(f, art.colours, 10, 20, true));
  EXPECT_EQ(faces_fx::Faces::pixels(f, art.colours, true), faces_fx::Faces::area(true));

  // No organiser art, a dead person, an id past the objects: nothing drawn.
  const gfx::Frame blank(24, 24);
  for (int k = 0; k < 3; ++k) {
    f = blank;
    have_art = k != 0;
    if (k == 1) w().dead.insert(p);
    portrait(o, f, w(), k == 2 ? 9999 : p, 10, 20);
    EXPECT_EQ(f.pixels, blank.pixels) << k;
  }
}

TEST(OrganiserSounds, TheQueuesAreTakenOnceLaterRequestsWinning) {
  using K = pages::SoundCmd::Kind;
  Organiser o = Organiser::make();
  EXPECT_EQ(take_sounds(o), Sounds{});
  o.pages.options.sound_cmds = {{K::TestSound, {}, 1}, {K::Track, {}, 3}, {K::RestartMusic, {}, 0},
                                {K::Sample, "Hello", 1},  {K::TestSound, {}, 0}, {K::Wave, "a.wav", 0}};
  EXPECT_EQ(take_sounds(o), (Sounds{std::pair{std::string("Hello"), true}, "a.wav", 3u, true, false}));
  EXPECT_TRUE(o.pages.options.sound_cmds.empty());
  // A refusal's voice and a kill's sample follow the options' requests.
  o.pages.options.sound_cmds = {{K::Sample, "Hello", 0}, {K::Wave, "a.wav", 0}};
  o.orders.ord.voice_req = {"NotEnoughCars", 0};
  o.people.death_sample = "Samples/Female/NoPlease1.wav";
  EXPECT_EQ(take_sounds(o), (Sounds{std::pair{std::string("NotEnoughCars"), false}, "Samples/Female/NoPlease1.wav",
                                    std::nullopt, false, std::nullopt}));
  EXPECT_EQ(o.orders.ord.voice_req, orders::VoiceReq{});
  EXPECT_TRUE(o.people.death_sample.empty());
  EXPECT_EQ(take_sounds(o), Sounds{});
  // No voice pending (sex 2) asks for nothing.
  o.orders.ord.voice_req = {"NotEnoughCars", 2};
  EXPECT_EQ(take_sounds(o), Sounds{});
}

}  // namespace
}  // namespace game::organiser
