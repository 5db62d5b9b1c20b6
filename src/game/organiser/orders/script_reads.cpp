#include "game/organiser/orders/script_reads.hpp"

#include <algorithm>

#include "game/organiser/orders/card_selection.hpp"
#include "game/organiser/orders/targets.hpp"
#include "game/organiser/organiser.hpp"

namespace game::organiser::orders {

std::optional<CardPick> card_pick(Organiser& o, session::Session& s, std::optional<std::size_t> index) {
  if (!index) index = card_pick_near(o, s);
  if (!index) return std::nullopt;
  const std::optional<PickPoints> at = card_pick_points(o, *index);
  if (!at) return std::nullopt;
  const std::size_t n = cells(o.orders.ord.job_card->target_set).size();
  return CardPick{std::min(*index, n - 1), *at};
}

}  // namespace game::organiser::orders
