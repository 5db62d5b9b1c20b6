/*
 * Answers what other parts of the organiser ask about the open job card, and lets them set its men
 * and preferred person. The answers for drops, men and map mode rest on live_card, which needs an
 * open, in-use card that is not a viewed order. new_order_open is looser: it checks neither the
 * in-use flag nor that a job card exists.
 */
#include "game/organiser/base/orders/card_state.hpp"

#include "game/organiser/base/organiser.hpp"

namespace game::organiser::orders {

namespace {

// The card of a new order on the open panel.
const CardSel* live_card(const State& st) {
  const OrdUi& u = st.ord;
  return st.card_open && u.card_in_use && !u.viewed && u.job_card ? &*u.job_card : nullptr;
}

constexpr std::uint8_t LEVEL_MODE = 5, AREA_JOB = 26;

}  // namespace

CardMarks card_marks(const State& st) {
  const std::optional<CardSel>& card = st.ord.job_card;
  if (!card) return {};
  CardMarks m;
  // A negative level leaves case_row unset, so the cast cannot turn -1 into a huge row number.
  if (card->mode == LEVEL_MODE && card->level >= 0) m.case_row = static_cast<std::uint32_t>(card->level);
  if (card->biz) m.memo = card->biz->memory;
  return m;
}

MapState map_state(const Organiser& o) {
  MapState st;
  st.zoom_box = o.reports.zoom;
  if (const auto& law = o.money.law_card; law && law->kind == AREA_JOB) {
    st.law_area_card = true;
    const bool lawyer_maps = o.page == Page::Lawyer || (o.page == Page::Maps && o.map_return_page == Page::Lawyer);
    st.police_drag = law->mode == 0 && lawyer_maps;
  }
  if (const CardSel* card = live_card(o.orders)) st.card = card->mode;
  return st;
}

std::uint8_t* card_men(State& st) { return live_card(st) ? &st.ord.men : nullptr; }

bool new_order_open(const State& st) { return st.card_open && !st.ord.viewed; }

bool biz_panel_shown(const State& st) {
  const OrdUi& u = st.ord;
  return new_order_open(st) && u.job_card && u.job_card->biz && u.job_card->biz->shown;
}

// Setting a preference also puts the men count back to 1.
void order_prefer(State& st, std::optional<std::uint32_t> p) {
  st.ord.prefer = p;
  st.ord.men = 1;
}

bool card_refuses_drops(const State& st) { return live_card(st) != nullptr; }

}  // namespace game::organiser::orders
