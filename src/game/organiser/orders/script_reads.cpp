/*
 * Reads the orders panel for scripted play: card_pick turns an optional cell index into press
 * points, and card_lines writes the card out as text. Both work from the panel's current state,
 * and card_lines changes nothing.
 */
#include "game/organiser/orders/script_reads.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "sim/orders/order_issue.hpp"

namespace game::organiser::orders {

std::optional<CardPick> card_pick(Organiser& o, session::Session& s, std::optional<std::size_t> index) {
  if (!index) index = card_pick_near(o.orders, o.people, s.world);
  if (!index) return std::nullopt;
  const std::optional<PickPoints> at = card_pick_points(o, *index);
  if (!at) return std::nullopt;
  // Needs a job card with at least one target cell, as n - 1 would wrap at 0. Index 9 among four
  // cells is reported as cell 3.
  const std::size_t n = cells(o.orders.ord.job_card->target_set).size();
  return CardPick{std::min(*index, n - 1), *at};
}

std::vector<std::string> card_lines(const State& st, const people::State& people_state, const session::Session& s) {
  namespace oi = sim::orders::order_issue;
  const OrdUi& u = st.ord;
  std::vector<std::string> out;
  const std::optional<std::uint32_t> lt = people::card_lt(people_state, s.world);
  std::array<std::string, 4> rows{};
  bool shown = false;
  if (lt && st.card_open && u.viewed) {
    const std::vector<oi::PlanLine> lines = oi::plan_lines(s.world, *lt);
    // A viewed card whose lieutenant has no plan lines falls through to "none".
    if (!lines.empty()) {
      // The position is capped, as the plan may be shorter than when it was last viewed.
      const oi::PlanLine& line = lines[std::min(lines.size() - 1, u.view_at)];
      out.push_back(base::cat("order card: viewed ", int{line.kind}));
      rows = viewed_order_rows(s, u.prefer ? u.prefer : std::optional(*lt), line);
      shown = true;
    }
  } else if (lt && st.card_open) {
    const CardSel* sel = u.job_card && u.card_in_use ? &*u.job_card : nullptr;
    const std::uint8_t crime = sel ? u.card_crime : ORDER_KINDS[std::min(u.kind, ORDER_KINDS.size() - 1)].crime;
    // Without a card in use, an order is ready once it has a target or if its crime type's target
    // class is 0.
    const bool ready = sel ? sel->ready : u.target.has_value() || oi::target_class(crime) == 0;
    out.push_back(base::cat("order card: new ", int{crime}, ", ready ", ready ? 1 : 0));
    rows = new_card_rows(st, s, *lt);
    // The wrapped text replaces rows 1 to 3, so it must come before the prompt fills an empty row
    // 2.
    if (sel && sel->wrapped) rows = {rows[0], *sel->wrapped, "", ""};
    if (rows[2].empty()) rows[2] = oi::pick_prompt(s.world.tables.exe_texts, crime).value_or("");
    shown = true;
  }
  if (!shown) out.emplace_back("order card: none");
  for (std::size_t i = 0; shown && i < rows.size(); ++i)
    if (!rows[i].empty()) out.push_back(base::cat("order row ", i, ": ", rows[i]));
  out.push_back(base::cat("order message: ", u.message.empty() ? std::string("-") : u.message));
  return out;
}

}  // namespace game::organiser::orders
