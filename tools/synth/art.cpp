// Fonts and sheets of the shared art, and the organiser's art sets.
#include "synth/art.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "synth/fonts.hpp"
#include "synth/install.hpp"
#include "synth/media.hpp"
#include "synth/org_design.hpp"

namespace synth {

namespace art {

namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

formats::spr::Sprite patterned(unsigned w, unsigned h, int dx, int dy, unsigned seed) {
  formats::spr::Sprite s;
  s.width = static_cast<std::uint16_t>(w);
  s.height = static_cast<std::uint16_t>(h);
  s.x_offset = static_cast<std::int16_t>(dx);
  s.y_offset = static_cast<std::int16_t>(dy);
  for (unsigned i = 0; i < w * h; ++i) s.pixels.push_back((seed + i) % 3 == 0 ? 0 : 1 + (seed * 17 + i) % 250);
  return s;
}

std::vector<formats::spr::Sprite> sheet(std::size_t count, unsigned seed) {
  std::vector<formats::spr::Sprite> out;
  for (std::size_t i = 0; i < count; ++i)
    out.push_back(patterned(2 + (i * 5 + seed) % 17, 2 + (i * 3) % 11, static_cast<int>(i % 5) - 2,
                            static_cast<int>(i % 4) - 2, static_cast<unsigned>(i) + seed));
  return out;
}

// A w x h picture: a one-pixel frame in `edge`, cells of `cell` pixels
// across, each filled with its own index from `fill` on, and a dot pattern
// of `mark` in each cell's middle.
formats::spr::Sprite boxed(unsigned w, unsigned h, unsigned cell, std::uint8_t edge, std::uint8_t fill,
                           std::uint8_t mark) {
  formats::spr::Sprite s;
  s.width = static_cast<std::uint16_t>(w);
  s.height = static_cast<std::uint16_t>(h);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) {
      const unsigned cx = x % cell;
      const bool border = y == 0 || y == h - 1 || cx == 0 || cx == cell - 1;
      const bool dot = cx > cell / 4 && cx < cell * 3 / 4 && y > h / 4 && y < h * 3 / 4 && (x + y) % 3 == 0;
      s.pixels.push_back(border ? edge : dot ? mark : static_cast<std::uint8_t>(fill + x / cell));
    }
  return s;
}

// The message log's bar: the right group's background (48 x 24), the left
// group's (96 x 24), then the held and the disabled looks of its six buttons.
std::vector<formats::spr::Sprite> message_buttons() {
  std::vector<formats::spr::Sprite> out{boxed(48, 24, 24, 20, 60, 20), boxed(96, 24, 24, 20, 64, 20)};
  for (unsigned i = 2; i < 14; ++i) out.push_back(boxed(24, 24, 24, 20, static_cast<std::uint8_t>(80 + i), 200));
  return out;
}

// The tagged list's view buttons (selected and not, for each view) and the
// scroll arrows (up, down, then both pressed).
std::vector<formats::spr::Sprite> tag_buttons() {
  std::vector<formats::spr::Sprite> out;
  for (unsigned i = 0; i < 4; ++i)
    out.push_back(boxed(40, 16, 40, 20, static_cast<std::uint8_t>(i % 2 ? 60 : 110 + i), 200));
  return out;
}
std::vector<formats::spr::Sprite> arrows() {
  std::vector<formats::spr::Sprite> out;
  for (unsigned i = 0; i < 4; ++i)
    out.push_back(boxed(12, 12, 12, 20, static_cast<std::uint8_t>(i < 2 ? 90 : 130), 200));
  return out;
}

// The street's order column: a 4-pixel frame round six 22-pixel buttons one
// above the other, each its own fill with a dot pattern; the bottom bar cuts
// the buttons out into its docked strip.
formats::spr::Sprite order_column() {
  constexpr unsigned W = 30, H = 140, CELL = 22;
  formats::spr::Sprite s;
  s.width = W;
  s.height = H;
  for (unsigned y = 0; y < H; ++y)
    for (unsigned x = 0; x < W; ++x) {
      if (x < 4 || x >= 4 + CELL || y < 4 || y >= 4 + 6 * CELL) {
        s.pixels.push_back(20);
        continue;
      }
      const unsigned cx = x - 4, cy = (y - 4) % CELL, i = (y - 4) / CELL;
      const bool border = cx == 0 || cy == 0 || cx == CELL - 1 || cy == CELL - 1;
      const bool dot = cx > 5 && cx < 16 && cy > 5 && cy < 16 && (cx + cy + i) % 3 == 0;
      s.pixels.push_back(border ? 30 : dot ? 200 : static_cast<std::uint8_t>(150 + 4 * i));
    }
  return s;
}

// A toolbar cell of the shared palette: a bevelled 24 x 24 button with a
// short label, lit or pressed.
formats::spr::Sprite tool_cell(const std::string& label, bool pressed) {
  constexpr std::uint8_t FACE = 128, PRESSED = 91, LIGHT = 24, DARK = 110, INK = 1;
  formats::spr::Sprite s;
  s.width = s.height = 24;
  s.pixels.assign(24 * 24, pressed ? PRESSED : FACE);
  for (unsigned y = 0; y < 24; ++y)
    for (unsigned x = 0; x < 24; ++x) {
      const bool top = y == 0 || x == 0, bottom = y == 23 || x == 23;
      if (top || bottom) s.pixels[y * 24 + x] = (top != pressed) ? LIGHT : DARK;
    }
  const fonts::Style style{fonts::Face::SansBold, 11, {INK}};
  const int w = fonts::width(style, label).value_or(0);
  (void)fonts::draw(s.pixels, 24, 24, style, (24 - w) / 2, 6, label);
  return s;
}

// The toolbars' button labels by control id 100 + i: the loop's two
// switches, plan, rooftop, street, headquarters, tagged list, close popups,
// then the overlays (in the street: armed and options).
std::string tool_label(unsigned id, bool street) {
  static constexpr std::string_view FIRST[] = {"1", "2", "Pl", "Rf", "St", "HQ", "Tg", "X"};
  if (id >= 100 && id < 108) return std::string(FIRST[id - 100]);
  if (street && id == 108) return "Ar";
  if (street && id == 109) return "Op";
  return std::to_string(id - 107);
}

formats::spr::Sprite toolbar(bool street) {
  formats::spr::Sprite bar;
  bar.width = 288;
  bar.height = 24;
  bar.pixels.assign(288 * 24, 0);
  for (unsigned i = 0; i < 12; ++i) {
    const formats::spr::Sprite c = tool_cell(tool_label(100 + i, street), false);
    for (unsigned y = 0; y < 24; ++y)
      for (unsigned x = 0; x < 24; ++x) bar.pixels[y * 288 + 24 * i + x] = c.pixels[y * 24 + x];
  }
  return bar;
}

// The window icons: the three toolbars (288 x 24, twelve 24-pixel buttons),
// the row's filler, the pressed looks, the greyed mask and the message log
// group; the street's order column (30 x 140); the windows' strips (24
// high, 24-pixel slots) and their slot looks; the rest patterned.
std::vector<formats::spr::Sprite> window_icons() {
  auto out = sheet(88, 11);
  const std::uint8_t looks[3] = {40, 70, 100};  // street, rooftop, plan
  (void)looks;
  for (unsigned k = 0; k < 3; ++k) out[k] = toolbar(k == 0);
  out[3] = boxed(128, 24, 24, 20, 96, 200);   // the person popups' strip
  out[4] = order_column();
  out[5] = boxed(136, 25, 24, 30, 140, 30);
  out[6] = boxed(96, 24, 24, 20, 104, 200);   // the building window's strip
  out[7] = boxed(96, 24, 24, 20, 112, 200);   // the legend's mode strip
  out[8] = boxed(32, 24, 32, 20, 160, 20);
  // The strips' slot looks, 24 x 24 each: the popups' marks 31 to 37, the
  // building's pressed and absent slots 64 to 71, the legend's modes 72 to
  // 77, the message log's switch marks 82 to 87.
  for (unsigned i : {31u, 32u, 33u, 34u, 35u, 36u, 37u, 64u, 65u, 66u, 67u, 68u, 69u, 70u, 71u, 72u, 73u, 74u, 75u,
                     76u, 77u, 82u, 83u, 84u, 85u, 86u, 87u})
    out[i] = boxed(24, 24, 24, 250, static_cast<std::uint8_t>(i * 3), 250);
  out[81] = boxed(256, 24, 24, 20, 120, 200);  // the message log's ten switches
  // Pressed looks: ids 100 to 109 at id - 91, overlays 108 to 117 at id - 88.
  for (unsigned i = 9; i <= 18; ++i) out[i] = tool_cell(tool_label(i + 91, true), true);
  for (unsigned i = 20; i <= 29; ++i) out[i] = tool_cell(tool_label(i + 88, false), true);
  // 49 to 52 also mark the message log's 24-high strip.
  for (unsigned i = 49; i <= 61; ++i)
    if (i != 53 && (i <= 52 || i >= 57))
      out[i] = boxed(24, i <= 52 ? 24 : 25, 24, 10, static_cast<std::uint8_t>(i * 2), 10);
  out[53] = boxed(40, 25, 40, 12, 120, 12);
  out[61] = boxed(40, 25, 40, 12, 130, 200);
  out[78] = boxed(24, 24, 24, 0, 0, 5);
  return out;
}

// A w x h frame piece: `border` on the rows and columns that `band` marks,
// `fill` elsewhere (0 leaves it clear).
template <class Band>
formats::spr::Sprite frame_piece(unsigned w, unsigned h, std::uint8_t border, std::uint8_t fill, Band band) {
  formats::spr::Sprite s;
  s.width = static_cast<std::uint16_t>(w);
  s.height = static_cast<std::uint16_t>(h);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) s.pixels.push_back(band(x, y) ? border : fill);
  return s;
}

