/*
 * Runs the week's processing as numbered steps, two passes over the gang slots: with G slots,
 * steps 0 to G - 1 serve human gangs and G to 2G - 1 computer gangs. Step 0 first does the
 * city-wide and law work, and the last step closes with the goods ledgers. The Run carries the
 * world, the hook and the report through all of them, so the steps are meant to be called in
 * rising order.
 */
#include "sim/week/processing.hpp"

#include "sim/ai/gang_ai.hpp"
#include "sim/ai/gang_ai_turn.hpp"
#include "sim/ai/human_turn.hpp"
#include "sim/economy/goods_ledger.hpp"
#include "sim/law/police_week/cleanup.hpp"
#include "sim/law/police_week/fbi_leaders.hpp"
#include "sim/law/police_week/upkeep.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/access.hpp"
#include "sim/week/week_end.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

namespace {

using enum PhaseStatus;

// The position is the phase number less one and is passed on to ai_turn_phase, so reordering the
// rows changes which work runs under which label. Three rows share a tag, so a tag alone does not
// identify a phase.
constexpr TurnPhase PHASES[] = {
    {"Gang_fix_member_links", 0x6DF710},
    {"Gang_ai_power", 0x6D5D70},
    {"Gang_ai_diplomacy", 0x6DD950},
    {"GangIntel_update (per other gang)", 0x6DEED0},
    {"Gang_ai_dissolve_lieutenants", 0x6D6DA0},
    {"Gang_ai_hire", 0x6D7080},
    {"Gang_ai_plan", 0x6D4690},
    {"Gang_ai_turn: release candidates never joined (+0x27C)", 0x6D6070},
    {"Gang_ai_turn: weekly finance fields +0x4F0..+0x510 = 0", 0x6D6070},
    {"Gang_ai_turn: hostility memory", 0x6D6070},
    {"Gang_ai_meetings", 0x6D6390},
};
// Counted from 1, so it means PHASES[3].
constexpr std::uint32_t INTEL_PHASE = 4;

bool has_tables(const world::World& w) { return w.assets.has_value(); }

// No hook counts as consent.
bool ask_hook(Run& run, std::uint32_t arg) { return !run.ai_turn_hook || run.ai_turn_hook(run.world(), arg); }

}  // namespace

std::span<const TurnPhase> ai_turn_phases() { return PHASES; }

bool ai_turn_step(Run& run, const world::WeekOptions& options, std::uint32_t slot) {
  auto& w = run.world();
  // Asked before anything is touched: a refusal leaves the slot's counters as they were and adds
  // no report entry.
  if (!ask_hook(run, slot)) return false;
  // Cleared ahead of the life check, so a gang that is out also starts the week from zero.
  if (slot < 8) {
    w.week_state.crimes[slot] = 0;
    w.week_state.income[slot] = 0;
    w.week_state.log_flags[slot] = 1;
  }
  const auto& g = gang_data(w, slot);
  // Any one of the three conditions replaces the phases by a single Skipped entry; true is
  // returned so that the following slots still run.
  if (world::life_state(g) != 0 || g.out_of_game != 0 || w.week_state.ai_switch == 0) {
    run.label_only("Gang_ai_turn (gang out, or AI switched off by +0x16EC)", 0x6D6070, slot, Skipped);
    return true;
  }
  for (std::uint32_t i = 0; i < std::size(PHASES); ++i) {
    const std::uint32_t phase = i + 1;
    // Phase 4 only leaves an entry, which keeps the report at one entry per table row for an
    // active gang.
    if (phase == INTEL_PHASE) {
      run.label_only(PHASES[i].label, PHASES[i].tag, slot);
      continue;
    }
    run.step(PHASES[i].label, PHASES[i].tag, slot,
             [&] { return ai::gang_ai_turn::ai_turn_phase(w, slot, phase, options); });
  }
  return true;
}

bool week_processing_step(Run& run, const world::WeekOptions& options, std::uint32_t step) {
  auto& w = run.world();
  const auto g = static_cast<std::uint32_t>(w.gang_bytes());
  // Steps past the end do nothing and succeed. This also covers G = 0, where 2 * g - 1 below would
  // wrap.
  if (step >= 2 * g) return true;
  // Done once a week, before any gang's turn; the recruit terms run outside a phase and so leave
  // no entry.
  if (step == 0) {
    // The street week's recruit terms, from the city as the week starts.
    people::hoods::settle_recruit_terms(w);
    run.step("week-processing: 0x6686C0(game): news text records kept only at crime events", 0x6686C0,
             std::nullopt, [&] {
               law::police_week::prune_event_texts(w);
               return Outcome{};
             });
    run.step("week-processing: 0x4F4C60(FBI): agents' cool-down 0x429750, gang counters +0x15E..+0x169", 0x4F4C60,
             std::nullopt, [&] { return law::police_week::fbi_week_processing(w) ? Outcome{} : Outcome{Skipped, {}}; });
    run.step("week-processing: 0x57A260(police): queued routes' goal lists cleared", 0x57A260, std::nullopt,
             [&] { return law::police_week::police_week_processing(w) ? Outcome{} : Outcome{Skipped, {}}; });
  }
  if (step < g) {
    const std::uint32_t s = step;
    // Slots from 8 up have no computer flag and take the human turn here; the second pass passes
    // them over.
    if (s >= 8 || w.computer_gangs[s] == 0) {
      run.step("Gang_human_turn", 0x6D6860, s, [&] {
        (void)ai::human_turn::human_turn(w, s);
        if (!has_tables(w))
          return Outcome{Partial,
                         "sim::human_turn without the data-file tables (World::with_assets): door bytes and people "
                         "tables missing, out of step"};
        return Outcome{};
      });
    }
  } else {
    const std::uint32_t s = step - g;
    // A stop leaves at once, so if it comes in the last slot the closing work below is not done
    // either.
    if (s < 8 && w.computer_gangs[s] != 0 && !ai_turn_step(run, options, s)) return false;
  }
  // The hook is told that the steps are over; its answer is dropped, as nothing is left to stop.
  if (step == 2 * g - 1) {
    (void)ask_hook(run, 4);
    if (options.goods_ledgers) {
      const std::size_t n = std::min<std::size_t>(w.gang_slots.size(), 8);
      for (std::uint32_t i = 0; i < n; ++i)
        run.step("week-processing step 8: GoodsLedger_reset + GoodsLedger_recalc_capacity", 0x41A1D0, i, [&] {
          // Any note makes the entry Partial, and only the first one is kept.
          auto ledger = economy::goods_ledger::ledger_step(w, i);
          if (!ledger.notes.empty()) return Outcome{Partial, std::move(ledger.notes.front())};
          return Outcome{};
        });
    }
  }
  return true;
}

void hostility_memory(formats::save::objects::person::Gang& gang) {
  ai::gang_ai::apply_hostility_memory(gang.base.base.base.base.hostility, gang.hostility_memory);
}

}  // namespace sim::week
