#include "game/organiser/orders/pickers.hpp"

#include "base/fatal.hpp"

namespace game::organiser::orders {

std::optional<formats::save::objects::BitGrid> shrunk_grid(const sim::world::World&,
                                                           const formats::save::objects::BitGrid&,
                                                           const formats::save::objects::BitGrid*) {
  base::not_built("game::organiser::cardsel::shrunk_grid");
}

std::vector<Xy> plan_view_sel(const sim::world::World&, const TargetLists&, const sim::orders::order_issue::PlanLine&,
                              const std::optional<formats::save::objects::BitGrid>&) {
  base::not_built("game::organiser::cardsel::plan_view_sel");
}

}  // namespace game::organiser::orders
