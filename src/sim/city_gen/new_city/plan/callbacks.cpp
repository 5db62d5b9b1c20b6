/*
 * Fills empty border blocks of the plan with outskirts, and supplies furniture and tile callbacks
 * that do nothing.
 */
#include "sim/city_gen/new_city/plan/callbacks.hpp"

namespace sim::city_gen::new_city::plan {

void border_block(CityPlan& plan, GameRng& rng, TileLayer& layer, std::int32_t x, std::int32_t y) {
  if (!plan.empty_at(x, y)) return;
  // Remainders 0 to 12 give looks 67 to 79. An occupied block uses no draw.
  const auto look = static_cast<std::uint8_t>(rng.next() % 13 + 67);
  plan.block(x, y).look = look;
  type_block(plan, rng, layer, x, y, kind::OUTSKIRTS);
  plan.claim(x, y) = Claim{look, FIXED};
}

namespace finish {
void ignore_furniture(std::uint32_t, std::uint8_t, const Furn&) {}
void ignore_block_furniture(std::uint8_t, const Furn&) {}
void ignore_tile(std::uint32_t, std::uint8_t) {}
}  // namespace finish

}  // namespace sim::city_gen::new_city::plan
