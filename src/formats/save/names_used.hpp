#pragma once
// Chunk 4: which generated combinations are taken, as fifteen pairs of bitmaps.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/cur.hpp"
#include "formats/error.hpp"
#include "formats/save/objects/field_types.hpp"

namespace formats::save::names_used {

// w x h cells, one bit each; cell (x, y) is bit x + w * y, most significant bit first.
struct PairBitmap {
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  std::vector<std::uint8_t> data;

  // False for a cell outside the grid or past the stored bytes.
  bool taken(std::uint32_t x, std::uint32_t y) const;
  // Marks a cell as taken; a cell outside the grid or the bytes is ignored.
  void mark(std::uint32_t x, std::uint32_t y);

  TVN_FIELDS(PairBitmap, w, h, data)
};

using Pair = objects::Fixed<PairBitmap, 2>;

struct NamesUsed {
  objects::Fixed<Pair, 15> slots;
  std::array<std::uint8_t, 40> tail{};
  TVN_FIELDS(NamesUsed, slots, tail)
};

// One bitmap whose byte count is only bounds-checked.
Result<PairBitmap> bitmap(cur::Cur& c);

// Reads the payload of chunk 4.
Result<NamesUsed> parse(std::span<const std::uint8_t> chunk);

}  // namespace formats::save::names_used

namespace formats::save::write_chunks {

void names_used(objects::Out& out, const names_used::NamesUsed& n);
std::vector<std::uint8_t> names_used(const names_used::NamesUsed& n);

}  // namespace formats::save::write_chunks
