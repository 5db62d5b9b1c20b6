/*
 * Works out the geometry of area plans: where the work ends, which start spot gives the shortest
 * tour, how an area splits into parts that fit a week, and how far it must be cut to pass a check.
 * route_start runs tour_length from one candidate spot after another over a shared cache of area
 * centres. expand swaps plans for parts that split appends to the arena, so indexes stay good
 * while references into the plans may not. End positions can draw from the shared generator, which
 * makes the number and order of those calls part of the result.
 */
#include "sim/plans/expand.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "sim/core/arith.hpp"
#include "sim/core/divergence.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/network.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/order_time.hpp"
#include "sim/map/territory.hpp"
#include "sim/world/order_kind.hpp"

namespace sim::plans {

namespace {

// The offset is read as an unsigned byte, so a stored -16 counts as 240 steps into the tile.
std::int64_t fine(std::int16_t tile, std::int8_t offset) {
  return std::int64_t{tile} * world::FINE + static_cast<std::uint8_t>(offset);
}

using Centre = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

// The end position from the plan and its area centre (asked only where needed).
template <class CentreOf>
Pos end_pos_with(const Plan& plan, const world::map::Map& map, core::rng::GameRng& rng, CentreOf&& centre) {
  Pos p = Pos::none();
  const world::OrderKindRow* row = world::order_kind_row(plan.kind);
  // A kind without a row is treated as one that ends in the street. Targets and head spots return
  // at once with their own offsets; the other cases go on to the street search below.
  switch (row ? row->end_at : world::EndAt::Street) {
    case world::EndAt::Target:
      return plan.target;
    case world::EndAt::SpotOrTarget:
      return plan.head_spot.value_or(plan.target);
    case world::EndAt::BlockCentre:
      // The centre is in blocks of five tiles, so 5 * c + 2 is the middle tile: block 3 gives tile
      // 17. Without a centre the search starts from a spot off the map.
      if (const Centre c = centre())
        p = Pos::at(static_cast<std::int32_t>(5 * c->first + 2), static_cast<std::int32_t>(5 * c->second + 2), 0, 0);
      else
        p = Pos::at(-3, -3, 48, 48);
      break;
    case world::EndAt::SpotOrTileCentre:
      if (plan.head_spot) return *plan.head_spot;
      [[fallthrough]];
    case world::EndAt::TileCentre:
      // The centre is already in tiles here; with none, p is still the empty position when the
      // search begins.
      if (const Centre c = centre())
        p = Pos::at(static_cast<std::int32_t>(c->first), static_cast<std::int32_t>(c->second), 0, 0);
      break;
    case world::EndAt::Street:
      break;
  }
  map::path::spiral_to_street(map, rng, p);
  p.sx = 48;
  p.sy = 48;
  return p;
}

}  // namespace

std::int32_t fine_distance(const Pos& a, const Pos& b) {
  const double dx = static_cast<double>(fine(a.x, a.sx) - fine(b.x, b.sx));
  const double dy = static_cast<double>(fine(a.y, a.sy) - fine(b.y, b.sy));
  return core::arith::hypot_i32(dx, dy);
}

Pos end_pos(const Plan& plan, const world::map::Map& map, core::rng::GameRng& rng) {
  return end_pos_with(plan, map, rng, [&] { return gcentre(plan.area); });
}

Pos Centres::end_pos(const std::vector<Plan>& plans, std::size_t index, const world::map::Map& map, core::rng::GameRng& rng) {
  const Plan& plan = plans[index];
  return end_pos_with(plan, map, rng, [&] {
    if (kept_.size() <= index) kept_.resize(index + 1);
    // The outer optional tells whether the centre was worked out, the inner one whether the area
    // has one, so an area without a centre is not searched again. The cache goes by index and is
    // stale once that plan's area changes.
    if (!kept_[index]) kept_[index] = gcentre(plan.area);
    return *kept_[index];
  });
}

namespace {

// The length of the tour over `list` from the lieutenant's spot, which it moves.
std::uint32_t tour_length(Lt& lt, std::vector<std::size_t> list, const Arena& arena, Centres& centres,
                          const Env& env) {
  std::uint32_t total = 0;
  std::size_t front = 0;
  while (front < list.size()) {
    const std::size_t left = list.size() - front;
    const std::size_t u = list[front];
    // These results are thrown away, but a call may draw, so leaving them out would shift the
    // draws that follow. With three plans the rounds make 4, 2 and 0 such calls.
    for (std::size_t k = 0; k < 2 * (left - 1); ++k) centres.end_pos(arena.plans, u, env.map, env.rng);
    ++front;
    const Pos p = centres.end_pos(arena.plans, u, env.map, env.rng);
    // The distance goes to the first of two ends and the spot moves to the second, which can
    // differ when the search draws. An end with x of -1 adds no length.
    if (p.x != -1) total += static_cast<std::uint32_t>(fine_distance(lt.spot, p));
    lt.spot = centres.end_pos(arena.plans, u, env.map, env.rng);
  }
  return total;
}

}  // namespace

Pos route_start(Lt& lt, const std::vector<std::size_t>& list, const Arena& arena, const Env& env) {
  Centres centres;
  // A tour moves lt.spot, so it is set again before the next one and to the winner at the end. The
  // comparison is strict: on equal lengths the home spot wins, then the earliest gang tile.
  lt.spot = lt.start;
  Pos best = lt.start;
  std::uint32_t best_len = tour_length(lt, list, arena, centres, env);
  for (const auto& [x, y] : lt.gang_tiles) {
    const Pos c = Pos::centre(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    lt.spot = c;
    const std::uint32_t len = tour_length(lt, list, arena, centres, env);
    if (len < best_len) {
      best = c;
      best_len = len;
    }
  }
  lt.spot = best;
  return best;
}

namespace {

// The same kinds as shrinkable, except that 15 and 19 stay whole when they have a head spot.
bool expandable(const Plan& p) {
  switch (p.kind) {
    case 7: case 12: case 18: return true;
    case 15: case 19: return !p.head_spot;
    default: return false;
  }
}

// Splits plan u into scratch plans appended to the arena; their indexes.
std::vector<std::size_t> split(const Lt& lt, std::size_t u, Arena& arena, const Env& env) {
  // A copy, because the push_back below may move the arena's plans.
  const Plan whole = arena.plans[u];
  BitGrid rest = whole.area;
  std::vector<std::size_t> sub;
  while (gcount(rest) > 0) {
    Plan v = whole;
    v.area = BitGrid{whole.area.w, whole.area.h,
                     formats::save::objects::GridBytes(std::vector<std::uint8_t>(whole.area.data.size(), 0))};
    v.men = 0;
    v.id = env.plan_id;
    env.plan_id = static_cast<std::int32_t>(static_cast<std::uint32_t>(env.plan_id) + 1);
    // A part uses up two serials and carries the first: from 10, two parts get 11 and 13 and the
    // counter ends at 14.
    v.serial = static_cast<std::uint16_t>(env.serial + 1);
    env.serial = static_cast<std::uint16_t>(env.serial + 2);
    v.list = 0;
    v.origin = u;
    const std::size_t at = arena.plans.size();
    arena.plans.push_back(std::move(v));
    Plan& part = arena.plans[at];
    // The first search goes out from the lieutenant's spot, each later one from the cell just
    // taken.
    std::int32_t cx = lt.spot.x, cy = lt.spot.y;
    bool stuck = false;
    for (;;) {
      const auto f = map::territory::ring_first(rest, cx, cy, world::width_of(rest), world::height_of(rest));
      if (!f) {
        // The cells left lie where no ring reaches (bits beyond the grid's
        // cells, or a start far off it): the played game would fill for ever.
        stuck = true;
        break;
      }
      std::tie(cx, cy) = *f;
      world::gset(part.area, cx, cy);
      const std::int32_t time = order_time(part, lt.spot, lt.has_car ? 1 : 0, env);
      if (time > WEEK) {
        // The cell that broke the week goes back for the next part: if A and B fit and C does not,
        // the part is A and B, and C stays in rest. A cell too long on its own is kept as a part
        // of one and must leave rest, or the loop would never end.
        if (gcount(part.area) >= 2)
          world::gclear(part.area, cx, cy);
        else
          world::gclear(rest, cx, cy);
        break;
      }
      world::gclear(rest, cx, cy);
      if (gcount(rest) <= 0) break;
    }
    if (stuck) {
      core::divergence::hit(NOTE_EXPAND);
      // An empty part is the arena's last plan, so it can be popped; the id and serials it took
      // stay used.
      if (gcount(part.area) == 0) arena.plans.pop_back();
      else sub.push_back(at);
      break;
    }
    sub.push_back(at);
  }
  if (!sub.empty()) {
    const std::size_t n = sub.size(), men = arena.plans[u].men;
    // The remainder goes to the first parts: 7 men over 3 parts give 3, 2, 2, and 2 men over 3
    // parts give 1, 1, 0.
    for (std::size_t k = 0; k < n; ++k) arena.plans[sub[k]].men = static_cast<std::uint8_t>(men / n + (k < men % n ? 1 : 0));
  }
  return sub;
}

}  // namespace

void expand(const Lt& lt, std::vector<std::size_t>& order, Arena& arena, const Env& env) {
  std::vector<std::size_t> made;
  for (std::size_t i = 0; i < order.size();) {
    const std::size_t u = order[i];
    // Not to be read after split, which may move the plans.
    const Plan& p = arena.plans[u];
    if (!expandable(p) || gcount(p.area) <= 0 || p.men == 1) {
      ++i;
      continue;
    }
    const auto sub = split(lt, u, arena, env);
    if (sub.empty()) {  // only bits beyond the grid's cells: the plan stays whole
      ++i;
      continue;
    }
    // The next index slides into place i, so i is not advanced. The parts wait in made and are not
    // examined again: A, B, C with B split becomes A, C, B1, B2.
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
    made.insert(made.end(), sub.begin(), sub.end());
  }
  order.insert(order.end(), made.begin(), made.end());
}

// ---- keeping the cells nearest to a point ----------------------------------------

namespace {

// Bit lines (rows or columns) of a grid, for the range queries of gkeep_near.
class Lines {
 public:
  // A line is padded to whole words, so 65 positions take two. set and clear do no range check;
  // their callers must pass cells inside the grid.
  Lines(std::int64_t count, std::int64_t length)
      : count_(count), words_per_line_((length + 63) / 64), bits_(static_cast<std::size_t>(count * words_per_line_)) {}

  void set(std::int64_t line, std::int64_t at) { word(line, at) |= bit(at); }
  void clear(std::int64_t line, std::int64_t at) { word(line, at) &= ~bit(at); }

  // The first set position of the line in [lo, hi], none when empty or off the grid.
  std::optional<std::int64_t> first(std::int64_t line, std::int64_t lo, std::int64_t hi) const {
    if (line < 0 || line >= count_ || lo > hi) return std::nullopt;
    lo = std::max<std::int64_t>(lo, 0);
    hi = std::min<std::int64_t>(hi, words_per_line_ * 64 - 1);
    for (std::int64_t at = lo; at <= hi;) {
      std::uint64_t w = bits_[static_cast<std::size_t>(line * words_per_line_ + at / 64)] >> (at % 64);
      const std::int64_t end = std::min<std::int64_t>(hi, at / 64 * 64 + 63);
      const std::int64_t span = end - at + 1;
      // A shift by 64 is undefined, so a full word goes unmasked. For lo 60 and hi 70 the first
      // round reads 4 positions and the second 7.
      if (span < 64) w &= (std::uint64_t{1} << span) - 1;
      if (w != 0) return at + std::countr_zero(w);
      at = end + 1;
    }
    return std::nullopt;
  }

 private:
  std::uint64_t& word(std::int64_t line, std::int64_t at) {
    return bits_[static_cast<std::size_t>(line * words_per_line_ + at / 64)];
  }
  static std::uint64_t bit(std::int64_t at) { return std::uint64_t{1} << (at % 64); }

  std::int64_t count_;
  std::int64_t words_per_line_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace

void gkeep_near(BitGrid& g, std::int32_t keep, std::int32_t x, std::int32_t y) {
  if (keep < 1) {
    auto& bytes = g.data.make_mut();
    std::fill(bytes.begin(), bytes.end(), 0);
    return;
  }
  std::int64_t excess = std::int64_t{gcount(g)} - keep;
  Bounds b = gbounds(g);
  if (excess < 1) return;
  const std::int64_t w = world::width_of(g), h = world::height_of(g);
  if (w <= 0 || h <= 0) return;
  // Bounds the tries for one removal, so the loop ends even when the lines hold fewer cells than
  // the count says; the grid then keeps more than asked.
  const std::int64_t limit = std::max<std::int64_t>(1, 2 * (w + h) + 1);
  const std::int64_t shift_limit = 2 * (w + h);

  // The same cells by row and by column, so that any edge is searched a word at a time. The clear
  // lambda has to keep both in step with the grid.
  Lines rows(h, w), cols(w, h);
  const std::uint64_t cells = static_cast<std::uint64_t>(w * h);
  for (std::size_t i : map::territory::set_bits(g)) {
    if (i >= cells) break;
    const auto cx = static_cast<std::int64_t>(i % static_cast<std::uint64_t>(w));
    const auto cy = static_cast<std::int64_t>(i / static_cast<std::uint64_t>(w));
    rows.set(cy, cx);
    cols.set(cx, cy);
  }
  auto clear = [&](std::int64_t cx, std::int64_t cy) {
    rows.clear(cy, cx);
    cols.clear(cx, cy);
    world::gclear(g, cx, cy);
  };
  std::int64_t top = b.top, bottom = b.bottom, left = b.left, right = b.right;
  auto row_has = [&](std::int64_t r) { return rows.first(r, left, right).has_value(); };
  auto col_has = [&](std::int64_t c) { return cols.first(c, top, bottom).has_value(); };

  while (excess > 0) {
    bool removed = false;
    for (std::int64_t attempts = 0; !removed;) {
      const std::int64_t d_top = std::llabs(top - y), d_bottom = std::llabs(bottom - y);
      const std::int64_t d_left = std::llabs(left - x), d_right = std::llabs(right - x);
      int side = 0;
      // Strict comparisons settle ties in the order top, bottom, left, right. With rows 2 to 9,
      // columns 1 to 4 and the point (3, 4) the distances are 2, 5, 2 and 1, so row 9 is trimmed
      // first.
      std::int64_t best = d_top;
      if (d_bottom > best) side = 1, best = d_bottom;
      if (d_left > best) side = 2, best = d_left;
      if (d_right > best) side = 3;
      // The line of the chosen side, its step inward, and its cells.
      const bool is_row = side < 2;
      // A reference, so stepping the line moves the edge of the box itself.
      std::int64_t& line = side == 0 ? top : side == 1 ? bottom : side == 2 ? left : right;
      const std::int64_t inward = side == 0 || side == 2 ? 1 : -1;
      const bool empty_range = is_row ? left > right : top > bottom;
      const auto at = empty_range ? std::nullopt : is_row ? rows.first(line, left, right) : cols.first(line, top, bottom);
      if (!at) {
        line += inward;
      } else {
        if (is_row) clear(*at, line);
        else clear(line, *at);
        // Lines left empty by the removal are passed over, so the next distances are measured to
        // an edge that holds cells.
        for (std::int64_t moves = 0; moves < shift_limit && !(is_row ? row_has(line) : col_has(line)); ++moves)
          line += inward;
        removed = true;
        break;
      }
      if (++attempts >= limit) return;
    }
    --excess;
  }
}

// ---- shrinking an area -------------------------------------------------------------

std::int32_t shrink_area(std::uint32_t blocks_w, std::uint32_t blocks_h, std::uint8_t kind, BitGrid& area,
                         const Pos& start, const TryArea& try_area) {
  if (!shrinkable(kind)) return -1;
  // An area five times as wide as the block grid is in tiles and is shrunk by blocks; any other
  // width is taken as blocks already.
  const bool tiles = std::int64_t{world::width_of(area)} == 5 * std::int64_t{blocks_w};
  const BitGrid first = area;
  BitGrid g = area;
  if (tiles) {
    g = grid(blocks_w, blocks_h);
    gscale(g, area);
  }
  BitGrid s = g;
  const std::int32_t sx = world::block_of(start.x), sy = world::block_of(start.y);
  bool passed = false;
  auto attempt = [&](std::int32_t count) {
    // s is trimmed in place, so after a failure the next smaller count goes on from what is left;
    // after a pass the search puts s back to g before trying a larger one.
    gkeep_near(s, count, sx, sy);
    if (tiles) {
      BitGrid next = grid(area.w, area.h);
      gscale(next, s);
      // Scaling back up can cover tiles the first area did not have; this takes them out again.
      gand(next, first);
      area = std::move(next);
    } else {
      area = s;
    }
    passed = try_area(area) >= 0;
    return passed;
  };
  auto keep_one = [&] {
    s = g;
    return attempt(1) ? -10 : -2;
  };
  auto final_step = [&](std::int32_t m) {
    if (m <= 0) return -2;
    for (std::int32_t c = m; c >= 1; --c)
      if (attempt(c)) return -10;
    return -2;
  };

  // lo is the smallest count taken as failing, at first the full area untested, and hi the largest
  // that passed. With 10 blocks of which at most 3 pass, the tries are 5, 2, 3 and 4; final_step
  // then runs 3 again so that area holds a passing cut.
  std::int32_t lo = gcount(g), hi = 0, mid = lo / 2;
  if (lo == mid) return keep_one();
  for (;;) {
    if (mid == 0) return keep_one();
    if (hi == mid) return final_step(mid);
    if (passed) s = g;
    if (attempt(mid)) hi = mid;
    else lo = mid;
    mid = (lo + hi) / 2;
    if (lo != mid) continue;
    return lo == 0 ? keep_one() : final_step(lo);
  }
}

}  // namespace sim::plans
