#pragma once
// The bookkeeping of the shared waypoint pool for one parking: the log
// numbers the vehicle's waypoints, records every take and give-back in order
// and the last contents of each number, and tells which contents end up in
// the pool's first record.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "sim/map/path/path.hpp"

namespace sim::vehicles::vehicle_route {

struct PoolLog {
  enum class Op : std::uint8_t { Take, GiveBack };
  struct Entry {
    Op op = Op::Take;
    std::uint32_t id = 0;
    bool operator==(const Entry&) const = default;
  };

  std::vector<Entry> ops;
  std::vector<std::uint32_t> ids;  // the log id of each waypoint of the route
  std::map<std::uint32_t, world::Waypoint> contents;
  std::uint32_t next_id = 0;

  // Ids 0 .. n-1 for the n waypoints the vehicle has now.
  static PoolLog make(std::size_t n);
  // Gives back the ids from index f on (recording the old route's contents);
  // returns f.
  std::size_t free_from(std::span<const world::Waypoint> old_route, std::size_t f);
  // Numbers a new route made by a search of that method and aux.
  void set_destination(std::span<const world::Waypoint> old_route, std::span<const world::Waypoint> new_route,
                       std::int64_t method, std::uint64_t aux);
  // The contents of the pool's first record after the logged operations.
  std::optional<world::Waypoint> head_after() const;

  bool operator==(const PoolLog&) const = default;
};

}  // namespace sim::vehicles::vehicle_route
