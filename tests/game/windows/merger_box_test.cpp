#include "game/windows/merger_box.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/wins/merger.hpp"
#include "game/session/session.hpp"
#include "sim/news/news_fx.hpp"
#include "sim/world/world.hpp"
#include "windows_fx.hpp"

namespace {

namespace mu = game::windows::merger_ui;
using sim::world::MergerOffer;

using windows_fx::solid;

// Glyphs 5 wide and 10 high; buttons 40 x 20 of value 100 + index with a
// hole in the top-left pixel; colour i is i.
game::gfx::Art art() {
  game::gfx::Art a = windows_fx::text_art(256, 5, 10, 0);
  for (int i = 0; i < 16; ++i) {
    a.buttons.push_back(solid(40, 20, std::uint8_t(100 + i)));
    a.buttons.back().pixels[0] = 0;
  }
  return a;
}

// Two gangs; slot 1 offers itself to slot 0.
sim::world::World offered(std::uint8_t victim = 1) {
  news_fx::Fx fx(2);
  sim::world::World w = std::move(fx.w);
  w.week_state.pending_offer = MergerOffer{victim, 0, 12345};
  return w;
}

// Points on the yes and no buttons, on the yes button's hole and beside the
// buttons, of a box.
struct Points {
  std::int32_t yes_x, no_x, row_y;
};
Points points(const mu::MergerBox& b) {
  const std::int32_t row = b.box.y + 21 + b.box.button_y;
  return {b.box.x + 4 + b.box.buttons[0].x, b.box.x + 4 + b.box.buttons[1].x, row};
}

TEST(MergerBox, OpensCentredWhileTheOfferWaits) {
  const news_fx::StandardTexts texts;
  const game::gfx::Art a = art();
  sim::world::World w = offered();
  std::optional<mu::MergerBox> box;
  mu::sync(box, a, w, 640, 480);
  ASSERT_TRUE(box);
  std::string text;
  for (const auto& l : box->box.lines) text += (text.empty() ? "" : " ") + l;
  EXPECT_EQ(text.substr(0, 12), "The gang of ");
  EXPECT_NE(text.find("Last1"), std::string::npos) << text;
  EXPECT_NE(text.find("its 0 hoods, its 0 buildings"), std::string::npos) << text;
  EXPECT_NE(text.find("payment of $12345. Do you accept?"), std::string::npos) << text;
  EXPECT_EQ(mu::question("X", 3, 4, -5),
            "The gang of X is bankrupt and asks to join forces with you. You take over its 3 hoods, its 4 buildings "
            "and its territory for a one-time payment of $-5. Do you accept?");
  // The yes and no buttons of a 320-wide box in style 2, centred.
  EXPECT_EQ(box->box.w, 320);
  EXPECT_EQ(box->box.style, 2);
  EXPECT_EQ(box->box.buttons, (std::vector<game::ui::msgbox::Button>{{6, 4}, {8, 276}}));
  EXPECT_EQ(box->box.x, 160);
  EXPECT_EQ(box->box.y, (480 - box->box.h) >> 1);
  EXPECT_FALSE(box->pressed);
  EXPECT_EQ(box->pressed_index, 2u);

  // An open box stays as it is while the offer waits.
  box->box.x = 7;
  mu::sync(box, a, w, 640, 480);
  EXPECT_EQ(box->box.x, 7);
  // Resolved elsewhere (the automatic answer): closed on the next frame.
  w.week_state.pending_offer.reset();
  mu::sync(box, a, w, 640, 480);
  EXPECT_FALSE(box);

  // A screen smaller than the box puts it at the corner.
  w.week_state.pending_offer = MergerOffer{1, 0, 1};
  mu::sync(box, a, w, 100, 20);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->box.x, 0);
  EXPECT_EQ(box->box.y, 0);

  // An offering slot at or beyond the gangs in use opens nothing.
  box.reset();
  for (std::uint8_t slot : {2, 9}) {
    sim::world::World far = offered(slot);
    mu::sync(box, a, far, 640, 480);
    EXPECT_FALSE(box) << int(slot);
  }
}

TEST(MergerBox, PressAndReleaseGiveTheAnswer) {
  const news_fx::StandardTexts texts;
  const game::gfx::Art a = art();
  const sim::world::World w = offered();
  std::optional<mu::MergerBox> made;
  mu::sync(made, a, w, 640, 480);
  ASSERT_TRUE(made);
  const Points p = points(*made);
  struct Case {
    std::int32_t press_x, press_y, release_x, release_y;
    bool pressed;
    std::int32_t answer;
  };
  const Case cases[] = {
      {p.yes_x + 5, p.row_y + 5, p.yes_x + 39, p.row_y + 19, true, mu::ACCEPT},
      {p.no_x + 5, p.row_y + 5, p.no_x + 1, p.row_y + 1, true, mu::REFUSE},
      // Pressed on yes, let go on no (or beside them): no answer.
      {p.yes_x + 5, p.row_y + 5, p.no_x + 5, p.row_y + 5, true, mu::NONE},
      {p.no_x + 5, p.row_y + 5, p.no_x + 5, p.row_y + 25, true, mu::NONE},
      // Pressed on the hole or beside the buttons, let go on yes.
      {p.yes_x, p.row_y, p.yes_x + 5, p.row_y + 5, false, mu::NONE},
      {p.yes_x + 45, p.row_y + 5, p.yes_x + 5, p.row_y + 5, false, mu::NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.press_x << "," << c.press_y << " " << c.release_x << "," << c.release_y);
    mu::MergerBox b = *made;
    EXPECT_EQ(b.press(a, c.press_x, c.press_y), c.pressed);
    EXPECT_EQ(b.pressed, c.pressed);
    EXPECT_EQ(b.pressed_index, c.pressed ? (c.press_x >= p.no_x ? 1u : 0u) : 2u);
    EXPECT_EQ(b.release(a, c.release_x, c.release_y), c.answer);
    EXPECT_FALSE(b.pressed);
  }
  // A release with nothing held answers nothing.
  mu::MergerBox b = *made;
  EXPECT_EQ(b.release(a, p.yes_x + 5, p.row_y + 5), mu::NONE);
}

