/*
 * Records which waypoint ids a vehicle's route gives back and takes, so that the reuse of pool
 * records can be replayed later. The ids run parallel to the route, ops holds the order of events
 * and contents the last known waypoint of an id. head_after reads only ops and contents, so both
 * must be complete before it is called.
 */
#include "sim/vehicles/vehicle_route/pool_log.hpp"

#include <algorithm>
#include <unordered_map>

namespace sim::vehicles::vehicle_route {

PoolLog PoolLog::make(std::size_t n) {
  PoolLog log;
  log.ids.reserve(n);
  for (std::size_t i = 0; i < n; ++i) log.ids.push_back(static_cast<std::uint32_t>(i));
  log.next_id = static_cast<std::uint32_t>(n);
  return log;
}

// Ids go back in route order from position f on; with f at or past the end nothing happens.
std::size_t PoolLog::free_from(std::span<const world::Waypoint> old_route, std::size_t f) {
  for (std::size_t k = f; k < ids.size(); ++k) {
    ops.push_back(Entry{Op::GiveBack, ids[k]});
    if (k < old_route.size()) contents[ids[k]] = old_route[k];
  }
  if (ids.size() > f) ids.resize(f);
  return f;
}

void PoolLog::set_destination(std::span<const world::Waypoint> old_route, std::span<const world::Waypoint> new_route,
                              std::int64_t method, std::uint64_t aux) {
  std::size_t k0 = 0;
  while (k0 < old_route.size() && old_route[k0].kind == 1) ++k0;
  std::size_t m = std::min(ids.size(), k0);
  free_from(old_route, m);
  m = std::min(new_route.size(), m);
  const std::size_t d = new_route.size() - m;
  const auto tail = new_route.subspan(m);
  bool closing = false;
  if (d >= 2) {
    const auto& a = tail[d - 2];
    const auto& b = tail[d - 1];
    // A closing copy repeats the heading of the drive point before it and has bit 0 of b9 set; its
    // id is taken last.
    closing = a.kind == 0 && b.kind == 0 && a.dx == b.dx && a.dy == b.dy && (b.b9 & 1) != 0;
  }
  const std::size_t l = closing ? d - 1 : d;
  std::vector<std::size_t> drive;
  for (std::size_t i = 0; i < l; ++i)
    if (tail[i].kind != 1) drive.push_back(i);
  // The take order depends on the search method. With five drive points and aux 2, method 3 gives
  // 1, 0, 4, 3, 2, and method 2 gives 4, 3, 2, 1, 0.
  if (method == 2) {
    std::reverse(drive.begin(), drive.end());
  } else if (method >= 3) {
    const std::size_t cut = static_cast<std::size_t>(std::min<std::uint64_t>(drive.size(), aux));
    std::reverse(drive.begin(), drive.begin() + static_cast<std::ptrdiff_t>(cut));
    std::reverse(drive.begin() + static_cast<std::ptrdiff_t>(cut), drive.end());
  }
  std::vector<std::uint32_t> slots(d, 0);
  auto take = [&](std::size_t i) {
    const std::uint32_t id = next_id++;
    ops.push_back(Entry{Op::Take, id});
    slots[i] = id;
  };
  // Numbers follow the take order, but slots keeps them at their route positions.
  for (std::size_t i : drive) take(i);
  for (std::size_t i = 0; i < l; ++i)
    if (tail[i].kind == 1) take(i);
  if (closing) take(d - 1);
  ids.insert(ids.end(), slots.begin(), slots.end());
}

// Replays ops on a stack where a take reuses the record given back last, or gets -1 if there is
// none. After giving back 0 and 1, take 2 gets record 1 and take 3 gets record 0, so the contents
// of id 3 are returned. If record 0 is never reused, id 0 itself is looked up.
std::optional<world::Waypoint> PoolLog::head_after() const {
  std::vector<std::int64_t> stack;
  std::unordered_map<std::uint32_t, std::int64_t> record;
  bool hit = false;
  std::uint32_t last = 0;
  for (const Entry& e : ops) {
    if (e.op == Op::Take) {
      std::int64_t r = -1;
      if (!stack.empty()) {
        r = stack.back();
        stack.pop_back();
      }
      record[e.id] = r;
      if (r == 0) {
        hit = true;
        last = e.id;
      }
    } else {
      auto it = record.find(e.id);
      stack.push_back(it != record.end() ? it->second : std::int64_t{e.id});
    }
  }
  auto it = contents.find(hit ? last : 0);
  if (it == contents.end()) return std::nullopt;
  return it->second;
}

}  // namespace sim::vehicles::vehicle_route
