#pragma once
// The weekly close of a gang member's week, as the lieutenants' squads call it.
#include <array>
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::takings {

// What the member weeks of one gang did, counted for the weekly books: 23
// 32-bit counts and sums in their fixed order.
struct MemberWeekRecord {
  std::array<std::uint32_t, 23> fields{};
  bool operator==(const MemberWeekRecord&) const = default;
};

// The week of one gang member: orders and routes cleared, back home, wages,
// loyalty and takings moved on.
void member_week(world::World& world, world::object::ObjId member, MemberWeekRecord& record);

}  // namespace sim::gangs::takings
