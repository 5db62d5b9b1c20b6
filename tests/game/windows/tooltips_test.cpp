#include "game/windows/tooltips.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/loop/tip_box.hpp"
#include "support/bytes.hpp"
#include "support/python.hpp"
#include "support/scoped.hpp"
#include "windows_fx.hpp"

namespace game::windows::tooltip {
namespace {

using windows_fx::solid;

// `item`, after a comma unless it is the first.
std::string base_join(bool first, const std::string& item) { return first ? item : "," + item; }

// Glyphs 5 wide and 7 high for every code: a letter advances 6, a space 4.
std::vector<formats::spr::Sprite> font() { return std::vector<formats::spr::Sprite>(128, solid(5, 7, 1)); }

// Texts 0 "", 1 "One", 2 "Two~lines", 3 past the data.
Tooltips tips() {
  Tooltips t;
  const std::string dat = "OneTwo~lines";
  t.data.assign(dat.begin(), dat.end());
  t.index = {{0, 0}, {0, 3}, {3, 9}, {10, 5}};
  t.font = font();
  return t;
}

// A clock well past 0: at 0 the quiet time of a fresh state has not passed.
constexpr std::uint64_t T = 10000;

// One frame: the request, then the step.
void frame(Tooltips& t, std::uint16_t n, std::uint64_t now) {
  t.request(n, 10, 20);
  t.update(now);
}

TEST(Tooltips, TextsByNumber) {
  const Tooltips t = tips();
  EXPECT_EQ(t.text(1), "One");
  EXPECT_EQ(t.text(2), "Two\nlines");
  EXPECT_EQ(t.text(0), std::nullopt);  // empty
  EXPECT_EQ(t.text(3), std::nullopt);  // past the data
  EXPECT_EQ(t.text(4), std::nullopt);  // past the index
}

TEST(Tooltips, ShownAfterTheDelayFromTheFirstChange) {
  Tooltips t = tips();
  frame(t, 1, 5000);
  EXPECT_TRUE(t.pending);
  frame(t, 2, 5500);  // a change during the delay does not restart it
  frame(t, 2, 5999);
  EXPECT_EQ(t.shown_text, std::nullopt);
  t.request(2, 30, 40);
  t.update(6000);
  EXPECT_EQ(t.shown_text, "Two\nlines");
  EXPECT_FALSE(t.pending);
  EXPECT_EQ(std::pair(t.box_x, t.box_y), std::pair(30, 40));
  frame(t, 2, 9000);  // the same request keeps the box
  EXPECT_EQ(t.shown_text, "Two\nlines");
  EXPECT_EQ(std::pair(t.box_x, t.box_y), std::pair(30, 40));
}

TEST(Tooltips, SwitchAndHideAtOnceThenQuietTime) {
  Tooltips t = tips();
  frame(t, 1, T + 0);
  frame(t, 1, T + 1000);
  ASSERT_EQ(t.shown_text, "One");
  frame(t, 2, T + 1016);  // another element: switched in the same frame
  EXPECT_EQ(t.shown_text, "Two\nlines");
  frame(t, 0, T + 1032);  // nothing under the pointer: hidden in the same frame
  EXPECT_EQ(t.shown_text, std::nullopt);
  EXPECT_EQ(t.quiet_until, T + 1532);
  // Within the quiet time no delay starts: the last delay's end has passed,
  // so the next element is taken at once.
  frame(t, 1, T + 1532);
  EXPECT_FALSE(t.pending);
  EXPECT_EQ(t.shown_text, "One");
  frame(t, 0, T + 1600);
  // After the quiet time a delay starts again.
  frame(t, 0, T + 2100);
  frame(t, 2, T + 2101);
  EXPECT_TRUE(t.pending);
  EXPECT_EQ(t.due, T + 3101);
  EXPECT_EQ(t.shown_text, std::nullopt);
  frame(t, 2, T + 3100);
  EXPECT_EQ(t.shown_text, std::nullopt);
  frame(t, 2, T + 3101);
  EXPECT_EQ(t.shown_text, "Two\nlines");
}

TEST(Tooltips, ARequestEndingDuringTheDelayShowsNothing) {
  Tooltips t = tips();
  frame(t, 1, T + 0);
  frame(t, 0, T + 500);
  frame(t, 0, T + 1000);  // the delay lapses
  EXPECT_FALSE(t.pending);
  EXPECT_EQ(t.shown_text, std::nullopt);
  frame(t, 1, T + 1100);  // a fresh delay
  EXPECT_EQ(t.due, T + 2100);
  frame(t, 1, T + 2100);
  EXPECT_EQ(t.shown_text, "One");
}

TEST(Tooltips, ANumberWithoutTextIsTakenButShowsNoBox) {
  for (std::uint16_t n : {std::uint16_t{3}, std::uint16_t{900}}) {
    Tooltips t = tips();
    frame(t, n, T + 0);
    frame(t, n, T + 1000);
    EXPECT_EQ(t.acc_id, n);
    EXPECT_EQ(t.shown_text, std::nullopt);
    EXPECT_EQ(t.quiet_until, 0u);
  }
}

TEST(Tooltips, TextRequests) {
  Tooltips t = tips();
  t.request_text("Hello", 1, 2);
  t.update(T + 0);
  t.request_text("Hello", 1, 2);
  t.update(T + 1000);
  ASSERT_EQ(t.shown_text, "Hello");
  EXPECT_EQ(t.quiet_until, T + 1500);
  for (std::uint64_t now = T + 1016; now < T + 3000; now += 16) {  // the same text: no flicker
    t.request_text("Hello", 1, 2);
    t.update(now);
    ASSERT_EQ(t.shown_text, "Hello");
  }
  t.request_text("Hellp", 5, 6);  // one byte differs: a new request, shown at once
  t.update(T + 3000);
  EXPECT_EQ(t.shown_text, "Hellp");
  EXPECT_EQ(std::pair(t.box_x, t.box_y), std::pair(5, 6));
  t.request(1, 0, 0);  // a number replaces the text request
  EXPECT_EQ(t.req_text, std::nullopt);
  t.update(T + 3016);
  EXPECT_EQ(t.shown_text, "One");
}

TEST(Tooltips, Wrapping) {
  const auto f = font();
  struct Case {
    std::string text;
    std::int32_t width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"aa bb cc", 100, {"aa bb cc"}},
      {"aa bb cc", 28, {"aa bb", "cc"}},  // "aa bb" is 28 wide
      {"aa bb cc", 27, {"aa", "bb", "cc"}},
      {"a bbbbbbbbbb c", 20, {"a", "bbbbbbbbbb", "c"}},  // a long word stands alone
      {"a  b", 100, {"a  b"}},                           // two spaces: an empty word between
      {"ab\ncd\n", 100, {"ab", "cd", ""}},               // a line feed at the end: an empty paragraph
      {"", 100, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap(f, c.text, c.width), c.lines) << c.text << " " << c.width;
}

TEST(Tooltips, WidthSearch) {
  const auto f = font();
  struct Case {
    std::string text;
    std::int32_t w, lines;
  };
  const std::vector<Case> cases{
      {"abcdef", 36 + 4, 1},          // no space: one line, text width + 4
      {"a b", 58, 1},                 // the narrowest box, 54 + 4
      {"aaaa bbbb cccc dddd eeee ffff", 88, 2},  // three words of 80 fit at b = 74
      {"x\ny z\nw", 2018, 3},         // three paragraphs: the search runs to b = 2004
  };
  for (const Case& c : cases) {
    const Layout l = layout(f, c.text);
    EXPECT_EQ(l.w, c.w) << c.text;
    EXPECT_EQ(std::int32_t(l.lines.size()), c.lines) << c.text;
    EXPECT_EQ(l.h, 7 * c.lines + 4) << c.text;
  }
  // The line height counts the glyphs' y offsets; an empty font gives 1.
  auto tall = f;
  tall[65].y_offset = 3;
  EXPECT_EQ(line_height(tall), 10);
  EXPECT_EQ(line_height({}), 1);
}

// The layout against the search run with `wrap` at every step, over glyphs
// of mixed widths: control codes (tab, skip, counter), UTF-8 and its broken
// forms, spaces at the ends and in a row, long and many-paragraph texts.
TEST(Tooltips, LayoutMatchesTheSearchByWrap) {
  std::vector<formats::spr::Sprite> f;
  for (int c = 0; c < 256; ++c) f.push_back(solid(std::uint16_t(1 + c % 9), 7, 1));
  auto searched = [&](const std::string& t) {
    std::int32_t b = t.find(' ') != std::string::npos ? 44 : gfx::Frame::ctext_width(f, t) - 10;
    std::vector<std::string> lines;
    for (;;) {
      lines = wrap(f, t, b + 10);
      if (b > SEARCH_LIMIT || lines.size() <= 2) break;
      b += 10;
    }
    return std::pair(lines, b + 14);
  };
  std::string long_text;
  for (int w = 0; w < 40; ++w) long_text += (w ? " " : "") + std::string(std::size_t(1 + w % 7), char('a' + w % 26));
  const std::vector<std::string> texts{
      "",
      " ",
      "  lead and trail  ",
      "a  b   c    d",
      "one two\tthree four five six seven eight",
      "skip\x02 next word and more words here to wrap",
      "count\x01" "er  x y z w v u t s r q p",
      "caf\xc3\xa9 na\xc3\xafve r\xc3\xa9sum\xc3\xa9 \xe2\x82\xac and more words",
      "broken \xe2\x82 sequence \xc3 here \xff and words",
      "x\ny z\nw",
      "para one words\n\npara three\n",
      long_text,
      long_text + "\n" + long_text,
      std::string(300, 'm'),
  };
  for (const std::string& t : texts) {
    const Layout l = layout(f, t);
    const auto [lines, w] = searched(t);
    EXPECT_EQ(l.lines, lines) << t;
    EXPECT_EQ(l.w, w) << t;
    EXPECT_EQ(l.h, line_height(f) * std::int32_t(lines.size()) + 4) << t;
  }
}

TEST(Tooltips, BoxKeptOnTheFrame) {
  struct Case {
    std::int32_t at, size, frame, want;
  };
  for (const Case& c : std::vector<Case>{{100, 50, 640, 100},
                                         {600, 50, 640, 590},  // moved left until it fits
                                         {10, 2018, 640, 0},   // wider than the frame: at 0
                                         {-5, 50, 640, 0}})
    EXPECT_EQ(kept(c.at, c.size, c.frame), c.want) << c.at << " " << c.size;
}

TEST(Tooltips, DrawsTheBox) {
  gfx::Colours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0x100 + std::uint32_t(i);
  Tooltips t = tips();
  gfx::Frame f(100, 60);
  t.draw(f, colours);  // nothing shown
  EXPECT_EQ(f.pixels, std::vector<std::uint32_t>(100 * 60, 0));

  t.shown_text = "ab";  // 12 wide: a box of 16 x 11
  t.box_x = 95, t.box_y = 10;
  t.draw(f, colours);
  const auto at = [&](int x, int y) { return f.pixels[std::size_t(y) * 100 + std::size_t(x)]; };
  const int x = 84, y = 10;
  EXPECT_EQ(at(x - 1, y + 5), 0u);
  EXPECT_EQ(at(x, y), colours[LIGHT_EDGE]);
  EXPECT_EQ(at(x + 15, y), colours[LIGHT_EDGE]);
  EXPECT_EQ(at(x + 15, y + 5), colours[LIGHT_EDGE]);
  EXPECT_EQ(at(x, y + 10), colours[DARK_EDGE]);
  EXPECT_EQ(at(x, y + 5), colours[DARK_EDGE]);
  EXPECT_EQ(at(x + 1, y + 1), colours[BOX_FILL]);
  EXPECT_EQ(at(x + 2, y + 2), colours[TEXT_INK]);  // the first glyph
  EXPECT_EQ(at(x + 7, y + 2), colours[BOX_FILL]);  // the gap after it
  EXPECT_EQ(at(x + 8, y + 8), colours[TEXT_INK]);
  EXPECT_EQ(at(x + 8, y + 9), colours[BOX_FILL]);
  EXPECT_EQ(at(x + 1, y + 11), 0u);

  // Without a font nothing is drawn.
  gfx::Frame g(100, 60);
  t.font.clear();
  t.draw(g, colours);
  EXPECT_EQ(g.pixels, std::vector<std::uint32_t>(100 * 60, 0));
}

TEST(Tooltips, LoadsWhatTheFolderHas) {
  test_support::TempDir d;
  fx::LeBytes idx;
  idx.u16(1).u16(0).u16(2).u16(2).u16(4);
  d.write("Help/Tooltips.idx", idx.b);
  d.write("Help/Tooltips.dat", std::string_view("HiYo~u"));
  d.write("Graphics/TooltipFont.spr", std::string_view("xx"));  // broken
  const Tooltips t = Tooltips::load(formats::GameDir::from_root(d.path()));
  EXPECT_EQ(t.text(0), "Hi");
  EXPECT_EQ(t.text(1), "Yo\nu");
  EXPECT_TRUE(t.font.empty());
  EXPECT_EQ(t.shown_text, std::nullopt);
  EXPECT_FALSE(t.pending);

  test_support::TempDir empty;
  const Tooltips none = Tooltips::load(formats::GameDir::from_root(empty.path()));
  EXPECT_TRUE(none.index.empty());
  EXPECT_TRUE(none.data.empty());
  EXPECT_EQ(none.text(0), std::nullopt);
}

TEST(Tooltips, TheLoopsBoxLoadsRequestsAndDraws) {
  test_support::TempDir d;
  fx::LeBytes idx;
  idx.u16(1).u16(0).u16(0).u16(0).u16(2);
  d.write("Help/Tooltips.idx", idx.b);
  d.write("Help/Tooltips.dat", std::string_view("Hi"));
  loop::TipBox v;
  EXPECT_FALSE(v.loaded());
  v.request(loop::Tip{1, std::nullopt, 0, 0});  // not loaded: nothing happens
  v.update(T);
  EXPECT_EQ(v.shown(), std::nullopt);
  v.load(formats::GameDir::from_root(d.path()));
  ASSERT_TRUE(v.loaded());
  v.request(loop::Tip{1, std::nullopt, 3, 4});
  v.update(T);
  v.request(loop::Tip{1, std::nullopt, 3, 4});
  v.update(T + 1000);
  EXPECT_EQ(v.shown(), "Hi");
  v.request(loop::Tip{0, std::string("Own text"), 3, 4});
  v.update(T + 1016);
  EXPECT_EQ(v.shown(), "Own text");
  for (std::int32_t n : {0, 70000, -1}) {  // none, and numbers that are no tooltip number
    v.request(loop::Tip{n, std::nullopt, 3, 4});
    v.update(T + 1032);
    EXPECT_EQ(v.shown(), std::nullopt) << n;
  }
  // Without the font file nothing is drawn.
  gfx::Frame f(50, 50);
  v.draw(f, gfx::Colours{});
  EXPECT_EQ(f.pixels, std::vector<std::uint32_t>(50 * 50, 0));
}

// The box sizes of a table of texts against a greedy wrap written afresh in
// python over the same glyph widths.
TEST(Tooltips, BoxWidthsMatchAPythonWrap) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "no python3";
  std::vector<formats::spr::Sprite> f;
  for (int c = 0; c < 128; ++c) f.push_back(solid(std::uint16_t(2 + c % 7), std::uint16_t(6 + c % 3), 1));
  const std::vector<std::string> texts{
      "Hire this man",
      "Shows the gang's businesses and the blocks they hold in the city",
      "Closes the window",
      "Nospaceshere",
      "ab\ncd",
      "Two  spaces in a row and a very long wordthatdoesnotfitanywhereatall here",
      "First line~Second line of the tip",
      "A tip with a line feed\nand more text after it that runs on for a while",
      "x\ny z\nw",
      "Supercalifragilistic expialidocious",
      "",
  };
  std::string widths, list, want;
  for (const auto& g : f) widths += base_join(widths.empty(), std::to_string(g.width));
  for (const std::string& t : texts) {
    std::string hex;
    for (unsigned char c : t) {
      static const char* digits = "0123456789abcdef";
      hex += digits[c >> 4];
      hex += digits[c & 15];
    }
    list += base_join(list.empty(), "'" + hex + "'");
    const Layout l = layout(f, t);
    want += std::to_string(l.w) + " " + std::to_string(l.h) + "\n";
  }
  test_support::TempDir d;
  const auto script = d.write("wrap.py", R"(
W = [)" + widths + R"(]
H = 8  # the tallest glyph: 6 + 2
def width(s):
    pen = 0
    for ch in s:
        c = ord(ch)
        if c == 32: pen += 4
        elif c < len(W): pen += W[c] + 1
    return pen
def wrap(text, limit):
    lines = []
    for para in text.split('\n'):
        line = None
        for word in para.split(' '):
            if not line:
                line = word
            elif width(line + ' ' + word) > limit:
                lines.append(line)
                line = word
            else:
                line = line + ' ' + word
        lines.append(line)
    return lines
for h in [)" + list + R"(]:
    t = bytes.fromhex(h).decode('latin-1')
    b = 44 if ' ' in t else width(t) - 10
    while True:
        n = len(wrap(t, b + 10))
        if b > 2000 or n <= 2: break
        b += 10
    print(b + 14, H * n + 4)
)");
  const auto [rc, out] = test_support::run_output(py + " " + script.string());
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(out, want);
}

}  // namespace
}  // namespace game::windows::tooltip
