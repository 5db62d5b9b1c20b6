/*
 * Looks up, marks, reads and writes the bitmaps of taken combinations. Both taken and mark find
 * their cell through bit_of, so they agree on which cells exist.
 */
#include "formats/save/names_used.hpp"

#include "base/text.hpp"
#include "formats/chunks.hpp"

namespace formats::save::names_used {

namespace {
// Bit index of a cell, or nothing when it lies outside the grid or the bytes.
std::optional<std::uint64_t> bit_of(const PairBitmap& b, std::uint32_t x, std::uint32_t y) {
  if (x >= b.w || y >= b.h) return std::nullopt;
  // With w = 10, cell (3, 1) is bit 13: byte 1, mask 0x80 >> 5 = 0x04. Widening first keeps w * y
  // from wrapping at 32 bits.
  std::uint64_t i = static_cast<std::uint64_t>(x) + static_cast<std::uint64_t>(b.w) * y;
  if (i / 8 >= b.data.size()) return std::nullopt;
  return i;
}
}  // namespace

bool PairBitmap::taken(std::uint32_t x, std::uint32_t y) const {
  auto i = bit_of(*this, x, y);
  return i && (data[*i / 8] & (0x80u >> (*i % 8))) != 0;
}

void PairBitmap::mark(std::uint32_t x, std::uint32_t y) {
  if (auto i = bit_of(*this, x, y)) data[*i / 8] = static_cast<std::uint8_t>(data[*i / 8] | (0x80u >> (*i % 8)));
}

Result<PairBitmap> bitmap(cur::Cur& c) {
  PairBitmap b;
  TRY(b.w, c.u32());
  TRY(b.h, c.u32());
  TRY(auto n, c.u32());
  // n is not compared with w x h; a short bitmap still loads, and bit_of turns away the cells past
  // its end.
  TRY(auto bytes, c.take(n));
  b.data.assign(bytes.begin(), bytes.end());
  return b;
}

Result<NamesUsed> parse(std::span<const std::uint8_t> chunk) {
  cur::Cur c(chunk, "save chunk 4");
  NamesUsed n;
  // Thirty bitmaps of varying length with no count ahead, so the tail is reached only by reading
  // them all.
  for (auto& slot : n.slots)
    for (auto& b : slot) {
      TRY(b, bitmap(c));
    }
  TRY(auto tail, c.take(n.tail.size()));
  std::copy(tail.begin(), tail.end(), n.tail.begin());
  TRY_VOID(finish(c, 4));
  return n;
}

}  // namespace formats::save::names_used

namespace formats::save::write_chunks {

void names_used(objects::Out& out, const names_used::NamesUsed& n) { objects::wr(n, out); }

std::vector<std::uint8_t> names_used(const names_used::NamesUsed& n) { return objects::to_bytes(n, Layout{}); }

}  // namespace formats::save::write_chunks
