/*
 * Computes which junction a tile belongs to and its place code around it, packed into one number.
 * The tile is split into its block and its offset inside the block, and the avenue lists then
 * choose the table for that offset. The result depends on the arguments alone.
 */
#include "sim/map/junction_bits.hpp"
#include "sim/world/block_grid.hpp"

#include <algorithm>
#include <array>

namespace sim::map::junction_bits {

namespace {

bool standard(std::uint32_t w, std::uint32_t h) { return w <= 40 && h <= 32; }

bool holds(std::span<const std::int32_t> list, std::int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

std::size_t junction_slots(std::uint32_t w, std::uint32_t h) {
  return standard(w, h) ? 41u * 33u : (std::size_t{w} + 1) * (std::size_t{h} + 1);
}

std::uint32_t junction_bits_in(std::uint32_t w, std::uint32_t h, std::int32_t x, std::int32_t y,
                               std::span<const std::int32_t> cols, std::span<const std::int32_t> rows) {
  const std::int32_t c = world::block_of(x), r = world::block_of(y), u = world::in_block(x), v = world::in_block(y);
  const bool a = holds(cols, c), b = holds(rows, r);
  static constexpr std::array<std::uint32_t, 5> A_LOW = {0, 0, 0, 16, 4}, A_EDGE = {12, 16, 8, 8, 8},
                                                 B_LOW = {0, 16, 12, 12, 12}, B_EDGE = {4, 4, 4, 16, 8},
                                                 AB_LEFT = {0, 4, 4, 16, 8}, AB_BOTTOM = {12, 16, 8, 8, 8};
  auto at = [](const std::array<std::uint32_t, 5>& t, std::int32_t i) {
    return i >= 0 && i < 5 ? t[static_cast<std::size_t>(i)] : 0u;
  };
  std::uint32_t place = 0;
  std::int64_t c1 = c, r1 = r;
  // Without avenues, an offset above 0 belongs to the next junction on that axis. Block (1, 0)
  // with offset (2, 0) gives place 12 and junction (2, 0), so index 2 and a result of 12 | 2 << 5
  // = 76.
  if (!a && !b) {
    place = u == 0 ? (v == 0 ? 8 : 4) : (v == 0 ? 12 : 0);
    if (u != 0) ++c1;
    if (v != 0) ++r1;
  } else if (a && !b) {
    if (v > 0) {
      place = at(A_LOW, u);
      ++r1;
    } else {
      place = at(A_EDGE, u);
    }
  } else if (!a) {
    if (u > 0) {
      place = at(B_LOW, v);
      ++c1;
    } else {
      place = at(B_EDGE, v);
    }
  } else if (v == 0) {
    // Where two avenues cross, the junction keeps the block's own column and row. This test must
    // precede u == 4: offset (4, 0) takes 4 from A_LOW, where AB_LEFT would give 0.
    place = at(A_LOW, u);
  } else if (u == 4) {
    place = at(AB_LEFT, v);
  } else if (v == 4) {
    place = at(AB_BOTTOM, u);
  } else if (u > 0) {
    place = 16;
  } else {
    place = at(B_LOW, v);
  }
  const bool small = standard(w, h);
  // A standard city uses stride 41 even when narrower, so a junction has the same index in all of
  // them. The highest, 41 * 33 - 1 = 1352, fits the 11-bit mask.
  const std::int64_t stride = small ? 41 : std::int64_t{w} + 1;
  const auto index = static_cast<std::uint32_t>(static_cast<std::uint64_t>(c1 + r1 * stride) & (small ? 0x7FF : 0x3FFF));
  return place | index << 5;
}

}  // namespace sim::map::junction_bits
