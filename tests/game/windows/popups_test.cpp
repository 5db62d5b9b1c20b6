/*
 * Exercises the popup windows that show single persons: opening and placing them, presses on the
 * frame, the strip of buttons and the picture, the abilities rows, and drawing. A popup enters the
 * list through open, which picks its place from those already taken; presses, tooltips and hit
 * tests then work from that place and from the strip switch shared by all popups. Opening and
 * closing also write a mark into a rival's flags, so the tests check the world as well as the
 * list. Pruning reconciles the list with persons who died or were replaced, and drawing refreshes
 * the control states before it paints.
 */
#include "game/windows/popups.hpp"

#include <gtest/gtest.h>

#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/session/session.hpp"
#include "game/views/street/art_fx.hpp"
#include "game/views/street/street.hpp"
#include "game/shell/edition.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/people/people_run.hpp"

namespace {

namespace pp = game::windows::person_popup;
using formats::save::objects::person::HoodBase;
using sim::world::object::Class;
using sim::world::object::ObjId;

// GoogleTest builds a new fixture for each test, so the world and the popup list start afresh. The
// strip switch is set through a free function and not held by the list, which is why SetUp turns
// it on explicitly before tests that may turn it off.
struct Popups : ::testing::Test {
  sim::world::World w = test_support::tile_world(2, 2);
  game::gfx::Art art;  // no sheets: the frame's default measures, a 128 x 24 strip
  pp::Popups pops;
  sim::people::PeopleRun run;  // no order is given in these presses
  ObjId gang = 0;
  pp::StripGuard strip;
  void SetUp() override {
    gang = plan_fx::add_gang(w, 0);
    pp::set_strip(true);
  }
  // The owner goes straight into the flags word, and only for objects that have a HoodBase part.
  // With the defaults the person stands at block (3, 4), fine offset (10, 20), which the press
  // tests turn into map coordinates.
  ObjId man(Class c, std::uint32_t owner = 0, std::int16_t x = 3, std::int16_t y = 4) {
    const ObjId id = plan_fx::member(w, c, gang, "t1c", x, y, 10, 20);
    if (auto* h = w.obj_mut(id).data.part<HoodBase>()) h->flags = owner;
    return id;
  }
  // The part is dereferenced unchecked, so call this only for persons with a HoodBase part.
  std::uint32_t flags(ObjId id) { return w.obj(id).data.part<HoodBase>()->flags; }
  bool open(ObjId id, std::int32_t sw = 1024, std::int32_t sh = 768) { return pops.open(art, w, id, {}, sw, sh); }
};

TEST_F(Popups, OpeningOnceAPersonAndThePlace) {
  const ObjId a = man(Class::Hood);
  ASSERT_TRUE(open(a));
  ASSERT_EQ(pops.list.size(), 1u);
  const pp::PersonPopup& p = pops.list[0];
  // With no place taken yet, the popup must land where the placing function puts the first window,
  // so an empty list gives the expected value.
  std::vector<std::optional<game::ui::windrag::Place>> none;
  EXPECT_EQ(p.place, *game::ui::windrag::place(false, none, 1024, 768, game::ui::windrag::PlaceMeasures::of(art)));
  EXPECT_EQ(p.top, 0);
  // The limits let the window go one whole width past the left and right of the screen and one
  // whole height below it, but never above row 0.
  EXPECT_EQ(p.bottom, 768 + p.place.h);
  EXPECT_EQ(p.left, -p.place.w);
  EXPECT_EQ(p.right, 1024 + p.place.w);
  // State 2 means closed: a control in this state does not take presses, and here all three start
  // that way.
  EXPECT_EQ(p.states, (std::array<std::uint8_t, 3>{2, 2, 2}));
  EXPECT_EQ(p.canvas.width, p.place.w);
  EXPECT_FALSE(open(a)) << "already shown";
  const ObjId twin = man(Class::Hood);
  // Identity is the game identifier and not the object id, so a different object with the same
  // identifier is refused as already shown.
  w.obj_mut(twin).game_id = w.obj(a).game_id;
  EXPECT_FALSE(open(twin)) << "the same game identifier";
  const ObjId dead = man(Class::Hood);
  w.dead.insert(dead);
  EXPECT_FALSE(open(dead));
  EXPECT_FALSE(open(gang + 100)) << "beyond the store";
  const ObjId junction = w.add_object(Class::Junction, world_fx::obj(Class::Junction).data);
  EXPECT_FALSE(open(junction));
  EXPECT_EQ(pops.list.size(), 1u);
  // No room on a tiny screen: nothing without an open popup, else the oldest is reused.
  pp::Popups empty;
  // A 50 x 50 screen has no free place. With an empty list there is nothing to reuse and open
  // fails; with one popup that window is taken over, so the count stays 1.
  EXPECT_FALSE(empty.open(art, w, man(Class::Hood), {}, 50, 50));
  EXPECT_TRUE(pops.open(art, w, man(Class::Hood), {}, 50, 50));
  EXPECT_EQ(pops.list.size(), 1u);
}

// The list runs from oldest to newest and holds at most ten. An eleventh open takes the front
// entry's window, moves it to the back and gives it the new person. The screen is 4000 x 3000 so
// that ten windows find room and the limit itself is what forces the reuse.
TEST_F(Popups, TheEleventhReusesTheOldestWindow) {
  std::vector<ObjId> men;
  for (int i = 0; i < 11; ++i) men.push_back(man(Class::Hood));
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(open(men[std::size_t(i)], 4000, 3000)) << i;
  ASSERT_EQ(pops.list.size(), 10u);
  // Copied before the reuse, because afterwards index 0 is a different popup.
  const auto first_place = pops.list[0].place;
  const auto second = pops.list[1].object;
  // Everything is set to a non-default value to show what survives the reuse: the rooftop view and
  // the control states stay with the window, while flip and stats are reset.
  pops.list[0].roof = pops.list[0].flip = pops.list[0].stats = true;
  pops.list[0].states = {0, 1, 0};
  ASSERT_TRUE(open(men[10], 4000, 3000));
  ASSERT_EQ(pops.list.size(), 10u);
  EXPECT_EQ(pops.list.front().object, second);
  const auto& top = pops.list.back();
  EXPECT_EQ(top.object, men[10]);
  EXPECT_EQ(top.place, first_place);
  EXPECT_TRUE(top.roof);
  EXPECT_FALSE(top.flip);
  EXPECT_FALSE(top.stats);
  EXPECT_EQ(top.states, (std::array<std::uint8_t, 3>{0, 1, 0}));
}

// The mark is an extra bit in the person's own flags, added on open and removed on close, so the
// gang number beside it must come through unchanged.
TEST_F(Popups, TheMarkOfARivalsPerson) {
  const ObjId own = man(Class::Hood, 0), rival = man(Class::Hood, 1), far = man(Class::Hood, 5),
              civ = man(Class::Accountant, 1);
  for (ObjId id : {own, rival, far, civ}) ASSERT_TRUE(open(id, 4000, 3000));
  EXPECT_EQ(flags(own), 0u);
  EXPECT_EQ(flags(rival), 1u | pp::POPUP_MARK);
  EXPECT_EQ(flags(far), 5u) << "beyond the four gang bytes";
  EXPECT_EQ(flags(civ), 1u) << "class T1A is not marked";
  // The close box clears it.
  const auto at = pops.list[1].place;
  // The press lands in the close box of entry 1, the rival's, since the list keeps the order of
  // opening. Kind 2 reports the close, and the entry is gone at once.
  EXPECT_EQ(pops.click(art, w, run, at.x + 28, at.y + 10).kind, 2u);
  EXPECT_EQ(flags(rival), 1u);
  EXPECT_EQ(pops.list.size(), 3u);
  ASSERT_TRUE(open(rival, 4000, 3000));
  // Closing everything has to clear the marks too, or the rival would keep one without a popup.
  pops.close_all(w);
  EXPECT_TRUE(pops.list.empty());
  EXPECT_EQ(flags(rival), 1u);
}

TEST_F(Popups, PressesOnTheFrameTheStripAndThePicture) {
  const ObjId a = man(Class::Hood);
  ASSERT_TRUE(open(a));
  pp::PersonPopup& p = pops.list[0];
  const std::int32_t x = p.place.x, y = p.place.y;
  // The target is in fine map units, 96 to a block: 3 * 96 + 10 = 298 and 4 * 96 + 20 = 404, the
  // person's own position.
  const pp::Click centre{3, 3 * 96 + 10, 4 * 96 + 20};
  // Offsets are from the window's corner. The strip starts 4 in and 21 down with buttons 24 wide,
  // so 5 + 24 * n is the second column of button n. Kind 0 is a miss, 1 a press taken with no
  // further effect for the caller, 2 a close and 3 a request to centre the map.
  struct Case {
    std::int32_t dx, dy;
    pp::Click want;
  } cases[] = {
      {29, 10, {1}},             // the title bar, right of the close box
      {5 + 24 * 0, 30, centre},  // follow
      {5 + 24 * 3, 30, centre},  // wait, closed: a press on the picture
      {5 + 24 * 4, 30, centre},  // leave the car, closed
      {1, 60, {1}},              // the left edge
      {40, 60, centre},          // the picture below the strip
  };
  for (const Case& c : cases)
    EXPECT_EQ(pops.click(art, w, run, x + c.dx, y + c.dy), c.want) << c.dx << "," << c.dy;
  EXPECT_EQ(pops.click(art, w, run, x + 5 + 24, y + 30), pp::Click{1});
  EXPECT_TRUE(p.roof) << "the second button switches to the rooftop view";
  // Opened by hand, the control now takes the press itself, so the result is kind 1 and no longer
  // the centring that a closed one lets through.
  p.states = {0, 0, 0};
  EXPECT_EQ(pops.click(art, w, run, x + 5 + 24 * 3, y + 30), pp::Click{1}) << "no leader: nothing given";
  // Without the strip its buttons are the picture.
  pp::set_strip(false);
  EXPECT_EQ(pops.click(art, w, run, x + 5 + 24, y + 30), centre);
  EXPECT_TRUE(p.roof);
  // Nowhere near, and a person without a point.
  EXPECT_EQ(pops.click(art, w, run, x - 5, y), pp::Click{0});
  // A negative x means the person has no point on the map, so the picture still takes the press
  // but has nothing to centre on.
  w.obj_mut(a).data.entity()->pos.x = -1;
  EXPECT_EQ(pops.click(art, w, run, x + 40, y + 60), pp::Click{1});
  // The bottom border 4 starts the close box at y + 4.
  EXPECT_EQ(pops.click(art, w, run, x + 28, y + 3), pp::Click{1});
  EXPECT_EQ(pops.click(art, w, run, x + 28, y + 4), pp::Click{2});
}

TEST_F(Popups, HitTestsTooltipsAndZones) {
  const ObjId a = man(Class::Hood), b = man(Class::Hood);
  ASSERT_TRUE(open(a));
  ASSERT_TRUE(open(b));
  const pp::PersonPopup& top = pops.list[1];
  const std::int32_t x = top.place.x, y = top.place.y;
  EXPECT_EQ(top.hit(art, x + 5 + 48, y + 30), 11u) << "a closed control";
  // An open button answers 100 plus its index, a closed control 11 and the bare picture 9.
  EXPECT_EQ(top.hit(art, x + 5 + 24, y + 30), 101u);
  // The tip is anchored at the button's left edge, 4 + 2 * 24 in, and 15 below the strip, which
  // ends at 21 + 24.
  EXPECT_EQ(pops.tooltip(art, x + 5 + 48, y + 30), (pp::Tip{65, x + 4 + 48, y + 21 + 24 + 15}))
      << "the control states are not asked";
  EXPECT_EQ(pops.tooltip(art, x + 40, y + 60), std::nullopt);
  EXPECT_EQ(pops.zone(art, x + 40, y + 60), (std::pair<std::size_t, std::uint32_t>{1, 9}));
  EXPECT_TRUE(pops.covers(art, x, y));
  // The borders add 4 on either side of the place's width, so w + 8 is the first column outside.
  EXPECT_FALSE(pops.covers(art, x + top.place.w + 8, y));
  pp::set_strip(false);
  EXPECT_EQ(top.hit(art, x + 5 + 24, y + 30), 9u);
  EXPECT_EQ(pops.tooltip(art, x + 5 + 24, y + 30), std::nullopt);
}

// Stars are capped at five, and a value of 0 still gives one 0x8D, so the column is not left
// blank.
TEST_F(Popups, AbilitiesPanelAndStars) {
  EXPECT_EQ(pp::stars(15), std::string(5, char(0x8E)));
  EXPECT_EQ(pp::stars(99), std::string(5, char(0x8E)));
  EXPECT_EQ(pp::stars(0), std::string(1, char(0x8D)));
  EXPECT_EQ(pp::stars(7), "\x8E\x8E\x8D");
  const ObjId lt = man(Class::Gangster);
  auto& hood = *w.obj_mut(lt).data.part<formats::save::objects::person::Hood>();
  hood.skills = {0, 60, 3, 4, 8, 12, 16, 20, 255, 28};
  w.obj_mut(lt).data.part<HoodBase>()->intelligence = 255;
  const auto rows = pp::stats_rows(w, lt);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0].first, std::string(formats::tables::ui_text::exe(0x79BFDC)));
  EXPECT_EQ(rows[0].second, pp::stars(15));
  EXPECT_EQ(rows[4], (std::pair<std::string, std::string>{"Fists", std::string(5, char(0x8E))}));
  EXPECT_EQ(rows[5], (std::pair<std::string, std::string>{"Knives", std::string(5, char(0x8E))}));
  EXPECT_EQ(rows[6], (std::pair<std::string, std::string>{"Arson", std::string(1, char(0x8D))}));
  EXPECT_EQ(rows[9].first, "Driving");
  EXPECT_EQ(rows[9].second, pp::stars(0));
  EXPECT_EQ(rows[10].first, "Stealth");
  EXPECT_EQ(rows[10].second, pp::stars(2));
  {
    game::shell::edition::RUNNING_FAN = true;
    // 0xFFF6 is read as a signed 16-bit number, 65526 - 65536 = -10. The row exists only while the
    // edition switch is on.
    w.obj_mut(lt).data.part<HoodBase>()->wage_paid = 0xFFF6;
    const auto fan = pp::stats_rows(w, lt);
    // The switch is global, so it goes back before the ASSERT below, which would leave the test
    // early on failure.
    game::shell::edition::RUNNING_FAN = false;
    ASSERT_EQ(fan.size(), 12u);
    EXPECT_EQ(fan.back(), (std::pair<std::string, std::string>{"Wage", "$-10"}));
  }
  EXPECT_TRUE(pp::stats_rows(w, man(Class::Gangster, 1)).empty()) << "a rival's";
  // Right clicks on the picture show and hide it; a rival's stays hidden.
  ASSERT_TRUE(open(lt));
  const ObjId rival = man(Class::Gangster, 1);
  ASSERT_TRUE(open(rival));
  const auto own = pops.list[0].place, other = pops.list[1].place;
  EXPECT_TRUE(pops.right_click(art, w, own.x + 40, own.y + 60));
  EXPECT_TRUE(pops.list[0].stats);
  // The title bar takes the right click without toggling the panel; only the picture does that.
  EXPECT_TRUE(pops.right_click(art, w, own.x + 40, own.y + 10)) << "the title bar";
  EXPECT_TRUE(pops.list[0].stats);
  EXPECT_TRUE(pops.right_click(art, w, own.x + 40, own.y + 60));
  EXPECT_FALSE(pops.list[0].stats);
  EXPECT_TRUE(pops.right_click(art, w, other.x + 40, other.y + 60));
  EXPECT_FALSE(pops.list[1].stats);
  EXPECT_FALSE(pops.right_click(art, w, -100, -100));
}

