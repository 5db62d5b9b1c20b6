#include "game/organiser/money/law_card.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "game/organiser/compose.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/money/law_jobs.hpp"
#include "game/organiser/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

void law_card_open(Organiser& o, session::Session& s, std::uint32_t lawyer, std::uint8_t kind) {
  const sim::world::World& w = s.world;
  State& m = o.money;
  LawCard card;
  card.area = tiles_grid(w);
  card.lawyer = lawyer;
  card.kind = kind;
  m.law_marks.clear();
  o.orders.clip_open = false;
  // The bribe and area cards prime the clipboard with the gang's targets.
  if (kind == 25 || kind == 26) base::not_built("game::organiser::Organiser::targets_for");
  if (kind == 28) card.money = sim::plans::staff_jobs::campaign_cost(w, compose::player_slot(w));
  m.law_card = std::move(card);
}

void law_card_btn(Organiser& o, session::Session& s, accountant::AccBtn b, std::int64_t value) {
  using accountant::AccBtn;
  State& m = o.money;
  if (!m.law_card) return;
  LawCard& card = *m.law_card;
  if (card.again && b != AccBtn::BoxYes && b != AccBtn::BoxNo) return;
  switch (b) {
    case AccBtn::CardCancel:
      m.law_card.reset();
      o.orders.clip.is_open = false;
      o.orders.clip.typing = false;
      o.orders.clip_open = false;
      m.law_marks.clear();
      return;
    case AccBtn::CardOption:
      card.options ^= static_cast<std::uint16_t>(value);
      return;
    case AccBtn::CardConfirm:
    case AccBtn::BoxYes:
      base::not_built("game::organiser::Organiser::law_confirm");
    case AccBtn::CardPick: {
      if (card.kind != 25) return;
      const std::uint16_t options = card.options;
      o.calls.law_card_open(o, s, card.lawyer, 25);
      if (m.law_card) m.law_card->options = options;
      return;
    }
    case AccBtn::CardView: {
      if (card.mode != 1) return;
      const std::int64_t at = std::clamp<std::int64_t>(std::int64_t{m.law_job_pos} + value, 0, 0xFFFFFFFF);
      law_view(o, s, false, 0, static_cast<std::uint32_t>(at));
      return;
    }
    case AccBtn::CardEdit:
      law_edit(o, s);
      return;
    case AccBtn::BoxNo:
      // The job queued for the question is taken back.
      if (card.again) sim::orders::order_issue::lawyer_job_remove(s.world, card.lawyer, card.serial);
      card.again = false;
      return;
    default:
      return;
  }
}

}  // namespace game::organiser::money
