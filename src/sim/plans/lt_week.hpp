#pragma once
// The lieutenants' weekly takings: the walk over a gang's member lists and
// the week of one lieutenant with his squad, cars and plans.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/gangs/takings.hpp"

namespace sim::plans::lt_week {

using world::object::ObjId;
using Record = gangs::takings::MemberWeekRecord;

// Notes counted when the repeat of one squad place stops at the list's
// length, and for a lieutenant's failed car week.
inline constexpr char NOTE_SQUAD_REPEATS[] = "lt week: squad walk repeats stopped at the list length";

// The pool, the offered recruits, the jail list, every lieutenant and the
// gang's own gangsters, in that order.
void gang_lists_week(world::World& world, std::uint32_t slot, bool g8, bool gw6, Record& record);
void lieutenant_week(world::World& world, std::uint32_t slot, ObjId lieutenant, bool g8, bool gw6, Record& record);
// Drops the person's current route and his "route." links.
void free_current_order(world::World& world, ObjId person);
// A fresh record through the walk.
Record book_takings(world::World& world, std::uint32_t slot, bool g8, bool gw6);

// The walk's marks with the generator's state, while started on this thread.
void trace_start();
std::vector<std::pair<std::string, std::uint32_t>> trace_take();

}  // namespace sim::plans::lt_week
