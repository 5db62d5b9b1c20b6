#include "game/organiser/orders/pickers.hpp"

#include "base/fatal.hpp"
#include "game/organiser/orders/card_selection.hpp"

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

PlanPress CardSel::plan_press(const sim::world::World&, std::pair<std::int32_t, std::int32_t>) {
  base::not_built("game::organiser::cardsel::CardSel::plan_press");
}

bool CardSel::plan_release(const sim::world::World&, std::pair<std::int32_t, std::int32_t>,
                           std::pair<std::int32_t, std::int32_t>) {
  base::not_built("game::organiser::cardsel::CardSel::plan_release");
}

}  // namespace game::organiser::orders
