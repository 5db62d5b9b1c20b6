#pragma once
// The person reference repair: repairs of one person's references to
// objects that died or were replaced, counted as they are made.
#include <cstdint>
#include <string_view>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::fix_refs_people {

struct PersonFixCounts {
  std::uint32_t visited = 0;
  std::uint32_t seen_dropped = 0;
  std::uint32_t seen_moved = 0;
  std::uint32_t links_moved = 0;
  std::uint32_t links_cleared = 0;
  std::uint32_t routes_dropped = 0;
  std::uint32_t route_targets_moved = 0;
  std::uint32_t ids_removed = 0;
  std::uint32_t ids_added = 0;
  std::uint32_t messages_dropped = 0;
  std::uint32_t messages_moved = 0;
  bool operator==(const PersonFixCounts&) const = default;
};

void hoodbase_fix(world::World& world, world::object::ObjId id, PersonFixCounts& counts);
void fix_follow_replaced(world::World& world, world::object::ObjId id, std::string_view link, PersonFixCounts& counts);
void slot54(world::World& world, world::object::ObjId id, PersonFixCounts& counts);

}  // namespace sim::fix_refs_people
