#include "game/organiser/orders/script_reads.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "game/organiser/money/business_card.hpp"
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

std::vector<std::string> biz_row_texts(const money::BizPanel& panel) {
  std::vector<std::string> out;
  for (const money::BizEntry& e : panel.list())
    out.push_back(base::cat(e.name, " (type ", e.type, " group ", int{e.group}, " size ", int{e.size}, ")"));
  return out;
}

std::optional<std::pair<std::int32_t, std::vector<std::string>>> biz_rows(const Organiser& o) {
  if (!o.orders.card_open || o.orders.ord.viewed || !o.orders.ord.job_card || !o.orders.ord.job_card->biz)
    return std::nullopt;
  const money::BizPanel& p = o.orders.ord.job_card->biz->panel;
  return std::pair{p.tab, biz_row_texts(p)};
}

}  // namespace game::organiser::orders
