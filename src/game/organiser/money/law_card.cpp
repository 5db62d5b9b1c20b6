#include "game/organiser/money/law_card.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

#include "base/fatal.hpp"
#include "game/organiser/compose.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/money/law_jobs.hpp"
#include "game/organiser/orders/commands.hpp"
#include "game/organiser/orders/state.hpp"
#include "game/organiser/orders/targets.hpp"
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
  const bool was_open = o.orders.clip.is_open;
  o.orders.clip_open = false;
  // The bribe and area cards prime the clipboard with the gang's targets.
  if (kind == 25 || kind == 26) {
    const std::size_t list = kind == 25 ? 14 : 21;
    std::set<std::uint32_t> ids;
    std::set<orders::Xy> tiles;
    if (const std::shared_ptr<const orders::TargetLists> lists = orders::targets_for(o, s)) {
      ids.insert(lists->lists[list].begin(), lists->lists[list].end());
      for (const orders::Xy& c : orders::cells(lists->grids[list])) tiles.insert(c);
    }
    std::array<std::uint8_t, 16> templ{};
    for (const std::size_t k : kind == 25 ? std::vector<std::size_t>{1, 2, 12} : std::vector<std::size_t>{2, 9, 10, 11, 12, 13, 15})
      templ[k] = 0xFF;
    o.orders.clip.open_template(s, templ, ids, tiles, kind == 26 ? 1 : 0);
    o.orders.clip.hold_back(was_open);
    o.orders.clip_open = o.orders.clip.is_open;
  }
  if (kind == 28) card.money = sim::plans::staff_jobs::campaign_cost(w, compose::player_slot(w));
  m.law_card = std::move(card);
}

std::string_view law_refusal(std::int32_t code) {
  switch (code) {
    case -1: return "Not enough time.";
    case -7: return "Not enough money.";
    case -8: return "Not enough land.";
    case -11: return "Crimes pending.";
    default: return "The lawyer cannot do that.";
  }
}

void law_confirm(Organiser& o, session::Session& s) {
  namespace oi = sim::orders::order_issue;
  State& m = o.money;
  if (!m.law_card) return;
  LawCard& card = *m.law_card;
  if (card.mode != 0) return;
  if (card.kind == 25 && !card.target) return;
  if (card.kind == 26 && grid_tiles(card.area).empty()) return;
  sim::world::World& w = s.world;
  if (!card.again) {
    const LawCard& c = card;
    const std::optional<BitGrid> area = c.kind == 26 ? std::optional<BitGrid>(c.area) : std::nullopt;
    const auto [serial, queued] = s.with_serial([&](sim::world::World& in, std::uint16_t& counter) {
      const auto head = oi::lawyer_head(in, c.kind, c.money, area, c.options, counter);
      return oi::lawyer_give(in, c.lawyer, head, c.kind == 25 && c.target.has_value(), c.kind == 25 ? c.target : std::nullopt);
    });
    card.serial = serial;
    if (queued) {
      card.again = true;
      return;
    }
  }
  card.again = false;
  const std::uint32_t slot = compose::player_slot(w);
  const std::int32_t code = sim::plans::staff_jobs::lawyer_check_player(w, slot, card.lawyer);
  if (code < 0) {
    oi::lawyer_job_remove(w, card.lawyer, card.serial);
    card.message = std::string(law_refusal(code));
    if (const std::optional<std::string_view> sample = orders::refusal_voice(code))
      o.orders.ord.voice_req =
          orders::VoiceReq{std::string(*sample), static_cast<std::uint8_t>(person_sex_female(w, card.lawyer) ? 1 : 0)};
    return;
  }
  if (oi::lawyer_type(card.kind) != 39) {
    o.orders.clip.is_open = false;
    o.orders.clip.typing = false;
    o.orders.clip_open = false;
    o.status = "Lawyer order given.";
    law_view(o, s, true, card.serial, m.law_job_pos);
    return;
  }
  // Going straight ends the game as a week's ending does.
  if (const std::optional<std::size_t> place = session::turns().hof_week_end(w, 4)) s.last_hof_rank = place;
  if (s.last_hof_rank)
    s.phase = session::OverRanked{*s.last_hof_rank, 4, static_cast<std::uint8_t>(*s.last_hof_rank < 3 ? 2 : 3)};
  else
    s.phase = session::Over{4, 0};
  m.law_card.reset();
  m.law_marks.clear();
  o.status = "Your gang goes straight.";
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
      law_confirm(o, s);
      return;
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
