// The main menu's files of the synthetic installation.
#include "synth/menu_files.hpp"

#include <cmath>
#include <map>

#include "base/bytes.hpp"
#include "formats/sound.hpp"
#include "synth/art.hpp"
#include "synth/fonts.hpp"
#include "synth/install.hpp"
#include "synth/media.hpp"
#include "synth/smk_encoder.hpp"

namespace synth::menu {

namespace {

// Paints the whole rectangle with `fill`, then overwrites its one-pixel rim with `edge`. Since
// index 0 shows as transparent, an `edge` of 0 shrinks the visible part: a 4 x 8 block shows only
// its inner 2 x 6 pixels. The offsets are narrowed to 16 bits and say where the picture sits, not
// how large it is.
formats::spr::Sprite block(unsigned w, unsigned h, int dx, int dy, std::uint8_t fill, std::uint8_t edge) {
  formats::spr::Sprite s;
  s.width = static_cast<std::uint16_t>(w);
  s.height = static_cast<std::uint16_t>(h);
  s.x_offset = static_cast<std::int16_t>(dx);
  s.y_offset = static_cast<std::int16_t>(dy);
  s.pixels.assign(std::size_t{w} * h, fill);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x)
      if (x == 0 || y == 0 || x + 1 == w || y + 1 == h) s.pixels[std::size_t{y} * w + x] = edge;
  return s;
}

// An oval of `fill` inside a w x h box, transparent around it.
formats::spr::Sprite oval(unsigned w, unsigned h, int dx, int dy, std::uint8_t fill) {
  formats::spr::Sprite s = block(w, h, dx, dy, 0, 0);
  // Pixel numbers run from 0 to w - 1, so the middle lies half a pixel before w / 2: for w = 36 it
  // is 17.5.
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) {
      // Distances are scaled by half the box, so the oval reaches the box's sides. With w = 36,
      // column 0 gives u = -17.5 / 18 = -0.97, which is inside on the middle rows and outside at
      // the corners.
      const double u = (x - cx) / (w / 2.0), v = (y - cy) / (h / 2.0);
      if (u * u + v * v <= 1.0) s.pixels[std::size_t{y} * w + x] = fill;
    }
  return s;
}

