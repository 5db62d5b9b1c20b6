/*
 * Builds the table of functions through which the weekly turn calls its gang, book and crime event
 * rules. Entries whose signatures fit are plain function pointers; the others are small lambdas
 * that convert arguments and results. Two conversions recur: unsigned record words become signed
 * figures and back, and court officers are copied out of the week's entries, changed by a rule and
 * stored again. The table's lambdas capture nothing, so whatever they work on arrives with the
 * call.
 */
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

// The court officers' values of the week's lists, and back.
std::vector<crime_events::Officer> officers_of_entries(const std::vector<OfficerEntry>& list) {
  // The order is kept, because store_officers matches the values back to their entries by index
  // alone.
  std::vector<crime_events::Officer> out;
  out.reserve(list.size());
  for (const auto& o : list) out.push_back(o.officer);
  return out;
}

// Replaces just the officer in each entry and leaves its other fields; if the lengths differ, the
// surplus on either side is ignored.
void store_officers(std::vector<OfficerEntry>& list, const std::vector<crime_events::Officer>& values) {
  for (std::size_t i = 0; i < list.size() && i < values.size(); ++i) list[i].officer = values[i];
}

// The books in the record's unsigned words, settled by the gang's rule.
ClosedBooks settle(const Books& b, const BookFigures& f) {
  // These two keep the 32 bits and change only the reading, so a debt survives the round trip:
  // 0xFFFFFFFB goes in as -5 and comes back as 0xFFFFFFFB.
  const auto i = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
  const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
  gangs::books::WeekFacts facts;
  facts.running = f.running ? 1 : 0;
  facts.land_value = f.campaign_sum;
  facts.bribes_ran = f.bribes ? 1 : 0;
  facts.bribes_paid = i(f.bribe_amount);
  facts.divisor = i(f.campaign_divisor);
  // The flag is turned round here: the figures say human, the facts say computer.
  facts.computer_gang = f.human ? 0 : 1;
  facts.level = f.difficulty_class;
  facts.accountant_state = f.accountant_flag;
  // One word carries two values, the low byte and the byte above it: 0x4B01 gives keeps_cut 1 and
  // intelligence 75.
  facts.keeps_cut = static_cast<std::uint8_t>(f.accountant_word & 0xFF);
  facts.intelligence = static_cast<std::uint8_t>(f.accountant_word >> 8);
  // The eight amounts are matched by position, not by name, so their order must follow the rule's
  // book structure.
  const auto s = gangs::books::close_books(
      {i(b.legal_income), i(b.illegal_income), i(b.other_income), i(b.wages), i(b.f_500), i(b.f_504), i(b.f_508),
       i(b.cash)},
      facts);
  const auto& o = s.books;
  // Positional again: the eight settled amounts in the order of Books, then the four tax and
  // allowance results, then the race flag as a bool.
  return {{u(o.legal_income), u(o.illegal_income), u(o.other_income), u(o.wages), u(o.f_500), u(o.f_504),
           u(o.f_508), u(o.cash)},
          u(s.tax),
          u(s.hidden),
          u(s.tax_paid),
          u(s.allowance),
          s.left_race != 0};
}

}  // namespace


// Returns a fresh table by value, so a caller may replace single entries without affecting anyone
// else's.
WeekServices WeekServices::standard() {
  WeekServices s;

  // The gang week's services.
  s.hq_check = &gangs::gang_week_update::hq_check;
  s.gang_die = &gangs::gang_week_update::gang_die;
  s.new_recruit_needed = [](World& w, std::uint32_t slot) { return gangs::gang_week_update::new_recruit_needed(w, slot); };
  // The recruiting rule receives its source of new people as a callback. An empty result from
  // new_hood is passed on as nullopt, and the rule's own result is narrowed to one byte.
  s.new_recruit = [](World& w, std::uint32_t slot) {
    return static_cast<std::uint8_t>(gangs::gang_week_update::new_recruit(w, slot, [](World& w) -> std::optional<ObjId> {
      const auto id = population_week::new_hood(w);
      return id ? std::optional<ObjId>(*id) : std::nullopt;
    }));
  };
  // The same count that power_share uses, so the gang week and the power shares agree on a gang's
  // size.
  s.gang_size = [](World& w, std::uint32_t slot) { return people::hoods::slot_size(w, slot); };
  // Cash goes in signed and the paid sum comes back unsigned; the pair is whether the bribes ran,
  // then the amount.
  s.lawyer_bribes_week = [](World& w, std::uint32_t slot, std::uint32_t cash) {
    const auto [ran, paid] = gangs::gang_week_update::lawyer_bribes_week(w, slot, static_cast<std::int32_t>(cash));
    return std::pair<bool, std::uint32_t>{ran, static_cast<std::uint32_t>(paid)};
  };
  // The world is ignored: the result depends on the books and figures alone.
  s.close_books = [](World&, const Books& b, const BookFigures& f) { return settle(b, f); };
  // The function history_row also takes its net worth from, so a change there shows in the stored
  // history too.
  s.net_worth = &sim::week::net_worth;
  // The crime events' rules.
  s.crime_event_update = [](World&, const EventContext& ctx, crime_events::CrimeEvent& e, core::rng::GameRng& rng,
                            bool in_court, bool lead_alive) {
    // The rule works on bare officers, so both lists are unpacked first and must be stored again
    // after the update.
    auto j = officers_of_entries(ctx.judges), a = officers_of_entries(ctx.attorneys);
    // The callback holds ctx by reference, which is fine because u does not outlive this call.
    crime_events::UpdateContext u{ctx.people.views, ctx.list8, j, a, ctx.gangs,
                                  [&ctx](std::uint8_t type) { return ctx.crime_value(type); }};
    // Draws come from the generator handed in, so the caller decides which random sequence the
    // update advances.
    crime_events::update(e, u, rng, in_court, lead_alive);
    // Without these two stores the officers' changes would end with the local copies. The week's
    // own lists are written even though ctx is const.
    store_officers(ctx.judges, j);
    store_officers(ctx.attorneys, a);
  };
  // The people are passed straight through and changed in place; only judges and attorneys need
  // the detour through copies.
  s.release_model = [](World&, const crime_events::CrimeEvent& e, std::vector<crime_events::Person>& people,
                       std::vector<OfficerEntry>& judges, std::vector<OfficerEntry>& attorneys) {
    auto j = officers_of_entries(judges), a = officers_of_entries(attorneys);
    // The result is held in a variable so that both officer lists can be stored before returning.
    auto out = law::police_week::release_model(e, people, j, a);
    store_officers(judges, j);
    store_officers(attorneys, a);
    return out;
  };
  return s;
}

}  // namespace sim::week
