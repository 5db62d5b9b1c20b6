/*
 * Walks a spot outward in a square spiral until it meets a lit pavement entry on a street tile.
 * next_spot drives spiral_step, and the spot keeps its leg and direction between calls, while the
 * half step count starts afresh.
 */
#include "sim/map/spot.hpp"

#include "formats/save/city.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/core/rng.hpp"

namespace sim::map::spot {

using world::Pos;

namespace {
constexpr std::int32_t STEP = 16;    // fine units a spiral step
constexpr std::int32_t GIVE_UP = 256;  // half steps into one leg

// A street point with pavement under it.
bool spot_ok(const world::map::Map& m, const Pos& p) {
  const world::map::Tile* t = path::tile_at(m, p);
  if (!t || t->kind != formats::save::city::tile_kind::STREET) return false;
  const std::size_t i = std::size_t{t->street_kind} * 4 + p.quarter();
  if (i >= m.pavement.size() || t->street_kind > 54) return false;
  return m.pavement[i] != 0 && (t->flags28 & 1) != 0;
}
}  // namespace

bool street_ok(const world::map::Map& m, std::int16_t x, std::int16_t y) {
  const world::map::Tile* t = path::tile_at(m, x, y);
  return path::is_street(t) && (t->flags28 & 1) != 0;
}

void spiral_step(combat::arrest_marker::Spot& spot, std::int32_t& k) {
  const bool even = spot.count % 2 == 0;
  if (spot.along_x == 1)
    spot.pos = spot.pos.moved(even ? STEP : -STEP, 0);
  else
    spot.pos = spot.pos.moved(0, even ? -STEP : STEP);
  // Each step counts two, so a leg has half of count steps, rounded up: count 5 gives 3 steps. The
  // y leg ends the pair, and the raised count then flips both directions.
  k += 2;
  if (k >= spot.count) {
    k = 0;
    if (spot.along_x == 0) ++spot.count;
    spot.along_x = spot.along_x == 1 ? 0 : 1;
  }
}

Pos next_spot(combat::arrest_marker::Spot& spot, const world::map::Map& m, core::rng::GameRng& rng) {
  std::int32_t k = 0;
  for (;;) {
    spiral_step(spot, k);
    if (spot_ok(m, spot.pos)) break;
    if (k >= GIVE_UP) return spot.pos;
  }
  const Pos found = spot.pos;
  // Shifts by -4 to 3; both draws precede the street test, so the draw count stays fixed.
  const auto jx = static_cast<std::int32_t>(rng.next() & 7) - 4;
  const auto jy = static_cast<std::int32_t>(rng.next() & 7) - 4;
  const Pos jittered = found.moved(jx, jy);
  return street_ok(m, jittered.x, jittered.y) ? jittered : found;
}

}  // namespace sim::map::spot
