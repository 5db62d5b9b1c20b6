/*
 * Builds the map for week-time routing by applying, in order, the release of the retired vehicles
 * and the pending tile marks in vehicle_places. week_map() does it on a fresh map, lend_week_map()
 * on one borrowed from the world's cache, and WeekMapCache::get() keeps one and extends it while
 * its inputs hold. Flag changes made to a lent map go back to vehicle_places through
 * record_marks(), so that a later build includes them. With MAPCACHE_VERIFY on, the quicker ways
 * are compared with a full rebuild and a difference is fatal.
 */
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

// leave_marks() reads the vehicle's record, so the id alone is not enough: a changed stamp means
// the release may touch other tiles.
std::vector<std::pair<world::object::ObjId, std::uint64_t>> leaver_stamps(const world::World& w) {
  std::vector<std::pair<world::object::ObjId, std::uint64_t>> out;
  out.reserve(w.retired_vehicles.size());
  for (auto id : w.retired_vehicles) out.emplace_back(id, w.objects.stamp(id));
  return out;
}

// The city's map with only the pending tile marks applied.
world::map::Map marked_map(const world::World& w) {
  world::map::Map m = world::map::Map::from_world(w);
  for (const auto& mark : w.vehicle_places) apply(m, mark);
  return m;
}

bool reusable(const WeekMapCache& c, const world::World& w) {
  if (!c.map || !world::map::Map::from_world_inputs_equal(*c.map, w)) return false;
  const auto& blocks = w.game.city.blocks;
  if (!c.block_stamps.current(blocks)) return false;
  if (leaver_stamps(w) != c.leavers) return false;
  const auto& marks = w.vehicle_places;
  // Marks may have been added since, as get() can apply those on top; a mark removed or altered
  // forces a rebuild, since the kept map already has it applied.
  if (marks.size() < c.marks.size() || !std::equal(c.marks.begin(), c.marks.end(), marks.begin())) return false;
  return static_cast<std::int64_t>(w.game.city.width) == c.map->width &&
         static_cast<std::int64_t>(w.game.city.height) == c.map->height;
}

}  // namespace

WeekMap::WeekMap(world::map::MapLoan loan, std::vector<world::map::Flags2c> check)
    : loan_(std::move(loan)), from_(loan_->writes.tiles.size()), check_(std::move(check)) {}

// The loan and from_ do not move on here, so a second call would append the same marks again.
std::size_t WeekMap::record_marks(world::World& w) const {
  const world::map::Map& m = *loan_;
  const std::size_t row = static_cast<std::size_t>(std::max(0, m.width)) * 5;
  // Each written tile once, in tile order, with its first write (the flags it held then).
  const auto& writes = m.writes.tiles;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> firsts;  // (tile, write)
  firsts.reserve(writes.size() - from_);
  for (std::size_t k = from_; k < writes.size(); ++k) firsts.emplace_back(writes[k].first, static_cast<std::uint32_t>(k));
  // Sorting by tile and then write puts a tile's earliest write first, and that is the one
  // unique() keeps: writes 3 and 5 to tile 7 leave write 3.
  std::sort(firsts.begin(), firsts.end());
  firsts.erase(std::unique(firsts.begin(), firsts.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               firsts.end());
  const std::size_t start = w.vehicle_places.size();
  for (const auto& [i, k] : firsts) {
    const world::map::Flags2c old = writes[k].second, now = m.tiles[i].flags2c;
    // A tile set back to its old flags yields no mark. Flags 6 turned into 3 give clear 4 and set
    // 1; with rows of 10 tiles, tile 23 is at (3, 2).
    if (old == now || row == 0) continue;
    w.vehicle_places.push_back(world::TileMark{old & ~now, now & ~old, static_cast<std::int16_t>(i % row),
                                               static_cast<std::int16_t>(i / row)});
  }
  const std::size_t n = w.vehicle_places.size() - start;
  if (!check_.empty()) {
    std::vector<world::TileMark> full;
    for (std::size_t i = 0; i < m.tiles.size() && i < check_.size() && row > 0; ++i) {
      const world::map::Flags2c old = check_[i], now = m.tiles[i].flags2c;
      if (old != now)
        full.push_back(world::TileMark{old & ~now, now & ~old, static_cast<std::int16_t>(i % row),
                                       static_cast<std::int16_t>(i / row)});
    }
    if (!std::equal(full.begin(), full.end(), w.vehicle_places.begin() + static_cast<std::ptrdiff_t>(start),
                    w.vehicle_places.end()))
      base::fatal("QZ_MAPCACHE_VERIFY: the lent week map's written tiles miss a changed tile");
  }
  return n;
}

WeekMap lend_week_map(const world::World& w, bool leavers) {
  world::map::MapLoan loan =
      world::map::Map::lend(w.game, w.map_cache, w.assets ? &w.assets->record_bytes : nullptr);
  // Leavers come first, as in week_map(): a pending mark must have the last word on a tile both
  // touch.
  if (leavers)
    for (auto id : w.retired_vehicles) leave_marks(w, id, std::nullopt, *loan);
  for (const auto& mark : w.vehicle_places) apply(*loan, mark);
  std::vector<world::map::Flags2c> check;
  if (world::map::MAPCACHE_VERIFY.on()) {
    if (!(*loan == (leavers ? week_map(w) : marked_map(w))))
      base::fatal("QZ_MAPCACHE_VERIFY: the lent week map differs from week_map");
    for (const auto& t : loan->tiles) check.push_back(t.flags2c);
  }
  // Built only now, as the constructor takes the write count at this point as the start of the
  // borrower's own changes.
  return WeekMap(std::move(loan), std::move(check));
}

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
