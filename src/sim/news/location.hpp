#pragma once
// Location phrases: where in the city a tile lies, in the words of the
// executable's news texts and the city's street names; and the Latin-1 case
// rules every newspaper text goes through.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/save/objects/text_record.hpp"

namespace formats::tables::exe {
struct ExeTexts;
}

namespace sim::world {
struct World;
}

namespace sim::news {

// What a phrase is made from; borrows from the world.
struct LocInput {
  std::span<const std::uint32_t> block_types;  // by block index (column + row * width)
  std::span<const formats::save::objects::chunks::Str8> row_street_names;     // east to west, by row edge
  std::span<const formats::save::objects::chunks::Str8> column_street_names;  // north to south, by column edge
  std::array<std::int32_t, 4> tram_rows{};
  std::array<std::int32_t, 4> place_rows{-65536, -65536, -65536, -65536};  // -65536 when absent
  std::array<std::int32_t, 2> size{};  // width and height in blocks
  const formats::tables::exe::ExeTexts* texts = nullptr;  // the built-in texts when none

  // The world's streets, avenues, places and size over `block_types`.
  static LocInput of(const world::World& w, std::span<const std::uint32_t> block_types);
};

// The per-block block types of the world's city, in block order.
std::vector<std::uint32_t> block_types(const world::World& w);

// The phrase of tile (x, y) as Latin-1 bytes, or none.
std::optional<std::string> location(const LocInput& in, std::int64_t x, std::int64_t y);

// A byte of Latin-1 as a capital / its small letter and back.
bool is_capital(std::uint8_t b);
bool is_small(std::uint8_t b);
// Re-cases the words of a phrase: each capital after the first of a word
// becomes small, unless the text opens with two capitals.
void title_case(std::string& bytes);
// a to z and 0xE0 to 0xFE (not 0xF7) made capital.
void upper(std::string& bytes);
// The Latin-1 bytes as UTF-8 text.
std::string latin1(std::string_view bytes);
// A saved name's bytes up to its first zero byte.
std::string cut_name(std::span<const std::uint8_t> bytes);

}  // namespace sim::news

namespace sim::news {
// Each character of UTF-8 text as the low eight bits of its code.
std::string low_bytes(std::string_view text);
// Upper-cased / title-cased UTF-8 text, through its low bytes.
std::string upper_text(std::string_view text);
}  // namespace sim::news
