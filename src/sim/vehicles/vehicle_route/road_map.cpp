/*
 * Builds the avenue tables and river rows of the road map from the saved game, and answers from
 * them whether a tile is near the river and whether a vehicle has arrived. RoadMap::make copies
 * the avenues and the river word out of the game state, but holds the tile map by reference, so
 * the map must outlive the RoadMap. The free functions read both.
 */
#include "sim/vehicles/vehicle_route/road_map.hpp"

#include <cstdlib>

#include "base/fatal.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/game_fields.hpp"

namespace sim::vehicles::vehicle_route {

Avenues avenue_table(std::span<const AvenuePair, 4> base, std::span<const AvenuePair> extra, std::size_t extra_count,
                     std::uint8_t selector) {
  if (selector > 1) base::fatal(base::cat("avenue selector ", selector));
  Avenues out;
  out.fill(NO_AVENUE);
  for (std::size_t i = 0; i < 4; ++i) out[i] = selector == 0 ? base[i].first : base[i].second;
  // The count is also held to the span's size, so a too large extra_count does not read past
  // extra.
  const std::size_t n = std::min({extra_count, extra.size(), std::size_t{4}});
  for (std::size_t i = 0; i < n; ++i) out[4 + i] = selector == 0 ? extra[i].first : extra[i].second;
  return out;
}

RoadMap RoadMap::make(const world::map::Map& m, const formats::save::game::GameState& game) {
  namespace gf = world::game_fields;
  std::array<AvenuePair, 4> base{};
  const auto pairs = gf::avenue_pairs(game);
  for (std::size_t i = 0; i < 4; ++i)
    base[i] = {static_cast<std::int32_t>(pairs[i].first), static_cast<std::int32_t>(pairs[i].second)};
  const auto& list = gf::extra_avenues(game);
  std::array<AvenuePair, 4> extra{};
  const std::size_t n = std::min<std::size_t>(list.size(), 4);
  for (std::size_t i = 0; i < n; ++i)
    extra[i] = {static_cast<std::int32_t>(list[i].first), static_cast<std::int32_t>(list[i].second)};
  const std::span<const AvenuePair> ex(extra.data(), n);
  const std::uint32_t river = gf::river_word(game);
  // The low half of the word is the first river row and the high half the last: 0x00400032 gives
  // rows 50 and 64.
  return RoadMap(m, avenue_table(base, ex, n, 0), avenue_table(base, ex, n, 1),
                 static_cast<std::int32_t>(river & 0xFFFF), static_cast<std::int32_t>(river >> 16));
}

std::int32_t RoadMap::side(const Pos& p) const { return map.side(p.x, p.y); }

bool near_river(const RoadMap& rm, const Pos& p) {
  const std::int32_t c = world::block_of(p.x);
  std::int32_t r = 127, d = 0;
  if (c >= 0 && static_cast<std::size_t>(c) < rm.map.bands.size()) {
    const auto& b = rm.map.bands[static_cast<std::size_t>(c)];
    r = static_cast<std::int32_t>((b.bits >> 1) & 0x7F);
    d = b.offset;
  }
  // A negative offset makes the band reach up from r, a positive one down: r = 10 with d = -2
  // covers blocks 8 to 10, tile rows 40 to 54. Avenues in block rows 7 and 11 would add rows 39
  // and 55.
  const std::int32_t top = d < 0 ? r + d : r;
  const std::int32_t bottom = d < 0 ? r : r + d;
  std::int32_t up = 0, down = 0;
  for (std::int32_t a : rm.avenue_rows) {
    if (std::int64_t{a} + 1 == top) up = 1;
    if (std::int64_t{a} == std::int64_t{bottom} + 1) down = 1;
  }
  return p.y >= 5 * top - up && p.y <= 5 * bottom + 4 + down;
}

namespace {
// Lane kinds in pairs: 0 (kinds 0, 8) with 1 (1, 9), 2 (2, 10) with 3 (3, 11).
std::int32_t lane_class(std::uint8_t k) {
  if (k <= 3) return k;
  if (k >= 8 && k <= 11) return k - 8;
  return -1;
}
}  // namespace

bool at_dest(const RoadMap& rm, Pos& c, const Pos& t) {
  if (c.same_tile(t)) {
    c.sx = t.sx;
    c.sy = t.sy;
    return true;
  }
  const bool beside = (c.x == t.x && std::abs(c.y - t.y) == 1) || (c.y == t.y && std::abs(c.x - t.x) == 1);
  if (!beside) return false;
  if (rm.in_avenue_col(c.x) || rm.in_avenue_col(t.x) || rm.in_avenue_row(c.y) || rm.in_avenue_row(t.y)) return false;
  const auto kc = rm.map.street_kind_of(c.x, c.y), kt = rm.map.street_kind_of(t.x, t.y);
  if (!kc || !kt) return false;
  const std::int32_t a = lane_class(*kc), b = lane_class(*kt);
  if (a < 0 || b < 0) return false;
  // Flipping the low bit gives the partner class: kinds 8 and 1 match, 8 and 2 do not. Here c is
  // left on its own tile with its own offsets.
  return (a ^ 1) == b;
}

}  // namespace sim::vehicles::vehicle_route
