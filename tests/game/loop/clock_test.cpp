#include "game/loop/clock.hpp"

#include <gtest/gtest.h>

#include <set>

#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace {

using formats::spr::Sprite;
using game::loop::clock::ClockPanel;

struct FakeGame final : game::loop::clock::Game {
  std::uint8_t s = 1;
  bool blocked = false;
  std::uint32_t elapsed = 0;
  int writes = 0;
  std::uint8_t speed() const override { return s; }
  void set_speed(std::uint8_t v) override {
    s = v;
    ++writes;
  }
  bool week_blocked() const override { return blocked; }
  std::uint32_t week_elapsed() const override { return elapsed; }
};

Sprite solid(std::uint16_t w, std::uint16_t h, std::uint8_t v, std::int16_t x, std::int16_t y) {
  Sprite s;
  s.width = w;
  s.height = h;
  s.x_offset = x;
  s.y_offset = y;
  s.pixels.assign(std::size_t(w) * h, v);
  return s;
}

// Dial sprite i: one pixel of value i + 1 at (i, 0); the faces 48 and 49 are
// 67 x 88 and transparent but for one marking pixel at (0, 5).
std::vector<Sprite> dial() {
  std::vector<Sprite> d;
  for (int i = 0; i < 50; ++i) d.push_back(solid(1, 1, std::uint8_t(i + 1), std::int16_t(i), 0));
  for (int i : {48, 49}) {
    d[std::size_t(i)] = solid(67, 88, 0, 0, 0);
    d[std::size_t(i)].pixels[5 * 67] = std::uint8_t(200 + i - 48);
  }
  return d;
}

// Buttons 0-2 (slower) at (0, 20), 3-5 (faster) at (20, 20), the grip 9 at
// (40, 20), each 10 x 10 of value 100 + index; the slower button has a hole.
std::vector<Sprite> buttons() {
  std::vector<Sprite> b;
  for (int i = 0; i < 10; ++i) {
    std::int16_t x = i < 3 ? 0 : i < 6 ? 20 : i == 9 ? 40 : 60;
    b.push_back(solid(10, 10, std::uint8_t(100 + i), x, 20));
  }
  for (int i = 0; i < 3; ++i) b[std::size_t(i)].pixels[0] = 0;
  return b;
}

TEST(ClockPanel, StartsBottomRightWithTheFaceSize) {
  ClockPanel p(dial(), buttons(), 800, 600);
  EXPECT_EQ(p.x(), 700);
  EXPECT_EQ(p.y(), 500);
  EXPECT_EQ(p.width(), 67);
  EXPECT_EQ(p.height(), 88);
  ClockPanel bare({}, {}, 800, 600);
  EXPECT_EQ(bare.width(), 67);
  EXPECT_EQ(bare.height(), 88);
  FakeGame g;
  g.s = 4;
  EXPECT_EQ(bare.hit(g, 705, 525), 0);  // no sheets: nothing to hit
}

TEST(ClockPanel, LevelsAndHands) {
  const int want[] = {0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 4};
  for (std::uint32_t s = 0; s < 13; ++s) EXPECT_EQ(game::loop::clock::level_of(s), want[s]) << s;
  auto h = game::loop::clock::hands_at(0);
  EXPECT_EQ(h.day, 26);
  EXPECT_EQ(h.hour, -1);
  EXPECT_EQ(h.minute, 1);
  for (std::uint32_t e : {719940u, 800000u, 0xFFFFFFFFu}) {
    h = game::loop::clock::hands_at(e);
    EXPECT_EQ(h.day, 30);
    EXPECT_EQ(h.hour, 42);
    EXPECT_EQ(h.minute, 25);
  }
}

TEST(ClockPanel, HitTests) {
  ClockPanel p(dial(), buttons(), 800, 600);
  FakeGame g;
  struct Case {
    std::uint8_t speed;
    std::int32_t x, y;
    int want;
  } cases[] = {
      {1, 705, 525, 0},    // the slower button is disabled at speed 1
      {4, 705, 525, 1},
      {4, 700, 520, 0},    // a transparent pixel
      {4, 725, 525, 2},
      {10, 725, 525, 0},   // the faster button is disabled at speed 10
      {10, 745, 529, 9},
      {4, 750, 525, 0},    // just right of the grip
      {4, 1000, 1000, 0},
  };
  for (const auto& c : cases) {
    g.s = c.speed;
    p.sync(g);
    EXPECT_EQ(p.hit(g, c.x, c.y), c.want) << int(c.speed) << " " << c.x << "," << c.y;
  }
  g.s = 4;
  p.sync(g);
  g.blocked = true;
  EXPECT_EQ(p.hit(g, 705, 525), 0);
}

TEST(ClockPanel, ButtonsStepByLevels) {
  ClockPanel p(dial(), buttons(), 800, 600);
  FakeGame g;
  g.s = 3;
  ASSERT_TRUE(p.press(g, 725, 525));
  EXPECT_EQ(p.faster(), 4);
  EXPECT_TRUE(p.release(g, 725, 525));
  EXPECT_EQ(g.s, 4);  // level 1 to 2: speed 4, not 5
  EXPECT_EQ(p.mark(), 2);
  EXPECT_EQ(p.faster(), 3);
  // Slower pressed, released over the faster button: nothing changes.
  ASSERT_TRUE(p.press(g, 705, 525));
  EXPECT_EQ(p.slower(), 1);
  EXPECT_TRUE(p.release(g, 725, 525));
  EXPECT_EQ(g.s, 4);
  EXPECT_EQ(p.slower(), 0);
  EXPECT_FALSE(p.release(g, 725, 525));  // nothing held
  EXPECT_FALSE(p.press(g, 10, 10));
  // Up to 10, where the faster button disables.
  for (int i = 0; i < 3; ++i) {
    p.press(g, 725, 525);
    p.release(g, 725, 525);
  }
  EXPECT_EQ(g.s, 10);
  EXPECT_EQ(p.faster(), 5);
  EXPECT_FALSE(p.press(g, 725, 525));
}

