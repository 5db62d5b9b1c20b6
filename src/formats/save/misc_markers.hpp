#pragma once
// Chunks 19, 20 and 21: map markers, effects, smoke puffs, arrest-marker
// entries and item lists.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/smoke.hpp"

namespace formats::save::misc {

using objects::Entity;

// A tile of a marker: u32 flag 0 (none) or 1, then x and y as coordinates.
struct MarkerTile {
  std::optional<std::pair<std::uint16_t, std::uint16_t>> xy;
  bool operator==(const MarkerTile&) const = default;
};

// tile_a the hit tile (when counted on its block), tile_b and tile_c the two
// parts (when active).
struct SavedMarker {
  std::uint32_t script_a = 0, script_b = 0, effect_counter = 0, step = 0, word_1 = 0, word_2 = 0;
  std::uint8_t variant = 0;
  MarkerTile tile_a, tile_b, tile_c;
  TVN_FIELDS(SavedMarker, TVN_AS(f_00, script_a), TVN_AS(f_04, script_b), TVN_AS(f_08, effect_counter),
             TVN_AS(f_0c, step), TVN_AS(f_10, word_1), TVN_AS(f_14, word_2), TVN_AS(b_18, variant), tile_a, tile_b,
             tile_c)
};

// 27 bytes: the entity's sprite, depths (heading and back heading), frame and
// frame step (action), kind the mark, pos the tile with the two spare bytes as
// its offsets.
struct SavedEffect {
  Entity base;
  std::uint32_t dx = 0, dy = 0, serial = 0;
  std::uint8_t from_b = 0, variant = 0;
  TVN_FIELDS(SavedEffect, base, TVN_AS(f_0d, dx), TVN_AS(f_11, dy), TVN_AS(f_15, serial), TVN_AS(b_19, from_b),
             TVN_AS(b_1a, variant))
};

struct Chunk19 {
  std::vector<SavedMarker> map_markers;
  std::vector<SavedEffect> effects;
  std::vector<objects::chunks::Type07> type07s;
  bool operator==(const Chunk19&) const = default;
};

// 35 bytes; the i16 fields keep two bytes in every layout.
struct Chunk20Entry {
  std::uint8_t kind = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t sx = 0, sy = 0;
  std::uint32_t step = 0, count = 0, along_x = 0, sign = 0, closed = 0, phase = 0, next_phase = 0;
  TVN_FIELDS(Chunk20Entry, TVN_AS(b_00, kind), TVN_AS(f_01, x), TVN_AS(f_03, y), TVN_AS(b_05, sx), TVN_AS(b_06, sy),
             TVN_AS(f_07, step), TVN_AS(f_0b, count), TVN_AS(f_0f, along_x), TVN_AS(f_13, sign), TVN_AS(f_17, closed),
             TVN_AS(f_1b, phase), TVN_AS(f_1f, next_phase))
};

struct Chunk20 {
  std::vector<Chunk20Entry> entries;
  // Marker ids stored with chunk 12, not in chunk 20.
  std::vector<std::uint32_t> markers;
  bool operator==(const Chunk20&) const = default;
};

struct Chunk21Entry {
  std::uint8_t b_00 = 0;
  std::vector<std::array<std::uint8_t, 8>> items;  // at most 255
  bool operator==(const Chunk21Entry&) const = default;
};

inline constexpr std::size_t CHUNK20_ENTRY_SIZE = 35;

Result<SavedMarker> saved_marker(cur::Cur& c);
Result<SavedEffect> saved_effect(cur::Cur& c);

Result<Chunk19> parse_chunk19(std::span<const std::uint8_t> payload, const Layout& layout);
Result<Chunk20> parse_chunk20(std::span<const std::uint8_t> payload);
Result<std::vector<Chunk21Entry>> parse_chunk21(std::span<const std::uint8_t> payload);

std::vector<std::uint8_t> write_chunk19(const Chunk19& c, const Layout& layout);
std::vector<std::uint8_t> write_chunk20(const std::vector<Chunk20Entry>& entries);
std::vector<std::uint8_t> write_chunk21(const std::vector<Chunk21Entry>& entries);

}  // namespace formats::save::misc

namespace formats::save::objects {
template <>
struct Codec<misc::MarkerTile> {
  static Result<void> read(Cur& c, misc::MarkerTile& t);
  static void write(const misc::MarkerTile& t, Out& out);
  static void debug(const misc::MarkerTile& t, std::string& out);
};
}  // namespace formats::save::objects