// A sprite table whose sprites share the pixel blocks of equal pictures.
std::vector<std::uint8_t> shared_spr(const std::vector<formats::spr::Sprite>& sprites) {
  std::vector<std::uint8_t> f;
  auto put16 = [&](std::uint32_t v) {
    f.push_back(static_cast<std::uint8_t>(v));
    f.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const std::uint32_t count = static_cast<std::uint32_t>(sprites.size());
  put16(count & 0xFFFF);
  put16(count >> 16);
  std::map<std::vector<std::uint8_t>, std::uint32_t> at;
  std::vector<std::uint8_t> data;
  // Offsets count from the start of the file, so the first pixel block follows the count and all
  // records: two sprites put it at 4 + 32 = 36.
  std::uint32_t base = 4 + 16 * count;
  std::vector<std::uint32_t> offsets;
  for (const auto& s : sprites) {
    // The offset is worked out before the pixels are appended, so it points at the start of the
    // new block. For a picture already seen, try_emplace changes nothing and `it` gives the
    // earlier offset.
    auto [it, fresh] = at.try_emplace(s.pixels, base + static_cast<std::uint32_t>(data.size()));
    if (fresh) data.insert(data.end(), s.pixels.begin(), s.pixels.end());
    offsets.push_back(it->second);
  }
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const auto& s = sprites[i];
    put16(s.width);
    put16(s.height);
    // put16 keeps the low 16 bits, low byte first, so a negative offset goes out in two's
    // complement: -4 becomes FC FF.
    put16(static_cast<std::uint16_t>(s.x_offset));
    put16(static_cast<std::uint16_t>(s.y_offset));
    // Four zero bytes bring the record to the 16 bytes that `base` counts on: 8 for size and
    // offsets, 4 here, 4 for the pixel offset.
    put16(0);
    put16(0);
    put16(offsets[i] & 0xFFFF);
    put16(offsets[i] >> 16);
  }
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// The menu pages' palette: 1 to 127 dark blues, 128 to 191 warm colours,
// 192 to 255 a grey ramp.
std::array<std::array<std::uint8_t, 3>, 256> page_palette() {
  std::array<std::array<std::uint8_t, 3>, 256> p{};
  for (unsigned i = 1; i < 128; ++i) p[i] = {std::uint8_t(i / 5), std::uint8_t(i / 3), std::uint8_t(20 + i)};
  for (unsigned i = 128; i < 192; ++i) {
    const unsigned k = i - 128;
    p[i] = {std::uint8_t(130 + k * 2), std::uint8_t(70 + k * 2), std::uint8_t(40 + k)};
  }
  for (unsigned i = 192; i < 256; ++i) {
    // The ramp runs from 60 at entry 192 to 249 at entry 255, so it never overflows a byte.
    const std::uint8_t v = static_cast<std::uint8_t>(60 + (i - 192) * 3);
    p[i] = {v, v, v};
  }
  return p;
}

// A 640 x 480 page background: a vertical gradient with a faint grid, and
// lines of text in white from the top third down, each centred.
std::vector<std::uint8_t> page_bitmap(unsigned seed, const std::vector<std::string>& lines = {}) {
  const std::uint32_t w = 640, h = 480;
  const auto pal = page_palette();
  std::vector<std::uint8_t> px(std::size_t{w} * h);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      // The gradient runs from 8 in the top row to 107 in the bottom row. A grid line adds 12
      // once, even where two cross, so the highest value is 119 and the background stays among the
      // dark blues below 128.
      unsigned v = 8 + y * 100 / h;
      // The seed shifts the grid so that pages can be told apart: seed 0 puts its first lines at
      // column 0 and row 0, seed 1 at column 51 and row 57.
      if ((x + seed * 13) % 64 == 0 || (y + seed * 7) % 64 == 0) v += 12;
      px[std::size_t{y} * w + x] = static_cast<std::uint8_t>(v);
    }
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // The first line is the heading, bold and larger; the others use the plain face.
    const fonts::Style style{l == 0 ? fonts::Face::SansBold : fonts::Face::Sans, l == 0 ? 28u : 18u, {255}};
    // When no width can be measured, 0 stands in and the text starts at column 320 instead of
    // being centred.
    const int tw = fonts::width(style, lines[l]).value_or(0);
    (void)fonts::draw(px, w, h, style, (static_cast<int>(w) - tw) / 2, 120 + 34 * static_cast<int>(l), lines[l]);
  }
  std::vector<std::uint8_t> f;
  auto u8 = [&](unsigned v) { f.push_back(static_cast<std::uint8_t>(v)); };
  auto u16 = [&](unsigned v) { u8(v & 0xFF), u8(v >> 8); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  // File header, info header and 256 palette entries of 4 bytes: the pixels start at byte 1078.
  const std::uint32_t offset = 14 + 40 + 1024;
  f.reserve(offset + w * h);
  u8('B'), u8('M');
  u32(offset + w * h), u32(0), u32(offset);
  u32(40), u32(w), u32(h), u16(1), u16(8), u32(0), u32(w * h), u32(2835), u32(2835), u32(256), u32(0);
  // BMP palette entries are stored blue, green, red, then a zero byte.
  for (const auto& c : pal) u8(c[2]), u8(c[1]), u8(c[0]), u8(0);
  // A positive height means rows go bottom-up, so r = 0 copies row 479. Rows need no padding
  // because 640 is a multiple of 4.
  for (std::uint32_t r = 0; r < h; ++r) f.insert(f.end(), px.begin() + (h - 1 - r) * w, px.begin() + (h - r) * w);
  return f;
}

}  // namespace

