#pragma once
// The weekly close of a gang member's week: orders cleared, back home,
// wages, loyalty and counters moved on, and the week's takings booked.
#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::takings {

// What the member weeks of one gang did, counted for the weekly books: 23
// 32-bit counts and sums in their fixed order (all adds wrap).
struct MemberWeekRecord {
  enum Field : std::size_t {
    LIEUTENANTS,
    LIEUTENANTS_RETIRED,
    LIEUTENANTS_JAILED,
    LIEUTENANTS_DEMOTED,
    GANGSTERS_TO_HOODS,
    GANGSTERS_RETURNED,
    PLANS_DROPPED,
    RELEASED,
    JAILED,
    RETIRED,
    DIVERGENCES,
    SQUAD_STOPS,
    POSTED_TAKINGS,
    POSTS_LOST,
    LIEUTENANT_BOOKINGS,
    LEGAL,  // the sums LEGAL, ILLEGAL and BOOKED are signed
    ILLEGAL,
    BOOKED,
    GANGSTER_WEEKS,
    MEMBER_WEEKS,
    SACKED,
    MOVED_HOME,
    HOOD_STOPS,
  };
  std::array<std::uint32_t, 23> fields{};
  void add(Field f, std::int64_t v) { fields[f] = static_cast<std::uint32_t>(fields[f] + static_cast<std::uint32_t>(v)); }
  std::uint32_t operator[](Field f) const { return fields[f]; }
  bool operator==(const MemberWeekRecord&) const = default;
};

// The week of one gang member; without a gang link the upkeep of a person
// without a gang.
void member_week(world::World& world, world::object::ObjId member, MemberWeekRecord& record);
// The weekly upkeep of a person without a gang, when the world has the
// game's tables for it.
void no_gang_week(world::World& world, world::object::ObjId person);
// Empties the member's routes and drops his route links.
void clear_orders(world::World& world, world::object::ObjId member);
// A gangster's (or lieutenant's) week: unposted, his and his hoods' member
// weeks; posted, the takings of his post booked to the slot's gang.
void gangster_week(world::World& world, std::uint32_t slot, world::object::ObjId gangster, bool fix_g8, bool fix_gw6,
                   MemberWeekRecord& record);
// Books a lieutenant's legal and illegal takings, less his skim.
void lieutenant_booking(world::World& world, std::uint32_t slot, world::object::ObjId lieutenant, bool fresh,
                        bool book, MemberWeekRecord& record);

}  // namespace sim::gangs::takings
