#pragma once
// Member link repair: every member listed under a gang points back at it
// ("+0x74") and, under a lieutenant of the first list, at him ("+0xC0");
// members that are no longer active are retired.
#include <cstdint>
#include <string_view>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::gangs::member_links {

using world::object::ObjId;

struct RepairCounts {
  std::uint32_t gang_links = 0;
  std::uint32_t lieutenant_links = 0;
  std::uint32_t retired = 0;
  std::uint32_t released = 0;
  bool operator==(const RepairCounts&) const = default;
};

RepairCounts gang_fix_member_links(world::World& world, ObjId gang);
// One list of the gang's lieutenants with their people.
void lieutenants(world::World& world, ObjId gang, std::string_view list, bool lieutenant_flag, RepairCounts& counts);
// One member, under the lieutenant when the flag is set.
void member(world::World& world, ObjId gang, bool lieutenant_flag, ObjId lieutenant, ObjId id, RepairCounts& counts);

}  // namespace sim::gangs::member_links
