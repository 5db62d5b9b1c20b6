/*
 * Works out how many week units a plan costs from a start position: the base time alone, a
 * straight trip priced per tile, or a greedy tour over marked blocks, as the time rule of its kind
 * says. order_time is the way in; it answers the Collect and tile tours from the thread's cache
 * where it can, and otherwise runs order_time_walk and keeps the tour's result.
 */
#include "sim/plans/order_time.hpp"

#include <cstdlib>
#include <string_view>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/divergence.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/plans/areas.hpp"
#include "sim/map/territory.hpp"

namespace sim::plans {

// Matches the buffer by address, not content, so an equal grid in another buffer misses. The
// search runs from the newest entry back, so the latest of two equal keys wins.
std::optional<std::int32_t> AreaTimes::get(const formats::save::objects::GridBytes& bytes, const AreaKey& key) const {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (&it->bytes.bytes() == &bytes.bytes() && it->key == key) return it->time;
  return std::nullopt;
}

void AreaTimes::put(const formats::save::objects::GridBytes& bytes, const AreaKey& key, std::int32_t time) {
  // Entries stand in order of insertion, so the front holds the oldest; a put at 256 leaves 129.
  if (entries_.size() >= FULL) entries_.erase(entries_.begin(), entries_.begin() + DROP);
  entries_.push_back(Entry{bytes, key, time});
}

void AreaTimes::forget(const formats::save::objects::GridBytes& bytes) {
  std::erase_if(entries_, [&](const Entry& e) { return &e.bytes.bytes() == &bytes.bytes(); });
}

AreaTimes& area_times() {
  // A cache: the same answer as computing anew, only faster.
  thread_local AreaTimes cache;
  return cache;
}

std::pair<std::int32_t, std::int32_t> tour_window(const world::map::Map& map) { return map.rule_size(); }

namespace {

using Block = std::pair<std::int32_t, std::int32_t>;

// Each block along either axis costs 480 / j: 240 on foot (j 2), 120 by car (j 4).
std::int32_t travel(const Block& a, const Block& b, std::int32_t j) {
  return std::abs(b.first - a.first) * 480 / j + std::abs(b.second - a.second) * 480 / j;
}

// The tour over the cells of `g` from block `at`: `visit` gives the cost of
// a visit to the block reached. Stops when the ring search finds nothing
// while cells remain (the played game would search again for ever).
template <class Visit>
std::int32_t tour(BitGrid& g, Block at, std::int32_t j, std::pair<std::int32_t, std::int32_t> window,
                  std::string_view note, Visit&& visit) {
  // An area with no cells costs nothing, not even the base time.
  if (g.data.empty() || gcount(g) <= 0) return 0;
  std::int32_t left = gcount(g);
  std::uint32_t total = 0;  // wraps as the played game's sum does
  while (left > 0) {
    const auto f = map::territory::ring_first(g, at.first, at.second, window.first, window.second);
    if (!f) {
      core::divergence::hit(note);
      break;
    }
    // The cell must go before the next search, or the ring search would find the same block again.
    world::gclear(g, f->first, f->second);
    const std::int32_t step = travel(at, *f, j);
    --left;
    at = *f;
    total += static_cast<std::uint32_t>(step) + static_cast<std::uint32_t>(visit(at));
  }
  // After an early stop this is the sum of the visits made so far.
  return static_cast<std::int32_t>(total);
}

}  // namespace

std::int32_t order_time_walk(Plan& plan, const Pos& start, std::uint8_t car, const Env& env, std::int32_t base,
                             std::int32_t bx, std::int32_t by) {
  // Units per tile: a car overrides flag 0x10, which halves the cost on foot.
  const std::int64_t factor = car == 1 ? 16 : (plan.flags & 0x10) ? 24 : 48;
  auto cost = [&](const Pos& t) {
    return static_cast<std::int32_t>(std::llabs(factor * (std::int64_t{t.y} - start.y)) +
                                     std::llabs(factor * (std::int64_t{t.x} - start.x)));
  };
  const std::int32_t j = 2 + 2 * car;
  const auto window = tour_window(env.map);
  const world::OrderKindRow* row = world::order_kind_row(plan.kind);
  switch (row ? row->time : world::PlanTime::Base) {
    case world::PlanTime::WholeWeek:
      // On foot without the flag, 250 tiles cost exactly 12000 and still fit; 251 give -1.
      return cost(plan.target) <= WEEK ? WEEK : -1;
    case world::PlanTime::ToTarget:
      return base + cost(plan.target);
    case world::PlanTime::ToSpot:
      // Changes the caller's plan, which is why the parameter is not const.
      if (plan.head_spot) plan.target = *plan.head_spot;
      return base + cost(plan.target);
    case world::PlanTime::SpotOrTiles:
      if (plan.head_spot) return base + cost(*plan.head_spot);
      [[fallthrough]];
    case world::PlanTime::Tiles: {
      // SpotOrTiles without a head spot arrives here too, with the lower surcharge. With base 100
      // and three marked tiles, a Tiles visit costs 3 * 360 + 200 = 1280.
      const std::int32_t per_tile = base + (row->time == world::PlanTime::Tiles ? 260 : 240);
      BitGrid g = grid(static_cast<std::uint32_t>(window.first), static_cast<std::uint32_t>(window.second));
      gscale(g, plan.area);
      return tour(g, {bx, by}, j, window, NOTE_BLOCK_TOUR, [&](const Block& b) {
        std::int32_t marked = 0;
        for (std::int64_t i = 0; i < 5; ++i)
          for (std::int64_t k = 0; k < 5; ++k) marked += world::gbit(plan.area, 5 * std::int64_t{b.first} + i, 5 * std::int64_t{b.second} + k);
        return marked * per_tile + 200;
      });
    }
    case world::PlanTime::Collect:
    case world::PlanTime::Explore: {
      // The tour clears the cells it visits, so it gets a copy and plan.area stays whole.
      BitGrid g = plan.area;
      const bool collect = row->time == world::PlanTime::Collect;
      return tour(g, {bx, by}, j, window, NOTE_AREA_TOUR, [&](const Block& b) {
        if (collect) return base + 400;
        return env.block_cost(b.first, b.second) * (base + 200) + 200;
      });
    }
    case world::PlanTime::Base:
      return base;
  }
  return base;
}

std::int32_t order_time(Plan& plan, const Pos& start, std::uint8_t car, const Env& env) {
  const std::int32_t base = env.base_time(plan.kind);
  const std::int32_t bx = world::block_of(start.x), by = world::block_of(start.y);
  const world::OrderKindRow* row = world::order_kind_row(plan.kind);
  const world::PlanTime rule = row ? row->time : world::PlanTime::Base;
  const bool cached = rule == world::PlanTime::Collect || rule == world::PlanTime::Tiles ||
                      (rule == world::PlanTime::SpotOrTiles && !plan.head_spot);
  // The other rules depend on things the key lacks, such as the target, the head spot or the block
  // cost, so a kept time could be wrong for them.
  if (!cached) return order_time_walk(plan, start, car, env, base, bx, by);
  const auto window = tour_window(env.map);
  // Holds the start block, not the tile, as tours measure from blocks; plan.flags can stay out
  // because only straight trips read them. A new input to a cached tour must be added here.
  const AreaKey key{bx, by, window.first, window.second, world::width_of(plan.area), world::height_of(plan.area), base,
                    plan.kind, car};
  auto& cache = area_times();
  if (auto kept = cache.get(plan.area.data, key)) {
    if (AREA_VERIFY.on()) {
      Plan copy = plan;
      const std::int32_t fresh = order_time_walk(copy, start, car, env, base, bx, by);
      if (fresh != *kept)
        base::fatal(base::cat("assertion `left == right` failed: QZ_AREA_VERIFY: kept order time differs\n  left: ",
                              *kept, "\n right: ", fresh));
    }
    return *kept;
  }
  const std::int32_t t = order_time_walk(plan, start, car, env, base, bx, by);
  cache.put(plan.area.data, key, t);
  return t;
}

}  // namespace sim::plans
