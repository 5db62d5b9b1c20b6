/*
 * Carries out the end of a week as two tables of phases, the opening and then the closing one.
 * run_table walks the rows in order, and a row's condition decides whether its body runs once,
 * once per gang slot, or is just named in the report. The bodies share one WeekEnd, which holds
 * the run, the options, the property pass and the slots whose succession is put off. Order
 * matters: later phases read what earlier ones changed, several draw random numbers, and some
 * conditions take the rows after them as a group.
 */
#include "sim/week/week_end.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/core/rng.hpp"
#include "sim/economy/building_remove.hpp"
#include "sim/economy/drift.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/economy/goods_ledger.hpp"
#include "sim/economy/rules.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/attitudes.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/gangs/objects_week.hpp"
#include "sim/gangs/property_lists.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/law/court_week/week.hpp"
#include "sim/law/election_shares.hpp"
#include "sim/law/election_week.hpp"
#include "sim/law/police_week/cleanup.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/law/police_week/detectives.hpp"
#include "sim/law/police_week/fbi_investigations.hpp"
#include "sim/law/police_week/fbi_leaders.hpp"
#include "sim/law/police_week/force.hpp"
#include "sim/law/police_week/mayor.hpp"
#include "sim/law/police_week/planner.hpp"
#include "sim/law/police_week/upkeep.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/map/map_markers/tick.hpp"
#include "sim/news/message_log.hpp"
#include "sim/people/spawn.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/week/access.hpp"
#include "sim/week/block_week.hpp"
#include "sim/week/crime_events_week.hpp"
#include "sim/week/game_end.hpp"
#include "sim/week/gang_week.hpp"
#include "sim/week/illegal_week.hpp"
#include "sim/week/junction_week.hpp"
#include "sim/week/most_wanted.hpp"
#include "sim/week/population_week.hpp"
#include "sim/week/power.hpp"
#include "sim/week/tallies.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

using world::World;

