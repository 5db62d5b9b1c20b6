#include "sim/vehicles/vehicle_leave/week_map.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/vehicles/vehicle_leave/leave_on_map.hpp"
#include "sim/vehicles/vehicle_route/dest.hpp"
#include "sim/world/world.hpp"

namespace sim::vehicles::vehicle_leave {

namespace {

void apply(world::map::Map& m, const world::TileMark& mark) {
  vehicle_route::write_flags2c(m, mark.x, mark.y, mark.clear, mark.set);
}

std::vector<std::pair<world::object::ObjId, std::uint64_t>> leaver_stamps(const world::World& w) {
  std::vector<std::pair<world::object::ObjId, std::uint64_t>> out;
  out.reserve(w.retired_vehicles.size());
  for (auto id : w.retired_vehicles) out.emplace_back(id, w.objects.stamp(id));
  return out;
}

bool reusable(const WeekMapCache& c, const world::World& w) {
  if (!c.map || !world::map::Map::from_world_inputs_equal(*c.map, w)) return false;
  const auto& blocks = w.game.city.blocks;
  if (!c.block_stamps.current(blocks)) return false;
  if (leaver_stamps(w) != c.leavers) return false;
  const auto& marks = w.vehicle_places;
  if (marks.size() < c.marks.size() || !std::equal(c.marks.begin(), c.marks.end(), marks.begin())) return false;
  return static_cast<std::int64_t>(w.game.city.width) == c.map->width &&
         static_cast<std::int64_t>(w.game.city.height) == c.map->height;
}

}  // namespace

world::map::Map week_map(const world::World& w) {
  world::map::Map m = world::map::Map::from_world(w);
  for (auto id : w.retired_vehicles) leave_marks(w, id, std::nullopt, m);
  for (const auto& mark : w.vehicle_places) apply(m, mark);
  return m;
}

const world::map::Map& WeekMapCache::get(const world::World& w) {
  if (reusable(*this, w)) {
    for (std::size_t i = marks.size(); i < w.vehicle_places.size(); ++i) {
      apply(*map, w.vehicle_places[i]);
      marks.push_back(w.vehicle_places[i]);
    }
  } else {
    map = week_map(w);
    block_stamps.take(w.game.city.blocks);
    leavers = leaver_stamps(w);
    marks = w.vehicle_places;
  }
  if (world::map::MAPCACHE_VERIFY.on() && !(week_map(w) == *map))
    base::fatal("QZ_MAPCACHE_VERIFY: the kept week map differs from week_map");
  return *map;
}

}  // namespace sim::vehicles::vehicle_leave
