#pragma once
// A map position: tile column and row, and the offsets inside the tile
// (96 by 96 fine units; fine coordinate = tile * 96 + offset). Offsets lie
// in 0..95 once normalised; the carry rule folds any other offset into the
// tile coordinate.
#include <cstdint>
#include <string>

#include "base/text.hpp"
#include "formats/save/objects/field_types.hpp"

namespace sim::world {

inline constexpr std::int32_t FINE = 96;  // fine units a tile

struct Pos {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int8_t sx = 0;
  std::int8_t sy = 0;

  // (-1, -1, 48, 48): no position.
  static constexpr Pos none() { return Pos{-1, -1, 48, 48}; }
  static constexpr Pos at(std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy) {
    return Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int8_t>(sx),
               static_cast<std::int8_t>(sy)};
  }
  // The centre of a tile.
  static constexpr Pos centre(std::int32_t x, std::int32_t y) { return at(x, y, 48, 48); }

  // The carry rule for one axis: an offset whose byte, read unsigned, is
  // above 95 moves into the tile. `n` may be any 16-bit offset value.
  static constexpr void carry(std::int16_t& tile, std::int32_t n, std::int8_t& offset) {
    if (static_cast<std::uint16_t>(n) <= 95) {
      offset = static_cast<std::int8_t>(n);
      return;
    }
    const std::int32_t t = std::int32_t{tile} * FINE + static_cast<std::int16_t>(n) + 200 * FINE;
    tile = static_cast<std::int16_t>(t / FINE - 200);
    offset = static_cast<std::int8_t>(t % FINE);
  }
  constexpr void normalise() {
    carry(x, sx, sx);
    carry(y, sy, sy);
  }
  // Moved by (dx, dy) fine units, carried.
  constexpr Pos moved(std::int32_t dx, std::int32_t dy) const {
    Pos p = *this;
    carry(p.x, static_cast<std::int16_t>(sx + dx), p.sx);
    carry(p.y, static_cast<std::int16_t>(sy + dy), p.sy);
    return p;
  }

  constexpr std::int32_t fine_x() const { return std::int32_t{x} * FINE + sx; }
  constexpr std::int32_t fine_y() const { return std::int32_t{y} * FINE + sy; }
  // Quarter of the tile: (sx >= 48) * 2 + (sy >= 48), offsets read unsigned.
  constexpr std::uint8_t quarter() const {
    return static_cast<std::uint8_t>((static_cast<std::uint8_t>(sx) >= 48 ? 2 : 0) +
                                     (static_cast<std::uint8_t>(sy) >= 48 ? 1 : 0));
  }
  constexpr bool same_tile(const Pos& o) const { return x == o.x && y == o.y; }

  // The saved form, bit for bit.
  static constexpr Pos from_saved(const formats::save::objects::Pos& p) {
    return Pos{p.x, p.y, static_cast<std::int8_t>(p.sx), static_cast<std::int8_t>(p.sy)};
  }
  constexpr formats::save::objects::Pos to_saved() const {
    formats::save::objects::Pos p;
    p.x = x;
    p.y = y;
    p.sx = static_cast<std::uint8_t>(sx);
    p.sy = static_cast<std::uint8_t>(sy);
    return p;
  }

  std::string debug() const { return base::cat("Pos { x: ", x, ", y: ", y, ", sx: ", sx, ", sy: ", sy, " }"); }

  bool operator==(const Pos&) const = default;
};

// Fine difference b - a along each axis.
constexpr std::int32_t fine_dx(const Pos& a, const Pos& b) { return b.fine_x() - a.fine_x(); }
constexpr std::int32_t fine_dy(const Pos& a, const Pos& b) { return b.fine_y() - a.fine_y(); }

constexpr std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

}  // namespace sim::world
