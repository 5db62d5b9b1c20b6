#pragma once
// The captives' week.
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/core/switch.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::captive_week {

inline core::Switch FIX_GZ1;
inline void set_fix_gz1(bool on) { FIX_GZ1.set(on); }
inline bool fix_gz1() { return FIX_GZ1.on(); }

using Unlinked = std::vector<std::pair<world::object::ObjId, std::string_view>>;

// Takes a dead member out of his gang's lists: the gang's own, then each
// lieutenant's and his squads'; a squad that is the member himself is
// dissolved. Answers the (object, list) pairs he left. Off, `gz1` follows
// the played game: a lieutenant's squads are searched only after his
// "hoods_b" held the member, and the search ends at the first lieutenant
// whose "hoods_b" does not.
Unlinked unlink_member_with(world::World& w, world::object::ObjId gang, world::object::ObjId person, bool gz1);
Unlinked unlink_member(world::World& w, world::object::ObjId gang, world::object::ObjId person);

// An assault's strength and second value over the assailants: the largest
// second skill byte (hoods, squads and lieutenants) and the largest
// intelligence of the gang people among them.
std::pair<std::uint8_t, std::uint8_t> assault_values(const world::World& w, std::span<const world::object::ObjId> people);

}  // namespace sim::law::captive_week
