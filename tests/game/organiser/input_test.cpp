/*
 * Resolves pointer positions against the organiser's registered buttons and open boxes, and checks
 * what this means for clicks, held keys, the cursor and hover marks. Each test pushes rectangles
 * of left, top, width and height into o.buttons, as no painting is done here; a later entry lies
 * on top of an earlier one. hit looks at the buttons alone, whereas mouse_hit also respects a
 * modal box, and keys_covered tells whether the pointer's place keeps keys from the page. Where
 * art is asked for, an empty gfx::Art is enough.
 */
#include "game/organiser/base/input.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/organiser/base/organiser.hpp"

namespace game::organiser {
namespace {

using B = Btn::Kind;

TEST(OrganiserHit, LastRegisteredWinsAndMissesAreNone) {
  Organiser o = Organiser::make();
  o.buttons.push_back({0, 0, 100, 100, Btn::nav(1)});
  // This one spans 50 to 149 both ways and overlaps the first, so (60, 60) lies in both and goes
  // to the later entry.
  o.buttons.push_back({50, 50, 100, 100, Btn::nav(2)});
  EXPECT_EQ(o.hit(60, 60), Btn::nav(2));
  EXPECT_EQ(o.hit(10, 10), Btn::nav(1));
  EXPECT_EQ(o.hit(149, 149), Btn::nav(2));
  EXPECT_EQ(o.hit(150, 150), std::nullopt);  // right and bottom edges are outside
  EXPECT_EQ(o.hit(-1, 10), std::nullopt);
}

TEST(OrganiserHit, PointerScalesInThe640Layout) {
  // Coordinates grow by five quarters: 400 * 5 / 4 = 500, and 3 gives 3.75, cut to 3.
  EXPECT_EQ(scaled_coord(400), 500);
  EXPECT_EQ(scaled_coord(300), 375);
  EXPECT_EQ(scaled_coord(3), 3);
  // Rounding goes down, not towards zero: -1.25 becomes -2, where plain integer division would
  // give -1.
  EXPECT_EQ(scaled_coord(-1), -2);
  Organiser o = Organiser::make();
  // One pixel in size, so the hit at (400, 300) succeeds just when the point scales to exactly
  // (500, 375).
  o.buttons.push_back({500, 375, 1, 1, Btn::nav(4)});
  EXPECT_EQ(o.hit(400, 300), std::nullopt);
  o.scaled = true;
  EXPECT_EQ(o.hit(400, 300), Btn::nav(4));
  EXPECT_EQ(o.scale_point(3, 3), (std::pair<std::int32_t, std::int32_t>{3, 3}));
}

TEST(OrganiserHit, AShapedButtonWithoutArtTakesItsRectangle) {
  Organiser o = Organiser::make();
  o.buttons.push_back({0, 0, 10, 10, Btn::nav(0)});
  o.buttons.push_back({0, 0, 10, 10, Btn::nav(3)});
  // If the absent sheet made the shaped button a miss, the hit would fall through to nav(0)
  // beneath it.
  o.button_masks.push_back({Btn::nav(3), 200, 0, 0, 0});  // no such sheet
  EXPECT_EQ(o.hit(5, 5), Btn::nav(3));
}

TEST(OrganiserHeldKeys, MoveTheOpenListOncePerKeyInOrder) {
  Organiser o = Organiser::make();
  o.orders.clip.override_list = orders::Rows(30);
  // These are virtual-key codes: 40 is Down, 34 is Page Down and 38 is Up.
  const std::vector<std::uint32_t> down = {40}, page_down = {34}, both = {38, 40};
  o.held_keys(gfx::Art{}, 400, 300, down);
  EXPECT_EQ(o.orders.clip.selected, 0u);  // closed: nothing moves
  o.orders.clip.is_open = true;
  for (int i = 0; i < 12; ++i) o.held_keys(gfx::Art{}, 400, 300, down);
  // Twelve steps reach row 12 with the scroll at 2, so rows 2 to 12 are in view, eleven in all.
  // Page Down then scrolls by those eleven, 2 + 11 = 13, and pulls the selection along to the
  // first row in view.
  EXPECT_EQ(o.orders.clip.selected, 12u);
  EXPECT_EQ(o.orders.clip.scroll, 2u);
  o.held_keys(gfx::Art{}, 400, 300, page_down);
  EXPECT_EQ(o.orders.clip.scroll, 13u);
  EXPECT_EQ(o.orders.clip.selected, 13u);
  o.held_keys(gfx::Art{}, 400, 300, both);  // Down, then Up
  EXPECT_EQ(o.orders.clip.selected, 13u);
  o.buttons.push_back({0, 0, 100, 100, Btn::of(B::BoxClose, 1)});
  o.held_keys(gfx::Art{}, 10, 10, down);  // the pointer covers keys
  EXPECT_EQ(o.orders.clip.selected, 13u);
  // The pointer at (400, 300) is over no button this time; the open box is enough to stop the key.
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::Info), "i", 200, 200, 9000);
  o.held_keys(gfx::Art{}, 400, 300, down);
  EXPECT_EQ(o.orders.clip.selected, 13u);
}

