#pragma once
// The map the week-time code routes on: the city's map with the marks of
// the vehicles that left it released and the pending tile marks applied;
// and a cache that keeps it while the world it was built from is unchanged.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/world/block_stamps.hpp"
#include "sim/world/map.hpp"
#include "sim/world/tile_mark.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::vehicles::vehicle_leave {

world::map::Map week_map(const world::World& world);

struct WeekMapCache {
  std::optional<world::map::Map> map;
  world::BlockStamps block_stamps;
  // Each leaver with its store stamp (epoch high, write counter low).
  std::vector<std::pair<world::object::ObjId, std::uint64_t>> leavers;
  std::vector<world::TileMark> marks;  // applied to the kept map

  // The kept map, brought up to date or rebuilt first.
  const world::map::Map& get(const world::World& world);
};

}  // namespace sim::vehicles::vehicle_leave