constexpr std::uint8_t FRAME_BORDER = 24, FRAME_TITLE = 91;  // light blue, slate

// A top-left corner, 68 x 21: the top and left border, the title ground and
// `boxes` title buttons, 25 pixels each, after the left border.
formats::spr::Sprite frame_corner(unsigned boxes) {
  formats::spr::Sprite s = frame_piece(68, 21, FRAME_BORDER, FRAME_TITLE,
                                       [](unsigned x, unsigned y) { return x < 4 || y < 4 || y == 20; });
  for (unsigned b = 0; b < boxes; ++b)
    for (unsigned y = 6; y < 19; ++y)
      for (unsigned x = 6 + 25 * b; x < 27 + 25 * b; ++x) {
        const unsigned dx = x - 6 - 25 * b, dy = y - 6;
        const bool cross = dx == dy + 4 || dx + dy == 16;
        s.pixels[y * 68 + x] = cross ? 20 : b == 0 ? 250 : 200;
      }
  return s;
}

// A ring of `edge` round a filled square, offset so that it centres on the
// drawing position when `centred`.
formats::spr::Sprite mark(unsigned side, std::uint8_t edge, std::uint8_t fill, bool centred) {
  formats::spr::Sprite s = boxed(side, side, side, edge, fill, edge);
  if (centred) s.x_offset = s.y_offset = 0;
  return s;
}

