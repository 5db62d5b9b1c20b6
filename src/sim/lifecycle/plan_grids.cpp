/*
 * Empties plan area grids whose saved size does not suit the city. `clear_bad_grids` first
 * measures a lieutenant's grids with `fit` on read-only data, and opens the object for writing
 * only when one of them is bad.
 */
#include "sim/lifecycle/plan_grids.hpp"

#include <algorithm>
#include <vector>

#include "sim/core/divergence.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle::plan_grids {

using formats::save::objects::BitGrid;

Fit fit(const BitGrid& g, bool blocks, std::int32_t blocks_w, std::int32_t blocks_h) {
  const auto w = static_cast<std::int32_t>(g.w), h = static_cast<std::int32_t>(g.h);
  if (w < 0 || h < 0) return Fit::Negative;
  // A tile grid may be five times the blocks, 200 by 160 on 40 by 32 blocks. The 64-bit scale
  // keeps the product from overflowing.
  const std::int64_t scale = blocks ? 1 : 5;
  if (w > scale * blocks_w || h > scale * blocks_h) return Fit::Oversized;
  return Fit::Fits;
}

std::size_t clear_bad_grids(world::World& w) {
  std::int32_t bw = std::max(w.city_width(), 0), bh = std::max(w.city_height(), 0);
  // Both sides must be within the limits: 20 by 20 is measured as 40 by 32, while 41 by 10 stays
  // as it is.
  if (bw <= 40 && bh <= 32) bw = 40, bh = 32;
  std::size_t cleared = 0;
  const std::vector<std::uint32_t> lts = w.objects.t1f_indices();
  for (std::uint32_t i : lts) {
    auto bad = [&](const formats::save::objects::person::Plan& p) {
      return fit(p.head.grid_28, block_area_kind(p.head.order_type), bw, bh) != Fit::Fits ||
             fit(p.head.grid_38, false, bw, bh) != Fit::Fits;
    };
    const auto* r = w.objects[i].data.get<world::object::Class::Lieutenant>();
    if (!r) continue;
    bool any = false;
    for (const auto* list : {&r->plans_a, &r->plans_b})
      for (const auto& p : *list) any = any || bad(p);
    if (!any) continue;
    auto* m = w.obj_mut(i).data.get<world::object::Class::Lieutenant>();
    for (auto* list : {&m->plans_a, &m->plans_b})
      for (auto& p : *list) {
        auto check = [&](BitGrid& g, bool blocks) {
          const Fit f = fit(g, blocks, bw, bh);
          if (f == Fit::Fits) return;
          // The note is counted per grid, so a plan with two bad grids adds two.
          core::divergence::hit(f == Fit::Negative ? NOTE_NEGATIVE : NOTE_OVERSIZED);
          g = BitGrid{};
          ++cleared;
        };
        check(p.head.grid_28, block_area_kind(p.head.order_type));
        check(p.head.grid_38, false);
      }
  }
  return cleared;
}

}  // namespace sim::lifecycle::plan_grids
