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
inline constexpr std::array<std::int16_t, 4> EDGE_800_RECT = {120, 70, 560, 420};
inline constexpr std::array<std::int16_t, 4> EDGE_640_RECT = {97, 57, 447, 335};
// The accountant page's map rectangle.
inline constexpr std::uint32_t ACC_MAP_800 = 0x7AC7F0;
inline constexpr std::uint32_t ACC_MAP_640 = 0x7A7B00;
inline constexpr std::array<std::int16_t, 4> ACC_MAP_800_RECT = {440, 44, 340, 440};
inline constexpr std::array<std::int16_t, 4> ACC_MAP_640_RECT = {352, 35, 272, 352};

// Writes everything above into the image.
bool write(PeImage& exe);

}  // namespace synth::org_records
