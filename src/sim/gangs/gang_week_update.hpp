#pragma once
// The gangs' weekly update.
#include "sim/core/switch.hpp"
#include "sim/gangs/takings.hpp"

namespace sim::gangs::gang_week_update {

inline core::Switch FIX_GL6;
inline void set_fix_gl6(bool on) { FIX_GL6.set(on); }
inline bool fix_gl6() { return FIX_GL6.on(); }

// The weekly upkeep of a staff member (accountant or lawyer).
inline void hoodbase_week(world::World& w, world::object::ObjId member, takings::MemberWeekRecord& record) {
  takings::member_week(w, member, record);
}

}  // namespace sim::gangs::gang_week_update
