#pragma once
// The city as the vehicle route search sees it: the tile map with the tram
// avenues (in blocks) and the river's tile rows; the avenue bands, the river
// sides and the arrival test built on them.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "sim/world/pos.hpp"

namespace formats::save::game {
struct GameState;
}
namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::vehicles::vehicle_route {

using world::Pos;

// An avenue the city does not have; 5 * NONE .. 5 * NONE + 4 is no tile.
inline constexpr std::int32_t NO_AVENUE = -65536;

using Avenues = std::array<std::int32_t, 8>;
using AvenuePair = std::pair<std::int32_t, std::int32_t>;

// The eight avenues of one axis (selector 0 columns, 1 rows): that element of
// the four base pairs, then of up to four extra pairs, NO_AVENUE for missing
// ones. A selector above 1 is a caller's fault.
Avenues avenue_table(std::span<const AvenuePair, 4> base, std::span<const AvenuePair> extra, std::size_t extra_count,
                     std::uint8_t selector);

struct RoadMap {
  const world::map::Map& map;
  Avenues avenue_cols{};
  Avenues avenue_rows{};
  std::int32_t river_first = 0;  // tile rows
  std::int32_t river_last = 0;

  RoadMap(const world::map::Map& m, const Avenues& cols, const Avenues& rows, std::int32_t first, std::int32_t last)
      : map(m), avenue_cols(cols), avenue_rows(rows), river_first(first), river_last(last) {}
  // From the city record's avenues and river word.
  static RoadMap make(const world::map::Map& m, const formats::save::game::GameState& game);

  bool in_avenue_col(std::int32_t x) const { return in_band(avenue_cols, x); }
  bool in_avenue_row(std::int32_t y) const { return in_band(avenue_rows, y); }
  // -1 north of the river, +1 south, 0 on it (the map's answer).
  std::int32_t side(const Pos& p) const;

 private:
  static bool in_band(const Avenues& a, std::int32_t v) {
    for (std::int32_t e : a)
      if (std::int64_t{v} >= std::int64_t{e} * 5 && std::int64_t{v} <= std::int64_t{e} * 5 + 4) return true;
    return false;
  }
};

// The tile lies within the river's rows of its block column (widened by an
// avenue along the river's edge).
bool near_river(const RoadMap& rm, const Pos& p);

// Whether c counts as arrived at t: on t's tile (c then takes t's offsets),
// or beside it across a lane pair outside the avenue bands.
bool at_dest(const RoadMap& rm, Pos& c, const Pos& t);

}  // namespace sim::vehicles::vehicle_route