TEST_F(Popups, APopupFollowsItsPersonToANewSlot) {
  const ObjId a = man(Class::Hood), b = man(Class::Hood), c = man(Class::Hood);
  for (ObjId id : {a, b, c}) ASSERT_TRUE(open(id, 4000, 3000));
  const ObjId again = man(Class::Hood);
  // The new object carries the dead man's identifier, which is how pruning finds him and points
  // the popup at the new slot. The second man has lost his identifier and his bits have changed,
  // so nothing links him to his popup and it is dropped.
  w.obj_mut(again).game_id = w.obj(a).game_id;
  w.dead.insert(a);
  w.obj_mut(b).game_id.reset();
  w.obj_mut(b).data.actor()->bits_24b = 3;  // replaced, no identifier
  pops.prune(w);
  ASSERT_EQ(pops.list.size(), 2u);
  EXPECT_EQ(pops.list[0].object, again);
  EXPECT_EQ(pops.list[1].object, c);
}

}  // namespace

namespace {

TEST(PopupDraw, TheBandThePictureAndTheRooftopMarker) {
  game::session::Session s;
  s.world = test_support::tile_world(2, 2);
  auto& w = s.world;
  const ObjId gang = plan_fx::add_gang(w, 0);
  const ObjId own = plan_fx::member(w, Class::Gangster, gang, "t1c", 4, 4);
  const ObjId rival = plan_fx::member(w, Class::Gangster, gang, "t1c", 5, 5);
  w.obj_mut(rival).data.part<HoodBase>()->flags = 1;
  const auto street = game::views::street::Street::with_art(street_fx::art(), w, 64, 64);
  game::gfx::Art art;
  // Each palette entry gets its own value from 0x10000 up, while the frame is filled with 7, so a
  // pixel tells both whether it was painted and with which colour.
  for (std::size_t i = 0; i < art.colours.size(); ++i) art.colours[i] = 0x10000u + std::uint32_t(i);
  pp::Popups pops;
  ASSERT_TRUE(pops.open(art, w, own, {}, 1024, 768));
  ASSERT_TRUE(pops.open(art, w, rival, {}, 1024, 768));
  // Deliberately stale: drawing has to recompute the states, which the check for 2, 2, 2 proves.
  pops.list[0].states = {0, 0, 0};
  game::gfx::Frame f(1024, 768);
  f.pixels.assign(f.pixels.size(), 7);
  pops.draw(f, art, s, street, 0);
  const auto px = [&](std::int32_t x, std::int32_t y) { return f.pixels[std::size_t(y) * 1024 + std::size_t(x)]; };
  const auto a = pops.list[0].place, b = pops.list[1].place;
  const std::int32_t lh = pp::line_height(pp::popup_font(art));
  EXPECT_EQ(lh, 12) << "no glyphs";
  EXPECT_EQ(pops.list[0].states, (std::array<std::uint8_t, 3>{2, 2, 2})) << "refreshed: no order";
  // The band covers rows 21 to 32, one line height of 12, and columns 4 to w + 3; row 33 is
  // already the picture.
  EXPECT_EQ(px(a.x + 4, a.y + 21), art.colours[251]) << "the player's man has his status band";
  EXPECT_EQ(px(a.x + 3 + a.w, a.y + 32), art.colours[251]);
  EXPECT_NE(px(a.x + 4, a.y + 33), art.colours[251]);
  EXPECT_GE(px(a.x + 4, a.y + 33), 0x10000u) << "the picture under the band";
  EXPECT_NE(px(b.x + 4, b.y + 21), art.colours[251]) << "a rival's has none";
  EXPECT_GE(px(b.x + 4, b.y + 21), 0x10000u);
  EXPECT_EQ(px(0, 0), 7u);
  // The rooftop view: the marker blinks between 177 and 182 every 400 ms.
  pops.list[0].roof = true;
  // The marker's first pixel lies 4 left of and 4 above the picture's middle, and the band pushes
  // that middle down by one line height.
  const std::int32_t mx = a.x + 4 + a.w / 2 - 4, my = a.y + 21 + lh + a.h / 2 - 4;
  pops.draw(f, art, s, street, 0);
  EXPECT_EQ(px(mx, my), art.colours[177]);
  pops.draw(f, art, s, street, 400);
  EXPECT_EQ(px(mx, my), art.colours[182]);
  pops.draw(f, art, s, street, 800);
  EXPECT_EQ(px(mx, my), art.colours[177]);
  // Drawing must hand back the full clip, or whatever is painted next would be cut to the last
  // popup.
  EXPECT_EQ(f.clip.x1, 1024) << "the clip is the whole frame again";
}

}  // namespace
