/*
 * Plans the tiles a road vehicle will cover next and marks them on the map. fill_slots walks the
 * route tile by tile, noting the quadrants used and the turn made on each. Two kinds of mark go
 * into a tile's flags2c: low quadrant bits for slot 0, and four 4-bit counters for the slots up to
 * the set's depth. What was taken has to be given back with the same slots, depth, position and
 * route, so the old counts are released before the slots are rewritten.
 */
#include "sim/vehicles/vehicle/slots.hpp"

#include "base/fatal.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle_route/dest.hpp"

namespace sim::vehicles::vehicle::slots {

namespace {

// Which half of a tile an offset lies in: 24 is low, 72 is high. The cast makes a negative offset
// count as high.
bool low(std::int8_t offset) { return static_cast<std::uint8_t>(offset) < 48; }

// The counter of each quadrant bit: 4 at bits 8-11, 1 at 12-15, 2 at 16-19, 8 at 20-23.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 4> COUNTERS = {{{4, 8}, {1, 12}, {2, 16}, {8, 20}}};

world::map::Tile& tile_for(world::map::Map& m, std::int32_t x, std::int32_t y) {
  world::map::TileMut t = m.tile_mut(x, y);
  if (!t) base::fatal("slot tile");
  return *t.tile;
}

using vehicle_route::write_flags2c;

// Marks slot 0's quadrants and, while the vehicle is still beside the line of a first waypoint
// with b8 10 or 11, the other quadrants of the tile at pos. Take and release share one path so
// that they touch the same bits.
void slot0(const SlotSet& set, const Pos& pos, std::span<const Waypoint> route, world::map::Map& m, bool take) {
  const Slot& s = set.slots[0];
  if (!s.on_road) return;
  const std::uint32_t q = s.bits & QUADRANTS;
  if (take) write_flags2c(m, s.x, s.y, 0, q);
  else write_flags2c(m, s.x, s.y, q, 0);
  if (route.empty()) return;
  const Waypoint& w = route[0];
  if (w.kind != 1 || w.b9 != 0 || (w.b8 != 10 && w.b8 != 11)) return;
  const bool off_line = w.dx == 0 ? w.pos.x != pos.x : w.pos.y != pos.y;
  if (!off_line || m.kind_at(pos.x, pos.y) != std::uint8_t{0}) return;
  const std::uint32_t rest = ~q & QUADRANTS;
  if (take) write_flags2c(m, pos.x, pos.y, 0, rest);
  else write_flags2c(m, pos.x, pos.y, rest, 0);
}

bool on_road(const world::map::Map& m, std::int32_t x, std::int32_t y) { return m.kind_at(x, y) == std::uint8_t{0}; }

// Quadrant 1 is low x and low y, 4 high x and low y, 2 high x and high y, 8 low x and high y.
// Driving along x in the low half thus covers 1 + 4 = 5, and along y in the low half 1 + 8 = 9.
std::uint32_t straight(std::int8_t dx, const Pos& p) {
  if (dx != 0) return low(p.sy) ? 5 : 10;
  return low(p.sx) ? 9 : 6;
}

}  // namespace

// Expects a single quadrant bit; a combination matches no counter and answers 0. Use reserved to
// test several at once.
std::uint32_t quadrant_count(std::uint32_t flags2c, std::uint32_t quadrant) {
  for (auto [q, at] : COUNTERS)
    if (q == quadrant) return (flags2c >> at) & 15;
  return 0;
}

bool reserved(const world::map::Tile& t, std::uint32_t quadrants) {
  for (auto [q, at] : COUNTERS)
    if ((quadrants & q) && ((t.flags2c >> at) & 15) != 0) return true;
  return false;
}

void clear_slot(Slot& s) {
  // x = -1 marks the end of the filled slots, where count_slots stops. The bits outside the
  // quadrants are kept.
  s.x = -1;
  s.y = -1;
  s.on_road = false;
  s.bits &= ~QUADRANTS;
}

std::uint8_t slot_lanes(const Pos& pos, std::int8_t dx, std::int8_t dy, const Waypoint* next) {
  if (!next) return static_cast<std::uint8_t>(straight(dx, pos));
  const bool nx = low(next->pos.sx), ny = low(next->pos.sy);
  // Without a turn the lane comes from the next waypoint's offset, not from the current one.
  if (dx != 0 && next->dx != 0) return ny ? 5 : 10;
  if (dx == 0 && next->dy != 0) return nx ? 9 : 6;
  if (dx != 0) {
    const std::int8_t c = next->dy;
    // Rows go by direction, own half and turn; the column by the half of the lane turned into.
    // Driving to +x in the low half and turning to +y gives row 1: into low x it covers 1 + 8 = 9,
    // into high x 1 + 4 + 2 = 7.
    static constexpr std::uint8_t T[8][2] = {{1, 5}, {9, 7}, {8, 10}, {9, 14}, {5, 4}, {13, 6}, {10, 2}, {11, 6}};
    const bool oy = low(pos.sy);
    std::size_t row;
    if (dx > 0) row = oy ? (c < 0 ? 0 : 1) : (c > 0 ? 2 : 3);
    else row = oy ? (c < 0 ? 4 : 5) : (c > 0 ? 6 : 7);
    return T[row][nx ? 0 : 1];
  }
  const std::int8_t c = next->dx;
  static constexpr std::uint8_t T[8][2] = {{1, 9}, {5, 11}, {4, 6}, {5, 14}, {9, 8}, {13, 10}, {6, 2}, {7, 10}};
  const bool ox = low(pos.sx);
  std::size_t row;
  if (dy >= 0) row = ox ? (c < 0 ? 0 : 1) : (c > 0 ? 2 : 3);
  else row = ox ? (c < 0 ? 4 : 5) : (c > 0 ? 6 : 7);
  return T[row][ny ? 0 : 1];
}

// l, n are the present dx, dy and q, r the next. 0 is straight on, 2 a quarter turn in the sense
// from +x to +y, 1 the other sense: (1, 0) then (0, 1) gives 2, and (0, 1) then (1, 0) gives 1.
std::uint8_t turn_code(std::int8_t l, std::int8_t n, std::int8_t q, std::int8_t r) {
  if (l != 0) {
    if (q != 0) return 0;
    if (l > 0) return r <= 0 ? 1 : 2;
    return r < 0 ? 2 : 1;
  }
  if (r != 0) return 0;
  if (n > 0) return q < 0 ? 2 : 1;
  return q > 0 ? 2 : 1;
}

void count_slots(const SlotSet& set, world::map::Map& m, bool take) {
  // The depth decides how many slots are counted, so it must not change between a take and its
  // release.
  const std::size_t end = std::min<std::size_t>(std::max<std::size_t>(set.depth, 1), SLOTS);
  for (std::size_t i = 0; i < end; ++i) {
    const Slot& s = set.slots[i];
    if (s.x == -1) break;
    if (!s.on_road) continue;
    world::map::Tile& t = tile_for(m, s.x, s.y);
    for (auto [q, at] : COUNTERS) {
      if ((s.bits & q) == 0) continue;
      const std::uint32_t c = (t.flags2c >> at) & 15;
      // Held within 0 to 15 so that a counter cannot spill into its neighbour. Taking quadrant 1
      // turns 0x3000 into 0x4000.
      const std::uint32_t n = take ? (c < 15 ? c + 1 : 15) : (c > 0 ? c - 1 : 0);
      t.flags2c = (t.flags2c & ~(15u << at)) | (n << at);
    }
  }
}

void slot0_take(const SlotSet& set, const Pos& pos, std::span<const Waypoint> route, world::map::Map& m) {
  slot0(set, pos, route, m, true);
}
void slot0_release(const SlotSet& set, const Pos& pos, std::span<const Waypoint> route, world::map::Map& m) {
  slot0(set, pos, route, m, false);
}

// Answers true and the old junction when a queued vehicle's first slot is no longer on a junction,
// else false and the current one. Slot 0's earlier quadrant bits are not released here, only the
// counters are.
std::pair<bool, std::int32_t> fill_slots(SlotSet& set, const Pos& pos, std::span<const Waypoint> route,
                                         world::map::Map& m, Lookups& look, core::rng::GameRng& rng) {
  const Slot& first = set.slots[0];
  const world::map::Tile* t0 = first.on_road ? m.tile(first.x, first.y) : nullptr;
  // Must be worked out first, while slot 0 still holds the old tile.
  const bool was_queued = t0 && (t0->flags2c & 0x10) && (set.lane_word & lane::QUEUED);
  count_slots(set, m, false);
  set.depth = 5;

  std::size_t ti = 0;
  while (ti < route.size() && route[ti].kind != 0) ++ti;
  std::size_t filled = 0;
  if (ti < route.size()) {
    Pos w = pos;
    // A vehicle still moving over to another line is planned as if it were already on it: the walk
    // takes the waypoint's coordinate across the driving direction.
    if (!route.empty() && route[0].kind == 1 && route[0].b9 == 0 && (route[0].b8 == 10 || route[0].b8 == 11)) {
      if (route[0].dx != 0) w.y = route[0].pos.y, w.sy = route[0].pos.sy;
      else w.x = route[0].pos.x, w.sx = route[0].pos.sx;
    }
    // A copy, since it may be pushed ahead below; the route itself stays unchanged.
    Waypoint target = route[ti];
    std::uint32_t prev_turn = 0;
    bool ended = false;
    for (std::size_t i = 0; i < SLOTS && !ended; ++i) {
      std::uint32_t quads, turn = 0;
      if (!w.same_tile(target.pos)) {
        quads = slot_lanes(w, target.dx, target.dy, &target);
      } else {
        w.sx = target.pos.sx;
        w.sy = target.pos.sy;
        std::size_t ni = ti + 1;
        while (ni < route.size() && route[ni].kind != 0) ++ni;
        if (ni >= route.size()) {
          quads = straight(target.dx, target.pos);
          ended = true;
        } else {
          const Waypoint& next = route[ni];
          const bool turns = next.dx != target.dx && next.dy != target.dy;
          const bool short_of = target.dx != 0 ? w.x != next.pos.x : w.y != next.pos.y;
          // The turn waits until the walk is level with the next waypoint. Heading to +x with the
          // target at x 10 and the turn at x 12, the target is pushed to 11 and then 12, and the
          // turn is made there.
          if (turns && short_of) {
            quads = slot_lanes(target.pos, target.dx, target.dy, &target);
            turn = i == 0 ? 0 : prev_turn;
            target.pos.x = static_cast<std::int16_t>(target.pos.x + target.dx);
            target.pos.y = static_cast<std::int16_t>(target.pos.y + target.dy);
          } else {
            quads = slot_lanes(target.pos, target.dx, target.dy, &next);
            turn = turn_code(target.dx, target.dy, next.dx, next.dy);
            target = next;
            ti = ni;
          }
        }
      }
      Slot& s = set.slots[i];
      s.x = w.x;
      s.y = w.y;
      s.bits = (s.bits & ~(QUADRANTS | (3u << 9))) | (quads & QUADRANTS) | ((turn & 3) << 9);
      s.on_road = on_road(m, s.x, s.y);
      prev_turn = turn;
      filled = i + 1;
      if (s.on_road) {
        const world::map::Tile* t = m.tile(s.x, s.y);
        if (t->flags2c & 0x10) {
          auto k = look.junction_kind(t->bits30 >> 5);
          // A junction of kind 0 to 6 in a filled slot raises the depth from 5 to 9. The counters
          // are therefore taken only after the whole walk.
          if (k && *k <= 6 && set.depth <= 8) set.depth = 9;
        }
      }
      // Steps in the target's direction, which after a turn is already the new one.
      w.x = static_cast<std::int16_t>(w.x + target.dx);
      w.y = static_cast<std::int16_t>(w.y + target.dy);
    }
  }
  for (std::size_t i = filled; i < SLOTS; ++i) clear_slot(set.slots[i]);
  count_slots(set, m, true);
  slot0_take(set, pos, route, m);

  set.blocked = false;
  if (set.depth >= 2) {
    const std::size_t end = std::min<std::size_t>(set.depth, SLOTS);
    // Only the two slots after the first are checked, and only where their quadrants are already
    // marked on the tile.
    for (std::size_t i = 1; i < end && i <= 2 && !set.blocked; ++i) {
      const Slot& s = set.slots[i];
      if (s.x == -1 || !s.on_road) continue;
      const world::map::Tile* t = m.tile(s.x, s.y);
      if (!t || (s.bits & t->flags2c & QUADRANTS) == 0) continue;
      for (const TileObj& o : look.tile_objects(s.x, s.y)) {
        if (o.kind != 8 && o.kind != 12 && o.kind != 13) continue;
        set.blocked = o.mark != 0;
        // Also written for an object whose mark is 0, so blocker means something only while
        // blocked is true.
        set.blocker = o.id;
        if (set.blocked) break;
      }
    }
  }
  // Puts a new random gap of 0 to 15 into bits 3 to 6. A blocked vehicle keeps its gap and draws
  // no number.
  if (!set.blocked) set.b0_word = (set.b0_word & ~(15u << 3)) | ((rng.next() & 15) << 3);

  const Slot& s0 = set.slots[0];
  const world::map::Tile* n0 = s0.on_road ? m.tile(s0.x, s0.y) : nullptr;
  const bool still_junction = n0 && (n0->flags2c & 0x10);
  if (was_queued && set.junction >= 0 && !still_junction) {
    const std::int32_t old = set.junction;
    // Cleared here, so the returned number is the caller's means of telling which junction was
    // left.
    set.junction = -1;
    return {true, old};
  }
  return {false, set.junction};
}

// Gives back both kinds of marks. The set is const and keeps its slots, so a second call would
// lower the counters again.
void leave_world(const SlotSet& set, const Pos& pos, std::span<const Waypoint> route, std::int32_t x,
                 std::int32_t y, world::map::Map& m) {
  slot0_release(set, pos, route, m);
  count_slots(set, m, false);
  if (m.on_map(x, y)) write_flags2c(m, x, y, 0xE0, 0);
}

}  // namespace sim::vehicles::vehicle::slots