// Marks, icons and the overlay key of the plan and the rooftop: event
// marks 4 to 7, the key 8, gang building marks 9 to 12 and 34 to 37 by
// colour slot, the headquarters of the plan 13 to 20, business icons 21 to
// 33 and the player's own mark 38; each its own colours.
std::vector<formats::spr::Sprite> headquarters() {
  std::vector<formats::spr::Sprite> out;
  for (unsigned i = 0; i < 39; ++i) {
    if (i == 8) {
      out.push_back(boxed(64, 40, 16, 15, 124, 247));  // the key: four class colours
    } else if (i >= 13 && i <= 20) {
      out.push_back(mark(20, 15, static_cast<std::uint8_t>(100 + 9 * (i - 13)), false));
    } else {
      out.push_back(mark(10 + i % 4, static_cast<std::uint8_t>(30 + i), static_cast<std::uint8_t>(150 + 2 * i), false));
    }
  }
  return out;
}

// The rooftop's vehicles: seven groups of 16 directions, each direction a
// line of its own across the body, each group its own colour; trams 112
// and 113, trains 114 to 118.
std::vector<formats::spr::Sprite> medmap_vehicles() {
  std::vector<formats::spr::Sprite> out;
  for (unsigned i = 0; i < 119; ++i) {
    formats::spr::Sprite s;
    const bool rail = i >= 112;
    s.width = rail ? 12 : 10, s.height = rail ? 12 : 10;
    const std::uint8_t ink = static_cast<std::uint8_t>(rail ? 60 + 7 * (i - 112) : 20 + 11 * (i / 16));
    const unsigned dir = i % 16;
    for (unsigned y = 0; y < s.height; ++y)
      for (unsigned x = 0; x < s.width; ++x) {
        const bool body = x > 0 && y > 0 && x + 1 < s.width && y + 1 < s.height;
        const bool nose = (dir < 8 ? x : y) == dir % 8 + 1;
        s.pixels.push_back(body ? (nose ? 255 : ink) : 0);
      }
    out.push_back(s);
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> spr_file(const std::vector<formats::spr::Sprite>& sprites) {
  std::vector<std::uint8_t> f;
  const std::uint32_t count = static_cast<std::uint32_t>(sprites.size());
  put16(f, count & 0xFFFF);
  put16(f, count >> 16);
  std::uint32_t data = 4 + 16 * count;
  for (const auto& s : sprites) {
    put16(f, s.width);
    put16(f, s.height);
    put16(f, static_cast<std::uint16_t>(s.x_offset));
    put16(f, static_cast<std::uint16_t>(s.y_offset));
    put16(f, s.centre_width);
    put16(f, s.lift);
    put16(f, data & 0xFFFF);
    put16(f, data >> 16);
    data += static_cast<std::uint32_t>(s.pixels.size());
  }
  for (const auto& s : sprites) f.insert(f.end(), s.pixels.begin(), s.pixels.end());
  return f;
}

std::vector<formats::spr::Sprite> frame_sheet() {
  std::vector<formats::spr::Sprite> out;
  for (unsigned i = 0; i < 60; ++i) {
    formats::spr::Sprite s;
    s.width = static_cast<std::uint16_t>(1 + (i * 7) % 40);
    s.height = static_cast<std::uint16_t>(1 + (i * 5) % 40);
    s.x_offset = static_cast<std::int16_t>(-(s.width / 2));
    s.y_offset = static_cast<std::int16_t>(-s.height);
    s.centre_width = s.width;
    s.lift = static_cast<std::uint16_t>(s.height / 4);
    for (unsigned p = 0; p < std::size_t{s.width} * s.height; ++p)
      s.pixels.push_back(static_cast<std::uint8_t>(p % 5 == 0 ? 0 : (i + p) % 256));
    out.push_back(std::move(s));
  }
  const auto B = FRAME_BORDER;
  out[0] = frame_corner(2);
  out[16] = frame_corner(2);
  out[17] = frame_corner(1);
  out[18] = frame_corner(0);
  out[1] = frame_piece(36, 21, B, FRAME_TITLE, [](unsigned x, unsigned y) { return x >= 32 || y < 4 || y == 20; });
  out[2] = frame_piece(32, 21, B, FRAME_TITLE, [](unsigned, unsigned y) { return y < 4 || y == 20; });
  out[3] = frame_piece(4, 32, B, B, [](unsigned, unsigned) { return true; });
  out[4] = frame_piece(4, 32, B, B, [](unsigned, unsigned) { return true; });
  out[5] = frame_piece(36, 36, B, 0, [](unsigned x, unsigned y) { return x < 4 || y >= 32; });
  out[6] = frame_piece(36, 36, B, 0, [](unsigned x, unsigned y) { return x >= 32 || y >= 32; });
  out[7] = frame_piece(32, 4, B, B, [](unsigned, unsigned) { return true; });
  return out;
}

const fonts::Style& font_style(Font f) {
  // The sharp fonts draw in the text's colour (any pixel set); the
  // newspaper's carry three inks of the organiser's grey ramp, light to dark.
  static const fonts::Style styles[] = {
      {fonts::Face::Sans, 11, {1}},
      {fonts::Face::Sans, 12, {1}},
      {fonts::Face::Sans, 11, {1}},
      {fonts::Face::SerifBold, 30, {ORG_GREY + 20, ORG_GREY + 12, ORG_GREY + 3}},
      {fonts::Face::SerifBold, 18, {ORG_GREY + 20, ORG_GREY + 12, ORG_GREY + 3}},
      {fonts::Face::Serif, 13, {ORG_GREY + 20, ORG_GREY + 12, ORG_GREY + 3}},
  };
  return styles[static_cast<std::size_t>(f)];
}

std::vector<formats::spr::Sprite> font(Font f) {
  auto r = fonts::render(font_style(f));
  return r ? std::move(*r) : std::vector<formats::spr::Sprite>{};
}

std::vector<formats::spr::Sprite> text_font() { return font(Font::Text); }

std::vector<formats::spr::Sprite> box_buttons() {
  static constexpr std::string_view WORDS[] = {"Back", "Next", "Cancel", "Yes", "No", "OK", "Retry", "Close"};
  // Shared palette entries: grey face, blue-grey when pressed, light blue
  // and purple edges, the near-black ink.
  constexpr std::uint8_t FACE = 128, PRESSED = 91, LIGHT = 24, DARK = 110, INK = 1;
  const fonts::Style style{fonts::Face::SansBold, 12, {INK}};
  std::vector<formats::spr::Sprite> out;
  for (unsigned i = 0; i < 24; ++i) {
    const bool pressed = i % 2 == 1;
    formats::spr::Sprite s;
    s.width = 64;
    s.height = 20;
    s.pixels.assign(64 * 20, pressed ? PRESSED : FACE);
    for (unsigned y = 0; y < 20; ++y)
      for (unsigned x = 0; x < 64; ++x) {
        const bool top = y == 0 || x == 0, bottom = y == 19 || x == 63;
        if (top || bottom) s.pixels[y * 64 + x] = (top != pressed) ? LIGHT : DARK;
      }
    const std::string word = i / 2 < std::size(WORDS) ? std::string(WORDS[i / 2]) : std::to_string(i / 2);
    const int w = fonts::width(style, word).value_or(0);
    (void)fonts::draw(s.pixels, 64, 20, style, (64 - w) / 2 + (pressed ? 1 : 0), 4 + (pressed ? 1 : 0), word);
    out.push_back(std::move(s));
  }
  return out;
}

namespace {

// The organiser palette's ramps of 32 shades, dark to light.
enum Ramp : std::uint8_t { GREY = 0, PAPER = 32, BLUE = 64, GREEN = 96, RED = 128, GOLD = 160, WOOD = 192, TEAL = 224 };

std::uint8_t shade(Ramp r, unsigned k) { return static_cast<std::uint8_t>(r + std::min(k, 31u)); }

const fonts::Style& label_style(bool small) {
  static const fonts::Style big{fonts::Face::SansBold, 12, {shade(GREY, 3)}};
  static const fonts::Style little{fonts::Face::SansBold, 10, {shade(GREY, 3)}};
  return small ? little : big;
}

// A w x h panel: `fill` inside a one-pixel bevel (light above and left,
// dark below and right) and a label centred in it.
formats::spr::Sprite panel(unsigned w, unsigned h, Ramp ramp, unsigned light, const std::string& label, bool small) {
  formats::spr::Sprite p;
  p.width = static_cast<std::uint16_t>(w);
  p.height = static_cast<std::uint16_t>(h);
  p.pixels.assign(std::size_t{w} * h, shade(ramp, light));
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) {
      const bool top = y == 0 || x == 0, bottom = y + 1 == h || x + 1 == w;
      if (bottom) p.pixels[y * w + x] = shade(ramp, light > 12 ? light - 12 : 0);
      else if (top) p.pixels[y * w + x] = shade(ramp, light + 6);
    }
  if (!label.empty()) {
    const auto& style = label_style(small);
    const int tw = fonts::width(style, label).value_or(0);
    const int th = static_cast<int>(style.pixels);
    (void)fonts::draw(p.pixels, w, h, style, (static_cast<int>(w) - tw) / 2, (static_cast<int>(h) - th) / 2, label);
  }
  return p;
}

constexpr std::array<Ramp, 6> SHEET_RAMPS = {BLUE, GREEN, GOLD, TEAL, RED, WOOD};

// The tab strips' labels: the left strip's pages, then the right strip's.
constexpr std::array<std::array<std::string_view, 4>, 2> TAB_LABELS = {{
    {"Lieutenants", "Accountant", "Lawyer", "Gangs"},
    {"Newspaper", "Graphs", "Maps", "Options"},
}};
constexpr unsigned TAB_W = 84, TAB_H = 46, PAGE_W = 345, PAGE_H = 500;

unsigned fit(unsigned v, bool small) { return small ? v * 4 / 5 : v; }

}  // namespace

std::array<std::uint32_t, 256> org_palette() {
  std::array<std::uint32_t, 256> p{};
  auto ramp = [&](Ramp r, std::array<int, 3> dark, std::array<int, 3> light) {
    for (unsigned k = 0; k < 32; ++k) {
      std::uint32_t c = 0;
      for (int ch = 0; ch < 3; ++ch)
        c = c << 8 | static_cast<std::uint32_t>(dark[ch] + (light[ch] - dark[ch]) * static_cast<int>(k) / 31);
      p[r + k] = c;
    }
  };
  ramp(GREY, {0, 0, 0}, {255, 255, 255});
  ramp(PAPER, {150, 125, 85}, {255, 248, 228});
  ramp(BLUE, {10, 20, 70}, {205, 220, 250});
  ramp(GREEN, {10, 50, 20}, {200, 240, 200});
  ramp(RED, {70, 10, 10}, {250, 205, 200});
  ramp(GOLD, {80, 55, 0}, {255, 235, 160});
  ramp(WOOD, {35, 20, 10}, {190, 140, 95});
  ramp(TEAL, {0, 50, 55}, {190, 240, 240});
  return p;
}

std::vector<std::uint8_t> org_bitmap(unsigned w, unsigned h, bool desk) {
  const auto pal = org_palette();
  std::vector<std::uint8_t> px(std::size_t{w} * h);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) {
      // The desk: wood with a quiet grain.
      std::uint8_t v = shade(WOOD, 8 + ((x / 3 + (y * 7) / 5 + (y / 40) * 13) % 9 == 0 ? 2 : 0));
      if (!desk) {
        // The book: two cream leaves with faint ruled lines and a spine.
        const unsigned m = w * 7 / 400, top = h / 15, bottom = h - h / 40, mid = w / 2;
        if (x >= m && x < w - m && y >= top && y < bottom) {
          v = shade(PAPER, 28);
          if ((y - top) % (h / 25) == 0) v = shade(PAPER, 25);
          if (x + 3 >= mid && x <= mid + 3) v = shade(PAPER, 18 + (x + 3 - mid) % 4);
          if (x == m || x + 1 == w - m || y == top || y + 1 == bottom) v = shade(WOOD, 4);
        }
      }
      px[std::size_t{y} * w + x] = v;
    }
  // An 8-bit bottom-up bitmap with the palette.
  std::vector<std::uint8_t> f;
  auto u8 = [&](unsigned b) { f.push_back(static_cast<std::uint8_t>(b)); };
  auto u16 = [&](unsigned b) { u8(b & 0xFF), u8(b >> 8); };
  auto u32 = [&](std::uint32_t b) { u16(b & 0xFFFF), u16(b >> 16); };
  const std::uint32_t stride = (w + 3) / 4 * 4, offset = 14 + 40 + 1024;
  f.reserve(offset + stride * h);
  u8('B'), u8('M');
  u32(offset + stride * h), u32(0), u32(offset);
  u32(40), u32(w), u32(h), u16(1), u16(8), u32(0), u32(stride * h), u32(2835), u32(2835), u32(256), u32(0);
  for (std::uint32_t c : pal) u8(c & 0xFF), u8((c >> 8) & 0xFF), u8(c >> 16), u8(0);
  for (unsigned r = 0; r < h; ++r)
    for (unsigned x = 0; x < stride; ++x) u8(x < w ? px[std::size_t{h - 1 - r} * w + x] : 0);
  return f;
}

