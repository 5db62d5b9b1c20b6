/*
 * Turns a queued lawyer job back into a job card, either to look at or to set up again. law_view
 * reads the queue from the world on each call and builds a mode 1 card from one job, keeping its
 * index in law_job_pos and its map marks in law_marks. law_edit accepts only such a card: it drops
 * the job at the card's position, issues the check command for the lawyer and passes the kind to
 * law_card_open.
 */
#include "game/organiser/money/law_jobs.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "game/commands/command.hpp"
#include "game/organiser/base/card_kinds.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/money/footprints.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

void law_view(State& m, orders::State& orders_state, const sim::world::World& w, bool by_serial, std::uint32_t serial,
              std::uint32_t position) {
  const std::optional<std::uint32_t> law = lawyer(w);
  if (!law) return;
  const std::vector<sim::orders::order_issue::LawyerJob> jobs = sim::orders::order_issue::lawyer_jobs(w, *law);
  if (jobs.empty()) {
    if (m.law_card) {
      orders_state.clip_open = false;
      m.law_marks.clear();
    }
    m.law_card.reset();
    return;
  }
  // The queue is not empty here, so size - 1 cannot wrap: position 7 in a queue of 3 shows index
  // 2. A serial that matches no job leaves this index standing.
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
  // A type 41 job marks its target's place, once the index is known to lie inside the object list;
  // type 38 marks the tiles of its area; other types leave the marks cleared.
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
  // A copy, so the lawyer, position and kind stay readable whatever happens to the open card
  // below.
  const LawCard card = *m.law_card;
  const std::vector<sim::orders::order_issue::LawyerJob> jobs = sim::orders::order_issue::lawyer_jobs(w, card.lawyer);
  if (card.position < jobs.size()) (void)commands::apply(s, commands::DropLawyerJob{card.lawyer, jobs[card.position].number});
  (void)commands::apply(s, commands::CheckLawyerJobs{card.lawyer, compose::player_slot(w), std::nullopt});
  if (card.kind == 26) load_police_kinds(o.money, w);
  law_card_open(o.money, o.orders, s, card.lawyer, card.kind);
}

}  // namespace game::organiser::money
