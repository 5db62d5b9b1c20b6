#pragma once
// The police head, the FBI head, dock groups and informers (kinds 0x21-0x24).
#include <cstdint>
#include <vector>

#include "formats/save/objects/crime_event.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person.hpp"
#include "formats/save/objects/police.hpp"
#include "formats/save/objects/vehicle.hpp"

namespace formats::save::objects::person {

// The police squad lists: the format xor 5 lists (5 saved, 4 scenario), no count.
struct SquadLists {
  std::vector<std::vector<Type12>> v = std::vector<std::vector<Type12>>(5);
  static std::size_t stored_count(Format f) { return static_cast<std::size_t>(f) ^ 5u; }
  TVN_FIELDS(SquadLists, v)
};

// A place the police patrols watch (15 bytes).
struct Type21Item {
  std::uint8_t watch_kind = 0;
  std::uint32_t alert_weeks = 0;  // weeks of alert left
  std::uint32_t officers_wanted = 0;
  Pos pos;
  TVN_FIELDS(Type21Item, TVN_AS(f_00, watch_kind), TVN_AS(f_28, alert_weeks), TVN_AS(f_04, officers_wanted), pos)
};

inline constexpr std::size_t WATCH_KINDS = 24;

// The police head (kind 0x21).
struct Type21 {
  vehicle::Garage garage;
  Civilian base;
  Pos pos;  // the police station
  GangTable<32> wanted_totals;
  std::vector<CrimeEvent> events;
  SquadLists type12;
  std::vector<Type11> type11;
  std::vector<vehicle::RoadVehicle> vehicles;
  Fixed<std::vector<Type21Item>, WATCH_KINDS> items;
  TVN_FIELDS(Type21, garage, base, pos, TVN_AS(f_ed8, wanted_totals), events, type12, type11, vehicles, items)
};

// The FBI head (kind 0x22).
struct Type22 {
  vehicle::Garage garage;
  Civilian base;
  Pos pos;
  GangBytes f_15e, f_162, gang_alert;
  GangTable<32> gang_suspicion;
  GangTable<64> gang_evidence;
  std::uint32_t purge_due = 0;
  std::vector<CrimeEvent> events;
  std::vector<Type14> type14;
  std::vector<Type13> type13;
  std::vector<vehicle::RoadVehicle> vehicles;
  TVN_FIELDS(Type22, garage, base, pos, f_15e, f_162, TVN_AS(f_166, gang_alert), TVN_AS(f_190, gang_suspicion),
             TVN_AS(f_170, gang_evidence), TVN_AS(f_16c, purge_due), events, type14, type13, vehicles)
};

// A dock group (kind 0x23).
struct Type23 {
  Type19 base;
  BitGrid grid;  // one bit per city block
  Pos pos;
  std::vector<Type19> members;
  std::uint32_t f_d2 = 0;
  TVN_FIELDS(Type23, base, grid, pos, members, f_d2)
};

// An informer (kind 0x24).
struct Type24 {
  Civilian base;
  std::uint32_t f_90 = 0;
  std::uint32_t mode = 0;
  std::uint8_t f_98 = 0;
  Pos pos_a, pos_b, pos_c, pos_d;
  SaveOnly<std::uint8_t> f_9a;
  TVN_FIELDS(Type24, base, f_90, TVN_AS(f_94, mode), f_98, pos_a, pos_b, pos_c, pos_d, f_9a)
};

}  // namespace formats::save::objects::person

namespace formats::save::objects {
template <>
struct Codec<person::SquadLists> {
  static Result<void> read(Cur& c, person::SquadLists& s);
  // Writes the lists held; the record must hold as many as the layout stores.
  static void write(const person::SquadLists& s, Out& out);
  static void debug(const person::SquadLists& s, std::string& out);
};
}  // namespace formats::save::objects