std::size_t org_sheet_size(std::size_t s) {
  const auto& sheets = org_design::design().sheets;
  if (s < sheets.size() && !sheets[s].empty()) return sheets[s].size();
  return s == OPTIONS_SHEET ? OPTIONS_SHEET_SPRITES : ORG_SHEET_SPRITES;
}

formats::spr::Sprite org_sprite(std::size_t s, std::size_t i, bool small) {
  if (const auto& sheets = org_design::design().sheets; s < sheets.size() && i < sheets[s].size()) {
    const org_design::Picture p = org_design::draw(sheets[s][i], small);
    formats::spr::Sprite out;
    out.width = p.w, out.height = p.h, out.x_offset = p.dx, out.y_offset = p.dy, out.pixels = p.pixels;
    return out;
  }
  // The frame's own pictures: the tab strips and their raised tabs, the
  // leaves of the pages.
  if ((s == 0 || s == 2) && i <= 4) {
    const auto& labels = TAB_LABELS[s / 2];
    if (i > 0) return panel(fit(TAB_W, small), fit(TAB_H, small), GOLD, 26, std::string(labels[i - 1]), small);
    formats::spr::Sprite strip = panel(fit(4 * TAB_W, small), fit(TAB_H, small), WOOD, 14, "", small);
    for (unsigned k = 0; k < 4; ++k) {
      const formats::spr::Sprite tab = panel(fit(TAB_W, small) - 2, fit(TAB_H, small) - 6, PAPER, 22,
                                             std::string(labels[k]), small);
      for (unsigned y = 0; y < tab.height; ++y)
        for (unsigned x = 0; x < tab.width; ++x)
          strip.pixels[(y + 3) * strip.width + fit(TAB_W, small) * k + 1 + x] = tab.pixels[y * tab.width + x];
    }
    return strip;
  }
  if ((s == 1 || s == 3) && i == 0) return panel(fit(PAGE_W, small), fit(PAGE_H, small), PAPER, 29, "", small);
  // Every other picture: a button of its sheet's colour with its number.
  const unsigned w = 28 + 4 * static_cast<unsigned>((s * 3 + i) % 8), h = 16 + 2 * static_cast<unsigned>(i % 3);
  formats::spr::Sprite p = panel(fit(w, small), fit(h, small), SHEET_RAMPS[s % SHEET_RAMPS.size()], 22,
                                 std::to_string(i), small);
  p.x_offset = static_cast<std::int16_t>(static_cast<int>(i % 3) - 1);
  p.y_offset = static_cast<std::int16_t>(i % 2);
  return p;
}

