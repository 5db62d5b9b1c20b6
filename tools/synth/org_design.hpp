#pragma once
// The synthetic organiser as a designed book: where every layout record of
// the pages stands, and the pictures of the organiser's sheets that those
// records and the pages' own drawing name. Both are made here together, so
// that a button's record and its picture agree on its size and its word.
// Everything is given in the 800 x 600 layout; the 640 x 480 twins and
// pictures are four fifths of it.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace synth::org_design {

// The organiser palette's ramps of 32 shades, dark to light.
enum Ramp : std::uint8_t { GREY = 0, PAPER = 32, BLUE = 64, GREEN = 96, RED = 128, GOLD = 160, WOOD = 192, TEAL = 224 };
inline constexpr std::uint8_t shade(Ramp r, unsigned k) { return static_cast<std::uint8_t>(r + (k > 31 ? 31 : k)); }

// Inks of the records' texts: the plain text, a highlighted row, an alert.
inline constexpr std::uint8_t INK = GREY + 3, INK_LIT = BLUE + 4, INK_ALERT = RED + 8, INK_SOFT = GREY + 12;

// A word written on a picture at its place, in the sans face (bold when
// asked), `size` pixels high in the 800 set.
struct Word {
  std::int32_t x = 0, y = 0;
  std::string text;
  std::uint8_t size = 11;
  bool bold = false;
  std::uint8_t ink = INK;
};

// One picture of a sheet.
struct Look {
  enum class Kind : std::uint8_t {
    Blank,   // nothing to see (one clear pixel)
    Panel,   // an opaque panel with a bevel, its words on it
    Button,  // a raised button with its label; `state` 1 lit, 2 greyed
    Ring,    // a frame round a clear middle
    Glyph,   // one character of a digits row, clear around it
    Pip,     // a skill pip, full or (state 1) half
    Meter,   // a bar filled to `state` twelfths
    Tick,    // a tick mark
  };
  Kind kind = Kind::Blank;
  std::uint16_t w = 1, h = 1;
  Ramp ramp = PAPER;
  std::uint8_t light = 28;
  std::string label;  // centred (buttons, glyphs)
  std::vector<Word> words;
  std::uint8_t state = 0;
  std::uint8_t label_size = 11;
  std::int16_t dx = 0, dy = 0;  // the sprite's offsets
  // Buttons drawn on a panel: its own buttons in their plain look, at their
  // places within it (a group's background shows every member).
  struct Inset {
    std::int32_t x, y;
    std::uint16_t w, h;
    std::string label;
    Ramp ramp;
  };
  std::vector<Inset> insets;
};

// What a record holds, in the 800 layout.
struct Place {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint8_t file = 0, sprite = 0;
  std::array<std::uint8_t, 3> sprites{};
  std::uint16_t help = 0, tip = 0;
  std::uint8_t ink = INK;
  std::array<std::uint8_t, 3> b9 = {INK_LIT, INK_LIT, INK_ALERT};
  std::uint8_t b12 = INK_ALERT, b13 = INK_SOFT;
  // A group's head.
  std::uint8_t list = 0, bg = 0, first1 = 0, first2 = 0, count = 0, count640 = 0;
  // The twin's first size is the same number (a count of characters).
  bool w_is_count = false;
};

// The tooltip number of the design's first text: the installation's own
// tooltip texts come before it.
inline constexpr std::uint16_t FIRST_TIP = 164;

struct Design {
  std::map<std::uint32_t, Place> places;
  // The tooltip texts of the buttons and groups, numbered from FIRST_TIP.
  std::vector<std::string> tips;
  std::array<std::vector<Look>, 30> sheets;
  // The coordinate rows: each member's offset from its group's place.
  std::array<std::vector<std::array<std::int32_t, 2>>, 11> rows;
};

// The design, made once.
const Design& design();

// The picture of a look in the 800 set or, `small`, the 640 set.
struct Picture {
  std::uint16_t w = 1, h = 1;
  std::int16_t dx = 0, dy = 0;
  std::vector<std::uint8_t> pixels = {0};
};
Picture draw(const Look& look, bool small);

// The record's place and the twin's, as the layouts store them.
Place twin_of(const Place& p, bool text);

}  // namespace synth::org_design
