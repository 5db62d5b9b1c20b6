#include "game/gfx/text.hpp"

#include <gtest/gtest.h>

#include "game/gfx/art.hpp"
#include "support/synth_install.hpp"

namespace game::gfx {
namespace {

constexpr std::uint32_t INK = 0x123456;

}  // namespace

void PrintTo(const Wrapped& w, std::ostream* os) { *os << '"' << w.text << "\" " << w.extra; }

namespace {

// A glyph of w x h with every pixel set, lifted by dy.
formats::spr::Sprite solid(std::uint16_t w, std::uint16_t h, std::int16_t dy = 0) {
  formats::spr::Sprite s;
  s.width = w;
  s.height = h;
  s.y_offset = dy;
  s.x_offset = 99;  // not used by text
  s.pixels.assign(std::size_t{w} * h, 3);
  return s;
}

// Codes 0..127: 'a'..'z' 5 wide, 'W' 50 wide, '?' 3 wide, others 2 wide.
Sprites font() {
  Sprites f(128, solid(2, 2));
  for (char c = 'a'; c <= 'z'; ++c) f[static_cast<unsigned char>(c)] = solid(5, 4);
  f['W'] = solid(50, 4);
  f['?'] = solid(3, 6, -1);
  return f;
}

// Columns of row y that hold a colour, as [first, last+1) runs.
std::vector<std::pair<int, int>> runs(const Frame& f, int y) {
  std::vector<std::pair<int, int>> out;
  for (int x = 0; x < f.width; ++x) {
    bool on = f.pixels[static_cast<std::size_t>(y * f.width + x)] != 0;
    if (on && (out.empty() || out.back().second != x)) out.push_back({x, x + 1});
    else if (on) out.back().second = x + 1;
  }
  return out;
}

TEST(TextWalk, ControlCodesMoveThePen) {
  const Sprites f = font();
  struct Case {
    std::string text;
    std::int32_t width;
  };
  for (const Case& c : std::vector<Case>{
           {"a\tb", 15 + 6},            // 6, then the tab to 15
           {"\x01\x01", 32},            // two column stops
           {"aaaa\x01", 24},            // the stop does not pull back
           {"a\x02\xC3\xA9" "b", 12},   // code 2 hides a two-byte character
           {"a\x02", 6},                // a 2 at the end ends the text
           {"\xC4\x80", 4},             // U+0100 is '?'
           {"a b", 16},
           {std::string("a\0b", 3), 6 + 3 + 6},  // code 0 is an ordinary glyph
           {"\x7F\xFF", 3 + 4},         // 127, then an invalid byte as '?'
           {"", 0},
       }) {
    EXPECT_EQ(Frame::ctext_width(f, c.text), c.width) << c.text;
  }
  EXPECT_EQ(Frame::ctext_width_sp(f, 0, "ab cd"), 5 + 5 + 4 + 5 + 5);
  EXPECT_EQ(Frame::ctext_width_sp(Font(f).first(10), 1, "ab"), 0);  // codes without a glyph
}

TEST(TextDraw, GlyphsLandAtThePen) {
  const Sprites f = font();
  Frame fr(64, 8);
  EXPECT_EQ(fr.ctext(f, INK, 1, 2, "a\tb"), 1 + 21);
  EXPECT_EQ(runs(fr, 2), (std::vector<std::pair<int, int>>{{1, 6}, {16, 21}}));
  EXPECT_EQ(fr.pixels[2 * 64 + 1], INK);

  Frame q = Frame::ui(16, 8);
  q.ctext(f, INK, 0, 2, "\xE2\x82\xAC");  // above U+00FF: '?' lifted by one row
  EXPECT_EQ(runs(q, 1), (std::vector<std::pair<int, int>>{{0, 3}}));
  EXPECT_EQ(runs(q, 7), (std::vector<std::pair<int, int>>{}));
  EXPECT_EQ((*q.drawn_rows)[0], 0);
  EXPECT_EQ((*q.drawn_rows)[6], 1);
}

TEST(TextDraw, TextRunUsesTheArtSetsFontAndInk) {
  Art art;
  art.text_font = font();
  art.colours[1] = 0xABCDEF;
  Frame fr(200, 10);
  EXPECT_EQ(fr.text(art, 0, 0, "a"), 6);
  EXPECT_EQ(fr.pixels[0], 0xABCDEFu);
  art.ink = INK;
  art.font800 = {solid(9, 1)};
  art.use_font800 = true;  // the 800 font lacks 'a': nothing drawn
  EXPECT_EQ(fr.text_run(art, 0, 5, "a"), 0);
  art.font800.assign(128, solid(9, 1));
  EXPECT_EQ(fr.text_run(art, 0, 5, "a"), 10);
  EXPECT_EQ(fr.pixels[5 * 200], INK);
  EXPECT_EQ(Frame::text_width(art, "aa"), 20);
  art.font800.clear();  // an empty 800 font falls back to the text font
  EXPECT_EQ(Frame::text_width(art, "aa"), 12);
}

TEST(TextDraw, In640ModeOnlyThePositionIsScaled) {
  Art art;
  art.text_font = font();
  art.text_font['x'] = solid(39, 1);
  art.colours[1] = INK;
  Frame fr(640, 480);
  fr.scaled640 = true;
  EXPECT_EQ(fr.text_run(art, 100, 50, "x"), 150);  // 40 wide: 100 + U(40)
  EXPECT_TRUE(fr.scaled640);
  EXPECT_EQ(runs(fr, 40), (std::vector<std::pair<int, int>>{{80, 119}}));
  Colours pal{};
  pal[3] = 0x777777;
  EXPECT_EQ(fr.sp_text(art.text_font, 0, pal, 100, 100, "x x", 6), 100 + scale_up(39 + 10 + 39));
  EXPECT_EQ(fr.pixels[80 * 640 + 80], 0x777777u);
  // ctext and glyph take no account of the flag.
  EXPECT_EQ(fr.ctext(art.text_font, INK, 10, 10, "x"), 50);
  EXPECT_EQ(fr.pixels[10 * 640 + 10], INK);
}

TEST(TextDraw, SpTextAddsTheExtraAtEveryGap) {
  const Sprites f = font();
  Colours pal{};
  pal[3] = 0x00FF00;
  Frame fr(128, 6);
  // a(5+0) space(4+3) a(5) tab from 17 to 31 (+3) a column stop max(39,16)+3
  EXPECT_EQ(fr.sp_text(f, 0, pal, 0, 0, "a a\ta\x01" "a", 3), 42 + 5);
  EXPECT_EQ(runs(fr, 0), (std::vector<std::pair<int, int>>{{0, 5}, {12, 17}, {34, 39}, {42, 47}}));
  EXPECT_EQ(fr.pixels[0], 0x00FF00u);
}

TEST(FlowSp, WrapsAndJustifies) {
  const Sprites f = font();
  struct Case {
    std::string text;
    std::int32_t width;
    std::vector<Wrapped> lines;
  };
  for (const Case& c : std::vector<Case>{
           {"ab cd ef", 30, {{"ab cd", 1}, {"ef", 0}}},
           {"WW WW", 100, {{"WW", 0}, {"WW", 0}}},  // every word wider than the width
           {"", 100, {{"", 0}}},
           {"ab cd\n", 100, {{"ab cd", 0}, {"", 0}}},  // (100 - 28) / 1 is above 16
           {"ab cd\n", 40, {{"ab cd", 12}, {"", 0}}},
           {"ab cd ef\ngh", 30, {{"ab cd", 0}, {"ef", 0}, {"gh", 0}}},  // too long before the newline
           {"ab\x02q cd", 20, {{"ab\x02q", 4}, {"cd", 0}}},
           {"ab\x02qcdefgh", 20, {{"ab\x02", 8}, {"cdefgh", 0}}},  // cut after the hidden character
           {"ab cd", 28, {{"ab cd", 0}}},
           {"ab", -1, {{"ab", 0}}},
           {"caf\xC3\xA9 ab", 40, {{"caf\xC3\xA9 ab", 0}}},
       }) {
    EXPECT_EQ(flow_sp(f, c.text, c.width), c.lines) << c.text << " at " << c.width;
  }
  Art art;
  art.text_font = f;
  EXPECT_EQ(flow_lines(art, "ab cd ef", 30), (std::vector<std::string>{"ab cd", "ef"}));
}

TEST(FlowSp, LongParagraphKeepsEveryWord) {
  const Sprites f = font();
  std::string text;
  for (int i = 0; i < 2000; ++i) text += i % 7 == 0 ? "abcdefg " : "ab ";
  auto lines = flow_sp(f, text, 120);
  std::string joined;
  for (const auto& l : lines) {
    EXPECT_LE(Frame::ctext_width(f, l.text), 120);
    joined += l.text + " ";
  }
  EXPECT_EQ(joined, text + " ");
}

using SynthText = test_support::InstallSuite<struct SynthTextTag>;

TEST_F(SynthText, TextFontGlyphsMatchTheFile) {
  auto glyphs = formats::spr::parse(read("Graphics/TextFont.spr"));
  ASSERT_TRUE(glyphs);
  ASSERT_EQ(glyphs->size(), 256u);
  const std::string text = "Az~\xC3\xA9";
  Frame fr = Frame::ui(200, 80);
  const std::int32_t end = fr.ctext(*glyphs, INK, 3, 40, text);
  std::int32_t pen = 3;
  for (unsigned code : {unsigned{'A'}, unsigned{'z'}, unsigned{'~'}, 0xE9u}) {
    const auto& g = (*glyphs)[code];
    for (int i = 0; i < g.height; ++i)
      for (int j = 0; j < g.width; ++j) {
        const std::size_t p = static_cast<std::size_t>((40 + g.y_offset + i) * 200 + pen + j);
        const bool set = g.pixels[static_cast<std::size_t>(i * g.width + j)] != 0;
        EXPECT_EQ(fr.pixels[p], set ? INK : 0u) << "code " << code << " at " << j << "," << i;
        EXPECT_EQ((*fr.coverage)[p], set ? 1 : 0);
      }
    pen += g.width + 1;
  }
  EXPECT_EQ(end, pen);
}

}  // namespace
}  // namespace game::gfx
