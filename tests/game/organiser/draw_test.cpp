/*
 * Checks the link between what the organiser paints and what can be clicked: drawing a button, a
 * row or a box also appends a rectangle with its action to `o.buttons`. The tests then read that
 * list directly, as text through `button_list`, or through the hit tests. Registration order
 * matters, since where rectangles overlap the later one answers. Positions are in layout units,
 * which a 640 frame shows at four fifths.
 */
#include "game/organiser/base/draw.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/organiser/base/organiser.hpp"

namespace game::organiser {
namespace {

using B = Btn::Kind;

TEST(OrganiserDraw, ButtonRegistersItsTextWidthPlusMargins) {
  const gfx::Art art;  // no glyphs: every text measures 0
  gfx::Frame f(100, 100);
  Organiser o = Organiser::make();
  const std::int32_t w0 = gfx::Frame::text_width(art, "Open");
  // With a measured width of 0 the result is the margins alone, 14 pixels.
  EXPECT_EQ(o.button(f, art, 10, 20, "Open", true, Btn::nav(2)), w0 + 14);
  ASSERT_EQ(o.buttons.size(), 1u);
  EXPECT_EQ(o.buttons[0].x, 10);
  EXPECT_EQ(o.buttons[0].h, 18);
  EXPECT_EQ(o.buttons[0].btn, Btn::nav(2));
  // Pixels are indexed as y * width + x, so this is the corner (10, 20) and the next is one pixel
  // in, at (11, 21). The mask drops the top byte and compares colour only.
  EXPECT_EQ(f.pixels[static_cast<std::size_t>(20 * 100 + 10)] & 0xFFFFFF, BORDER);
  EXPECT_EQ(f.pixels[static_cast<std::size_t>(21 * 100 + 11)] & 0xFFFFFF, FILL_LIT);
}

TEST(OrganiserDraw, RowRegistersAroundItsText) {
  gfx::Art art;
  gfx::Frame f(100, 100);
  Organiser o = Organiser::make();
  art.ink = 5;
  o.row(f, art, 10, 10, 40, "x", false, Btn::person(7));
  EXPECT_EQ(art.ink, 5u);  // the colour choice comes back
  ASSERT_EQ(o.buttons.size(), 1u);
  // The rectangle starts 2 left of and 1 above the text point (10, 10), and keeps the row's width
  // of 40.
  EXPECT_EQ((std::array{o.buttons[0].x, o.buttons[0].y, o.buttons[0].w, o.buttons[0].h}), (std::array{8, 9, 40, 14}));
}

TEST(OrganiserDraw, ButtonListGivesWindowCentresAndValues) {
  Organiser o = Organiser::make();
  o.buttons.push_back({100, 100, 54, 18, Btn::nav(3)});
  o.buttons.push_back({0, 0, 10, 10, Btn::pg(pages::PgBtn::panel(pages::OptPanel::Save))});
  o.buttons.push_back({0, 0, 10, 10, Btn::box_btn(4, 1)});
  o.buttons.push_back({0, 0, 10, 10, Btn::person(12)});
  o.buttons.push_back({0, 0, 10, 10, Btn::of(B::Page, Page::Gangs)});
  o.buttons.push_back({0, 0, 10, 10, Btn::of(B::HitStreets)});
  // The centre is the corner plus half the size: 100 + 54 / 2 = 127 and 100 + 18 / 2 = 109.
  EXPECT_EQ(o.button_list(), (std::vector<std::string>{"127,109 54x18 Nav(3)", "5,5 10x10 Pg(OptPanel(Save))",
                                                       "5,5 10x10 BoxBtn(4, 1)", "5,5 10x10 Person(ObjId(12))",
                                                       "5,5 10x10 Page(Gangs)", "5,5 10x10 HitStreets"}));
  o.scaled = true;
  // Only the centre is scaled, rounding down: 127 * 4 / 5 = 101 and 109 * 4 / 5 = 87. The size
  // stays in layout units.
  EXPECT_EQ(o.button_list()[0], "101,87 54x18 Nav(3)");
}

}  // namespace
}  // namespace game::organiser

namespace game::organiser {
namespace {

TEST(OrganiserDraw, BoxesRegisterLastAndWinTheHitTest) {
  gfx::Art art;
  art.buttons.resize(12);
  // The box's one button has code 10, which picks this picture; without it no button would be
  // registered.
  art.buttons[10] = formats::spr::Sprite{std::vector<std::uint8_t>(20 * 10, 1), 20, 10, 0, 0, 0, 0};
  gfx::Frame f(800, 600);
  Organiser o = Organiser::make();
  // Covers the whole frame, so the hits below prove that the box wins over what lies under it.
  o.buttons.push_back({0, 0, 800, 600, Btn::nav(0)});
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::Diplomacy), "hello", 300, 300, 0, std::string("Title"));
  o.draw_boxes(f, art);
  const confirm::OrgBox& b = o.boxes[0];
  EXPECT_TRUE(b.placed);
  EXPECT_EQ(b.button_codes, std::vector<std::size_t>{10});
  EXPECT_EQ(b.x, (800 - b.w) / 2);  // centred
  ASSERT_EQ(o.buttons.size(), 4u);
  EXPECT_EQ(o.buttons[1].btn, Btn::box_frame(b.id));
  EXPECT_EQ((std::array{o.buttons[1].x, o.buttons[1].y, o.buttons[1].w, o.buttons[1].h}),
            (std::array{b.x, b.y, b.w, b.h}));
  EXPECT_EQ(o.buttons[2].btn, Btn::box_close(b.id));
  EXPECT_EQ(o.buttons[3].btn, Btn::box_btn(b.id, 0));
  // This point lies in the page button, the box frame and the box button; the last registered
  // answers.
  EXPECT_EQ(o.hit(o.buttons[3].x, o.buttons[3].y), Btn::box_btn(b.id, 0));
  EXPECT_EQ(o.hit(b.x + b.w / 2, b.y + 22), Btn::box_frame(b.id));
  EXPECT_EQ(o.mouse_hit(5, 5), std::nullopt);  // the box is modal
  // A placed box keeps its place on the next frame.
  o.boxes[0].x = 10;
  // Drawing appends, so the list is emptied first to make the box frame entry 0 again.
  o.buttons.clear();
  o.draw_boxes(f, art);
  EXPECT_EQ(o.buttons[0].x, 10);
}

TEST(OrganiserDraw, FixedBoxesInThe640LayoutRegisterInLayoutUnits) {
  const gfx::Art empty;
  gfx::Art art = empty;
  gfx::Frame f(640, 480);
  Organiser o = Organiser::make();
  o.scaled = true;
  // A nonzero origin, so that adding it by mistake would show in the box's x.
  o.origin = {100, 100};
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::Info), "note", 300, 240, 9000);
  o.draw_boxes(f, art);
  EXPECT_EQ(o.boxes[0].x, 240);  // the 640 position, no origin
  EXPECT_EQ(o.frame_size, (std::pair<std::int32_t, std::int32_t>{640, 480}));
  ASSERT_EQ(o.buttons.size(), 2u);  // no button picture in the art
  // Back to layout units, rounded up: 1203 / 4 gives 300, the x the box was opened with.
  EXPECT_EQ(o.buttons[0].x, (5 * 240 + 3) / 4);
}

}  // namespace
}  // namespace game::organiser
