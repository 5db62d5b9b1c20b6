#pragma once
// The gangs' weekly update: headquarters and death, intel on the other
// gangs, the free recruit, wage hostility, the lawyer's counter and bribes,
// and the hostile blocks.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/gangs/takings.hpp"

namespace sim::gangs::gang_week_update {

using world::object::ObjId;

// The weekly upkeep of a staff member (accountant or lawyer).
inline void hoodbase_week(world::World& w, world::object::ObjId member, takings::MemberWeekRecord& record) {
  takings::member_week(w, member, record);
}

// ---- the staff ----

// What a gang's staff week did; built all zero on every call.
struct StaffSummary {
  std::int32_t vehicles_seen = 0;
  std::int32_t vehicles_failed = 0;
  std::int32_t reports = 0;  // order reports made from the staff's routes
  std::int32_t hidden_tax_change = 0;
  takings::MemberWeekRecord member;
  std::uint8_t has_accountant = 0;
  std::uint8_t has_lawyer = 0;
  bool operator==(const StaffSummary&) const = default;
};

// The accountant's week on the first "t1a" entry (removed or not, as the
// store keeps its record until the week is over), the lawyer's on a live
// first "t1b" entry.
StaffSummary staff_week(world::World& world, std::uint32_t slot);
void accountant_week(world::World& world, std::uint32_t slot, ObjId accountant, StaffSummary& summary);
void lawyer_week(world::World& world, std::uint32_t slot, ObjId lawyer, StaffSummary& summary);
// Rebuilds the gang's "any" list of offered recruits; (dropped, handled).
std::pair<std::uint32_t, std::uint64_t> candidates_week(world::World& world, std::uint32_t slot,
                                                        takings::MemberWeekRecord& record);

// ---- the vehicles ----

struct VehicleCounts {
  std::int32_t seen = 0, failed = 0, links_removed = 0;
  bool operator==(const VehicleCounts&) const = default;
};
// The weekly step of every car of the gang on one working map; what the
// steps changed on the map joins the world's tile marks.
VehicleCounts vehicles_week(world::World& world, std::uint32_t slot);
// A staff member's car placed near the headquarters and stepped.
void staff_car_week(world::World& world, std::uint32_t slot, ObjId member, StaffSummary& summary);

// ---- headquarters, death, intel ----

// Bit 0 found; bits 8 to 15 the tile's `own_kind`; bits 16 to 23 the low three
// bits of its building's `bits_38_a` (0 for bodies without a building).
std::uint32_t kind_state(const world::World& world, std::int32_t x, std::int32_t y);
// 0 the headquarters stands, 1 it moved to a list-2 tile, 2 no tile can take it.
std::uint8_t hq_check(world::World& world, std::uint32_t slot);
void gang_die(world::World& world, std::uint32_t slot);
// The intel codes (54 to 57) of the slot on every other slot below the gang
// column count.
void intel_week(world::World& world, std::uint32_t slot);
std::pair<bool, std::int32_t> intel_income_type(const world::World& world, std::uint32_t slot);
std::int32_t intel_business_sum(const world::World& world, std::uint32_t slot);

// ---- wages and attitudes ----

// The gang's people in the order they are paid; removed ones included.
std::vector<ObjId> wage_walk(const world::World& world, ObjId gang);
// Adds delta to the live wage list's hostility toward the gang; the live count.
std::uint32_t wage_hostility(world::World& world, std::uint32_t slot, std::int32_t delta);
std::int32_t hostility_all(world::World& world, ObjId gang, std::uint8_t slot, std::int32_t delta);
// (hostility, fear) of the object toward the slot; (0, 0) for a non-actor.
std::pair<std::uint8_t, std::uint8_t> bytes_of(const world::World& world, ObjId id, std::uint32_t slot);

// ---- the free recruit ----

bool new_recruit_needed(const world::World& world, std::uint32_t slot);
// 1 when a hood from `new_hood` joined the gang's "any" list, else 0.
using NewHood = std::function<std::optional<ObjId>(world::World&)>;
std::int32_t new_recruit(world::World& world, std::uint32_t slot, const NewHood& new_hood);

// ---- the lawyer ----

// A bribe as the week handles it.
struct Bribe {
  std::int32_t kind = 0;  // 1: the official is known
  ObjId official = 0;
  std::size_t index = 0;  // place in the lawyer's pairs
  std::int32_t amount = 0;
  std::uint8_t flag = 0;  // unpaid or half paid last week
  bool operator==(const Bribe&) const = default;
};
std::vector<Bribe> bribes(const world::World& world, ObjId lawyer);
// Writes the kept bribes back as pairs and "pairs.+4" links.
void set_bribes(world::World& world, ObjId lawyer, const std::vector<Bribe>& kept);

// The going-straight counter: grows by one a week, restarts at 1 when the
// live lawyer cannot make the gang go straight; 0 and below stay.
std::int32_t lawyer_weeks(world::World& world, std::uint32_t slot);
// 1, or -7 / -11 when the lawyer cannot make the gang go straight.
std::int32_t lawyer_can_go_straight(const world::World& world, std::uint32_t slot, ObjId lawyer);
// Pays the bribes out of `money` in the order the officials like the gang;
// (false, 0) without a live lawyer, else (true, paid).
std::pair<bool, std::int32_t> lawyer_bribes_week(world::World& world, std::uint32_t slot, std::int32_t money);
// Takes an official off the slot's payroll; others are left alone.
void clear_payroll(world::World& world, ObjId official, std::uint32_t slot);

// ---- the map ----

// Owners in the blocks where the gang holds a marked building grow more
// hostile; the number of raises.
std::uint32_t hostile_blocks(world::World& world, std::uint32_t slot);
// QZ_HOSTILE_WALK_VERIFY: the blocks' marked anchors kept from the slot
// before are checked against the tiles.
inline constinit core::EnvCell HOSTILE_WALK_VERIFY{"QZ_HOSTILE_WALK_VERIFY", core::EnvRule::ExactlyOne};

// The gang's net worth as the lawyer's check and the merger's price read
// it, from the world's tile links.
economy::net_worth::NetWorthParts gang_worth(const world::World& world, std::uint32_t slot);

}  // namespace sim::gangs::gang_week_update
