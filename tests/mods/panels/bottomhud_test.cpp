// The bottom HUD panel on hand-made snapshots: the person or the building
// it shows in the bar, and nothing over the organiser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "mods/draw.hpp"
#include "mods/panels/bottomhud.hpp"

namespace {

namespace glue = game::shell::mods_glue;

constexpr std::uint32_t SENTINEL = 0xABCDEF;
constexpr std::int32_t W = 640, H = 480;

// Glyphs of the letters only, 6 by 8 solid: the rows a text inks show
// where its lines stand.
game::gfx::Art letters() {
  game::gfx::Art a;
  a.text_font.assign(256, formats::spr::Sprite{});
  for (int c = 'a'; c <= 'z'; ++c) a.text_font[std::size_t(c)] = formats::spr::Sprite{std::vector<std::uint8_t>(48, 1), 6, 8, 0, 0, 0, 0};
  for (std::size_t i = 0; i < a.colours.size(); ++i) a.colours[i] = std::uint32_t(i);
  return a;
}

game::gfx::Frame drawn(const glue::Snapshot& s) {
  const game::gfx::Art art = letters();
  mods::panels::bottomhud::Panel p;
  game::gfx::Frame f(W, H);
  f.fill(0, 0, W, H, SENTINEL);
  mods::DrawContext c(f, &art, p.place(W, H));
  p.draw(c, s, false);
  return f;
}

// The first frame row of each run of rows with ink, from the bar's top.
std::vector<std::int32_t> text_rows(const game::gfx::Frame& f) {
  std::vector<std::int32_t> out;
  bool before = false;
  for (std::int32_t y = H - mods::panels::bottomhud::BAR_H; y < H; ++y) {
    const auto row = f.pixels.begin() + std::ptrdiff_t(y) * W;
    const bool ink = std::any_of(row, row + W, [](std::uint32_t p) { return p != SENTINEL; });
    if (ink && !before) out.push_back(y - (H - mods::panels::bottomhud::BAR_H));
    before = ink;
  }
  return out;
}

glue::Snapshot street() {
  glue::Snapshot s;
  s.view = glue::View::street;
  return s;
}

// The first frame column with ink in the rows of a line (from the bar's top).
std::int32_t ink_from(const game::gfx::Frame& f, std::int32_t row, std::int32_t x0) {
  const std::int32_t y = H - mods::panels::bottomhud::BAR_H + row;
  for (std::int32_t x = x0; x < W; ++x)
    if (f.pixels[std::size_t(y) * W + std::size_t(x)] != SENTINEL) return x;
  return -1;
}

std::int32_t width_of(std::string_view text) {
  const game::gfx::Art art = letters();
  game::gfx::Frame f(8, 8);
  const mods::DrawContext c(f, &art, {0, 0, 8, 8});
  return c.text_width(text);
}

TEST(BottomHud, ABuildingFillsTheBarInColumns) {
  glue::Snapshot s = street();
  s.building = glue::Building{12, 30, "bakery", std::vector<std::string>(9, "open")};
  const game::gfx::Frame f = drawn(s);
  // From the bar's left (a building has no portrait), a line every 14
  // pixels while one fits: the name and five lines, then the other four in
  // a column right of the widest.
  EXPECT_EQ(text_rows(f), (std::vector<std::int32_t>{12, 26, 40, 54, 68, 82}));
  EXPECT_EQ(ink_from(f, 12, 0), 12);
  const std::int32_t second = 12 + width_of("bakery") + 16;
  EXPECT_EQ(ink_from(f, 12, 12 + width_of("bakery")), second);
  EXPECT_EQ(ink_from(f, 54, 12 + width_of("bakery")), second);
  EXPECT_EQ(ink_from(f, 68, 12 + width_of("bakery")), -1);
  // A line wider than the bar's panel breaks at its spaces and stays in it.
  s.building = glue::Building{12, 30, "bakery", {std::string(30, 'a') + " " + std::string(30, 'b')}};
  const game::gfx::Frame wide = drawn(s);
  EXPECT_EQ(text_rows(wide), (std::vector<std::int32_t>{12, 26, 40}));
  const std::int32_t panel_w = mods::panels::bottomhud::order_origin(W, H).first;
  for (std::int32_t row : {12, 26, 40}) EXPECT_EQ(ink_from(wide, row, panel_w), -1) << row;
  // A person clicked since is shown instead: his name and status.
  s.focus = glue::Person{7, "smith", "walking", 4, 4, {}, {}};
  EXPECT_EQ(text_rows(drawn(s)), (std::vector<std::int32_t>{12, 26}));
}

TEST(BottomHud, DrawsNothingOverTheOrganiser) {
  glue::Snapshot s = street();
  s.focus = glue::Person{7, "smith", "walking", 4, 4, {{"cancel", true, false}, {"wait", true, true}}, {}};
  s.building = glue::Building{12, 30, "bakery", {"open"}};
  EXPECT_FALSE(text_rows(drawn(s)).empty());
  s.view = glue::View::organiser;
  const game::gfx::Frame f = drawn(s);
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), SENTINEL), W * H);
}

}  // namespace
