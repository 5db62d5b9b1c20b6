#include "game/windows/help.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/loop/view/plan.hpp"
#include "game/loop/window.hpp"
#include "game/loop/wins/help.hpp"
#include "game/session/session.hpp"
#include "support/bytes.hpp"
#include "support/scoped.hpp"
#include "synth/pe.hpp"
#include "windows_fx.hpp"

namespace game::windows::help_win {
namespace {

// An executable whose one section holds `raw` bytes from 0x79D000, with
// `text` at the fallback's address.
std::vector<std::uint8_t> exe(std::string_view text, std::uint32_t raw = 0x1000) {
  synth::PeImage img = synth::PeImage::make(0x400 + raw, {{".data", 0x39D000, raw, 0x400}});
  if (!text.empty()) {
    std::vector<std::uint8_t> b(text.begin(), text.end());
    EXPECT_TRUE(img.put(FALLBACK_VA, b));
  }
  return img.bytes;
}

// A folder with pages 0 "First", 1 "Second page" with trailing blanks, 2
// empty, and an executable.
struct Folder {
  test_support::TempDir d;
  formats::GameDir dir;

  explicit Folder(bool index = true, std::optional<std::vector<std::uint8_t>> image = exe("Fallback \n")) {
    fx::LeBytes idx;
    idx.u16(2).u16(0).u16(5).u16(5).u16(15).u16(20).u16(0);
    if (index) d.write("Help/Help.idx", idx.b);
    d.write("Help/Help.dat", std::string_view("FirstSecond page~ \t~"));
    dir = formats::GameDir::from_root(d.path());
    if (image) dir.exe = d.write("game.exe", *image);
  }
};

TEST(HelpText, PagesAndTheFallback) {
  const Folder f;
  EXPECT_EQ(text(f.dir, 0), "First");
  EXPECT_EQ(text(f.dir, 1), "Second page");       // trailing blanks and line breaks removed
  EXPECT_EQ(text(f.dir, 2), "Fallback");          // an empty entry
  EXPECT_EQ(text(f.dir, 3), "Fallback");          // beyond the index
  EXPECT_EQ(text(f.dir, 0xFFFFFFFFu), "Fallback");  // negative as signed 32 bits
  EXPECT_EQ(text(f.dir, 0x80000000u), "Fallback");
  const Folder no_index(false);
  for (std::uint32_t page : {0u, 1u}) EXPECT_EQ(text(no_index.dir, page), "Fallback");
  const Folder no_exe(false, std::nullopt);
  EXPECT_EQ(text(no_exe.dir, 0), "");
}

TEST(HelpText, FallbackBytes) {
  EXPECT_EQ(fallback(exe("Short")), "Short");
  EXPECT_EQ(fallback(exe(std::string(70, 'x'))), std::string(64, 'x'));  // at most 64 bytes
  EXPECT_EQ(fallback(exe("caf\xE9")), "caf\xC3\xA9");                     // Latin-1
  EXPECT_EQ(fallback(exe("")), "");
  EXPECT_EQ(fallback(exe("Cut", 0x738 + 63)), "");  // the section holds 63 of the 64 bytes
  EXPECT_EQ(fallback(exe("Held", 0x738 + 64)), "Held");
  auto cut = exe("Short");
  cut.resize(0x400 + 0x738 + 63);  // the file ends inside the 64 bytes
  EXPECT_EQ(fallback(cut), "");
  EXPECT_EQ(fallback(std::vector<std::uint8_t>(10, 0)), "");
}

TEST(HelpText, Trimmed) {
  EXPECT_EQ(trimmed("Page\n \t\r\n"), "Page");
  EXPECT_EQ(trimmed(" \n"), "");
  EXPECT_EQ(trimmed(" a b"), " a b");
}

TEST(HelpText, StreetControls) {
  struct Case {
    std::int32_t id;
    std::optional<std::int32_t> page;
  };
  const std::vector<Case> cases{{9, 502},   {100, 1},   {103, 4},   {104, std::nullopt}, {105, 6},
                                {107, 8},   {108, 47},  {109, 48},  {408, 84},           {412, 88},
                                {413, 50},  {418, 55},  {0, std::nullopt}, {99, std::nullopt},
                                {110, std::nullopt}, {407, std::nullopt}, {419, std::nullopt}, {-1, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(street_help(c.id), c.page) << c.id;
}

// Glyphs 5 x 7 (a letter advances 6, a space 4); colour i is 0x1000 + i.
gfx::Art art() { return windows_fx::text_art(256, 5, 7, 0x1000u); }

std::string words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i ? " aaaa" : "aaaa";
  return s;
}

TEST(HelpWindow, Widths) {
  const gfx::Art a = art();
  struct Case {
    std::string text;
    std::int32_t inner_w, lines;
  };
  // A word is 24 wide, k words on a line 28 k - 4: 60 words need 10 a line,
  // 276 pixels, first reached at 260 + 20.
  const std::vector<Case> cases{
      {"Hello", 208, 1},      {words(40), 208, 6}, {words(60), 288, 6},
      {"Hi\n\n\n", 208, 1},   // trailing empty lines dropped
      {"", 208, 0},
  };
  for (const Case& c : cases) {
    const Layout l = layout(a, c.text);
    EXPECT_EQ(l.inner_w, c.inner_w) << c.text;
    EXPECT_EQ(std::int32_t(l.lines.size()), c.lines) << c.text;
    EXPECT_EQ(l.inner_h, 7 * std::max(1, c.lines)) << c.text;
  }
  // A text that never fits in six lines stops past 2000.
  EXPECT_EQ(layout(a, "a\nb\nc\nd\ne\nf\ng").u, 2020);
}

TEST(HelpWindow, DrawsAndPlacesOnce) {
  const gfx::Art a = art();
  gfx::Frame f(400, 300);
  HelpWin w;
  w.set_text("Hi");
  w.draw(f, a);
  ASSERT_TRUE(w.placed);
  EXPECT_EQ(w.place, (ui::windrag::Geom{0, 500, -300, 700, 100, 100, 208, 7}));
  EXPECT_EQ(w.win_rect, (Rect{100, 100, 216, 32}));
  EXPECT_EQ(w.close_rect, (Rect{104, 104, 25, 17}));
  EXPECT_EQ(w.borders, ui::windrag::Borders{});
  const auto at = [&](int x, int y) { return f.pixels[std::size_t(y) * 400 + std::size_t(x)]; };
  EXPECT_EQ(at(108, 121), 0x1000u + TEXT_INK);   // the text's first glyph
  EXPECT_EQ(at(113, 121), 0x1000u + WINDOW_FILL);
  EXPECT_EQ(at(311, 127), 0x1000u + WINDOW_FILL);
  EXPECT_EQ(at(312, 127), 0u);
  EXPECT_EQ(at(127, 109), 0x1000u + TITLE_INK);  // "Help" at x + 68 - 41, y + 7 + 2
  EXPECT_EQ(at(126, 109), 0u);
  EXPECT_EQ(f.clip, (gfx::Clip{0, 0, 400, 300}));

  // Later draws keep the place and the bounds, and take the new text's size.
  w.place.x = 20;
  w.set_text(words(60));
  w.draw(f, a);
  EXPECT_EQ(w.place, (ui::windrag::Geom{0, 500, -300, 700, 20, 100, 288, 42}));

  // A small frame gives smaller bounds.
  gfx::Frame small(200, 150);
  HelpWin s;
  s.draw(small, a);
  EXPECT_EQ(s.place, (ui::windrag::Geom{0, 150 + 118, -168, 200 + 168, 100, 100, 208, 7}));
}

TEST(HelpWindow, DrawsAtFourFifthsIn640Mode) {
  const gfx::Art a = art();
  gfx::Frame f(640, 480);
  f.scaled640 = true;
  HelpWin w;
  w.set_text("Hi");
  w.draw(f, a);
  const auto at = [&](int x, int y) { return f.pixels[std::size_t(y) * 640 + std::size_t(x)]; };
  EXPECT_EQ(at(86, 96), 0x1000u + TEXT_INK);     // (108, 121) at four fifths
  EXPECT_EQ(at(83, 96), 0x1000u + WINDOW_FILL);  // the inner area from x 104
  EXPECT_EQ(at(82, 96), 0u);
  EXPECT_EQ(f.clip, (gfx::Clip{0, 0, 640, 480}));
}

// The loop's help window: placed by its first drawing, its parts by zone,
// the close button asks to close, a drag's place holds.
TEST(HelpWindow, TheLoopsWindowPlacesAnswersAndMoves) {
  const gfx::Art a = art();
  gfx::Frame f(400, 300);
  session::Session s;
  loop::wins::HelpWin h("Hi");
  EXPECT_EQ(h.place(), std::nullopt);
  EXPECT_EQ(h.zone(110, 110), 0);  // nothing to hit before it is drawn
  h.draw(f, a, s);
  EXPECT_EQ(h.place(), (loop::popups::Place{100, 100, 208, 7}));
  EXPECT_EQ(h.geom(), (loop::WinGeom{0, 500, -300, 700, {100, 100, 208, 7}}));
  struct Case {
    std::int32_t u, v, zone;
  };
  for (const Case c : {Case{109, 110, 400}, {150, 110, 402}, {150, 122, 9}, {101, 110, 5}, {150, 101, 7},
                       {150, 128, 8}, {50, 50, 0}, {400, 110, 0}}) {
    EXPECT_EQ(h.zone(c.u, c.v), c.zone) << c.u << "," << c.v;
    const loop::WinPress p = h.press(s, a, c.u, c.v);
    EXPECT_EQ(p.taken, c.zone != 0) << c.u << "," << c.v;
    EXPECT_EQ(p.close, c.zone == 400) << c.u << "," << c.v;
  }
  h.set_geom(loop::WinGeom{0, 500, -300, 700, {50, 60, 208, 7}}, true);
  h.draw(f, a, s);
  EXPECT_EQ(h.place(), (loop::popups::Place{50, 60, 208, 7}));
  EXPECT_EQ(h.zone(59, 70), 400);
}

TEST(HelpWindow, TheViewsAnswerStreetHelp) {
  EXPECT_EQ(loop::view::view_help(false, 9), 502);
  EXPECT_EQ(loop::view::view_help(false, 104), 0);
}

}  // namespace
}  // namespace game::windows::help_win