namespace {

namespace pw = law::police_week;

using enum PhaseStatus;

// Indices into the world's list rows. The court top-up and the weekly pass over judges and
// attorneys both go through these names, so the two stay on the same lists.
constexpr std::uint8_t JUDGES_ROW = 9, ATTORNEYS_ROW = 10, GRAVEYARD_ROW = 15;
constexpr std::uint8_t CIVILIANS_ROW = 0, INFORMERS_ROW = 1;

Outcome done() { return {}; }
// For helpers that say whether they had work to do: false becomes Skipped without a note, so a
// week with no police car to delete is reported as skipped.
Outcome done_if(bool ran) { return ran ? Outcome{} : Outcome{Skipped, {}}; }
Outcome with_note(PhaseStatus s, std::string_view note) { return {s, std::string(note)}; }

// Computed in 64 bits so the product cannot wrap. A city of 64 by 40 has 2560 blocks and is large;
// 63 by 40 has 2520 and is not.
bool large_city(std::uint64_t w, std::uint64_t h) { return w * h >= 2560 && !(w < 41 && h < 33); }

// Brings 64-bit counts into the report's 32-bit figures without wrapping: 3,000,000,000 becomes
// 2,147,483,647.
std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t city_w(const world::World& w) { return w.game.city.width; }
std::uint32_t city_h(const world::World& w) { return w.game.city.height; }

// Reads the optional without testing it, so the caller must know that a police object exists. Its
// one user sits in a row that runs under When::Police; fbi_of relies on the FBI conditions in the
// same way.
ObjId police_of(WeekEnd& e) { return *e.world().lists.police; }
ObjId fbi_of(WeekEnd& e) { return *e.world().lists.fbi; }

// Nothing: no game assets; else whether an upkeep summary names classes whose
// weekly work is not built.
std::optional<bool> some_missing(const std::optional<gangs::objects_week::UpkeepSummary>& s) {
  if (!s) return std::nullopt;
  return !s->not_implemented.empty();
}

// The building pass's two tile steps: the illegal week's and the legal week's.
constexpr economy::building_remove::TileSteps TILE_STEPS{
    [](World& w, std::size_t b, std::size_t t, economy::legal_week::LegalWeekTally& tally) {
      illegal_week::Kind2WeekCounts counts;
      illegal_week::week_tile(w, b, t, tally, counts);
      return counts.gang_tiles;
    },
    &economy::legal_week::week_tile};

// Delivery i of the slot's list; whether it is still under way (the week has
// no place for the notes).
bool deliver(World& w, std::uint32_t slot, std::size_t i) {
  // The list is built anew on each call. An index past its end answers "still under way", which
  // makes goods() leave that delivery unbooked.
  const auto items = economy::goods_delivery::world_items(w.gang_slots.at(slot));
  if (i >= items.size()) return true;
  std::vector<std::string> notes;
  return economy::goods_delivery::goods_update_world(w, slot, items[i], notes);
}

// The succession's result code (2: no gang object in the slot).
std::uint8_t succession(World& w, std::uint32_t slot, std::uint64_t clock) {
  // The succession asks for the time through this function; it gets the option's fixed value cut
  // to 32 bits, so a repeated run with the same options sees the same stamp.
  const auto stamp = [clock] { return static_cast<std::uint32_t>(clock); };
  return gangs::succession::result_code(gangs::succession::world_succession_with_clock(w, slot, stamp));
}

// Opening phases.

Outcome week_counter(WeekEnd& e, std::uint32_t) {
  // Raised before the other phases, so the informers' phase and the tutorial test further down see
  // the new week number.
  e.world().week += 1;
  gangs::attitudes::mirror_columns(e.world(), true);
  return done();
}
Outcome reset_speed(WeekEnd& e, std::uint32_t) {
  e.world().speed = 1;
  e.world().week_state.speed_b = 1;
  return done();
}
// The repair counts are dropped here. cleanup() runs the same repair again in the closing phases
// and it is that second result the report keeps.
Outcome fix_references(WeekEnd& e, std::uint32_t) {
  (void)lifecycle::fix_refs::week_fix_references(e.world());
  return done();
}
Outcome clear_most_wanted(WeekEnd& e, std::uint32_t) {
  most_wanted::clear_most_wanted(e.world());
  return done();
}
Outcome heat_map(WeekEnd& e, std::uint32_t) {
  e.world().week_heat_map();
  return done();
}
Outcome free_list(WeekEnd& e, std::uint32_t) {
  e.world().week_state.free_list.clear();
  return done();
}
Outcome logs_clear(WeekEnd& e, std::uint32_t) {
  news::message_log::week_clear(e.world().logs, e.world().player_gang);
  return done();
}
Outcome markers_clear(WeekEnd& e, std::uint32_t) {
  (void)map::map_markers::week_clear(e.world());
  return done();
}
Outcome graveyard(WeekEnd& e, std::uint32_t) {
  // The row is emptied before the retiring starts, so the loop walks its own copy and does not
  // depend on what retire does to the lists.
  const std::vector<ObjId> ids = std::exchange(e.world().lists.rows[GRAVEYARD_ROW], {});
  for (ObjId id : ids) gangs::actions::retire(e.world(), id);
  return done();
}
Outcome drift(WeekEnd& e, std::uint32_t) {
  economy::economy_week_drift(e.world());
  return done();
}
Outcome block_week(WeekEnd& e, std::uint32_t) {
  Figures& f = e.run.report().figures;
  const std::uint32_t blocks = city_w(e.world()) * city_h(e.world());
  // Shared by the calls for the whole city, so it has to outlive the loop.
  KeptPlotRecords kept;
  // The blocks' cells are read from the summary, and each block written is
  // summarised again at once.
  auto& summary = world::tile_summary::kept();
  (void)summary.of(e.world().game.city.blocks);
  for (std::uint32_t b = 0; b < blocks; ++b) {
    (void)block_week_one(e.world(), b, f, &kept);
    summary.catch_up(e.world().game.city.blocks);
  }
  // The figure covers the whole loop: one lot that could not be built marks the phase Partial, but
  // the remaining blocks have still had their week.
  if (f[figure::LOT_BUILDS_NOT_DONE] != 0)
    return with_note(Partial,
                     "Lot_build of record first[7] (Block_set_type 0x545A40) or a record without a builder not ported");
  return done();
}
Outcome property_flags(WeekEnd& e, std::uint32_t) {
  const auto r = economy::tile_sale::property_flags_week(e.world());
  // With 5 properties flagged and 3 sold this adds 2. It adds rather than assigns, so an earlier
  // amount in the figure is kept.
  e.run.report().figures[figure::SALES_MISSED] += static_cast<std::int32_t>(r.flagged - r.sold);
  return done();
}
// Needs the slots in rising order, as run_table supplies them. The shared pass is built at slot 0,
// reused by the following slots and dropped after the last: with 4 gangs it goes when slot 3 is
// done. Keeping it longer would leave a pass built from an older state of the world.
Outcome property_lists(WeekEnd& e, std::uint32_t slot) {
  // The slots' rebuilds run one after another and change only the lists.
  if (slot == 0 || !e.property_pass) e.property_pass.emplace(e.world());
  (void)e.property_pass->rebuild(e.world(), slot);
  if (slot + 1 >= e.world().gang_bytes()) e.property_pass.reset();
  return done();
}
// Gives a row a body that changes nothing, so it goes through run.step like a working phase
// instead of being just labelled.
Outcome nothing(WeekEnd&, std::uint32_t) { return done(); }
Outcome week_tiles(WeekEnd& e, std::uint32_t) {
  (void)economy::building_remove::week_tiles(e.world(), e.options.k7 ? 1 : 0, TILE_STEPS);
  return done();
}
// Three results come back through some_missing: no value means the pass could not run without its
// tables, true means it ran but some classes were left out, and false means it is complete.
Outcome objects_week(WeekEnd& e, std::uint32_t) {
  const auto r = some_missing(gangs::objects_week::objects_week(e.world()));
  if (!r)
    return with_note(Missing,
                     "Objects_week needs the data-file tables (World::with_assets): the civilian weekly draws rand");
  if (*r) return with_note(Partial, "sim::objects_week: some weekly virtuals not implemented");
  return done();
}
Outcome court_staff(WeekEnd& e, std::uint32_t) {
  auto& w = e.world();
  // The shortfall against the constant, not below zero: a target of 12 with 9 on the list gives 3,
  // and with 14 on the list gives 0. The sizes are widened and signed first, so the subtraction
  // cannot wrap.
  const auto want = [&](std::size_t value, std::uint8_t row) {
    return std::max<std::int64_t>(0, std::int64_t{w.tables.constants[value]} -
                                         static_cast<std::int64_t>(w.lists.rows[row].size()));
  };
  // Both shortfalls are fixed before anyone is created, so the loops below do not depend on how
  // creation changes the lists.
  const std::int64_t judges = want(1, JUDGES_ROW), attorneys = want(2, ATTORNEYS_ROW);
  e.run.report().figures[figure::JUDGES_WANTED] = saturate(judges);
  e.run.report().figures[figure::ATTORNEYS_WANTED] = saturate(attorneys);
  std::int64_t judges_made = 0, attorneys_made = 0;
  // A failed creation does not end the loop; successes are counted and compared with the demand
  // afterwards. Judges come before attorneys, and swapping the loops would change the order in
  // which people are made.
  for (std::int64_t i = 0; i < judges; ++i) judges_made += people::spawn::create_judge(w) ? 1 : 0;
  for (std::int64_t i = 0; i < attorneys; ++i) attorneys_made += people::spawn::create_attorney(w) ? 1 : 0;
  if (judges_made < judges || attorneys_made < attorneys)
    return with_note(Missing, "new judges / attorneys need the data-file tables (World::create_judge / create_attorney)");
  return done();
}
Outcome election(WeekEnd& e, std::uint32_t) {
  // The test order matters: the election's week is run by the second operand, so it is reached
  // just while an election is running. Phase 3 closes it.
  if (e.world().week_state.election_running && law::election_week::week_world(e.world()).phase == 3)
    e.world().week_state.election_running = false;
  return done();
}
// The weekly rule decides whether to call the hook that starts an election. Code 0 is a finished
// week and 2 a skipped one. For other codes the result depends on what the hook left behind: its
// own note if the start returned one, a fixed note if it was merely called, and otherwise a note
// that the start did not run.
Outcome mayor(WeekEnd& e, std::uint32_t) {
  bool called = false;
  std::optional<std::string> kept;
  const pw::ElectionHook hook = [&](World& w) {
    called = true;
    auto r = law::election_shares::start_world(w);
    if (auto* note = std::get_if<std::string>(&r)) kept = std::move(*note);
  };
  switch (pw::mayor_week_with(e.world(), hook)) {
    case 0: return done();
    case 2: return {Skipped, {}};
    default: break;
  }
  if (kept) return {Partial, *kept};
  if (called)
    return with_note(Partial,
                     "sim::police_week::mayor_week; week counter past 21: election started "
                     "(sim::election_shares::start_world 0x4BCD00; \r\n                 "
                     "emulator: sds.02 field-equal, run 50 c; other candidate picks code-read)");
  return with_note(Partial, "election start not run");
}
Outcome hostility_drift(WeekEnd& e, std::uint32_t) { return done_if(pw::police_hostility_drift(e.world())); }
Outcome police_cars(WeekEnd& e, std::uint32_t) { return done_if(pw::delete_police_cars(e.world()) != 0); }
// The report's pair of figures is written just when the pass returned counts; on a Missing result
// it keeps what it held.
Outcome detectives(WeekEnd& e, std::uint32_t) {
  const auto o = e.options;
  const auto n = pw::detectives_week_with(e.world(), o.gp1, o.gp2, o.gp7);
  if (!n) return with_note(Missing, "needs the police object and the data-file tables (World::with_assets)");
  e.run.report().detectives = {static_cast<std::int32_t>(n->dissolved), static_cast<std::int32_t>(n->solved)};
  return done();
}
Outcome police_custody(WeekEnd& e, std::uint32_t) { return done_if(pw::custody_week(e.world(), false).has_value()); }
Outcome new_policemen(WeekEnd& e, std::uint32_t) {
  auto& w = e.world();
  const std::int32_t target = police_target(city_w(w), city_h(w), w.tables.constants[8]);
  // Recorded before the recruiting below, so the report shows the need at the start of the phase:
  // a target of 60 and a force of 52 give 8. A force above its target gives 0.
  e.run.report().police_shortfall =
      saturate(std::max<std::int64_t>(0, std::int64_t{target} - pw::force_size(w)));
  if (!pw::new_policemen(w))
    return with_note(Partial, "new policemen: no police object, pool template or data-file assets");
  return done();
}
Outcome dead_tile_entries(WeekEnd& e, std::uint32_t) { return done_if(pw::drop_dead_tile_entries(e.world())); }
Outcome police_events(WeekEnd& e, std::uint32_t) {
  return crime_events_week(e.world(), police_of(e), e.run.report().figures, e.options.gw5);
}
Outcome detective_orders(WeekEnd& e, std::uint32_t) { return done_if(pw::clear_detective_orders(e.world())); }
Outcome patrols(WeekEnd& e, std::uint32_t) {
  // Marks the generator's state under a tag and resets the draw trace to object 0. It is called
  // once here and then handed on, so the patrol pass can set marks between its own steps.
  const auto probe = [&](std::uint32_t tag) {
    core::draw_probe::mark(tag, 0, e.world().rng.state);
    core::rng::draw_trace_set_object(0);
  };
  probe(0x56E725);
  const auto placed = pw::patrols_week_turn(e.world(), e.options.gp5, probe);
  if (!placed) return with_note(Missing, "needs the police object and the data-file tables (World::with_assets)");
  e.run.report().detectives_assigned = *placed;
  return done();
}

// Closing phases.

Outcome fbi_fix(WeekEnd& e, std::uint32_t) {
  lifecycle::fix_refs::FixCounts tally;
  lifecycle::fix_refs::fbi_week_fix(e.world(), fbi_of(e), tally);
  return done();
}
Outcome fbi_cars(WeekEnd& e, std::uint32_t) { return done_if(pw::fbi_cars_week(e.world()).has_value()); }
Outcome fbi_leaders(WeekEnd& e, std::uint32_t) {
  if (pw::fbi_leaders_week(e.world())) return done();
  return with_note(Missing, "needs the FBI object and the data-file tables (World::with_assets)");
}
// The same routine serves both forces; true selects the FBI's custody, as false selects the
// police's in police_custody.
Outcome fbi_custody(WeekEnd& e, std::uint32_t) { return done_if(pw::custody_week(e.world(), true).has_value()); }
Outcome fbi_events(WeekEnd& e, std::uint32_t) {
  return crime_events_week(e.world(), fbi_of(e), e.run.report().figures, e.options.gw5);
}
Outcome leader_orders(WeekEnd& e, std::uint32_t) { return done_if(pw::clear_leader_orders(e.world())); }
Outcome investigations(WeekEnd& e, std::uint32_t) { return done_if(pw::fbi_investigations(e.world()).has_value()); }
Outcome court_cases(WeekEnd& e, std::uint32_t) {
  const auto n = law::court_week::court_cases_week_opts(e.world(), e.options.gl1, e.options.gl2, e.options.gl3);
  // Cases open at the start plus those opened during the week: 4 and 2 give 6. Cases that end in
  // the same week are not taken off.
  e.run.report().court_cases = static_cast<std::int32_t>(n.at_start + n.opened);
  return done();
}
Outcome gang_fix(WeekEnd& e, std::uint32_t slot) {
  (void)gang_data(e.world(), slot);
  (void)lifecycle::fix_refs::gang_fix(e.world(), e.world().gang_slots[slot].gang);
  return done();
}
Outcome gang_update(WeekEnd& e, std::uint32_t slot) {
  return gang_week_update(e.world(), slot, e.run.report().figures, e.options.g8, e.options.gw6);
}
Outcome suspicion(WeekEnd& e, std::uint32_t slot) { return fbi_suspicion_week(e.world(), slot, fbi_of(e)); }
Outcome tally(WeekEnd& e, std::uint32_t) { return business_tally(e.world()); }
// Translates some_missing's three results for the two list phases, court_lists and other_lists, so
// they report alike.
Outcome lists_outcome(std::optional<bool> r) {
  if (!r)
    return with_note(Missing, "needs the data-file tables (World::with_assets): the civilian weekly draws rand");
  if (*r) return with_note(Partial, "sim::objects_week: some classes' weekly virtual not implemented");
  return done();
}
Outcome court_lists(WeekEnd& e, std::uint32_t) {
  static constexpr std::uint8_t rows[] = {JUDGES_ROW, ATTORNEYS_ROW};
  return lists_outcome(some_missing(gangs::objects_week::lists_weekly(e.world(), rows)));
}
Outcome junctions(WeekEnd& e, std::uint32_t) {
  junction_week(e.world(), e.run.report().figures);
  return done();
}
Outcome other_lists(WeekEnd& e, std::uint32_t) {
  static constexpr std::uint8_t rows[] = {8, 4, 5};
  return lists_outcome(some_missing(gangs::objects_week::lists_weekly(e.world(), rows)));
}
Outcome junctions_clear(WeekEnd& e, std::uint32_t) {
  (void)junctions_clear_week(e.world());
  return done();
}
Outcome free_vehicles(WeekEnd& e, std::uint32_t) {
  (void)vehicles::vehicle_week::free_vehicles_week(e.world());
  return done();
}
Outcome trams(WeekEnd& e, std::uint32_t) {
  (void)gangs::objects_week::tram_week(e.world());
  return done();
}
// Declared ahead because the closing table takes its address; the body follows the table.
Outcome goods(WeekEnd& e, std::uint32_t slot);
Outcome cleanup(WeekEnd& e, std::uint32_t) {
  e.run.report().repair = lifecycle::fix_refs::week_fix_references(e.world());
  (void)most_wanted::world_cleanup_week(e.world());
  return done();
}
Outcome civilians(WeekEnd& e, std::uint32_t) {
  auto& w = e.world();
  const std::int32_t base = w.tables.constants[0];
  std::int64_t wanted = base;
  // The division is whole, so the target grows in steps of 1280 blocks: a base of 300 becomes 600
  // for 2560 blocks and is still 600 for 3000. Smaller cities keep the base unchanged.
  if (large_city(city_w(w), city_h(w))) wanted = saturate(std::int64_t{base} * (city_w(w) * city_h(w) / 1280));
  const std::int32_t missing =
      population_week::civilians_to_create(wanted, static_cast<std::int64_t>(w.lists.rows[CIVILIANS_ROW].size()));
  // Set before the test for the data-file tables, so the report shows how many were wanted even
  // when none can be created.
  e.run.report().figures[figure::CIVILIANS_WANTED] = missing;
  if (missing == 0) return done();
  if (!w.assets)
    return with_note(Partial,
                     "creating civilians needs the data-file tables (World::with_assets), not loaded (draws rand)");
  const auto made = people::spawn::create_civilians(w, missing);
  e.run.report().figures[figure::CIVILIANS_CREATED] = static_cast<std::int32_t>(made.size());
  return done();
}
Outcome informers(WeekEnd& e, std::uint32_t) {
  auto& w = e.world();
  // The stock and the counter are passed by reference into the week's state, so this call may move
  // them even when nobody is due. Calling it twice in a week could advance them twice.
  const std::int32_t due = informers_due(w.lists.rows[INFORMERS_ROW].size(), w.week, w.week_state.informer_stock,
                                         w.week_state.informer_counter);
  e.run.report().figures[figure::INFORMERS_DUE] = due;
  if (due <= 0) return done();
  if (!w.assets)
    return with_note(Partial,
                     "spawning type 0x24 (0x663480) needs the data-file tables (World::with_assets): draws rand");
  bool all = true;
  // The spawn stands to the left of && so that it runs on each pass. With the operands swapped,
  // the first failure would skip the remaining spawns and their random draws.
  for (std::int32_t i = 0; i < due; ++i) all = people::spawn::spawn_informer(w).has_value() && all;
  if (!all) return with_note(Partial, "Type24_spawn: no template object for a new informer (RNG out of step)");
  return done();
}
Outcome population(WeekEnd& e, std::uint32_t) {
  const auto r = population_week::population_week_with(e.world(), e.options.g7);
  if (r) return done();
  // Just the lack of a template counts as a pass that stopped part way; other errors are reported
  // as a pass that could not run.
  if (r.error().kind != population_week::PopulationError::NoTemplate)
    return with_note(Missing, "Population_week needs the data-file tables (World::with_assets): draws rand");
  return with_note(Partial, "sim::population_week stopped: no template object for a new person (RNG out of step)");
}
Outcome power(WeekEnd& e, std::uint32_t) { return power_share(e.world()); }
Outcome most_wanted(WeekEnd& e, std::uint32_t) {
  (void)most_wanted::most_wanted_week(e.world());
  return done();
}
Outcome history(WeekEnd& e, std::uint32_t) { return history_week(e.world()); }
// Takes the gang out for the time being. The game end check and the ending callback see the
// cleared byte; deferred_succession later sets it to 1 again and settles the matter.
Outcome human_out(WeekEnd& e, std::uint32_t slot) {
  e.world().week_state.alive[slot] = 0;
  e.run.report().figures[figure::HUMANS_OUT] += 1;
  return done();
}

// A row is a label, a tag, a condition and a body. Rows without a body are either just named in
// the report or handled by run_table itself. The three ComputerOut rows must stay adjacent and in
// this order, since they are taken as one group by position. Where a digit follows an \x escape,
// the string is split in two, because the escape would otherwise swallow the digit.
constexpr PhaseRow OPENING[] = {
    {"Week_end: week counter +0x2594 += 1", 0x65FA00, When::Always, &week_counter},
    {"Sound_week_reset", 0x6ABA70, When::NoCounterpart, nullptr},
    {"Net_week_flush", 0x46AAD0, When::NoCounterpart, nullptr},
    {"Clock_week_reset_speed", 0x74E470, When::KeepSpeed, nullptr},
    {"Clock_week_reset_speed (speed +0x16D8/+0x16D9 = 1)", 0x74E470, When::ResetSpeed, &reset_speed},
    {"Week_fix_references (mayor, police 0x578690, FBI 0x4F7E00, gangs 0x6D9F00, crime events 0x724770, game lists "
     "slot +0x54)",
     0x6635D0, When::Always, &fix_references},
    {"Week_end: most-wanted +0x1E4 / +0x2EE4 cleared", 0x65FA00, When::Always, &clear_most_wanted},
    {"Week_end: block heat map +0x74 = +0x76 \xC3\x97 255 / max", 0x65FA00, When::Always, &heat_map},
    {"Week_end: free list +0x2EC4", 0x65FA00, When::Always, &free_list},
    {"MessageLog_week_clear \xC3\x97" "4", 0x482450, When::Always, &logs_clear},
    {"Window_open 'Week %i has ended.' (+ 0x62EBD0, 0x4A6010)", 0x62CC00, When::NoCounterpart, nullptr},
    {"Popups_close_all (0x62ECF0)", 0x753150, When::NoCounterpart, nullptr},
    {"EventLog 'WEEK %d'", 0x4F5860, When::NoCounterpart, nullptr},
    {"list +0x84 deleted; MapMarker_remove on list +0xA4", 0x51CE40, When::Always, &markers_clear},
    {"graveyard list +0x1C4: List_remove + vtable +8", 0x4A1740, When::Always, &graveyard},
    {"Economy_week_drift", 0x46EE80, When::Always, &drift},
    {"Block_week (every block)", 0x5511A0, When::Always, &block_week},
    {"City_property_flags_week", 0x6654C0, When::Always, &property_flags},
    {"Fan gang merger (gang_merger::week_end)", 0x6D1410, When::ComputerOut, nullptr},
    {"Gang_succession (AI gang)", 0x6D1410, When::ComputerOut, nullptr},
    {"Week_end: AI gang out (alive byte +0x20C = 0)", 0x65FA00, When::ComputerOut, nullptr},
    {"Gang_rebuild_property_lists", 0x6E0890, When::PerSlot, &property_lists},
    {"Block_clear_destroyed: kind-2/4 virtual +0x18 (suspicion byte reset 0x6EC950)", 0x6ED000, When::Always,
     &nothing},
    {"Block_clear_destroyed: kind-6 / kind-7 virtual +0x18 (0x52D330 / 0x55F270)", 0x52D330, When::Always, &nothing},
    {"Block_tiles_week: per anchor tile +0x18, then Building_remove_destroyed of shut-down anchors", 0x557AF0,
     When::Always, &week_tiles},
    {"Objects_week", 0x660B70, When::Always, &objects_week},
    {"Court_staff_top_up", 0x663080, When::Always, &court_staff},
    {"Election_week", 0x4BD310, When::Always, &election},
    {"mayor +0x2A4 weekly (vtable +0x50 = 0x4C32F0)", 0x4C32F0, When::Always, &mayor},
    {"police weekly: hostility drift (0x573BA0 people)", 0x56D5E0, When::Police, &hostility_drift},
    {"police weekly: police cars +0xD8 deleted", 0x56D5E0, When::Police, &police_cars},
    {"police weekly: detectives' weekly (Detective_week 0x7425E0) and the pool's (0x516230)", 0x7425E0, When::Police,
     &detectives},
    {"police weekly: custody list +0xB8", 0x56D5E0, When::Police, &police_custody},
    {"police weekly: new policemen up to g_const_police", 0x573720, When::Police, &new_policemen},
    {"police weekly: dead entries of the tile lists of kinds 3 / 8", 0x57E590, When::Police, &dead_tile_entries},
    {"police +0x29C weekly (vtable +0x50): crime events", 0x56D5E0, When::Police, &police_events},
    {"police weekly: 0x74AF90 per detective (last queued order current, goals cleared)", 0x74AF90, When::Police,
     &detective_orders},
    {"police weekly: guards 0x575330, Police_allocate_stations 0x574DF0, patrols 0x575F40, Police_assign_detectives "
     "0x576B30, area patrols 0x577450",
     0x575330, When::Police, &patrols},
};

// The two SlotFixUpdate rows must stay neighbours, as run_table runs them in pairs. HumanOut has
// to come before GameEnd, and DeferredSuccession after HallOfFame, so that the end of the game is
// judged with the beaten human gangs marked as out and before a successor can bring them back.
constexpr PhaseRow CLOSING[] = {
    {"FBI +0x2A0 vtable +0x54 (Fbi_week_fix_refs, again)", 0x4F7E00, When::Fbi, &fbi_fix},
    {"FBI weekly: car list +0x118 (virtuals +4, +0x3C, +0x34, +8)", 0x4F4340, When::Fbi, &fbi_cars},
    {"FBI weekly: leaders' weekly (Leader_week 0x580360) and the pool's (0x5D1EC0)", 0x580360, When::Fbi,
     &fbi_leaders},
    {"FBI weekly: custody list +0xF8", 0x4F4340, When::Fbi, &fbi_custody},
    {"FBI +0x2A0 weekly (vtable +0x50): crime events", 0x4F4340, When::Fbi, &fbi_events},
    {"FBI weekly: 0x587930 per leader (last queued order current, others than investigations deleted)", 0x587930,
     When::Fbi, &leader_orders},
    {"Fbi_investigations: raids, accountants, investigators, wanted sweep, accountant checks", 0x4F5AE0, When::Fbi,
     &investigations},
    {"Court_cases_week (cases = chunk 16)", 0x484CF0, When::Always, &court_cases},
    {"gang vtable +0x54 (Gang_week_fix_refs, again)", 0x6D9F00, When::SlotFixUpdate, &gang_fix},
    {"Gang_week_update", 0x6CFB30, When::SlotFixUpdate, &gang_update},
    {"FbiSuspicion_week", 0x4F5860, When::FbiPerSlot, &suspicion},
    {"FbiSuspicion_week (no FBI object)", 0x4F5860, When::NoFbi, nullptr},
    {"Business_tally_week", 0x669390, When::Always, &tally},
    {"vtable +0x50 on lists +0xE4, +0x104 (judges, attorneys)", 0x65FA00, When::Always, &court_lists},
    {"Junction_week (list +0xC4)", 0x624550, When::Always, &junctions},
    {"vtable +0x50 on lists +0x27C, +0x64, +0x124", 0x65FA00, When::Always, &other_lists},
    {"Junction_clear_week (1353 slots)", 0x47F150, When::Always, &junctions_clear},
    {"vtable +0x34 on lists +0x23C, +0x25C (trucks 0x606100, cars 0x5FA3D0 -> 0x615B90)", 0x615B90, When::Always,
     &free_vehicles},
    {"vtable +0x34 on list +0x21C (trams, 0x622790)", 0x622790, When::Always, &trams},
    {"GoodsWeek", 0x41E260, When::PerSlot, &goods},
    {"World_cleanup_week", 0x663A00, When::Always, &cleanup},
    {"Civilians top-up (Civilian_ctor + vtable +0xC + List_add_unique 0x434660)", 0x5D1D20, When::Always, &civilians},
    {"Type24_week", 0x6633F0, When::Always, &informers},
    {"Population_week", 0x661160, When::Always, &population},
    {"PowerShare_week", 0x6608E0, When::Always, &power},
    {"MostWanted_week", 0x5C4C20, When::Always, &most_wanted},
    {"History_week", 0x43B370, When::Always, &history},
    {"Week_end: human gang out, elimination deferred", 0x65FA00, When::HumanOut, &human_out},
    {"GameEnd_check", 0x666F40, When::GameEnd, nullptr},
    {"HallOfFame_add (front end: game::hof)", 0x667DA0, When::HallOfFame, nullptr},
    {"Gang_succession (human gang, deferred)", 0x6D1410, When::DeferredSuccession, nullptr},
};

// Moves the slot's deliveries on, books those that have arrived in the ledger, stores the goods,
// retires the vehicles and pays the week's sales into the gang's cash. A slot without deliveries,
// or with its goods switched off, returns early and gets no sales income from here.
Outcome goods(WeekEnd& e, std::uint32_t slot) {
  auto& w = e.world();
  if (slot >= w.gang_slots.size()) return done();
  auto& gs = w.gang_slots[slot];
  // The bound of 8 is tested before goods_on is indexed, so the order of these conditions has to
  // stay.
  if (gs.deliveries.empty() || slot >= 8 || !w.week_state.goods_on[slot]) return done();
  auto& ledger = gs.stats;
  // Counters up to index 25 are used below, so a shorter ledger stops the program instead of being
  // read past its end.
  if (ledger.size() < 26) base::fatal(base::cat("goods ledger of slot ", slot, " holds ", ledger.size(), " counters"));
  Figures& f = e.run.report().figures;
  for (std::size_t i = 0; i < gs.deliveries.size(); ++i) {
    auto& d = gs.deliveries[i];
    // The low two bits choose one of three counters, 0 to 2; the value 3 has none, and such a
    // delivery is neither moved nor booked.
    if ((d.flags & 3) == 3) continue;
    // Bit 4 chooses between two banks of counters. Flags of 0x15 give 17 + 1, so the amount goes
    // to counter 18; flags of 0x11 give counter 9.
    const std::size_t first = (d.flags & 4) ? 17 : 8;
    // Bit 0x10 marks an arrival. A delivery that already has it is booked without being moved
    // again; one still under way after deliver() is left out of the ledger this week.
    if ((d.flags & 0x10) == 0) {
      f[figure::DELIVERIES] += 1;
      if (deliver(w, slot, i)) continue;
      d.flags |= 0x10;
    }
    ledger[first + (d.flags & 3)] += d.amount;
  }
  // The storage step runs when one of the three kinds has a non-zero sum over the two banks.
  if (ledger[8] + ledger[17] != 0 || ledger[9] + ledger[18] != 0 || ledger[10] + ledger[19] != 0) {
    f[figure::STORAGE_RUNS] += 1;
    (void)economy::goods_ledger::goods_week_storage(w, slot);
  }
  // A copy, so that the loop stays valid if retiring a vehicle changes the slot's list. It covers
  // the whole list, including deliveries that were skipped or are still under way.
  const auto vehicles = gs.deliveries;
  for (const auto& d : vehicles) vehicles::vehicle_retire::retire_vehicle(w, d.vehicle, false);
  // Adds the counters 8 to 10 and 17 to 19 to those three places further on: 5 in counter 8 and 20
  // in counter 11 leave 25 in counter 11. The source counters keep their values here.
  ledger[11] += ledger[8];
  ledger[20] += ledger[17];
  ledger[12] += ledger[9];
  ledger[21] += ledger[18];
  ledger[13] += ledger[10];
  ledger[22] += ledger[19];
  const std::int32_t income = goods_income(static_cast<std::int32_t>(ledger[23]), static_cast<std::int32_t>(ledger[24]),
                                           static_cast<std::int32_t>(ledger[25]));
  auto& g = gang_data_mut(w, slot);
  // Cash and income are unsigned, and the cast lets a negative result subtract through wrapping:
  // 200 plus an income of -50 leaves 150.
  g.other_income += static_cast<std::uint32_t>(income);
  g.cash += static_cast<std::uint32_t>(income);
  core::money_trace::book(slot, "goods sold", income);
  return done();
}

std::size_t width(const world::World& w) { return w.gang_bytes(); }

// A row without a body is entered in the report by name alone, as Skipped for KeepSpeed and NoFbi
// and as Done otherwise. A body that runs once for the whole world is given slot 0 and ignores it.
void run_row(WeekEnd& e, const PhaseRow& row, std::optional<std::uint32_t> slot) {
  if (!row.body) {
    e.run.label_only(row.label, row.tag, slot, row.when == When::KeepSpeed || row.when == When::NoFbi ? Skipped : Done);
    return;
  }
  e.run.step(row.label, row.tag, slot, [&] { return row.body(e, slot.value_or(0)); });
}

// The slot bound comes first so that the per-gang tables are not read beyond their eight entries.
bool alive_computer(const world::World& w, std::uint32_t s) {
  return s < 8 && w.week_state.alive[s] != 0 && w.computer_gangs[s] != 0;
}

// Expects exactly the merger, succession and alive-byte rows, in that order. A living computer
// gang that is out is first offered to the merger, if that is switched on, and then to the
// succession. The alive byte falls just when neither step has helped.
void computer_gangs_out(WeekEnd& e, std::span<const PhaseRow> rows) {
  auto& w = e.world();
  for (std::uint32_t s = 0; s < width(w); ++s) {
    if (!alive_computer(w, s) || !gang_out(w, s)) continue;
    if (w.week_state.merger_on) {
      std::uint8_t kind = 0;
      e.run.step(rows[0].label, rows[0].tag, s, [&] {
        kind = static_cast<std::uint8_t>(gangs::gang_merger::week_end(w, s).kind);
        return done();
      });
      // A merger result of 4 finishes this gang's treatment: it gets no succession and its alive
      // byte is not touched here.
      if (kind == 4) continue;
    }
    e.run.step(rows[1].label, rows[1].tag, s, [&] {
      if (succession(w, s, e.options.succession_clock) == 2)
        return with_note(Missing, "no gang object in this slot");
      return done();
    });
    // Asked again because the succession may have put the gang back in play; the answer from the
    // top of the loop is stale by now.
    if (gang_out(w, s))
      e.run.step(rows[2].label, rows[2].tag, s, [&] {
        w.week_state.alive[s] = 0;
        return done();
      });
  }
}

// Settles the human gangs that HumanOut set aside. The alive byte goes back to 1 before the
// succession runs and is cleared again if the gang is still out afterwards, so the byte ends up
// showing the final state.
void deferred_succession(WeekEnd& e, const PhaseRow& row) {
  auto& w = e.world();
  for (std::uint32_t s = 0; s < 8; ++s) {
    if (!e.deferred[s]) continue;
    e.run.step(row.label, row.tag, s, [&] {
      w.week_state.alive[s] = 1;
      const std::uint8_t code = succession(w, s, e.options.succession_clock);
      if (gang_out(w, s)) w.week_state.alive[s] = 0;
      if (code == 2) return with_note(Missing, "no gang object in this slot");
      return done();
    });
  }
}

// The week number has already been raised by week_counter, so 1 and 2 are the values after that
// step.
bool tutorial_shortcut(const world::World& w) { return (w.week == 1 || w.week == 2) && w.tutorial != 0; }

void run_table(WeekEnd& e, std::span<const PhaseRow> rows, const Ending* ending) {
  auto& w = e.world();
  // Read once per table: a police or FBI object that appears or goes while the table runs does not
  // change which of its rows are taken.
  const bool police = w.lists.police.has_value(), fbi = w.lists.fbi.has_value();
  bool shortcut = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PhaseRow& row = rows[i];
    switch (row.when) {
      case When::Always: run_row(e, row, std::nullopt); break;
      case When::NoCounterpart: e.run.no_counterpart(row.label, row.tag); break;
      case When::KeepSpeed:
        if (e.options.keep_speed) run_row(e, row, std::nullopt);
        break;
      case When::ResetSpeed:
        if (!e.options.keep_speed) run_row(e, row, std::nullopt);
        break;
      case When::PerSlot:
        for (std::uint32_t s = 0; s < width(w); ++s) run_row(e, row, s);
        break;
      case When::Police:
        if (police) run_row(e, row, std::nullopt);
        break;
      case When::Fbi:
        if (fbi) run_row(e, row, std::nullopt);
        break;
      case When::NoFbi:
        if (!fbi) run_row(e, row, std::nullopt);
        break;
      case When::FbiPerSlot:
        if (fbi)
          for (std::uint32_t s = 0; s < width(w); ++s) run_row(e, row, s);
        break;
      case When::ComputerOut:
        // The group covers this row and the next two; adding 2 here and 1 in the loop header steps
        // past all three.
        computer_gangs_out(e, rows.subspan(i, 3));
        i += 2;
        break;
      case When::SlotFixUpdate:
        // Fix and update alternate slot by slot, so gang 1's references are repaired after gang
        // 0's update and not before it.
        for (std::uint32_t s = 0; s < width(w); ++s) {
          run_row(e, rows[i], s);
          run_row(e, rows[i + 1], s);
        }
        i += 1;
        break;
      case When::HumanOut:
        e.deferred = {};
        for (std::uint32_t s = 0; s < 8 && s < width(w); ++s) {
          // Picks human gangs that were still alive until now, so a gang already out is not
          // counted again or given another succession.
          if (w.week_state.alive[s] == 0 || w.computer_gangs[s] != 0 || !gang_out(w, s)) continue;
          e.deferred[s] = true;
          run_row(e, row, s);
        }
        break;
      case When::GameEnd:
        // The tutorial's first weeks end with code 1 without consulting the game end rules. The
        // hall of fame entries are then left out, but the ending callback is still called.
        if (tutorial_shortcut(w)) {
          shortcut = true;
          e.run.report().game_end = 1;
          break;
        }
        e.run.step(row.label, row.tag, std::nullopt, [&] {
          const std::uint8_t ending_byte = game_end::game_end_week(w, end_player_slot(w), e.options.g4);
          // A zero is not stored, so the report's value stays empty and the callback can tell that
          // the game goes on.
          if (ending_byte != 0) e.run.report().game_end = ending_byte;
          return done();
        });
        break;
      case When::HallOfFame:
        if (!shortcut)
          for (std::uint32_t s = 0; s < 8 && s < width(w); ++s)
            if (w.computer_gangs[s] == 0) e.run.no_counterpart(row.label, row.tag, s);
        // Null while the opening table runs. The callback comes before the deferred successions,
        // so it still sees those human gangs as out.
        if (ending) (*ending)(w, e.run.report().game_end);
        break;
      case When::DeferredSuccession: deferred_succession(e, row); break;
    }
  }
}

}  // namespace

