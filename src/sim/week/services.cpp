#include "sim/week/services.hpp"

#include <algorithm>
#include <variant>

#include "base/fatal.hpp"
#include "sim/gangs/attitudes.hpp"
#include "sim/economy/building_remove.hpp"
#include "sim/economy/drift.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/economy/goods_ledger.hpp"
#include "sim/plans/lt_week.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/books.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/gangs/member_links.hpp"
#include "sim/gangs/property_lists.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/law/captive_week.hpp"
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
#include "sim/people/spawn.hpp"
#include "sim/map/map_markers/tick.hpp"
#include "sim/news/build.hpp"
#include "sim/news/message_log.hpp"
#include "sim/people/hoods.hpp"
#include "sim/map/person_place.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/week/block_week.hpp"
#include "sim/week/game_end.hpp"
#include "sim/week/gang_week.hpp"
#include "sim/week/junction_week.hpp"
#include "sim/week/illegal_week.hpp"
#include "sim/week/most_wanted.hpp"
#include "sim/gangs/objects_week.hpp"
#include "sim/week/population_week.hpp"
#include "sim/week/power.hpp"
#include "sim/week/tallies.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

namespace {

// Whether an upkeep summary names classes whose weekly work is not built.
std::optional<bool> some_missing(const std::optional<gangs::objects_week::UpkeepSummary>& s) {
  if (!s) return std::nullopt;
  return !s->not_implemented.empty();
}

// The court officers' values of the week's lists, and back.
std::vector<crime_events::Officer> officers_of_entries(const std::vector<OfficerEntry>& list) {
  std::vector<crime_events::Officer> out;
  out.reserve(list.size());
  for (const auto& o : list) out.push_back(o.officer);
  return out;
}

void store_officers(std::vector<OfficerEntry>& list, const std::vector<crime_events::Officer>& values) {
  for (std::size_t i = 0; i < list.size() && i < values.size(); ++i) list[i].officer = values[i];
}

// The books in the record's unsigned words, settled by the gang's rule.
ClosedBooks settle(const Books& b, const BookFigures& f) {
  const auto i = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
  const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
  gangs::books::WeekFacts facts;
  facts.running = f.running ? 1 : 0;
  facts.land_value = f.campaign_sum;
  facts.bribes_ran = f.bribes ? 1 : 0;
  facts.bribes_paid = i(f.bribe_amount);
  facts.divisor = i(f.campaign_divisor);
  facts.computer_gang = f.human ? 0 : 1;
  facts.level = f.difficulty_class;
  facts.accountant_state = f.accountant_flag;
  facts.keeps_cut = static_cast<std::uint8_t>(f.accountant_word & 0xFF);
  facts.intelligence = static_cast<std::uint8_t>(f.accountant_word >> 8);
  const auto s = gangs::books::close_books(
      {i(b.legal_income), i(b.illegal_income), i(b.other_income), i(b.wages), i(b.f_500), i(b.f_504), i(b.f_508),
       i(b.cash)},
      facts);
  const auto& o = s.books;
  return {{u(o.legal_income), u(o.illegal_income), u(o.other_income), u(o.wages), u(o.f_500), u(o.f_504),
           u(o.f_508), u(o.cash)},
          u(s.tax),
          u(s.hidden),
          u(s.tax_paid),
          u(s.allowance),
          s.left_race != 0};
}

}  // namespace