// Each entry pairs a virtual address with the text placed there. Some addresses are close
// together: "640x480" fills 7 of the 8 bytes before the next entry, so a longer text can run into
// its neighbour. The texts from 0x7C06CC on also name the ending videos, so changing one renames
// its file.
std::vector<std::pair<std::uint32_t, std::string>> exe_texts() {
  return {
      {0x7B416C, "v1.0"},
      {0x7B4174, "New Game"},
      {0x7B4180, "Continue Game"},
      {0x7B4198, "Load Game"},
      {0x7B41A4, "Multiplayer"},
      {0x7B41B8, "Tutorials"},
      {0x7B41C4, "Hall of Fame"},
      {0x7B41D4, "Credits"},
      {0x7B41DC, "Quit"},
      {0x7B4448, "Next Best"},
      {0x7B4534, "Top Three"},
      {0x7B4554, "Clear the Hall of Fame?"},
      {0x7B458C, "New Game"},
      {0x7B4598, "Change Details"},
      {0x7B45A8, "Game Options"},
      {0x7B45B8, "Start Game"},
      {0x7B45FC, "First Name"},
      {0x7B4608, "Nickname"},
      {0x7B4614, "Last Name"},
      {0x7B4620, "Gang Colour"},
      {0x7B47E4, "Screen Resolution"},
      {0x7B4800, "Opponents"},
      {0x7B481C, "Businesses"},
      {0x7B483C, "Short Game"},
      {0x7B488C, "Aggressive"},
      {0x7B48A0, "Restore Defaults"},
      {0x7B48B4, "Advanced"},
      {0x7B4A7C, "Load Scenario"},
      {0x7B4AF4, "Short Game Objective"},
      {0x7B4B10, "Territory"},
      {0x7B4B58, "Be the strongest gang when the weeks run out."},
      {0x7B4BA8, "Be the first to reach the wealth below."},
      {0x7B4BE8, "Be the first to hold the blocks below."},
      {0x7B4DCC, "Sound effects"},
      {0x7B4DE8, "Music from disc"},
      {0x7B4E00, "Wait for the screen"},
      {0x7B4E1C, "Fast drawing"},
      {0x7B4E34, "Software mouse"},
      {0x7B5038, "Load Tutorial"},
      {0x7B5050, "Game Overview"},
      {0x7B5B58, "Game: Normal"},
      {0x7B5B84, "Game: Hold %i blocks"},
      {0x7B5BE8, "Game: "},
      {0x7B5C00, "Make %s"},
      {0x7B5C50, "Game: Power %i"},
      {0x7B5CBC, "640x480"},
      {0x7B5CC4, "800x600"},
      {0x7B5CCC, "1024x768"},
      {0x7B5CDA, "Screen: %s"},
      {0x7B5CF0, "Weak"},
      {0x7B5CF8, "Normal"},
      {0x7B5D00, "Strong"},
      {0x7B5D08, "Economy: %s"},
      {0x7B5D14, "Passive"},
      {0x7B5D1C, "Normal"},
      {0x7B5D24, "Aggressive"},
      {0x7B5D30, "Random"},
      {0x7B5D38, "Opponents: %s"},
      {0x7B6444, "Previous"},
      {0x7B879C, "Normal game"},
      {0x7B87B0, "Short game: hold %i blocks"},
      {0x7B87FC, "Short game: make %s"},
      {0x7B884C, "Short game: power %i"},
      {0x7B88A0, "Weak"},
      {0x7B88A8, "Normal"},
      {0x7B88B0, "Strong"},
      {0x7B88B9, "Economy: %s"},
      {0x7B88C8, "Passive"},
      {0x7B88D0, "Normal"},
      {0x7B88D8, "Aggressive"},
      {0x7B88E4, "Random"},
      {0x7B88EC, "Opponents: %s"},
      {0x7C06CC, "Victory"},
      {0x7C06E4, "Retired"},
      {0x7C06F4, "Straight"},
      {0x7C0700, "Mayor"},
      {0x7C070C, "HoldCity"},
      {0x7C071C, "Fortune"},
      {0x7C0730, "Shot"},
      {0x7C074C, "Broke"},
      {0x7C075C, "Jailed"},
      {0x7C0768, "Overrun"},
      {0x7C0778, "Fled"},
  };
}

// The buffer is filled with one-byte x86 no-ops, and each address of MAIN_VAS gets a push
// instruction in its own 64-byte slot. For i = 1 the push opcode is at 80, its address at 81 to 84
// and the call opcode at 85. Writes by index are not checked, so CODE_LEN must grow along with
// MAIN_VAS.
std::vector<std::uint8_t> code() {
  std::vector<std::uint8_t> c(CODE_LEN, 0x90);
  for (std::size_t i = 0; i < MAIN_VAS.size(); ++i) {
    const std::size_t at = 16 + i * 64;
    c[at] = 0x68;
    base::store_u32(c, at + 1, MAIN_VAS[i]);
    c[at + 5] = 0xE8;  // a call after each push
  }
  return c;
}

bool write_exe(PeImage& img) {
  bool ok = img.put(CODE_VA, code());
  // put_text stands before `ok` so that it runs for every entry; the other way round, the first
  // failure would short-circuit all later texts.
  for (const auto& [va, text] : exe_texts()) ok = img.put_text(va, text) && ok;
  return ok;
}

// The order matters: write_menu_files hands out seeds 1, 2, 3 and so on along this list, so moving
// a name changes the grid of its picture.
std::vector<std::string> backgrounds() {
  return {"Hall Of Fame1.bmp", "Hall Of Fame2.bmp", "New Game Menu.bmp", "Change Details.bmp", "Game Options.bmp",
          "Scenarios.bmp",     "Short Game.bmp",    "Advanced Options.bmp", "Tutorial.bmp"};
}