TEST(MergerBox, DrawsTheHeldButtonPressed) {
  const news_fx::StandardTexts texts;
  game::gfx::Art a = art();
  const sim::world::World w = offered();
  std::optional<mu::MergerBox> box;
  mu::sync(box, a, w, 400, 300);
  ASSERT_TRUE(box);
  const Points p = points(*box);
  game::gfx::Frame f(400, 300);
  auto at = [&](std::int32_t x, std::int32_t y) { return f.pixels[std::size_t(y) * 400 + std::size_t(x)]; };
  box->draw(f, a);
  EXPECT_EQ(at(p.yes_x + 1, p.row_y + 1), 106u);
  EXPECT_EQ(at(p.no_x + 1, p.row_y + 1), 108u);
  EXPECT_EQ(at(box->box.x + 4, box->box.y + 22), game::ui::msgbox::BACKGROUND);
  box->press(a, p.no_x + 5, p.row_y + 5);
  box->draw(f, a);
  EXPECT_EQ(at(p.yes_x + 1, p.row_y + 1), 106u);
  EXPECT_EQ(at(p.no_x + 1, p.row_y + 1), 109u);
  EXPECT_FALSE(box->box.pressed);  // the held look is drawn, not stored
}

TEST(MergerBox, AnswerResolvesTheOfferAndCloses) {
  const news_fx::StandardTexts texts;
  const game::gfx::Art a = art();
  for (const std::int32_t answer : {mu::NONE, mu::ACCEPT, mu::REFUSE, 3}) {
    SCOPED_TRACE(answer);
    sim::world::World w = offered();
    w.week_state.alive[1] = 0;  // a gang already out: resolving only clears the offer
    std::optional<mu::MergerBox> box;
    mu::sync(box, a, w, 640, 480);
    ASSERT_TRUE(box);
    mu::answer(w, box, answer);
    const bool answered = answer == mu::ACCEPT || answer == mu::REFUSE;
    EXPECT_EQ(box.has_value(), !answered);
    EXPECT_EQ(w.week_state.pending_offer.has_value(), !answered);
  }
}

// Through the loop's window stack: the frame's sync opens the box while the
// offer waits, a release on the pressed button answers and asks to close,
// and a key's answer closes it on the next frame.
TEST(MergerBox, TheWindowAsksAndAnswersThroughTheBox) {
  using game::loop::Win;
  const news_fx::StandardTexts texts;
  const game::gfx::Art a = art();
  game::loop::WindowStack st;
  game::session::Session s;
  s.world = offered();
  s.world.week_state.alive[1] = 0;
  game::loop::wins::sync_merger(st, s, a, 640, 480);
  ASSERT_EQ(st.count(Win::Merger), 1);
  game::loop::wins::sync_merger(st, s, a, 640, 480);
  ASSERT_EQ(st.count(Win::Merger), 1);  // one box however many frames
  std::optional<mu::MergerBox> same;
  mu::sync(same, a, s.world, 640, 480);
  const Points p = points(*same);
  game::loop::Window& w = *st.top(Win::Merger);
  EXPECT_EQ(w.place(), (game::loop::popups::Place{same->box.x, same->box.y, same->box.w, same->box.h}));
  // Yes pressed, no let go: the question stays.
  EXPECT_TRUE(w.press(s, a, p.yes_x + 5, p.row_y + 5).taken);
  EXPECT_FALSE(w.release(s, p.no_x + 5, p.row_y + 5).close);
  EXPECT_TRUE(s.world.week_state.pending_offer);
  game::gfx::Frame f(640, 480);
  st.draw(Win::Merger, f, a, s);
  EXPECT_EQ(f.pixels[std::size_t(p.row_y + 1) * 640 + std::size_t(p.no_x + 1)], 108u);
  w.press(s, a, p.no_x + 5, p.row_y + 5);
  const game::loop::WinPress r = w.release(s, p.no_x + 5, p.row_y + 5);
  EXPECT_TRUE(r.close);
  EXPECT_EQ(r.answer, mu::REFUSE);
  EXPECT_FALSE(s.world.week_state.pending_offer);
  game::loop::wins::sync_merger(st, s, a, 640, 480);
  EXPECT_EQ(st.count(Win::Merger), 0);

  // The key answers the offer; the next frame closes the box.
  s.world.week_state.pending_offer = MergerOffer{1, 0, 5};
  game::loop::wins::sync_merger(st, s, a, 640, 480);
  ASSERT_EQ(st.count(Win::Merger), 1);
  EXPECT_TRUE(st.top(Win::Merger)->key(s, 0x0D));
  game::loop::wins::sync_merger(st, s, a, 640, 480);
  EXPECT_EQ(st.count(Win::Merger), 0);
}

}  // namespace