WeekServices WeekServices::standard() {
  WeekServices s;
  // City generation.
  s.mirror_columns = &gangs::attitudes::mirror_columns;

  // Reference repair and weekly upkeep.
  s.week_fix_references = &lifecycle::fix_refs::week_fix_references;
  s.fbi_week_fix = [](World& w, ObjId fbi) {
    lifecycle::fix_refs::FixCounts tally;
    lifecycle::fix_refs::fbi_week_fix(w, fbi, tally);
  };
  s.gang_fix = [](World& w, ObjId gang) { (void)lifecycle::fix_refs::gang_fix(w, gang); };
  s.objects_week = [](World& w) { return some_missing(gangs::objects_week::objects_week(w)); };
  s.lists_weekly = [](World& w, std::span<const std::uint8_t> rows) {
    return some_missing(gangs::objects_week::lists_weekly(w, rows));
  };
  s.tram_week = [](World& w) { (void)gangs::objects_week::tram_week(w); };

  // People's week.
  s.clear_most_wanted = &most_wanted::clear_most_wanted;
  s.most_wanted_week = [](World& w) { (void)most_wanted::most_wanted_week(w); };
  s.world_cleanup_week = [](World& w) { (void)most_wanted::world_cleanup_week(w); };

  // World model and economy.
  s.week_heat_map = [](World& w) { w.week_heat_map(); };
  s.economy_week_drift = &economy::economy_week_drift;
  s.create_judge = [](World& w) { return sim::people::spawn::create_judge(w).has_value(); };
  s.create_attorney = [](World& w) { return sim::people::spawn::create_attorney(w).has_value(); };
  s.property_flags_week = [](World& w) {
    const auto r = economy::tile_sale::property_flags_week(w);
    return static_cast<std::int32_t>(r.flagged - r.sold);
  };
  s.block_week_one = [](World& w, std::uint32_t block, Figures& f) {
    LinkMapHandle links = w.tile_links.link_map();
    (void)sim::week::block_week_one(w, block, links, f);
  };
  s.building_remove_week_tiles = [](World& w, bool k7) {
    static constexpr economy::building_remove::TileSteps steps{
        [](World& w, std::size_t b, std::size_t t, economy::legal_week::LegalWeekTally& tally) {
          illegal_week::Kind2WeekCounts counts;
          illegal_week::week_tile(w, b, t, tally, counts);
          return counts.gang_tiles;
        },
        &economy::legal_week::week_tile};
    (void)economy::building_remove::week_tiles(w, k7 ? 1 : 0, steps);
  };
  s.create_civilians = [](World& w, std::int32_t n) {
    return static_cast<std::int32_t>(sim::people::spawn::create_civilians(w, n).size());
  };
  s.spawn_informer = [](World& w) { return sim::people::spawn::spawn_informer(w).has_value(); };

  // Gang roster and gang state.
  s.retire = &gangs::actions::retire;
  s.gang_merger_week_end = [](World& w, std::uint32_t slot) -> std::uint8_t {
    return static_cast<std::uint8_t>(gangs::gang_merger::week_end(w, slot).kind);
  };
  s.world_succession_with_clock = [](World& w, std::uint32_t slot, std::uint64_t clock) -> std::uint8_t {
    const auto stamp = [clock] { return static_cast<std::uint32_t>(clock); };
    return gangs::succession::result_code(gangs::succession::world_succession_with_clock(w, slot, stamp));
  };
  s.rebuild_property_lists = [](World& w, std::uint32_t slot) {
    (void)gangs::property_lists::rebuild_property_lists(w, slot);
  };

  // Elections, police, FBI and courts.
  s.election_week = [](World& w) {
    if (law::election_week::week_world(w).phase == 3) w.week_state.election_running = false;
  };
  s.election_start_world = [](World& w) -> std::optional<std::string> {
    auto r = law::election_shares::start_world(w);
    if (auto* note = std::get_if<std::string>(&r)) return std::move(*note);
    return std::nullopt;
  };
  s.mayor_week_with = &law::police_week::mayor_week_with;
  s.police_hostility_drift = &law::police_week::police_hostility_drift;
  s.delete_police_cars = [](World& w) { return law::police_week::delete_police_cars(w) != 0; };
  s.detectives_week_with = [](World& w, bool gp1, bool gp2, bool gp7) -> std::optional<std::array<std::int32_t, 2>> {
    const auto n = law::police_week::detectives_week_with(w, gp1, gp2, gp7);
    if (!n) return std::nullopt;
    return std::array<std::int32_t, 2>{static_cast<std::int32_t>(n->dissolved), static_cast<std::int32_t>(n->solved)};
  };
  s.custody_week = [](World& w, bool fbi) { return law::police_week::custody_week(w, fbi).has_value(); };
  s.force_size = [](World& w) { return law::police_week::force_size(w); };
  s.new_policemen = &law::police_week::new_policemen;
  s.drop_dead_tile_entries = &law::police_week::drop_dead_tile_entries;
  s.clear_detective_orders = &law::police_week::clear_detective_orders;
  s.patrols_week_hooks = [](World& w, bool gp5, const ProbeHook& probe) -> std::optional<std::int32_t> {
    return law::police_week::patrols_week_turn(w, gp5, probe);
  };
  s.fbi_cars_week = [](World& w) { return law::police_week::fbi_cars_week(w).has_value(); };
  s.fbi_leaders_week = [](World& w) { return law::police_week::fbi_leaders_week(w).has_value(); };
  s.clear_leader_orders = &law::police_week::clear_leader_orders;
  s.fbi_investigations = [](World& w) { return law::police_week::fbi_investigations(w).has_value(); };
  s.court_cases_week_opts = [](World& w, bool gl1, bool gl2, bool gl3) -> std::int32_t {
    const auto n = law::court_week::court_cases_week_opts(w, gl1, gl2, gl3);
    return static_cast<std::int32_t>(n.at_start + n.opened);
  };

  // Weekly turn, the other share.
  s.crime_events_week = [](World& w, ObjId owner, Figures& f, bool gw5) {
    return sim::week::crime_events_week(w, owner, f, gw5, standard());
  };
  s.gang_week_update = [](World& w, std::uint32_t slot, Figures& f, bool g8, bool gw6) {
    return sim::week::gang_week_update(w, slot, f, g8, gw6, standard());
  };
  s.fbi_suspicion_week = &sim::week::fbi_suspicion_week;
  s.business_tally = &sim::week::business_tally;
  s.junctions_clear_week = [](World& w) { (void)sim::week::junctions_clear_week(w); };
  s.power_share = [](World& w) { return sim::week::power_share(w); };
  s.history_week = [](World& w) { return sim::week::history_week(w); };
  s.population_week_with = [](World& w, bool g7) -> std::optional<bool> {
    const auto r = population_week::population_week_with(w, g7);
    if (r) return std::nullopt;
    return r.error().kind == population_week::PopulationError::NoTemplate;
  };
  s.junction_week = &sim::week::junction_week;
  s.game_end_week = &game_end::game_end_week;

  // The gang week's services.
  s.hostile_blocks = [](World& w, std::uint32_t slot) { (void)gangs::gang_week_update::hostile_blocks(w, slot); };
  s.intel_week = &gangs::gang_week_update::intel_week;
  s.captives_walk = [](World& w, std::uint32_t slot, bool in_game) {
    (void)law::captive_week::captives_walk(w, slot, in_game);
    return CaptivesWalk{};
  };
  s.hq_check = &gangs::gang_week_update::hq_check;
  s.gang_die = &gangs::gang_week_update::gang_die;
  s.vehicles_week = [](World& w, std::uint32_t slot, const CaptivesWalk&) {
    (void)gangs::gang_week_update::vehicles_week(w, slot);
  };
  s.lawyer_weeks = [](World& w, std::uint32_t slot) { (void)gangs::gang_week_update::lawyer_weeks(w, slot); };
  s.set_gang_pos = [](World& w, ObjId gang, formats::save::objects::Pos p) {
    const auto packed = std::uint64_t{static_cast<std::uint16_t>(p.x)} |
                        std::uint64_t{static_cast<std::uint16_t>(p.y)} << 16 | std::uint64_t{p.f_4} << 32 |
                        std::uint64_t{p.f_5} << 40;
    map::person_place::person_set_pos(w, *w.place_map_shared(), gang, packed);
  };
  s.gang_lists_week = [](World& w, std::uint32_t slot, bool g8, bool gw6, MemberLists&) {
    gangs::takings::MemberWeekRecord record;
    plans::lt_week::gang_lists_week(w, slot, g8, gw6, record);
  };
  s.staff_week = [](World& w, std::uint32_t slot, const MemberLists&) {
    (void)gangs::gang_week_update::staff_week(w, slot);
  };
  s.new_recruit_needed = [](World& w, std::uint32_t slot) { return gangs::gang_week_update::new_recruit_needed(w, slot); };
  s.new_recruit = [](World& w, std::uint32_t slot) {
    return static_cast<std::uint8_t>(gangs::gang_week_update::new_recruit(w, slot, [](World& w) -> std::optional<ObjId> {
      const auto id = population_week::new_hood(w);
      return id ? std::optional<ObjId>(*id) : std::nullopt;
    }));
  };
  s.gang_size = [](World& w, std::uint32_t slot) { return people::hoods::slot_size(w, slot); };
  s.gang_pay_wages = [](World& w, ObjId gang) {
    return static_cast<std::uint32_t>(people::hoods::gang_pay_wages(w, gang).hostility_rise);
  };
  s.wage_hostility = [](World& w, std::uint32_t slot, std::uint32_t unpaid) {
    (void)gangs::gang_week_update::wage_hostility(w, slot, static_cast<std::int32_t>(unpaid));
  };
  s.lawyer_bribes_week = [](World& w, std::uint32_t slot, std::uint32_t cash) {
    const auto [ran, paid] = gangs::gang_week_update::lawyer_bribes_week(w, slot, static_cast<std::int32_t>(cash));
    return std::pair<bool, std::uint32_t>{ran, static_cast<std::uint32_t>(paid)};
  };
  s.close_books = [](World&, const Books& b, const BookFigures& f) { return settle(b, f); };
  s.campaign_divisor = [](World& w) { return law::election_week::campaign_divisor(w); };
  s.race_load = [](World& w) {
    const auto race = law::election_week::load(w);
    RaceCandidates c;
    std::copy(race.slots.begin() + 2, race.slots.end(), c.gangs.begin());
    c.count = race.count;
    return c;
  };
  s.race_store = [](World& w, const RaceCandidates& c) {
    auto race = law::election_week::load(w);
    std::copy(c.gangs.begin(), c.gangs.end(), race.slots.begin() + 2);
    race.count = static_cast<std::uint8_t>(c.count);
    law::election_week::store(w, race);
  };
  s.net_worth = &sim::week::net_worth;
  s.gang_fix_member_links = [](World& w, ObjId gang) { gangs::member_links::gang_fix_member_links(w, gang); };

  // The crime events' rules.
  s.crime_event_update = [](World&, const EventContext& ctx, crime_events::CrimeEvent& e, core::rng::GameRng& rng,
                            bool in_court, bool lead_alive) {
    auto j = officers_of_entries(ctx.judges), a = officers_of_entries(ctx.attorneys);
    crime_events::UpdateContext u{ctx.people.views, ctx.list8, j, a, ctx.gangs,
                                  [&ctx](std::uint8_t type) { return ctx.crime_value(type); }};
    crime_events::update(e, u, rng, in_court, lead_alive);
    store_officers(ctx.judges, j);
    store_officers(ctx.attorneys, a);
  };
  s.release_model = [](World&, const crime_events::CrimeEvent& e, std::vector<crime_events::Person>& people,
                       std::vector<OfficerEntry>& judges, std::vector<OfficerEntry>& attorneys) {
    auto j = officers_of_entries(judges), a = officers_of_entries(attorneys);
    auto out = law::police_week::release_model(e, people, j, a);
    store_officers(judges, j);
    store_officers(attorneys, a);
    return out;
  };
  s.release_witness = &law::police_week::release_witness;

  // Vehicles and goods.
  s.free_vehicles_week = [](World& w) { (void)vehicles::vehicle_week::free_vehicles_week(w); };
  // The delivery is numbered from 1; the week has no place for the notes.
  s.goods_update_world = [](World& w, std::uint32_t slot, std::uint32_t delivery) -> bool {
    const auto items = economy::goods_delivery::world_items(w.gang_slots.at(slot));
    if (delivery == 0 || delivery > items.size()) return true;
    std::vector<std::string> notes;
    return economy::goods_delivery::goods_update_world(w, slot, items[delivery - 1], notes);
  };
  s.goods_week_storage = [](World& w, std::uint32_t slot) { (void)economy::goods_ledger::goods_week_storage(w, slot); };
  s.retire_vehicle = &vehicles::vehicle_retire::retire_vehicle;

  // Newspaper and message logs.
  s.message_logs_week_clear = [](World& w, std::uint8_t player_gang) { news::message_log::week_clear(w.logs, player_gang); };
  s.news_build = [](World& w, bool ge1) { (void)news::news_build(w, nullptr, ge1); };

  // Fights.
  s.map_markers_week_clear = [](World& w) { (void)map::map_markers::week_clear(w); };
  return s;
}

}  // namespace sim::week
