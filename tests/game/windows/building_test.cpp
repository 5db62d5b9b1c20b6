/*
 * Tests the window in which the player runs a building, first by itself and then on the loop's
 * window stack. open and refresh copy the state of the world into view, states goes by that copy,
 * and act writes commands back to the world. Shutting down, selling and sacking first put a
 * question in mode, and Yes carries it out. A draw must come before a hit test, since it places
 * the window and registers the boxes that zone, tooltip and click look up. Wage edits stay in the
 * window until something writes them.
 */
#include "game/windows/building.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/window_stack.hpp"
#include "game/loop/wins/building.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/start_view.hpp"
#include "game/views/street/balloons.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/support/rules_fx.hpp"
#include "support/one_face.hpp"

namespace {

using namespace rules_fx;
namespace bwin = game::windows::building_win;
using bwin::Btn;
using bwin::BuildingWin;

constexpr ObjId MANAGER = 2;

// A 2 x 2 city of buildings; the player's gang 0 runs the open building at
// tile (2, 1) with a squad on $10 a week.
World window_world() {
  World wd = city_fx::city_of(2, 2, 1, city::body::Kind1{});
  wd.game.economy.table_c.rows = {{1000}};
  wd.game.economy.table_a.rows.assign(16, std::vector<std::int16_t>{0, 0, 0, 0, 0, 0, 60, 70});
  // The two gangs go in first and take ids 0 and 1, so the squad added after them gets id 2, which
  // is MANAGER.
  for (std::uint8_t g = 0; g < 2; ++g) wd.add_object(Class::Gang, w::object::ObjData(gang_record(g, 2, 2)));
  p::Type1C squad;
  squad.base.base.wage_paid = 10;
  wd.add_object(Class::Gangster, w::object::ObjData(squad), w::object::Owner{GANG0, "t1c"});
  wd.obj_mut(MANAGER).links.push_back(w::object::Link{"+0x74", {}, w::object::To{GANG0}});
  wd.gang_slots.resize(2);
  wd.gang_slots[1].gang = 1;
  wd.gang_colours = {2, 0, 1, 3, 0, 0, 0, 0};
  // Block 0, tile 7 is (2, 1), as 1 * 5 + 2 = 7. The third member is the controller, here the
  // squad. The last one, the owner, stays empty, which is what lets another gang be offered the
  // takeover.
  wd.tile_links.push_link(w::TileLink{0, 7, w::object::Ref(w::object::To{MANAGER}), w::object::Ref()});
  sim::economy::buildings::building_of(city_fx::tile(wd, 2, 1).body)->bits_38_b = 0x100;
  return wd;
}

std::uint16_t flags(const World& wd) { return sim::economy::buildings::building_at(wd, 2, 1)->bits_38_b; }
std::uint16_t wage_paid(const World& wd) { return wd.obj(MANAGER).data.part<p::HoodBase>()->wage_paid; }

// Throws when no window opens, so a test that relies on one stops there with a failure. In Fixes
// the first flag is GU19 and the second GU20.
BuildingWin opened(World& wd, bwin::Fixes fixes = {}) {
  auto b = BuildingWin::open(wd, 2, 1, fixes);
  if (!b) throw std::runtime_error("no window");
  return *b;
}

TEST(BuildingWin, OpensOnTheMapAndReadsTheModel) {
  World wd = window_world();
  EXPECT_FALSE(BuildingWin::open(wd, -1, 0, {}));
  // Two blocks of five tiles make the map 10 wide, so column 9 is the last and 10 is already off
  // it.
  EXPECT_FALSE(BuildingWin::open(wd, 10, 0, {}));
  BuildingWin b = opened(wd);
  ASSERT_TRUE(b.view);
  EXPECT_TRUE(b.view->controls);
  EXPECT_EQ(b.view->manager, std::optional<ObjId>(MANAGER));
  EXPECT_TRUE(b.view->paid);
  EXPECT_EQ(b.view->wage, 10);
  EXPECT_EQ(b.wage, 10);
  // May shut down and sell; open; no works.
  EXPECT_EQ((std::array{b.view->shut_down, b.view->sell, b.view->open, b.view->works}),
            (std::array<std::uint8_t, 4>{1, 1, 1, 2}));
  // The first four states are the strip's slots in order: open, works, shut down, sell. The last
  // three belong to the personnel row. 0 can be used, 1 is switched on and 2 is not applicable;
  // the row stays at 2 until show_buttons is set.
  EXPECT_EQ(b.states(), (std::array<std::uint8_t, 7>{1, 2, 0, 0, 2, 2, 2}));
  b.show_buttons = true;
  EXPECT_EQ(b.states(), (std::array<std::uint8_t, 7>{1, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(b.tile(), std::make_pair(2, 1));
  EXPECT_FALSE(b.title.empty());

  // Another gang's building shows no commands; nobody owns it, so the
  // personnel row offers the takeover.
  wd.player_gang = 1;
  // The view is a copy, so a change made directly in the world, such as another player gang, shows
  // up after a refresh.
  b.refresh(wd);
  EXPECT_EQ(b.view->shut_down, 2);
  EXPECT_TRUE(b.view->takeover);
  EXPECT_EQ(b.states(), (std::array<std::uint8_t, 7>{2, 2, 2, 2, 0, 0, 0}));
  b.show_buttons = false;
  EXPECT_EQ(b.states(), (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 2, 2}));
}

TEST(BuildingWin, NothingToRunOnATileWithoutABuilding) {
  World wd = window_world();
  // The window still opens here: open fails for a tile off the map, not for one without a
  // building.
  city_fx::tile(wd, 0, 0).body = city::body::Kind0{};
  auto b = BuildingWin::open(wd, 0, 0, {});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->body_text(wd), "Nothing here to run, boss.");
  EXPECT_EQ(b->header_text(wd), "");
}

TEST(BuildingWin, EachCommandIsOneCallIntoTheWorld) {
  struct Case {
    const char* name;
    std::vector<Btn> acts;
    std::uint16_t flags;
    std::uint8_t mode;
  };
  // The three cases that change the building clear 0x100 and set 0x040; shutting down adds 0x080
  // (0x0C0) and selling adds 0x200 (0x240). The others leave 0x100 as it was. Pressing the same
  // command again withdraws its question just as No does, and Yes without a question does nothing.
  const Case cases[] = {
      {"open toggles", {Btn::Open}, 0x040, bwin::VIEW},
      {"works not applicable", {Btn::Works}, 0x100, bwin::VIEW},
      {"shut down asks", {Btn::ShutDown}, 0x100, bwin::ASK_SHUT},
      {"shut down, no", {Btn::ShutDown, Btn::No}, 0x100, bwin::VIEW},
      {"shut down twice", {Btn::ShutDown, Btn::ShutDown}, 0x100, bwin::VIEW},
      {"shut down, yes", {Btn::ShutDown, Btn::Yes}, 0x0C0, bwin::VIEW},
      {"sell, no", {Btn::Sell, Btn::No}, 0x100, bwin::VIEW},
      {"sell twice", {Btn::Sell, Btn::Sell}, 0x100, bwin::VIEW},
      {"sell, yes", {Btn::Sell, Btn::Yes}, 0x240, bwin::VIEW},
      {"yes in the view", {Btn::Yes}, 0x100, bwin::VIEW},
  };
  for (const Case& c : cases) {
    // A new world for each case, since a command that succeeds changes the building's flags for
    // good.
    World wd = window_world();
    BuildingWin b = opened(wd);
    for (Btn a : c.acts) b.act(wd, a, 0);
    EXPECT_EQ(flags(wd), c.flags) << c.name;
    EXPECT_EQ(b.mode, c.mode) << c.name;
  }
}

TEST(BuildingWin, WorksAndTakingTheBusinessOver) {
  World wd = window_world();
  auto* bld = sim::economy::buildings::building_of(city_fx::tile(wd, 2, 1).body);
  bld->bits_38_a = 3;  // works under way, not paid
  BuildingWin b = opened(wd);
  EXPECT_EQ(b.view->works, 0);
  EXPECT_EQ(b.view->open, 2);
  // act reads the view again after writing, so works goes from 0 to 1 here without a call to
  // refresh.
  b.act(wd, Btn::Works, 0);
  EXPECT_EQ(sim::economy::buildings::works_at(wd, 2, 1), std::optional<bool>(true));
  EXPECT_EQ(b.view->works, 1);
  b.act(wd, Btn::Open, 0);  // not applicable: nothing
  EXPECT_EQ(flags(wd), 0x100);

  b.act(wd, Btn::Run, 0);
  // Running the business puts gang 0 itself in the controller link where the squad stood. With no
  // hired manager left there, paid turns false.
  EXPECT_EQ(wd.tile_links.find(0, 7)->controller.to(), std::optional<ObjId>(GANG0));
  EXPECT_FALSE(b.view->paid);
}

TEST(BuildingWin, QuestionsShowTheirTexts) {
  const game::org_art::ScopedInstall none(std::nullopt);  // the text form of wage editing
  World wd = window_world();
  BuildingWin b = opened(wd);
  b.act(wd, Btn::Sell, 0);
  EXPECT_NE(b.body_text(wd).find("$1,200"), std::string::npos) << b.body_text(wd);
  // The second press withdraws the sale question, so the wage editor is opened from the plain
  // view.
  b.act(wd, Btn::Sell, 0);
  b.act(wd, Btn::Wage, 0);
  EXPECT_EQ(b.body_text(wd), "New wage: $10 a week.\nUse - / + and Done.");
}

TEST(BuildingWin, SackAsksAndNoKeepsTheManager) {
  World wd = window_world();
  BuildingWin b = opened(wd);
  b.act(wd, Btn::Sack, 0);
  EXPECT_EQ(b.mode, bwin::ASK_SACK);
  const std::string question = b.body_text(wd);
  EXPECT_FALSE(question.empty());
  EXPECT_EQ(question.back(), '?');
  b.act(wd, Btn::No, 0);
  EXPECT_EQ(b.mode, bwin::VIEW);
  // sacked stays unset after No and holds the manager's id after Yes. The owner link is compared
  // as well, because the mode returns to VIEW either way.
  EXPECT_FALSE(b.sacked);
  EXPECT_EQ(wd.obj(MANAGER).owner, std::optional(w::object::Owner{GANG0, "t1c"}));

  b.act(wd, Btn::Sack, 0);
  b.act(wd, Btn::Yes, 0);
  EXPECT_EQ(b.mode, bwin::VIEW);
  EXPECT_EQ(b.sacked, std::optional<ObjId>(MANAGER));
  EXPECT_NE(wd.obj(MANAGER).owner, std::optional(w::object::Owner{GANG0, "t1c"}));
}

TEST(BuildingWin, WageEditingWritesOnDoneAndBeforeAnotherQuestion) {
  World wd = window_world();
  BuildingWin b = opened(wd);
  // The first press of Wage opens the editor and the second closes it and writes. Plus and Minus
  // in between change b.wage and leave the manager's record alone.
  b.act(wd, Btn::Wage, 0);
  b.act(wd, Btn::Plus, 0);
  EXPECT_EQ(b.wage, 11);
  EXPECT_EQ(wage_paid(wd), 10);  // not yet
  b.act(wd, Btn::Wage, 0);
  EXPECT_EQ(b.mode, bwin::VIEW);
  EXPECT_EQ(wage_paid(wd), 11);

  // Letting go at (-1, -1) hits no button; it just ends the hold, so the next press counts as a
  // new one.
  b.release_at(wd, -1, -1);
  b.act(wd, Btn::Wage, 0);
  b.act(wd, Btn::Minus, 0);
  b.act(wd, Btn::ShutDown, 0);  // the pending wage first
  EXPECT_EQ(wage_paid(wd), 10);
  EXPECT_EQ(b.mode, bwin::ASK_SHUT);
  EXPECT_FALSE(b.wage_changed);

  // A wage left by the sale question is not written by the sack question.
  b.act(wd, Btn::ShutDown, 0);
  b.act(wd, Btn::Wage, 0);
  b.act(wd, Btn::Plus, 0);
  b.act(wd, Btn::Sell, 0);
  b.act(wd, Btn::Sack, 0);
  EXPECT_EQ(wage_paid(wd), 10);
  EXPECT_EQ(b.mode, bwin::ASK_SACK);
}

TEST(BuildingWin, HoldingPlusStepsAtOnceThenAfter300MsThenEveryCall) {
  World wd = window_world();
  BuildingWin b = opened(wd);
  b.act(wd, Btn::Wage, 0);
  // The first call steps 10 to 11 and starts the wait. 1299 is 299 ms later and still too early;
  // 1300 gives 12. After that each call adds one whatever the time between calls, so the speed
  // depends on how often pay_update is called.
  const std::pair<std::uint64_t, std::int32_t> steps[] = {{1000, 11}, {1100, 11}, {1299, 11}, {1300, 12},
                                                          {1316, 13}, {1332, 14}, {1348, 15}};
  for (auto [now, wage] : steps) {
    b.pay_update(std::uint8_t(Btn::Plus), now);
    EXPECT_EQ(b.wage, wage) << now;
  }
  EXPECT_EQ(b.plus_state, 1);
  b.release_at(wd, -1, -1);
  EXPECT_EQ(b.plus_state, 0);
  // Just 1 ms after the last step, yet the wage moves: the release ended the old hold, and with it
  // the wait.
  b.pay_update(std::uint8_t(Btn::Minus), 1349);  // a new press steps at once
  EXPECT_EQ(b.wage, 14);
  EXPECT_EQ(b.minus_state, 1);
  b.pay_update(bwin::NONE, 5000);  // held off the buttons: nothing
  EXPECT_EQ(b.wage, 14);
}

TEST(BuildingWin, WageLimitsWithAndWithoutGu19) {
  struct Case {
    bool gu19;
    std::int16_t start;
    Btn press;
    std::uint8_t plus_on_entry, minus_on_entry;
    std::int32_t after;
    std::uint16_t written;
  };
  // With GU19 the wage keeps to 0 .. 999; without it the limits are those of a signed 16-bit
  // number. A button already at its limit has state 2 on entry, and pressing it changes nothing. A
  // negative wage is written as its 16-bit pattern, so -1 becomes 0xFFFF.
  const Case cases[] = {
      {true, 999, Btn::Plus, 2, 0, 999, 999},  // disabled at once
      {false, 999, Btn::Plus, 0, 0, 1000, 1000},
      {true, 0, Btn::Minus, 0, 2, 0, 0},
      {false, 0, Btn::Minus, 0, 0, -1, 0xFFFF},
      {true, 998, Btn::Plus, 0, 0, 999, 999},
      // The world holds 16 bits: the plus button stops there either way.
      {false, 32767, Btn::Plus, 2, 0, 32767, 32767},
      {true, 32767, Btn::Plus, 2, 0, 32767, 32767},
      {false, -32768, Btn::Minus, 0, 2, -32768, 0x8000},
  };
  for (const Case& c : cases) {
    World wd = window_world();
    wd.obj_mut(MANAGER).data.part<p::HoodBase>()->wage_paid = std::uint16_t(c.start);
    BuildingWin b = opened(wd, {c.gu19, false});
    b.act(wd, Btn::Wage, 0);
    EXPECT_EQ(b.plus_state, c.plus_on_entry) << c.gu19 << " " << c.start;
    EXPECT_EQ(b.minus_state, c.minus_on_entry) << c.gu19 << " " << c.start;
    b.act(wd, c.press, 0);
    EXPECT_EQ(b.wage, c.after) << c.gu19 << " " << c.start;
    // The second press of Wage writes the value, also when the disabled button left it as it was.
    b.act(wd, Btn::Wage, 0);
    EXPECT_EQ(wage_paid(wd), c.written) << c.gu19 << " " << c.start;
  }

  // Without GU19 the pressed plus runs on past the clamp only as far as it.
  World wd = window_world();
  wd.obj_mut(MANAGER).data.part<p::HoodBase>()->wage_paid = 32766;
  BuildingWin b = opened(wd);
  b.act(wd, Btn::Wage, 0);
  // The step to 32767 reaches the limit, so the state becomes 2 and not the 1 of an ordinary hold.
  // The call at 1000 is well past the 300 ms and would step again if the button were still live.
  b.pay_update(std::uint8_t(Btn::Plus), 0);
  EXPECT_EQ(b.wage, 32767);
  EXPECT_EQ(b.plus_state, 2);
  b.pay_update(std::uint8_t(Btn::Plus), 1000);
  EXPECT_EQ(b.wage, 32767);
}

TEST(BuildingWin, Gu20TakesTheTakeoverRowAway) {
  World wd = window_world();
  wd.player_gang = 1;  // gang 1 owns nothing here: the owner link is empty
  for (bool gu20 : {false, true}) {
    BuildingWin b = opened(wd, {false, gu20});
    // Without this the row's states are 2 with either setting, and the comparison below would show
    // no difference.
    b.show_buttons = true;
    ASSERT_TRUE(b.view);
    // The view reports the takeover in both rounds; GU20 changes the state of the button, not what
    // is read from the world.
    EXPECT_TRUE(b.view->takeover);
    EXPECT_EQ(b.states()[5], gu20 ? 2 : 0) << gu20;
  }
}

TEST(BuildingWin, DrawPlacesTheWindowAndRegistersItsControls) {
  World wd = window_world();
  BuildingWin b = opened(wd);
  game::gfx::Art art;
  game::gfx::Frame f(800, 600);
  EXPECT_FALSE(b.zone(10, 10));
  b.draw(f, art, wd);
  ASSERT_TRUE(b.placed);
  const auto p = b.place();
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 47);
  // The place is the top left corner with the inner size; the drawn window adds 4 pixels of border
  // at each side, and 21 of title bar and 4 of bottom border to the height.
  EXPECT_EQ(b.win_rect, (bwin::Box{p.x, p.y, p.w + 8, p.h + 25}));
  EXPECT_EQ(b.geom.left, -p.w);
  EXPECT_EQ(b.geom.bottom, 600 + 259);
  // The strip's four slots: open, (works not applicable), shut down, sell;
  // the street window's personnel row is drawn but takes no clicks.
  ASSERT_EQ(b.buttons.size(), 3u);
  EXPECT_EQ(b.tips.size(), 7u);
  EXPECT_EQ(b.shapes.size(), 3u);
  // Down the window: 21 of title bar, 24 of command strip, 49 to the personnel row and 5 into it.
  // The row counts as body, zone 9, and has tooltips even while its buttons take no clicks.
  const std::int32_t row_y = p.y + 21 + 24 + 49 + 5;
  EXPECT_EQ(b.zone(p.x + 74 + 5, row_y), 9u);
  EXPECT_EQ(b.tooltip(p.x + 74 + 5, row_y)->id, 420);
  const std::int32_t sy = p.y + 21 + 5;
  struct Z {
    std::int32_t x, y;
    std::uint32_t zone;
    std::optional<std::int32_t> help;
  };
  // Strip slots are 24 wide from x + 4, so + 5, + 29, + 53 and + 77 fall into slots 0 to 3. A
  // usable slot gives 100 plus its number. The works slot, not applicable here, gives 11, as does
  // + 100, which is past the four slots' 96 pixels.
  const Z zones[] = {
      {p.x + 10, p.y + 10, 400, 0},       {p.x + 40, p.y + 10, 402, 507},       {p.x + 4 + 5, sy, 100, 511},
      {p.x + 4 + 29, sy, 11, 523},        {p.x + 4 + 53, sy, 102, 513},          {p.x + 4 + 77, sy, 103, 514},
      {p.x + 4 + 100, sy, 11, 523},       {p.x + 50, p.y + 120, 9, 507},          {p.x - 1, p.y + 50, 0, std::nullopt},
  };
  for (const Z& z : zones) {
    // A point outside has no zone at all; value_or lets the table write that as 0.
    EXPECT_EQ(b.zone(z.x, z.y).value_or(0), z.zone) << z.x - p.x << "," << z.y - p.y;
    EXPECT_EQ(b.help(z.x, z.y), z.help) << z.x - p.x << "," << z.y - p.y;
  }
  EXPECT_EQ(b.tooltip(p.x + 4 + 53, sy)->id, 79);

  // Shut down by its slot, then "No" by press and release.
  EXPECT_TRUE(b.click(wd, p.x + 4 + 53, sy, 0));
  EXPECT_EQ(b.mode, bwin::ASK_SHUT);
  // The question's buttons are registered by this draw. The iterator found next points into
  // b.buttons, so another draw must not come before its last use.
  b.draw(f, art, wd);
  const auto no = std::find_if(b.buttons.begin(), b.buttons.end(), [](const auto& x) { return x.action == Btn::No; });
  ASSERT_NE(no, b.buttons.end());
  EXPECT_EQ(b.zone(no->r.x + 2, no->r.y + 2), 408u);
  EXPECT_TRUE(b.click(wd, no->r.x + 2, no->r.y + 2, 0));
  EXPECT_EQ(b.pressed, std::uint8_t(Btn::No));
  EXPECT_EQ(b.mode, bwin::ASK_SHUT);  // on the release
  b.release_at(wd, p.x + 50, p.y + 200);  // released elsewhere: nothing
  EXPECT_EQ(b.mode, bwin::ASK_SHUT);
  EXPECT_TRUE(b.click(wd, no->r.x + 2, no->r.y + 2, 0));
  b.release_at(wd, no->r.x + 3, no->r.y + 3);
  EXPECT_EQ(b.mode, bwin::VIEW);
  EXPECT_EQ(flags(wd), 0x100);

  // The close box, and a press outside.
  EXPECT_FALSE(b.click(wd, p.x - 5, p.y, 0));
  // The window just raises close_requested; removing it is left to whoever holds it.
  EXPECT_TRUE(b.click(wd, p.x + 10, p.y + 10, 0));
  EXPECT_TRUE(b.close_requested);
}

TEST(BuildingWin, TextButtonsAreFilledLiveWhereTheyActAndDeadWhereNot) {
  const game::org_art::ScopedInstall none(std::nullopt);  // the text forms of the buttons
  constexpr std::uint32_t LIVE = 0x988058, DEAD = 0xB0A080;
  game::gfx::Art art;  // no button sheet: Yes and No are text buttons too
  // Two pixels in from the corner lies past the button's edge line, so this reads the fill colour.
  const auto fill_at = [](const game::gfx::Frame& f, const bwin::Box& r) {
    return f.pixels[std::size_t(r.y + 2) * std::size_t(f.width) + std::size_t(r.x + 2)];
  };
  // Finds a button among those registered for clicks. A dead button is painted but not registered,
  // so it gives nothing here.
  const auto live = [](const BuildingWin& b, Btn a) -> std::optional<bwin::Box> {
    for (const auto& x : b.buttons)
      if (x.action == a) return x.r;
    return std::nullopt;
  };
  struct Case {
    std::int16_t wage;
    bool minus, plus;
  };
  for (const Case& c : {Case{10, true, true}, Case{0, false, true}, Case{999, true, false}}) {
    SCOPED_TRACE(c.wage);
    World wd = window_world();
    wd.obj_mut(MANAGER).data.part<p::HoodBase>()->wage_paid = std::uint16_t(c.wage);
    // GU19 has to be on, or 0 and 999 would not be limits and both buttons would stay live.
    BuildingWin b = opened(wd, {true, false});
    b.act(wd, Btn::Wage, 0);
    game::gfx::Frame f(800, 600);
    b.draw(f, art, wd);
    // "-", "+" and "Done" in a row from (x + 10, bottom - 24), 6 apart.
    const bwin::Box first{b.geom.x + 10, b.geom.y + 21 + b.geom.h - 24, 0, 18};
    const auto minus = live(b, Btn::Minus), plus = live(b, Btn::Plus), done = live(b, Btn::Wage);
    EXPECT_EQ(minus.has_value(), c.minus);
    EXPECT_EQ(plus.has_value(), c.plus);
    ASSERT_TRUE(done);
    EXPECT_EQ(fill_at(f, minus.value_or(first)), c.minus ? LIVE : DEAD);
    ASSERT_TRUE(minus || plus);
    // A dead plus is located from the minus beside it, which is why at least one of the two must
    // be live.
    const bwin::Box at_plus = plus ? *plus : bwin::Box{minus->x + minus->w + 6, minus->y, 0, 18};
    EXPECT_EQ(fill_at(f, at_plus), c.plus ? LIVE : DEAD);
    EXPECT_EQ(fill_at(f, *done), LIVE);
  }
  for (const Btn question : {Btn::ShutDown, Btn::Sell, Btn::Sack}) {
    World wd = window_world();
    BuildingWin b = opened(wd);
    b.act(wd, question, 0);
    game::gfx::Frame f(800, 600);
    b.draw(f, art, wd);
    for (const Btn a : {Btn::Yes, Btn::No}) {
      const auto r = live(b, a);
      ASSERT_TRUE(r) << int(question);
      EXPECT_EQ(fill_at(f, *r), LIVE) << int(question);
    }
  }
}

using test_support::OneFace;

// The manager's face stands at the body's top left, inside the body's clip
// (one pixel in), composed once by the window's own cache; the small set
// when the window draws small portraits.
TEST(BuildingWin, DrawsTheManagersFace) {
  OneFace heads;
  World wd = window_world();
  auto* a = wd.obj_mut(MANAGER).data.actor();
  ASSERT_TRUE(a);
  a->bits_24.v.assign(13, 0);
  a->game_id = 41;
  BuildingWin b = opened(wd);
  game::gfx::Art art;
  // Colour i becomes 0x10000 + i, so taking 0x10000 off a pixel gives back its palette index.
  // Darker pixels wrap round to a huge unsigned number and cannot pass for 200.
  for (std::size_t i = 0; i < art.colours.size(); ++i) art.colours[i] = std::uint32_t(0x10000 + i);
  game::gfx::Frame f(800, 600);
  b.draw(f, art, wd);
  const auto p = b.place();
  const std::int32_t top = p.y + 21 + 24;  // below the command strip
  auto at = [&](std::int32_t dx, std::int32_t dy) { return f.pixels[std::size_t((top + dy) * 800 + p.x + dx)] - 0x10000; };
  // Index 200 fills 7 x 7 pixels, from (5, 1) to (11, 7); 5 is the 4-pixel border plus the one
  // pixel of clip. The small face below is index 201 and ends at (9, 5).
  EXPECT_EQ(at(5, 1), 200u);
  EXPECT_EQ(at(11, 7), 200u);
  EXPECT_NE(at(4, 1), 200u) << "left of the clip";
  EXPECT_NE(at(5, 0), 200u) << "above the clip";
  EXPECT_NE(at(12, 1), 200u);
  EXPECT_NE(at(5, 8), 200u);
  EXPECT_EQ(wd.crt_streams->main, 41u) << "composed: the main seed is the portrait's";
  // Composing sets the main seed to the actor's game_id, 41. With the seed moved to 5 first, a
  // second composition would show; that it stays at 5 proves the cached face was used.
  game::shell::crt::set_main(*wd.crt_streams, 5);
  b.draw(f, art, wd);
  EXPECT_EQ(wd.crt_streams->main, 5u) << "drawn again from the cache";

  b.small_portraits = true;
  f = game::gfx::Frame(800, 600);
  b.draw(f, art, wd);
  EXPECT_EQ(at(9, 5), 201u);
  EXPECT_NE(at(10, 5), 201u);

  // Without a controller nothing is composed.
  wd.tile_links = {};
  b.refresh(wd);
  ASSERT_FALSE(b.view->manager);
  f = game::gfx::Frame(800, 600);
  // Emptied so that a face composed earlier cannot hide whether this draw composes one.
  b.portraits = {};
  b.draw(f, art, wd);
  EXPECT_TRUE(b.portraits.faces.empty());
  EXPECT_NE(at(5, 1), 200u);
}

TEST(BuildingWin, TheStripIsHitWhereItIsDrawn) {
  // Frame pieces whose measures are not the drawn 4-pixel borders and
  // 21-pixel title bar: title 11, left 15, right 29, bottom 36.
  World wd = window_world();
  BuildingWin b = opened(wd);
  game::gfx::Art art;
  art.sprites.resize(8);
  art.sprites[2].height = 11;
  art.sprites[3].width = 15;
  art.sprites[4].width = 29;
  art.sprites[4].height = 32;
  art.sprites[7].height = 36;
  game::gfx::Frame f(800, 600);
  b.draw(f, art, wd);
  ASSERT_EQ(b.borders, (game::ui::windrag::Borders{15, 29, 11, 36}));
  const auto p = b.place();
  std::size_t slots = 0;
  for (const auto& btn : b.buttons) {
    // Actions 0 to 3 are the strip's; other buttons have zones of their own.
    if (std::uint8_t(btn.action) > 3) continue;
    ++slots;
    EXPECT_EQ(btn.r.y, p.y + 21);
    // Near its left edge (slot 0's lies in the 15-pixel left border) and at
    // its bottom right corner each slot gives its own zone.
    const std::int32_t left = btn.action == Btn::Open ? btn.r.x + 12 : btn.r.x + 1;
    for (const auto& [x, y] : {std::pair{left, btn.r.y}, std::pair{btn.r.x + 23, btn.r.y + btn.r.h - 1}})
      EXPECT_EQ(b.zone(x, y), std::optional<std::uint32_t>(100 + std::uint8_t(btn.action))) << x - p.x << "," << y - p.y;
  }
  EXPECT_EQ(slots, 3u);
  // Inside slot 3, the sell command. The strip covers the 24 rows from 21 to 44, so rows 20 and 45
  // are the nearest ones that must not hit it.
  const std::int32_t sell_x = p.x + 4 + 3 * 24 + 5;
  EXPECT_EQ(b.zone(sell_x, p.y + 20), 9u);
  EXPECT_EQ(b.zone(sell_x, p.y + 21 + 24), 9u);
  EXPECT_EQ(b.help(sell_x, p.y + 30), 514);
  EXPECT_TRUE(b.click(wd, sell_x, p.y + 30, 0));
  EXPECT_EQ(b.mode, bwin::ASK_SELL);
}

// The loop's building windows on a window stack.
struct Stacked {
  game::loop::WindowStack st;
  std::shared_ptr<game::loop::wins::BuildingScreen> screen = std::make_shared<game::loop::wins::BuildingScreen>();
  bool open(game::session::Session& s, std::int32_t x, std::int32_t y,
            std::optional<game::ui::windrag::Place> replace = std::nullopt) {
    return game::loop::wins::open_building(st, screen, s, x, y, {}, replace, false);
  }
  // Window i must be open, as the result is dereferenced without a check. The indices shift when a
  // window is raised or closed.
  game::loop::wins::BuildingWindow& at(std::int32_t i) { return *game::loop::wins::building(st, i); }
  // A press on window i: taken, and whether it asks to be closed.
  bool click(game::session::Session& s, const game::gfx::Art& art, std::int32_t i, std::int32_t x, std::int32_t y,
             bool& close) {
    const game::loop::WinPress p = at(i).press(s, art, x, y);
    close = p.close;
    return p.taken;
  }
};

TEST(BuildingWin, TheLoopsWindowsOpenDrawAndSell) {
  using game::loop::Win;
  Stacked host;
  game::session::Session s;
  s.world = window_world();
  game::gfx::Art art;
  game::gfx::Frame f(800, 600);
  EXPECT_FALSE(game::loop::wins::add_building(host.st, host.screen, s, 50, 50, false));
  EXPECT_TRUE(host.open(s, 2, 1));
  EXPECT_TRUE(host.open(s, 0, 0));
  ASSERT_EQ(host.st.count(Win::Building), 2);
  EXPECT_FALSE(host.st.place(Win::Building, 0));  // placed by its first draw
  // The newest window has the highest index. Raising index 0 moves (2, 1) up to index 1 and leaves
  // (0, 0) at index 0, so the close below removes (0, 0).
  EXPECT_EQ(host.at(1).tile(), std::make_pair(0, 0));
  host.st.raise(Win::Building, 0);
  EXPECT_EQ(host.at(1).tile(), std::make_pair(2, 1));
  host.st.close(s, Win::Building, 0);
  ASSERT_EQ(host.st.count(Win::Building), 1);
  host.st.draw(Win::Building, f, art, s);
  const auto p = host.st.place(Win::Building, 0);
  ASSERT_TRUE(p);
  EXPECT_EQ(host.st.zone(Win::Building, 0, p->x + 40, p->y + 10), 402);
  EXPECT_EQ(host.at(0).help(p->x + 4 + 77, p->y + 26), std::optional<std::int32_t>(514));
  EXPECT_FALSE(host.at(0).win().title.empty());
  EXPECT_FALSE(host.at(0).win().body_text(s.world).empty());

  // Sell by its slot, then "Yes" by press and release: the building is for sale.
  bool close = false;
  EXPECT_TRUE(host.click(s, art, 0, p->x + 4 + 77, p->y + 26, close));
  EXPECT_FALSE(close);
  // The Yes box exists once the question has been drawn. Its press changes nothing yet; the flags
  // go to 0x240 on the release.
  host.st.draw(Win::Building, f, art, s);
  const std::int32_t yes_x = p->x + 14 + 3, yes_y = p->y + 21 + 24 + 120 + 3;
  EXPECT_TRUE(host.click(s, art, 0, yes_x, yes_y, close));
  EXPECT_EQ(flags(s.world), 0x100);
  host.at(0).release(s, yes_x, yes_y);
  EXPECT_EQ(flags(s.world), 0x240);
  game::loop::wins::refresh_buildings(host.st, s);

  const auto g = host.st.geom(Win::Building, 0);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->left, -p->w);
  EXPECT_TRUE(host.click(s, art, 0, p->x + 10, p->y + 10, close));
  // The press reports the wish to close, but the stack keeps the window, which is why index 0 can
  // still be resized and drawn below.
  EXPECT_TRUE(close);

