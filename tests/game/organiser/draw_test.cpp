#include "game/organiser/draw.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/organiser/organiser.hpp"

namespace game::organiser {
namespace {

using B = Btn::Kind;

TEST(OrganiserDraw, ButtonRegistersItsTextWidthPlusMargins) {
  const gfx::Art art;  // no glyphs: every text measures 0
  gfx::Frame f(100, 100);
  Organiser o = Organiser::make();
  const std::int32_t w0 = gfx::Frame::text_width(art, "Open");
  EXPECT_EQ(o.button(f, art, 10, 20, "Open", true, Btn::nav(2)), w0 + 14);
  ASSERT_EQ(o.buttons.size(), 1u);
  EXPECT_EQ(o.buttons[0].x, 10);
  EXPECT_EQ(o.buttons[0].h, 18);
  EXPECT_EQ(o.buttons[0].btn, Btn::nav(2));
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
  EXPECT_EQ(o.button_list(), (std::vector<std::string>{"127,109 54x18 Nav(3)", "5,5 10x10 Pg(OptPanel(Save))",
                                                       "5,5 10x10 BoxBtn(4, 1)", "5,5 10x10 Person(ObjId(12))",
                                                       "5,5 10x10 Page(Gangs)", "5,5 10x10 HitStreets"}));
  o.scaled = true;
  EXPECT_EQ(o.button_list()[0], "101,87 54x18 Nav(3)");
}

}  // namespace
}  // namespace game::organiser