TEST(OrganiserHit, AModalBoxTakesOnlyItsOwnButtons) {
  Organiser o = Organiser::make();
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::Quit), "q", 200, 200, 4);
  // box_serial holds the serial of the box opened last, so it has to be read before the next
  // open_box. Buttons carry it to say which box they belong to.
  const std::uint32_t first = o.box_serial;
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::Info), "i", 200, 200, 9000);
  const std::uint32_t second = o.box_serial;
  o.buttons.push_back({0, 0, 800, 600, Btn::nav(0)});
  o.buttons.push_back({300, 300, 50, 20, Btn::box_btn(second, 0)});
  // The frame goes in before the box's own button, or it would lie on top and take the click at
  // (110, 110).
  o.buttons.push_back({100, 100, 200, 100, Btn::box_frame(first)});
  o.buttons.push_back({100, 100, 50, 20, Btn::box_btn(first, 1)});
  EXPECT_EQ(o.mouse_hit(110, 110), Btn::box_btn(first, 1));
  EXPECT_EQ(o.mouse_hit(200, 150), Btn::box_frame(first));
  EXPECT_EQ(o.mouse_hit(310, 310), std::nullopt);  // another box's button
  EXPECT_EQ(o.mouse_hit(10, 10), std::nullopt);    // under the box: the page
  EXPECT_EQ(o.hit(10, 10), Btn::nav(0));
  EXPECT_TRUE(o.modal_blocks(10, 10));
  EXPECT_FALSE(o.modal_blocks(110, 110));
  EXPECT_EQ(o.cursor(10, 10), CURSOR_BLOCKED);
  EXPECT_EQ(o.cursor(110, 110), CURSOR);
  EXPECT_TRUE(o.box_at(110, 110));
  EXPECT_TRUE(o.keys_covered(gfx::Art{}, 10, 10));
}

TEST(OrganiserHit, KeysCoveredByMapAreasAndBoxes) {
  Organiser o = Organiser::make();
  o.buttons.push_back({0, 0, 10, 10, Btn::pg({pages::PgBtn::Kind::MapClick, 0})});
  o.buttons.push_back({10, 0, 10, 10, Btn::of(B::Acc, ACC_MAP_CLICK)});
  o.buttons.push_back({20, 0, 10, 10, Btn::of(B::LtMap, LT_MAP_CLIENT)});
  // A lieutenant map button with another code leaves the keys free, which makes (35, 5) the
  // uncovered spot for the card checks below.
  o.buttons.push_back({30, 0, 10, 10, Btn::of(B::LtMap, 0)});
  o.buttons.push_back({40, 0, 10, 10, Btn::box_close(9)});
  EXPECT_TRUE(o.keys_covered(gfx::Art{}, 5, 5));
  EXPECT_TRUE(o.keys_covered(gfx::Art{}, 15, 5));
  EXPECT_TRUE(o.keys_covered(gfx::Art{}, 25, 5));
  EXPECT_FALSE(o.keys_covered(gfx::Art{}, 35, 5));
  EXPECT_TRUE(o.keys_covered(gfx::Art{}, 45, 5));
  EXPECT_FALSE(o.keys_covered(gfx::Art{}, 100, 100));
  // A floating window covers its own area.
  o.windows.lt_list.emplace();
  o.windows.lt_list->geom = ui::windrag::Geom::make(90, 90, 100, 100, 800, 600);
  EXPECT_TRUE(o.keys_covered(gfx::Art{}, 100, 100));
  // The lawyer's or the accountant's card covers everything on its page.
  o.money.law_card.emplace();
  // The card covers the page when again is set and the lawyer page is showing; the checks take
  // away one condition at a time.
  o.money.law_card->again = true;
  EXPECT_FALSE(o.keys_covered(gfx::Art{}, 35, 5));
  o.page = Page::Lawyer;
  EXPECT_TRUE(o.keys_covered(gfx::Art{}, 35, 5));
  o.money.law_card->again = false;
  EXPECT_FALSE(o.keys_covered(gfx::Art{}, 35, 5));
}

TEST(OrganiserHit, TheLegendsSearchFieldHoldsTheKeyboard) {
  Organiser o = Organiser::make();
  EXPECT_FALSE(o.edit_focus());
  o.windows.legend.emplace();
  EXPECT_FALSE(o.edit_focus());
  // An open legend is not enough to hold the keyboard; its field must have the focus.
  o.windows.legend->focus = true;
  EXPECT_TRUE(o.edit_focus());
}

}  // namespace
}  // namespace game::organiser

namespace game::organiser {
namespace {

TEST(OrganiserHit, HoverFindsTheSlotRowAndThePerson) {
  Organiser o = Organiser::make();
  using Xy = std::pair<std::int32_t, std::int32_t>;
  // A reference, so each check below reads the pointer as the latest hover left it.
  const Xy& map_point = o.lt_map.pointer;  // the map panel sees every point
  o.buttons.push_back({0, 0, 10, 10, Btn::pg(pages::PgBtn::slot(4))});
  o.buttons.push_back({20, 0, 10, 10, Btn::person(31)});
  o.hover(5, 5);
  EXPECT_EQ(o.pages.options.hover_slot, 4u);
  EXPECT_EQ(o.hover_person, std::nullopt);
  EXPECT_EQ(map_point, (Xy{5, 5}));
  // Each hover starts afresh: moving from the slot to the person clears the slot, and moving to
  // empty ground clears the person.
  o.hover(25, 5);
  EXPECT_EQ(o.pages.options.hover_slot, std::nullopt);
  EXPECT_EQ(o.hover_person, 31u);
  EXPECT_EQ(map_point, (Xy{25, 5}));
  // The window is 640 by 8, so -40 becomes 0 and 900 becomes 7, a point still inside the slot's
  // ten-pixel button.
  o.hover_window(-40, 900, 640, 8);  // clamped to (0, 7)
  EXPECT_EQ(o.pages.options.hover_slot, 4u);
  EXPECT_EQ(map_point, (Xy{0, 7}));
  o.hover(100, 100);
  EXPECT_EQ(o.hover_person, std::nullopt);
}

}  // namespace
}  // namespace game::organiser