// Gives endings 2 to 15 their file stems, most of them looked up in exe_texts so that file names
// and executable texts agree.
std::vector<std::pair<std::uint8_t, std::string>> ending_videos() {
  std::vector<std::pair<std::uint8_t, std::string>> out;
  const auto texts = exe_texts();
  auto at = [&](std::uint32_t va) {
    for (const auto& [v, t] : texts)
      if (v == va) return t;
    return std::string();
  };
  // Both tables are indexed by ending - 2, and a 0 here selects the name in `fixed`. Ending 8
  // reads index 6, finds 0 and becomes "Killed"; ending 9 reads index 7 and becomes "Shot". The
  // tables must stay aligned.
  const std::uint32_t vas[] = {0x7C06CC, 0x7C06E4, 0x7C06F4, 0x7C0700, 0x7C070C, 0x7C071C, 0,
                               0x7C0730, 0,        0,        0x7C074C, 0x7C075C, 0x7C0768, 0x7C0778};
  const char* fixed[] = {"", "", "", "", "", "", "Killed", "", "Prison", "Chair", "", "", "", ""};
  for (std::uint8_t e = 2; e <= 15; ++e) out.emplace_back(e, vas[e - 2] ? at(vas[e - 2]) : std::string(fixed[e - 2]));
  return out;
}

