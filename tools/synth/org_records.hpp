#pragma once
// The organiser's layout records in the synthetic executable: every record
// of the page sets at its address with its twin 19696 bytes lower, the
// coordinate arrays, the caption labels and the map panel's edges. The
// addresses are listed here as the layout tables give them, apart from the
// program's own tables, so that a slip in either shows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {
struct PeImage;
}

namespace synth::org_records {

enum class Kind : std::uint8_t { Xy, Spr, Btn, Text, Group, Caption, SprSingle, BtnSingle, XySingle };

struct Rec {
  std::uint32_t va;  // 800 layout
  Kind kind;
  bool whole;  // no later record overwrites part of it
};
// Every record written, by address; a record shared by two sets once.
const std::vector<Rec>& records();

// What the writer stores in a record (the twin: its 640 copy).
struct Value {
  std::int32_t x = 0, y = 0;
  std::uint8_t file = 0, sprite = 0;
  std::array<std::uint8_t, 3> sprites{};
  std::uint16_t w8 = 0, help = 0, tip = 0;
  std::int32_t w = 0, h = 0;
  std::uint8_t ink = 0;
  std::array<std::uint8_t, 3> b9{};
  std::uint8_t b12 = 0, b13 = 0;
  std::uint8_t list = 0, bg = 0, first1 = 0, first2 = 0, count = 0;
  std::uint16_t w10 = 0;
};
Value value(const Rec& r, bool twin);
// Offset k of coordinate row `row`.
std::array<std::int32_t, 2> coord(std::uint8_t row, std::size_t k, bool twin);
// The label of a caption record.
std::string label(std::uint32_t va);
inline constexpr std::uint32_t EDGE_800 = 0x7AC7A0;
inline constexpr std::uint32_t EDGE_640 = 0x7A7AB0;
// The maps page's plan view and its place in the 640 layout.
inline constexpr std::array<std::int16_t, 4> EDGE_800_RECT = {56, 51, 689, 523};
inline constexpr std::array<std::int16_t, 4> EDGE_640_RECT = {44, 40, 552, 419};
// The map panel on the right leaf (the accountant's, the lieutenants' and
// the gangs' pages), under its enlarge button and left of its columns.
inline constexpr std::uint32_t ACC_MAP_800 = 0x7AC7F0;
inline constexpr std::uint32_t ACC_MAP_640 = 0x7A7B00;
inline constexpr std::array<std::int16_t, 4> ACC_MAP_800_RECT = {412, 74, 330, 470};
inline constexpr std::array<std::int16_t, 4> ACC_MAP_640_RECT = {329, 59, 264, 376};

// The options page's slot list, relative to the page's origin in the 800
// layout (the 640 twins at four fifths): twelve rows 26 apart, each a name
// box and a date box, and the list's title picture.
inline constexpr std::uint32_t OPTIONS_BASE = 0x7AF078;
inline constexpr std::uint32_t SLOT_ROW_STEP = 26;
inline constexpr std::array<std::int32_t, 4> SLOT_NAME_BOX = {191, 132, 150, 17};
inline constexpr std::array<std::int32_t, 4> SLOT_DATE_BOX = {348, 132, 120, 17};
// Colour indices of a row's three states: plain, under the pointer, chosen.
inline constexpr std::array<std::uint8_t, 3> SLOT_INKS = {7, 15, 21};
inline constexpr std::array<std::int32_t, 2> SLOT_TITLE_AT = {112, 74};
inline constexpr std::uint8_t SLOT_TITLE_SHEET = 22, SLOT_TITLE_SPRITE = 26;

// The sound panels: the two volume knobs (effects, music) at the top of
// their travel, and the rows of music tracks 2 to 5.
inline constexpr std::array<std::array<std::int32_t, 2>, 2> KNOB_AT = {{{127, 110}, {178, 110}}};
inline constexpr std::uint8_t KNOB_SPRITE = 44;
inline constexpr std::int32_t KNOB_TRAVEL = 243;
inline constexpr std::array<std::int32_t, 4> TRACK_BOX = {230, 215, 150, 18};
inline constexpr std::uint32_t TRACK_ROW_STEP = 23;

// Writes everything above into the image.
bool write(PeImage& exe);

}  // namespace synth::org_records
