#include "game/organiser/money/law_jobs.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/fatal.hpp"
#include "game/organiser/card_kinds.hpp"
#include "game/organiser/compose.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

void law_view(Organiser& o, session::Session& s, bool by_serial, std::uint32_t serial, std::uint32_t position) {
  const sim::world::World& w = s.world;
  State& m = o.money;
  const std::optional<std::uint32_t> law = lawyer(w);
  if (!law) return;
  const std::vector<sim::orders::order_issue::LawyerJob> jobs = sim::orders::order_issue::lawyer_jobs(w, *law);
  if (jobs.empty()) {
    if (m.law_card) {
      o.orders.clip_open = false;
      m.law_marks.clear();
    }
    m.law_card.reset();
    return;
  }
  std::size_t i = std::min<std::size_t>(position, jobs.size() - 1);
  if (by_serial) {
    const auto hit = std::find_if(jobs.begin(), jobs.end(), [&](const auto& j) { return j.number == serial; });
    if (hit != jobs.end()) i = static_cast<std::size_t>(hit - jobs.begin());
  }
  m.law_job_pos = static_cast<std::uint32_t>(i);
  const sim::orders::order_issue::LawyerJob& job = jobs[i];
  LawCard card;
  card.mode = 1;
  card.position = static_cast<std::uint32_t>(i);
  card.target = job.target;
  card.area = job.type == 38 ? blocks_to_tiles(w, job.area) : tiles_grid(w);
  card.lawyer = *law;
  card.money = job.value;
  card.options = static_cast<std::uint16_t>(job.flags & 0x102);
  card.kind = card_kind_of(job.type);
  m.law_marks.clear();
  if (job.type == 41 && job.target && *job.target < w.objects.size()) {
    if (const auto* e = w.obj(*job.target).data.entity()) m.law_marks.push_back({e->pos.x, e->pos.y});
  } else if (job.type == 38) {
    m.law_marks = grid_tiles(card.area);
  }
  m.law_card = std::move(card);
}

void law_edit(Organiser& o, session::Session& s) {
  State& m = o.money;
  if (!m.law_card || m.law_card->mode != 1) return;
  sim::world::World& w = s.world;
  const LawCard card = *m.law_card;
  const std::vector<sim::orders::order_issue::LawyerJob> jobs = sim::orders::order_issue::lawyer_jobs(w, card.lawyer);
  if (card.position < jobs.size())
    sim::orders::order_issue::lawyer_job_remove(w, card.lawyer, jobs[card.position].number);
  (void)sim::plans::staff_jobs::lawyer_check_player(w, compose::player_slot(w), card.lawyer);
  if (card.kind == 26) o.calls.police_kinds(o, s);
  o.calls.law_card_open(o, s, card.lawyer, card.kind);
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
