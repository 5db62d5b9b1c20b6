#pragma once
// The week's report entries as the reports panels read them: which tab an
// entry belongs to, the object it names, the rows of its job card and the
// words of the order classes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/orders/order_issue.hpp"

namespace formats::save::report {
struct Entry;
struct ReportObject;
}
namespace sim::world {
struct World;
}


namespace game::organiser::reports {

using Id = std::uint32_t;

inline constexpr std::size_t TABS = 6;
// The tabs: results, deaths, prisoners, retries, the places and businesses
// of the city, the gangs and the city's other news.
enum Tab : std::uint8_t { RESULTS, DEATHS, PRISONERS, RETRIES, PLACES, GANGS };

// The tab of an entry, by its kind and, for an order report, its code.
Tab tab_of(const formats::save::report::Entry& e);
// Whether the entry concerns the gang slot: order reports of kind 0 are the
// player's, of kind 7 the other gangs'; entries of kinds 13 and 15 to 18
// name their slot; the rest concern every gang.
bool concerns(const sim::world::World& w, const formats::save::report::Entry& e, std::uint8_t gang);

// The number of the week's entries per tab that concern the gang slot.
std::array<std::uint32_t, TABS> tab_counts(const sim::world::World& w, std::uint8_t gang);
// The tabs' button states: 2 for a tab without entries, else 1 for the open
// tab and 0 for the others; while `first` is set tab 5 takes 1 - `second`.
std::array<std::uint8_t, TABS> tab_states(const std::array<std::uint32_t, TABS>& counts, std::optional<std::uint8_t> open,
                                          bool first, bool second);

// The gang's lieutenants that have a tab: "t1f_a" then "t1f_b", eight at most.
std::vector<Id> lt_slots(const sim::world::World& w, Id gang);

// The object an entry names by its "report.object" link, when it is in the
// store; nothing for an index past the report.
std::optional<Id> entry_view(const sim::world::World& w, std::size_t entry);

// The four rows of an entry's job card: the target, the order's word, its
// place and, with `money` set, the order's money (else empty).
std::array<std::string, 4> job_card_rows(const sim::world::World& w, std::optional<Id> target,
                                         const formats::save::report::ReportObject& view, bool money);

// The word of an order class 0 to 30; "NOTHING" for a class without one.
std::string class_name(std::uint8_t order_class);

// Clears the retry mark (0x40 of the flag byte) of an entry that holds an
// order, exists and whose kind word is not negative. True when it did.
bool retry_done(sim::world::World& w, std::size_t entry);

// The sound sample, a path in the game folder, of a plea (group 0, variant
// 1 to 3) or a caught person's words (group 1) in the speaker's sex; empty
// for any other group or variant. A kill leaves the first plea.
std::string prisoner_sample(std::uint8_t group, std::uint8_t which, bool female);

// The entries of tab `tab` that concern the gang slot, in report order.
std::vector<std::uint32_t> tab_list(const sim::world::World& w, std::uint8_t gang, std::uint8_t tab);
// The order an entry reports, when it holds one.
const formats::save::report::ReportObject* order_in(const formats::save::report::Entry& e);
// The entry's order as a stored order line, its target from the entry's link.
std::optional<sim::orders::order_issue::PlanLine> entry_line(const sim::world::World& w, std::size_t entry);
// The number of people an entry names in its items.
std::size_t item_count(const formats::save::report::Entry& e);
// One line saying what an entry without an order reports.
std::string entry_text(const formats::save::report::Entry& e);

}  // namespace game::organiser::reports