std::span<const PhaseRow> opening_phases() { return OPENING; }
std::span<const PhaseRow> closing_phases() { return CLOSING; }

// A gang is out when its own flag says so, when its life state is not 0, or when it is in debt.
// Cash is stored unsigned and read as signed: 0xFFFFFFCE is -50 and counts as debt, while exactly
// 0 does not.
bool gang_out(const world::World& w, std::uint32_t slot) {
  const auto& g = gang_data(w, slot);
  return g.out_of_game != 0 || world::life_state(g) != 0 || static_cast<std::int32_t>(g.cash) < 0;
}

// With four slots or fewer the player's slot is held to 3 at most, so player 6 becomes 3; with
// more slots it is used as it is.
std::uint8_t end_player_slot(const world::World& w) {
  return w.gang_slots.size() > 4 ? w.player_gang : std::min<std::uint8_t>(w.player_gang, 3);
}

std::int32_t police_target(std::uint32_t width, std::uint32_t height, std::int32_t base) {
  return pw::force_target(width, height, base);
}

std::int32_t goods_rate(std::int32_t v) { return economy::rules::sale_factor(v); }

std::int32_t goods_income(std::int32_t a, std::int32_t b, std::int32_t c) { return economy::rules::sale_income(a, b, c); }

// The list size is capped at 2^30 before it is converted, and the week is passed on merely as zero
// or not. Stock and counter belong to the caller and are passed through for updating.
std::int32_t informers_due(std::size_t n, std::uint32_t week, std::int32_t& stock, std::int32_t& counter) {
  return population_week::type24_week(static_cast<std::int64_t>(std::min<std::size_t>(n, 1u << 30)), week != 0, stock,
                                      counter);
}

// One WeekEnd serves both tables, so what the phases keep in it lasts through the whole week end.
// The ending callback goes to the closing table alone.
void week_end(Run& run, const world::WeekOptions& options, const Ending& ending) {
  WeekEnd e{run, options, {}};
  run_table(e, OPENING, nullptr);
  run_table(e, CLOSING, &ending);
}

}  // namespace sim::week
