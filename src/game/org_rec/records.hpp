#pragma once
// The organiser's layout records, read from the played game's executable:
// each one as its 800 x 600 record and its 640 x 480 twin, which lies 19696
// bytes lower.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"

namespace game::org_rec {

using org_art::Bytes;
inline constexpr std::uint32_t TWIN = org_art::LAYOUT_SIZE;
// Every reader maps this many bytes at a record's address.
inline constexpr std::uint32_t WINDOW = 20;

// A position (4 bytes).
struct Xy {
  std::int32_t x = 0;
  std::int32_t y = 0;

  bool operator==(const Xy&) const = default;
};
std::optional<Xy> xy(Bytes b);

// A picture (6 bytes).
struct SprRec {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t file = 0;    // sheet of the organiser art
  std::uint8_t sprite = 0;  // index in that sheet

  static std::optional<SprRec> parse(Bytes b);
  bool operator==(const SprRec&) const = default;
};

// A button (14 bytes).
struct BtnRec {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t file = 0;
  std::array<std::uint8_t, 3> sprites{};  // states 0, 1, 2
  std::uint16_t w8 = 0;                   // kept as read
  std::uint16_t help = 0;                 // 0: none
  std::uint16_t tip = 0;                  // 0: none

  static std::optional<BtnRec> parse(Bytes b);
  std::uint8_t sprite_for(std::uint8_t state) const { return sprites[state < 2 ? state : 2]; }
  bool operator==(const BtnRec&) const = default;
};

// A text box (20 bytes).
struct TextRec {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::uint8_t ink = 0;                // palette index of the text colour
  std::array<std::uint8_t, 3> b9{};    // carried for the pages
  std::uint8_t b12 = 0;
  std::uint8_t b13 = 0;
  std::uint16_t help = 0;
  std::uint16_t tip = 0;

  static std::optional<TextRec> parse(Bytes b);
  bool operator==(const TextRec&) const = default;
};

// The head of a group of like elements (16 bytes).
struct GroupHead {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t list = 0;   // row of the coordinate table
  std::uint8_t file = 0;
  std::uint8_t bg = 0;     // drawn once at the group's position
  std::uint8_t first1 = 0; // member k in state 1: first1 + k
  std::uint8_t first2 = 0; // member k in state 2: first2 + k
  std::uint8_t count = 0;
  std::uint16_t w10 = 0;   // kept as read
  std::uint16_t help = 0;  // member k: help + k
  std::uint16_t tip = 0;   // member k: tip + k

  static std::optional<GroupHead> parse(Bytes b);
  bool operator==(const GroupHead&) const = default;
};

// (5v + 3) >> 2: a 640 position carried into the 800 drawing space.
std::int32_t virt_640(std::int64_t v);

// A record of the 800 layout and its 640 twin.
template <class R>
struct Pair {
  R r800;
  R r640;

  // The drawing position: the origin plus the 800 record, or in 640 mode the
  // twin carried into the 800 space (the origin ignored).
  std::array<std::int32_t, 2> at(const gfx::Frame& f, std::int32_t ox, std::int32_t oy) const;
  bool operator==(const Pair&) const = default;
};

template <class R>
std::array<std::int32_t, 2> Pair<R>::at(const gfx::Frame& f, std::int32_t ox, std::int32_t oy) const {
  if (!f.scaled640) return {gfx::wrap32(std::int64_t{ox} + r800.x), gfx::wrap32(std::int64_t{oy} + r800.y)};
  if constexpr (std::is_same_v<R, TextRec>) return {virt_640(r640.x), gfx::wrap32((5 * std::int64_t{r640.y} - 12) >> 2)};
  return {virt_640(r640.x), virt_640(r640.y)};
}

template <class R>
using Parse = std::optional<R> (*)(Bytes);
// The pair at base + offset (32-bit, wrapping) and 19696 bytes lower.
template <class R>
std::optional<Pair<R>> read(Bytes exe, std::uint32_t base, std::uint32_t offset, Parse<R> parse) {
  const std::uint32_t a = base + offset;
  auto hi = org_art::pe_slice(exe, a, WINDOW);
  if (!hi) return std::nullopt;
  auto r8 = parse(*hi);
  if (!r8) return std::nullopt;
  auto lo = org_art::pe_slice(exe, a - TWIN, WINDOW);
  if (!lo) return std::nullopt;
  auto r6 = parse(*lo);
  if (!r6) return std::nullopt;
  return Pair<R>{*r8, *r6};
}

// Addresses of the x and y arrays of the coordinate table, 800 layout.
inline constexpr std::array<std::array<std::uint32_t, 2>, 11> COORD_TABLE = {{
    {0x7AB2D0, 0x7AB2E8}, {0x7AB300, 0x7AB320}, {0x7AB340, 0x7AB358}, {0x7AB370, 0x7AB388},
    {0x7AB3A0, 0x7AB3B0}, {0x7AB3E8, 0x7AB3F8}, {0x7AB408, 0x7AB418}, {0x7AB3C8, 0x7AB3D8},
    {0x7AB438, 0x7AB43C}, {0x7AB440, 0x7AB448}, {0x7AB450, 0x7AB458},
}};
// `count` offsets of row `list`, unsigned; the twin's arrays lie 19696 lower.
std::optional<std::vector<Xy>> coord_list(Bytes exe, std::uint8_t list, std::uint8_t count, bool twin);

// A row of like elements: both heads, each with its own offsets.
struct Group {
  GroupHead h800;
  std::vector<Xy> l800;
  GroupHead h640;
  std::vector<Xy> l640;

  static std::optional<Group> load(Bytes exe, std::uint32_t base, std::uint32_t offset);
  bool operator==(const Group&) const = default;
};

// The NUL-ended name whose address follows a 20-byte record at `record`.
std::optional<std::string> rec_string(Bytes exe, std::uint32_t record);

// A text box followed by the address of its label.
struct Caption {
  Pair<TextRec> text;
  std::string label;

  bool operator==(const Caption&) const = default;
};

// A box for a number: its position, and its size 4 bytes after it.
struct NumBox {
  Pair<Xy> pos;
  Pair<Xy> size;

  bool operator==(const NumBox&) const = default;
};

}  // namespace game::org_rec
