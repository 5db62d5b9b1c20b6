#pragma once
// A tile's junction bits, the one junction rule of every map: a new city's
// and one read by `map_spec`.
#include <cstddef>
#include <cstdint>
#include <span>

namespace sim::map::junction_bits {

// Junction slots of a city of w by h blocks: 41 * 33 up to 40 by 32, else
// (w + 1) * (h + 1).
std::size_t junction_slots(std::uint32_t w, std::uint32_t h);
// The junction bits of tile (x, y) in a city of w by h blocks whose tram
// avenues lie in block columns `cols` and block rows `rows`: the place code
// (0, 4, 8, 12 or 16) in bits 0 to 4, the junction index from bit 5.
std::uint32_t junction_bits_in(std::uint32_t w, std::uint32_t h, std::int32_t x, std::int32_t y,
                               std::span<const std::int32_t> cols, std::span<const std::int32_t> rows);

}  // namespace sim::map::junction_bits