std::vector<formats::spr::Sprite> foot_buttons(bool small) {
  std::vector<formats::spr::Sprite> out;
  for (const char* word : {"Street", "Help"})
    for (unsigned look = 0; look < 3; ++look)
      out.push_back(panel(fit(80, small), fit(22, small), look == 2 ? GREEN : GOLD, look == 0 ? 24 : 28, word, small));
  return out;
}

// The street's clock panel (67 x 88) in the shared palette: a bevelled
// grey face with a round dial, the week's five days under it and a speed
// gauge between the slower and faster buttons. Every other picture is a
// piece drawn over the face at its place (its offsets), clear around it.
namespace {
namespace clock_art {

constexpr unsigned W = 67, H = 88;
constexpr int CX = 33, CY = 30, R = 25;
constexpr std::uint8_t FACE = 128, PRESSED = 91, LIGHT = 24, DARK = 110, INK = 1, RED_INK = 220, LIT = 146;
constexpr int DAY_Y = 60, GAUGE_Y = 74;

// A picture of w x h at (x, y) on the panel, all clear.
formats::spr::Sprite piece(unsigned w, unsigned h, int x, int y) {
  formats::spr::Sprite s;
  s.width = static_cast<std::uint16_t>(w);
  s.height = static_cast<std::uint16_t>(h);
  s.x_offset = static_cast<std::int16_t>(x);
  s.y_offset = static_cast<std::int16_t>(y);
  s.pixels.assign(std::size_t{w} * h, 0);
  return s;
}

void put(formats::spr::Sprite& s, int x, int y, std::uint8_t v) {
  x -= s.x_offset, y -= s.y_offset;
  if (x >= 0 && y >= 0 && x < s.width && y < s.height) s.pixels[std::size_t(y) * s.width + std::size_t(x)] = v;
}

// A hand from the dial's middle at `turn` (0 to 1, clockwise from twelve).
formats::spr::Sprite hand(double turn, double length, std::uint8_t ink, int thick) {
  formats::spr::Sprite s = piece(unsigned(2 * R + 1), unsigned(2 * R + 1), CX - R, CY - R);
  const double a = turn * 2 * 3.14159265358979;
  for (double t = 0; t <= length; t += 0.25)
    for (int k = 0; k < thick; ++k)
      for (int j = 0; j < thick; ++j)
        put(s, int(std::lround(CX + t * std::sin(a))) + k, int(std::lround(CY - t * std::cos(a))) + j, ink);
  return s;
}

formats::spr::Sprite face(std::uint8_t dial) {
  formats::spr::Sprite s = piece(W, H, 0, 0);
  for (unsigned y = 0; y < H; ++y)
    for (unsigned x = 0; x < W; ++x) {
      const bool top = y == 0 || x == 0, bottom = y == H - 1 || x == W - 1;
      const int dx = int(x) - int(CX), dy = int(y) - int(CY);
      const int d2 = dx * dx + dy * dy;
      std::uint8_t v = top ? LIGHT : bottom ? DARK : FACE;
      if (d2 <= int(R * R)) v = d2 >= int((R - 1) * (R - 1)) ? INK : dial;
      s.pixels[y * W + x] = v;
    }
  // The twelve hour marks and the middle.
  for (int h = 0; h < 12; ++h) {
    const double a = h * 3.14159265358979 / 6;
    for (int t = R - 5; t <= R - 2; ++t)
      put(s, int(std::lround(CX + t * std::sin(a))), int(std::lround(CY - t * std::cos(a))), INK);
  }
  put(s, CX, CY, INK);
  // The days' boxes and the gauge's five lamps, unlit.
  const fonts::Style style{fonts::Face::SansBold, 8, {INK}};
  static constexpr const char* DAYS[] = {"M", "T", "W", "T", "F"};
  for (int d = 0; d < 5; ++d) {
    const int x0 = 4 + 12 * d;
    for (int y = DAY_Y; y < DAY_Y + 11; ++y)
      for (int x = x0; x < x0 + 11; ++x)
        put(s, x, y, y == DAY_Y || x == x0 || y == DAY_Y + 10 || x == x0 + 10 ? DARK : FACE);
    const int w = fonts::width(style, DAYS[d]).value_or(0);
    (void)fonts::draw(s.pixels, W, H, style, x0 + (11 - w) / 2, DAY_Y + 1, DAYS[d]);
  }
  for (int k = 0; k < 5; ++k)
    for (int y = GAUGE_Y; y < GAUGE_Y + 8; ++y)
      for (int x = 21 + 5 * k; x < 25 + 5 * k; ++x) put(s, x, y, DARK);
  return s;
}

// The day's box lit.
formats::spr::Sprite day(int d) {
  const int x0 = 4 + 12 * d;
  formats::spr::Sprite s = piece(11, 11, x0, DAY_Y);
  for (int y = DAY_Y; y < DAY_Y + 11; ++y)
    for (int x = x0; x < x0 + 11; ++x)
      if (y == DAY_Y || x == x0 || y == DAY_Y + 10 || x == x0 + 10) put(s, x, y, RED_INK);
  return s;
}

// The gauge lit up to the speed level.
formats::spr::Sprite gauge(int level) {
  formats::spr::Sprite s = piece(25, 8, 21, GAUGE_Y);
  for (int k = 0; k <= level; ++k)
    for (int y = GAUGE_Y; y < GAUGE_Y + 8; ++y)
      for (int x = 21 + 5 * k; x < 25 + 5 * k; ++x) put(s, x, y, LIT);
  return s;
}

// A 15 x 14 button with its arrow: plain, held, or greyed.
formats::spr::Sprite button(bool faster, int look) {
  const int x0 = faster ? W - 18 : 3, y0 = GAUGE_Y - 3;
  formats::spr::Sprite s = piece(15, 14, x0, y0);
  const bool held = look == 1;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 15; ++x) {
      const bool top = y == 0 || x == 0, bottom = y == 13 || x == 14;
      s.pixels[std::size_t(y) * 15 + std::size_t(x)] = top || bottom ? ((top != held) ? LIGHT : DARK) : held ? PRESSED : FACE;
    }
  const std::uint8_t ink = look == 2 ? DARK : INK;
  for (int k = 0; k < 5; ++k)
    for (int y = 7 - k; y <= 7 + k; ++y) put(s, x0 + (faster ? 9 - k : 5 + k) + (held ? 1 : 0), y0 + y - 1 + (held ? 1 : 0), ink);
  return s;
}

}  // namespace clock_art

