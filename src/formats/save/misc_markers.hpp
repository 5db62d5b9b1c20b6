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

struct SavedMarker {
  std::uint32_t f_00 = 0, f_04 = 0, f_08 = 0, f_0c = 0, f_10 = 0, f_14 = 0;
  std::uint8_t b_18 = 0;
  MarkerTile tile_a, tile_b, tile_c;
  TVN_FIELDS(SavedMarker, f_00, f_04, f_08, f_0c, f_10, f_14, b_18, tile_a, tile_b, tile_c)
};

// 27 bytes.
struct SavedEffect {
  Entity base;
  std::uint32_t f_0d = 0, f_11 = 0, f_15 = 0;
  std::uint8_t b_19 = 0, b_1a = 0;
  TVN_FIELDS(SavedEffect, base, f_0d, f_11, f_15, b_19, b_1a)
};

struct Chunk19 {
  std::vector<SavedMarker> map_markers;
  std::vector<SavedEffect> effects;
  std::vector<objects::chunks::Type07> type07s;
  bool operator==(const Chunk19&) const = default;
};

// 35 bytes; the i16 fields keep two bytes in every layout.
struct Chunk20Entry {
  std::uint8_t b_00 = 0;
  std::int16_t f_01 = 0, f_03 = 0;
  std::uint8_t b_05 = 0, b_06 = 0;
  std::uint32_t f_07 = 0, f_0b = 0, f_0f = 0, f_13 = 0, f_17 = 0, f_1b = 0, f_1f = 0;
  TVN_FIELDS(Chunk20Entry, b_00, f_01, f_03, b_05, b_06, f_07, f_0b, f_0f, f_13, f_17, f_1b, f_1f)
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
