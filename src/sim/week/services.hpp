#pragma once
// The gang week's and the crime events' week's calls into the other
// subsystems, one function reference each. `standard()` holds the real
// functions; tests hand in recording doubles.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/core/rng.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/week/crime_events_week.hpp"
#include "sim/world/week_options.hpp"
#include "sim/week/report.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

using world::World;
using world::object::ObjId;

// A gang's weekly books, as the closing of the books reads and writes them.
struct Books {
  std::uint32_t legal_income = 0, illegal_income = 0, other_income = 0, wages = 0;
  std::uint32_t f_500 = 0, f_504 = 0, f_508 = 0, cash = 0;
  bool operator==(const Books&) const = default;
};
struct BookFigures {
  bool running = false;            // runs for mayor
  std::int32_t campaign_sum = 0;   // U
  bool bribes = false;             // the lawyers' bribes were charged
  std::uint32_t bribe_amount = 0;  // added to the wages
  std::uint32_t campaign_divisor = 0;
  bool human = false;
  std::uint8_t difficulty_class = 0;  // 0, 1 or 2
  std::uint8_t accountant_flag = 2;   // 2: no accountant
  std::uint16_t accountant_word = 0;  // keeps the cut (0 or 1) + 256 x intelligence
  bool operator==(const BookFigures&) const = default;
};
struct ClosedBooks {
  Books books;
  std::uint32_t tax = 0, cut = 0, tax_paid = 0, allowance = 0;
  bool drop_out = false;  // a running gang could not pay the campaign
  bool operator==(const ClosedBooks&) const = default;
};

struct WeekServices {
  // The gang week's: the headquarters, the recruits, the bribes, the books
  // and the net worth.
  // 0 the headquarters stands, 1 it moved to a property tile, 2 no tile can take it.
  std::uint8_t (*hq_check)(World&, std::uint32_t slot);
  void (*gang_die)(World&, std::uint32_t slot);
  bool (*new_recruit_needed)(World&, std::uint32_t slot);
  // 1 when a new hood was made.
  std::uint8_t (*new_recruit)(World&, std::uint32_t slot);
  std::int32_t (*gang_size)(World&, std::uint32_t slot);
  // The bribes' flag and amount.
  std::pair<bool, std::uint32_t> (*lawyer_bribes_week)(World&, std::uint32_t slot, std::uint32_t cash);
  ClosedBooks (*close_books)(World&, const Books&, const BookFigures&);
  economy::net_worth::NetWorthParts (*net_worth)(World&, std::uint32_t slot);

  // The crime events' rules: one event's week (draws from `rng`) and the
  // release of an ended event's people (the indices to retire).
  void (*crime_event_update)(World&, const EventContext&, crime_events::CrimeEvent&, core::rng::GameRng& rng,
                             bool in_court, bool lead_alive);
  std::vector<std::uint32_t> (*release_model)(World&, const crime_events::CrimeEvent&,
                                              std::vector<crime_events::Person>&, std::vector<OfficerEntry>& judges,
                                              std::vector<OfficerEntry>& attorneys);

  static WeekServices standard();
};

}  // namespace sim::week