// The dial's sheet: the minute hand at its 25 places (1 to 25), the days
// (26 to 30), the hour hand at its twelve (31 to 42), the speed gauge's five
// levels (43 to 47), the face and the face at full speed (48, 49).
std::vector<formats::spr::Sprite> clock_dial() {
  using namespace clock_art;
  std::vector<formats::spr::Sprite> out(50, piece(1, 1, 0, 0));
  for (int m = 0; m < 25; ++m) out[std::size_t(1 + m)] = hand(m / 25.0, R - 4, RED_INK, 1);
  for (int d = 0; d < 5; ++d) out[std::size_t(26 + d)] = day(d);
  for (int h = 1; h <= 12; ++h) out[std::size_t(30 + h)] = hand(h / 12.0, R - 11, INK, 2);
  for (int l = 0; l < 5; ++l) out[std::size_t(43 + l)] = gauge(l);
  out[48] = face(LIGHT);
  out[49] = face(LIT);
  return out;
}

// The clock's buttons: slower plain, held and greyed (0 to 2), faster the
// same (3 to 5), two unused, and the dial as the panel's handle (9).
std::vector<formats::spr::Sprite> clock_buttons() {
  using namespace clock_art;
  std::vector<formats::spr::Sprite> out(10, piece(1, 1, 0, 0));
  for (int look = 0; look < 3; ++look) {
    out[std::size_t(look)] = button(false, look);
    out[std::size_t(3 + look)] = button(true, look);
  }
  formats::spr::Sprite handle = piece(unsigned(2 * R + 1), unsigned(2 * R + 1), CX - R, CY - R);
  for (int y = -int(R); y <= int(R); ++y)
    for (int x = -int(R); x <= int(R); ++x)
      if (x * x + y * y <= int(R * R)) put(handle, int(CX) + x, int(CY) + y, INK);
  out[9] = handle;
  return out;
}

}  // namespace