std::vector<std::uint8_t> hall_of_fame() {
  static const char* names[11][3] = {
      {"Vera", "Lindqvist", "The Ledger"}, {"Otto", "Brandt", "Ironsides"}, {"Mae", "Calloway", "Velvet"},
      {"Sal", "Ferrante", "Knuckles"},     {"Ida", "Moreau", "Slim"},       {"Gus", "Harlan", "Doc"},
      {"Nell", "Okafor", "Ace"},           {"Rudy", "Sokol", "Lucky"},      {"Tess", "Varga", "Duchess"},
      {"Lou", "Pike", "Sparks"},           {"Hank", "Ober", "Kid"}};
  // 11 records of 104 bytes each; whatever is not set below stays zero.
  std::vector<std::uint8_t> b(1144, 0);
  for (std::size_t i = 0; i < 11; ++i) {
    std::span<std::uint8_t> e(b.data() + i * 104, 104);
    // These four numbers fall from record to record, here from 95 to 15. The subtraction is
    // unsigned, so this one would wrap from i = 12 on.
    base::store_u32(e, 0, static_cast<std::uint32_t>(95 - i * 8));
    base::store_u32(e, 4, static_cast<std::uint32_t>(300 - i * 20));
    base::store_u32(e, 8, static_cast<std::uint32_t>(60 - i * 4));
    base::store_u32(e, 12, static_cast<std::uint32_t>(2'500'000 - i * 200'000));
    for (int k = 0; k < 3; ++k) {
      const std::string_view n = names[i][k];
      // Names are copied without a terminator and rely on the zeroed buffer for it. The fields
      // start at 20, 34 and 48, so the first two hold at most 13 characters before their zero.
      std::copy(n.begin(), n.end(), e.begin() + (k == 0 ? 20 : k == 1 ? 34 : 48));
    }
    e[64] = static_cast<std::uint8_t>(0x80 | (i % 3 == 2 ? 1 : 0));
    base::store_u32(e, 72, 30);
    // Bit 15 is set in every record; bits 0 to 5, 6 to 7 and 8 to 10 hold three small numbers. For
    // i = 7 they are 35, 3 and 1, giving 0x81E3.
    base::store_u16(e, 76, static_cast<std::uint16_t>(0x8000 | ((i * 5) % 64) | ((i % 4) << 6) | ((i % 6) << 8)));
    base::store_u32(e, 80, static_cast<std::uint32_t>(100 + i));
    base::store_u32(e, 96, static_cast<std::uint32_t>(7000 + i));
    if (i == 4) e[94] = 80, e[95] = 64;
  }
  return b;
}

}  // namespace synth::menu

namespace synth {

// Failure to place a text is only noted in in.error; the remaining files are written all the same.
void write_menu_files(Install& in) {
  using namespace menu;
  if (!write_exe(in.exe)) in.error = "menu texts: an address lies outside the executable's sections";

  std::vector<formats::spr::Sprite> buttons;
  // One size per button, in sprite order. Growing BUTTON_SPRITES without adding sizes here would
  // leave 0 x 0 sprites at the end.
  const std::pair<unsigned, unsigned> sizes[BUTTON_SPRITES] = {
      {190, 22}, {62, 14}, {62, 14}, {94, 30}, {94, 30}, {30, 30}, {30, 30}, {32, 32}, {32, 32},
      {126, 22}, {126, 22}, {62, 14}, {126, 22}, {13, 13}, {13, 13}, {190, 22}, {128, 22}};
  for (std::size_t i = 0; i < BUTTON_SPRITES; ++i) {
    const auto [w, h] = sizes[i];
    // In page_palette the dim fill 205 is grey 99, the normal fill 232 grey 180.
    const bool dim = i == 11 || i == 12 || i == 15;
    formats::spr::Sprite s = block(w, h, 0, 0, static_cast<std::uint8_t>(dim ? 205 : 232), dim ? 196 : 214);
    if (i == 3 || i == 4) s = oval(w, h, 0, 0, static_cast<std::uint8_t>(i == 3 ? 40 : 150));
    if (i == 5 || i == 6)  // arrows pointing left and right
      for (unsigned y = 8; y < 22; ++y) {
        // The row length grows from 0 at y = 8 to 7 at y = 15 and falls to 1 at y = 21. The
        // comparison keeps the unsigned difference from wrapping.
        const unsigned len = 7 - (y > 15 ? y - 15 : 15 - y);
        // The left arrow ends each row at column 15, so its tip is at column 9; the right arrow
        // starts each row at column 14 and has its tip at column 20.
        for (unsigned x = 0; x < len; ++x) s.pixels[y * w + (i == 5 ? 9 + 7 - len + x : 14 + x)] = 20;
      }
    if (i == 13)
      for (unsigned k = 2; k < 11; ++k) s.pixels[k * w + k] = s.pixels[k * w + 12 - k] = 20;
    buttons.push_back(std::move(s));
  }
  in.write("Graphics/Menu/Menu Buttons.spr", art::spr_file(buttons));

  std::vector<formats::spr::Sprite> flags;
  for (std::size_t i = 0; i < FLAG_SPRITES; ++i) {
    // Sprites come in pairs of one colour: 128, 142, 156 and 170, repeating after eight sprites.
    const std::uint8_t colour = static_cast<std::uint8_t>(128 + ((i / 2) % 4) * 14);
    formats::spr::Sprite s = block(40, 56, 4, 4, colour, 196);
    // The bright stripe is on the left in even sprites and on the right in odd ones, which tells
    // the two of a pair apart.
    for (unsigned y = 0; y < 56; ++y) s.pixels[y * 40 + (i % 2 ? 39 : 0)] = 250;
    flags.push_back(std::move(s));
  }
  in.write("Graphics/Menu/Flags.spr", art::spr_file(flags));

  // Seed 0 belongs to the main menu, so the other pages start at 1.
  unsigned seed = 1;
  in.write("Graphics/Menu/Main Menu.bmp", page_bitmap(0));
  for (const std::string& name : backgrounds()) in.write("Graphics/Menu/" + name, page_bitmap(seed++));

  // Part files of the menu heads: backgrounds (every tenth sprite), heads
  // and features in the face's own file; clothes anywhere.
  const std::string parts[] = {"Heads1", "Heads2", "Clothes", std::string(media::LATIN1_TABLE), "Hats"};
  for (std::size_t p = 0; p < std::size(parts); ++p) {
    std::vector<formats::spr::Sprite> sprites;
    for (std::size_t n = 0; n < PART_SPRITES; ++n) {
      // Ten sprites in a row share a tone, and each file starts five tones further on: sprite 23
      // of Heads2 gets 132 + (2 + 5) = 139.
      const std::uint8_t tone = static_cast<std::uint8_t>(132 + (n / 10 + p * 5) % 40);
      switch (n % 10) {
        case 0: sprites.push_back(block(64, 64, 0, 0, 60, 70)); break;
        case 1: sprites.push_back(oval(36, 44, 14, 10, tone)); break;
        case 2:
        case 3: sprites.push_back(block(4, 8, 30, 30, static_cast<std::uint8_t>(tone + 10), 0)); break;
        case 4:
        case 5:
        case 6:
        // Four consecutive values of n give four different remainders, so each group of ten has
        // colours 2, 32, 62 and 92 in some order.
        case 7: sprites.push_back(oval(38, 14, 13, 6, static_cast<std::uint8_t>(2 + (n % 4) * 30))); break;
        default: sprites.push_back(block(14, 4, 25, 44, static_cast<std::uint8_t>(100 + n % 20), 0)); break;
      }
      // Clothes and Hats replace the sprite just added, so their count stays PART_SPRITES. The
      // band spans rows 52 to 63, ending level with the 64 x 64 background. Its 40 fills repeat,
      // so shared_spr stores at most 40 pictures for such a file.
      if (p == 2 || p == 4) sprites.back() = block(52, 12, 6, 52, static_cast<std::uint8_t>(200 + n % 40), 20);
    }
    in.write("Graphics/Menu/Faces/" + parts[p], shared_spr(sprites));
  }

  // The overview: two slides, the second without its narration.
  in.write_text("Tutorials/Tutorial1.txt",
                "2\nTutorials\\Slide1.bmp\nTutorials\\Narration1.wav\nTutorials\\Slide2.bmp\nTutorials\\Narration2.wav\n");
  // Seeds 20 and 21 keep the slides' grids different from those of the menu pages.
  in.write("Tutorials/Slide1.bmp", page_bitmap(20, {"Game Overview", "You lead a gang in a city of rival gangs.",
                                                     "Each week your lieutenants carry out your orders",
                                                     "on the street while the police keep watch.",
                                                     "Between the weeks you plan in the organiser."}));
  in.write("Tutorials/Slide2.bmp", page_bitmap(21, {"Your Gang", "Hire hoods, buy businesses and take blocks.",
                                                     "Keep your lawyer busy and your money safe.",
                                                     "Rule the city before the others do."}));
  // The narration: two seconds of a speaking voice.
  std::vector<std::uint8_t> pcm;
  for (std::size_t i = 0; i < 2 * 22050; ++i) {
    const double t = static_cast<double>(i) / 22050, syl = std::fmod(t * 4.5, 1.0);
    // The half sine starts and ends each syllable at zero, which avoids a jump when `syl` wraps.
    // The last 0.15 of every second is a pause.
    const double env = std::sin(3.14159265358979 * syl) * (std::fmod(t, 1.0) < 0.85 ? 1 : 0);
    // The two sines together reach at most 1.4, so the peak of 8400 fits in 16 bits.
    const auto v = static_cast<std::int16_t>(
        6000 * env * (std::sin(2 * 3.14159265358979 * 140 * t) + 0.4 * std::sin(2 * 3.14159265358979 * 140 * (2.7 + syl) * t)));
    // Samples go out low byte first; -2 becomes FE FF.
    pcm.push_back(static_cast<std::uint8_t>(v)), pcm.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
  }
  in.write("Tutorials/Narration1.wav", formats::sound::to_wav(pcm));

  // Cut videos of the endings: small, silent, fewer frames than the intro.
  for (const auto& [ending, stem] : ending_videos()) {
    smk::Video v;
    v.width = 32;
    v.height = 24;
    v.rate = 100;
    for (std::uint32_t f = 0; f < 3; ++f) {
      smk::FrameIn fr;
      // Each frame is one flat colour, and steps of ten keep endings apart: ending 2 uses 30 to
      // 32, ending 3 uses 40 to 42.
      fr.pixels.assign(32 * 24, static_cast<std::uint8_t>(10 + ending * 10 + f));
      fr.key = f == 0;
      // Only the first frame is a key frame with a palette; the other two carry none of their own.
      if (f == 0) {
        smk::Palette6 pal{};
        // Palette components have 6 bits, so e / 4 maps 0 to 255 onto 0 to 63; blue is fixed at
        // 40.
        for (std::size_t e = 0; e < 256; ++e) pal[3 * e] = pal[3 * e + 1] = static_cast<std::uint8_t>(e / 4), pal[3 * e + 2] = 40;
        fr.palette = pal;
      }
      v.frames.push_back(fr);
    }
    in.write("Video/Cut/" + stem + ".smk", smk::encode(v));
  }

  bitmap(in, "Graphics/Loading640.bmp", 640, 480, 0);
  bitmap(in, "Graphics/Loading800.bmp", 800, 600, 0);
  bitmap(in, "Graphics/Loading1024.bmp", 1024, 768, 0);
  bitmap(in, "Graphics/Prison640.bmp", 640, 480, 16);
  bitmap(in, "Graphics/Prison800.bmp", 800, 600, 16);
  in.write("Data/Hall Of Fame.dat", hall_of_fame());
}

}  // namespace synth
