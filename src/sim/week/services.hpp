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

// What the captives' walk of a gang hands on to its vehicles' week.
struct CaptivesWalk {
  std::vector<ObjId> people;
  bool operator==(const CaptivesWalk&) const = default;
};

// The member lists the lieutenants' week fills for the staff's week.
struct MemberLists {
  std::vector<ObjId> squads;
  std::vector<ObjId> gangsters;
  std::vector<ObjId> others;
  bool operator==(const MemberLists&) const = default;
};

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

// The mayor race's candidate gangs: `count` - 2 of them stand.
struct RaceCandidates {
  std::array<std::optional<ObjId>, 4> gangs{};
  std::uint32_t count = 0;
  bool operator==(const RaceCandidates&) const = default;
};

struct WeekServices {
  // Gang roster.
  void (*retire)(World&, ObjId);

  // The gang week's services of the gang roster, the captives and the race.
  void (*hostile_blocks)(World&, std::uint32_t slot);
  void (*intel_week)(World&, std::uint32_t slot);
  CaptivesWalk (*captives_walk)(World&, std::uint32_t slot, bool in_game);
  // 0 the headquarters stands, 1 it moved to a property tile, 2 no tile can take it.
  std::uint8_t (*hq_check)(World&, std::uint32_t slot);
  void (*gang_die)(World&, std::uint32_t slot);
  void (*vehicles_week)(World&, std::uint32_t slot, const CaptivesWalk&);
  void (*lawyer_weeks)(World&, std::uint32_t slot);
  // Puts the gang object at its stored position, tile lists and all.
  void (*set_gang_pos)(World&, ObjId gang, formats::save::objects::Pos);
  void (*gang_lists_week)(World&, std::uint32_t slot, bool g8, bool gw6, MemberLists&);
  void (*staff_week)(World&, std::uint32_t slot, const MemberLists&);
  bool (*new_recruit_needed)(World&, std::uint32_t slot);
  // 1 when a new hood was made.
  std::uint8_t (*new_recruit)(World&, std::uint32_t slot);
  std::int32_t (*gang_size)(World&, std::uint32_t slot);
  // Pays the wage bill; the hostility rise of the unpaid (0: all paid).
  std::uint32_t (*gang_pay_wages)(World&, ObjId gang);
  void (*wage_hostility)(World&, std::uint32_t slot, std::uint32_t unpaid);
  // The bribes' flag and amount.
  std::pair<bool, std::uint32_t> (*lawyer_bribes_week)(World&, std::uint32_t slot, std::uint32_t cash);
  ClosedBooks (*close_books)(World&, const Books&, const BookFigures&);
  // The divisor of a running gang's campaign cost, a value of the election's figures.
  std::uint32_t (*campaign_divisor)(World&);
  RaceCandidates (*race_load)(World&);
  void (*race_store)(World&, const RaceCandidates&);
  economy::net_worth::NetWorthParts (*net_worth)(World&, std::uint32_t slot);
  void (*gang_fix_member_links)(World&, ObjId gang);

  // The crime events' rules: one event's week (draws from `rng`), the
  // release of an ended event's people (the indices to retire) and of a witness.
  void (*crime_event_update)(World&, const EventContext&, crime_events::CrimeEvent&, core::rng::GameRng& rng,
                             bool in_court, bool lead_alive);
  std::vector<std::uint32_t> (*release_model)(World&, const crime_events::CrimeEvent&,
                                              std::vector<crime_events::Person>&, std::vector<OfficerEntry>& judges,
                                              std::vector<OfficerEntry>& attorneys);
  void (*release_witness)(World&, ObjId person);

  static WeekServices standard();
};

}  // namespace sim::week
