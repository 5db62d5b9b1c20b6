#pragma once
// The map the week-time code routes on: the city's map with the marks of
// the vehicles that left it released and the pending tile marks applied;
// the same map lent from the world's cache; and a cache that keeps it while
// the world it was built from is unchanged.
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

// week_map() lent from the world's map cache (without the leavers' marks
// when `leavers` is false). record_marks() appends the tiles whose flags
// changed since the loan began to the world's tile marks, in tile order, as
// vehicle_week::record_marks does after a snapshot.
class WeekMap {
 public:
  WeekMap(world::map::MapLoan loan, std::vector<world::map::Flags2c> check);
  world::map::Map& operator*() const { return *loan_; }
  world::map::Map* operator->() const { return &*loan_; }
  std::size_t record_marks(world::World& world) const;

 private:
  world::map::MapLoan loan_;
  std::size_t from_;  // the writes before this are the loan's own marks
  std::vector<world::map::Flags2c> check_;  // under QZ_MAPCACHE_VERIFY: every tile's flags at the start
};
WeekMap lend_week_map(const world::World& world, bool leavers = true);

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