  // A resize keeps the player's height; a window in an old one's place
  // stands there at once.
  game::loop::WinGeom sized = *g;
  sized.rect.h += 40;
  host.st.set_geom(Win::Building, 0, sized, true);
  host.st.draw(Win::Building, f, art, s);
  EXPECT_EQ(host.st.place(Win::Building, 0)->h, g->rect.h + 40);
  EXPECT_TRUE(host.open(s, 0, 0, game::ui::windrag::Place{100, 120, 230, 200}));
  // x, y and width are taken over from the old place, but the height of 200 is raised to 259. The
  // right limit then lies one window width beyond the 800-pixel frame.
  EXPECT_EQ(host.st.place(Win::Building, 1), (game::ui::windrag::Place{100, 120, 230, 259}));
  EXPECT_EQ(host.st.geom(Win::Building, 1)->right, 800 + 230);
}

// The window answers the tooltips of its parts, and the loop's held call
// steps the wage of a press the window took.
TEST(BuildingWin, TheLoopsWindowAnswersTooltipsAndHoldsTheWageButtons) {
  const game::org_art::ScopedInstall none(std::nullopt);  // the text form of wage editing
  using game::loop::Win;
  Stacked host;
  game::session::Session s;
  s.world = window_world();
  game::gfx::Art art;
  game::gfx::Frame f(800, 600);
  game::shell::StartView buttons;
  buttons.building_buttons = true;
  // The setting is shared by the whole program and is read when the window opens. It is put back
  // before the assertion, so a failure cannot leave it on for later tests.
  game::shell::store(buttons);
  const bool opened = host.open(s, 2, 1);
  game::shell::store({});
  ASSERT_TRUE(opened);
  EXPECT_EQ(host.at(0).tooltip(10, 100), std::nullopt);  // not placed yet
  host.st.draw(Win::Building, f, art, s);
  const auto p = *host.st.place(Win::Building, 0);
  const std::int32_t body = p.y + 21 + 24, row_y = body + 49 + 5;
  EXPECT_EQ(host.at(0).tooltip(p.x + 74 + 5, row_y), (game::loop::Tip{420, std::nullopt, p.x + 74, body + 84}));
  EXPECT_EQ(host.at(0).tooltip(p.x + 4 + 53, p.y + 21 + 5)->number, 79);
  EXPECT_EQ(host.at(0).tooltip(p.x + 50, p.y + 120), std::nullopt);
  EXPECT_EQ(host.at(0).tooltip(p.x + p.w + 20, row_y), std::nullopt);

  // The wage button opens the editor; find its "+" by its tooltip.
  bool close = false;
  // With the buttons switched on the personnel row takes clicks, so a press and release open the
  // editor. The draw after it registers the editor's own buttons.
  ASSERT_TRUE(host.click(s, art, 0, p.x + 126 + 5, row_y, close));
  host.at(0).release(s, p.x + 126 + 5, row_y);
  host.st.draw(Win::Building, f, art, s);
  std::optional<std::pair<std::int32_t, std::int32_t>> plus, done;
  // Searches row by row for the first pixel with the plus tooltip and moves one pixel into the
  // box. Done lies on the same row further right and is told by its help number.
  for (std::int32_t y = p.y; y < p.y + p.h + 25 && !plus; ++y)
    for (std::int32_t x = p.x; x < p.x + p.w && !plus; ++x)
      if (const auto t = host.at(0).tooltip(x, y); t && t->number == 143) plus = {x + 1, y + 1};
  ASSERT_TRUE(plus);
  for (std::int32_t x = plus->first; x < p.x + p.w && !done; ++x)
    if (host.at(0).help(x, plus->second) == std::optional<std::int32_t>(517)) done = {x, plus->second};
  ASSERT_TRUE(done);

  // A press elsewhere held over "+" steps nothing.
  host.click(s, art, 0, p.x - 5, p.y, close);
  host.st.held(plus->first, plus->second);
  // The press steps at once, the hold after 300 ms, then once a call; the
  // release ends it.
  const std::uint64_t skew = game::views::street::SKEW.load();
  ASSERT_TRUE(host.click(s, art, 0, plus->first, plus->second, close));
  host.st.held(plus->first, plus->second);
  game::views::street::SKEW += 300;
  host.st.held(plus->first, plus->second);
  host.st.held(plus->first, plus->second);
  host.at(0).release(s, plus->first, plus->second);
  host.st.held(plus->first, plus->second);
  game::views::street::SKEW.store(skew);
  ASSERT_TRUE(host.click(s, art, 0, done->first, done->second, close));
  // From 10, the press with its first held call gives 11, the call after 300 ms 12 and the next
  // 13. The held call after the release adds nothing, and Done writes the 13 on its press.
  EXPECT_EQ(wage_paid(s.world), 13);
}

}  // namespace
