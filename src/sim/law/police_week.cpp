/*
 * Stale entries return in ascending order of their recorded index, so each insertion finds the
 * earlier ones already in place and the pool's old order comes back.
 */
#include "sim/law/police_week.hpp"

#include <algorithm>

#include "sim/world/world.hpp"

namespace sim::law::police_week {

std::vector<world::object::ObjId> pool_with_stale(const world::World& w, world::object::ObjId police) {
  auto free = w.obj(police).child_list(world::link_names::TYPE11);
  std::vector<world::object::ObjId> pool(free.begin(), free.end());
  for (const auto& [pos, id] : w.police_pool)
    pool.insert(pool.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(pos, pool.size())), id);
  return pool;
}

}  // namespace sim::law::police_week