TEST(ClockPanel, StepAndNormal) {
  ClockPanel p(dial(), buttons(), 800, 600);
  FakeGame g;
  g.s = 5;
  p.step(g, 1);
  EXPECT_EQ(g.s, 8);
  p.step(g, 5);
  EXPECT_EQ(g.s, 10);
  g.writes = 0;
  p.step(g, 1);  // already the top level: nothing written
  EXPECT_EQ(g.writes, 0);
  p.step(g, -9);
  EXPECT_EQ(g.s, 1);
  EXPECT_EQ(p.slower(), 2);
  g.s = 6;
  p.normal(g);
  EXPECT_EQ(g.s, 1);
  EXPECT_EQ(p.mark(), 0);
  EXPECT_EQ(p.slower(), 2);
  EXPECT_EQ(p.faster(), 3);
  g.writes = 0;
  p.normal(g);
  EXPECT_EQ(g.writes, 0);
}

TEST(ClockPanel, DragStaysInsideTheLimit) {
  ClockPanel p(dial(), buttons(), 800, 600);
  FakeGame g;
  ASSERT_TRUE(p.press(g, 745, 525));
  EXPECT_TRUE(p.dragging());
  p.drag_to(2000, 525);
  EXPECT_EQ(p.x(), 800 - 67);
  EXPECT_EQ(p.y(), 500);
  p.drag_to(-50, -900);
  EXPECT_EQ(p.x(), 0);
  EXPECT_EQ(p.y(), 0);
  EXPECT_TRUE(p.release(g, 145, 125));
  EXPECT_FALSE(p.dragging());
  EXPECT_EQ(p.x(), 100);
  EXPECT_EQ(p.y(), 100);
  p.drag_to(300, 300);  // not dragging any more
  EXPECT_EQ(p.x(), 100);
}

// The dial sprites drawn, read back from their marking pixels.
std::set<int> drawn(const game::gfx::Frame& f, const ClockPanel& p) {
  std::set<int> out;
  auto at = [&](std::int32_t x, std::int32_t y) { return f.pixels[std::size_t(y) * std::size_t(f.width) + x]; };
  for (int i = 0; i < 48; ++i)
    if (at(p.x() + i, p.y()) == std::uint32_t(i + 1)) out.insert(i);
  if (at(p.x(), p.y() + 5) == 200) out.insert(48);
  if (at(p.x(), p.y() + 5) == 201) out.insert(49);
  out.insert(1000 + int(at(p.x() + 5, p.y() + 25)));  // the slower button
  out.insert(1000 + int(at(p.x() + 25, p.y() + 25)));  // the faster button
  return out;
}

TEST(ClockPanel, DrawOrderAndHands) {
  game::gfx::Colours colours{};
  for (int i = 0; i < 256; ++i) colours[std::size_t(i)] = std::uint32_t(i);
  FakeGame g;
  {
    ClockPanel p(dial(), buttons(), 800, 600);
    game::gfx::Frame f(800, 600);
    g.s = 1;
    g.elapsed = 0;
    p.draw(f, colours, g);
    EXPECT_EQ(drawn(f, p), (std::set<int>{1, 26, 43, 48, 1102, 1103}));
  }
  {
    ClockPanel p(dial(), buttons(), 800, 600);
    game::gfx::Frame f(800, 600);
    g.s = 10;
    g.elapsed = 719940;
    p.draw(f, colours, g);
    // No minute hand at top speed.
    EXPECT_EQ(drawn(f, p), (std::set<int>{30, 42, 47, 49, 1100, 1105}));
  }
  {
    auto short_dial = dial();
    short_dial.pop_back();
    ClockPanel p(short_dial, buttons(), 800, 600);
    game::gfx::Frame f(800, 600);
    p.draw(f, colours, g);
    for (auto px : f.pixels) ASSERT_EQ(px, 0u);
  }
}

}  // namespace

namespace {

TEST(ClockPanel, ReadsTheInstalledSheets) {
  test_support::TempDir dir;
  synth::Install in;
  in.root = dir.path();
  synth::write_art(in);
  ASSERT_TRUE(in.ok()) << in.error;
  auto game = formats::GameDir::from_root(dir.path());
  ClockPanel p(game, 1024, 768);
  EXPECT_EQ(p.x(), 924);
  EXPECT_EQ(p.width(), 67);
  EXPECT_EQ(p.height(), 88);
  // Some opaque pixel of the faster button hits it.
  auto sheet = formats::spr::parse(*game.read("Graphics/ClockButtons.spr", formats::FileKind::picture));
  ASSERT_TRUE(sheet);
  ASSERT_GE(sheet->size(), 10u);
  const auto& b = (*sheet)[3];
  std::size_t at = 0;
  while (at < b.pixels.size() && b.pixels[at] == 0) ++at;
  ASSERT_LT(at, b.pixels.size());
  std::int32_t x = p.x() + b.x_offset + std::int32_t(at % b.width), y = p.y() + b.y_offset + std::int32_t(at / b.width);
  FakeGame g;
  g.s = 4;
  int h = p.hit(g, x, y);
  EXPECT_TRUE(h == 1 || h == 2) << h;  // the slower button may lie over it
  // A folder without the sheets: an empty panel that hits nothing.
  test_support::TempDir empty;
  ClockPanel none(formats::GameDir::from_root(empty.path()), 800, 600);
  EXPECT_EQ(none.hit(g, x, y), 0);
}

}  // namespace