formats::spr::Sprite clip_board(bool small) {
  formats::spr::Sprite p = panel(small ? CLIP_BOARD_W * 4 / 5 : CLIP_BOARD_W, small ? CLIP_BOARD_H * 4 / 5 : CLIP_BOARD_H,
                                 WOOD, 20, "", small);
  for (std::size_t y = 3; y + 3 < p.height; ++y)
    for (std::size_t x = 3; x + 3 < p.width; ++x) p.pixels[y * p.width + x] = shade(PAPER, 30);
  return p;
}

}  // namespace art

void write_art(Install& in) {
  using art::spr_file;
  for (auto f : {art::Font::Text, art::Font::Interface, art::Font::Tooltip, art::Font::Headline, art::Font::Title,
                 art::Font::Leader})
    if (auto r = fonts::render(art::font_style(f)); !r) {
      in.error = r.error();
      return;
    }
  in.write("Graphics/TextFont.spr", spr_file(art::font(art::Font::Text)));
  in.write("Graphics/Dots.spr", spr_file(art::sheet(12, 3)));
  in.write("Graphics/TooltipFont.spr", spr_file(art::font(art::Font::Tooltip)));
  in.write("Graphics/BuildingWindow.spr", spr_file(art::sheet(12, 7)));
  in.write("Graphics/WindowIcons.spr", spr_file(art::window_icons()));
  in.write("Graphics/MessageButtons.spr", spr_file(art::message_buttons()));
  in.write("Graphics/TagButtons.spr", spr_file(art::tag_buttons()));
  in.write("Graphics/Arrows.spr", spr_file(art::arrows()));
  in.write("Graphics/Headquarters.spr", spr_file(art::headquarters()));
  in.write("Graphics/MEDMAP_VEHICLES.spr", spr_file(art::medmap_vehicles()));
  in.write("Graphics/Interface/800/Font.spr", spr_file(art::font(art::Font::Interface)));
  in.write("Graphics/Interface/800/SP_HEADLINE_FONT.spr", spr_file(art::font(art::Font::Headline)));
  in.write("Graphics/Interface/800/SP_TITLE_FONT.spr", spr_file(art::font(art::Font::Title)));
  in.write("Graphics/Interface/800/SP_LEADER_FONT.spr", spr_file(art::font(art::Font::Leader)));

  for (bool small : {false, true}) {
    const std::string dir = small ? "Graphics/Interface/640/" : "Graphics/Interface/800/";
    in.write(dir + "Newspaper.bmp", art::org_bitmap(small ? 640 : 800, small ? 480 : 600, false));
    for (std::size_t s = 0; s < art::ORG_SHEETS.size(); ++s) {
      if (small && art::ORG_SHEETS[s] == "PageBottom.spr") continue;
      std::vector<formats::spr::Sprite> sheet;
      const std::size_t n = art::org_sheet_size(s);
      for (std::size_t i = 0; i < n; ++i) sheet.push_back(art::org_sprite(s, i, small));
      in.write(dir + std::string(art::ORG_SHEETS[s]), spr_file(sheet));
    }
  }
  in.write("Graphics/Interface/800/Newspaper1024.bmp", art::org_bitmap(1024, 768, true));

  // The clock panel's dial (sprite 48 is the panel's face and size) and its
  // buttons.
  in.write("Graphics/Clock.spr", spr_file(art::clock_dial()));
  in.write("Graphics/ClockButtons.spr", spr_file(art::clock_buttons()));
}

}  // namespace synth
