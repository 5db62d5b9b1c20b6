// The junction approach step of a road vehicle.
#include "formats/save/game.hpp"
#include "sim/world/map.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/world/game_fields.hpp"

namespace sim::vehicles::vehicle_slots_run {

namespace {

namespace lane = vehicle::slots::lane;
using vehicle::GO;
using vehicle::HOLD;
using vehicle::STOPPED;
using vehicle::UNDECIDED;
using SavedWaypoint = formats::save::objects::vehicle::Waypoint;

// Free: the step leaves at least `b` before the line. Hold: it ends at most on the line but with
// less than `b` left. Stopped: it would cross, and the offset has already been put on the line.
enum class Line : std::uint8_t { Free, Hold, Stopped };

// Holds references to the caller's core, step and slot set, so the tests below act on the vehicle
// directly; an offset moved by a line test stays moved.
struct Approach {
  vehicle::VehicleCore& core;
  std::int32_t& d;
  std::int32_t b;
  std::uint8_t s;
  bool cap;
  std::uint8_t c;
  SlotSet& set;
  world::map::Map& map;

  bool along_x() const { return core.heading[0] == 65536; }
  bool forward() const { return along_x() ? core.heading[2] > 0 : core.heading[3] > 0; }
  // Along y with no y sign every line counts as free.
  bool lines_free() const { return !along_x() && core.heading[3] == 0; }
  std::uint8_t& offset() { return along_x() ? core.sx : core.sy; }
  std::uint32_t gap() const { return (core.b0_word >> 3) & 15; }

  // With `cap` the wanted speed can only fall; without it `s` replaces it, one higher when bit 2
  // of `b158_word` is set.
  std::uint8_t set_speed() {
    if (cap) {
      if (c < core.wanted_speed) core.wanted_speed = c;
    } else {
      core.wanted_speed = static_cast<std::uint8_t>(s + ((core.b158_word & 4) ? 1 : 0));
    }
    return GO;
  }

  // Forward with gap 10, d 6 and b 4 the line is 85: offset 75 ends at 81 and is free, 79 ends on
  // 85 and holds, 80 would reach 86 and is put on 85. Backward the line is the gap itself, counted
  // from 0.
  Line gap_line() {
    if (lines_free()) return Line::Free;
    std::uint8_t& o = offset();
    const std::int32_t g = static_cast<std::int32_t>(gap());
    if (forward()) {
      const std::int32_t line = 95 - g;
      if (line - b >= d + o) return Line::Free;
      if (line >= d + o) return Line::Hold;
      o = static_cast<std::uint8_t>(line);
      return Line::Stopped;
    }
    if (o - d >= g + b) return Line::Free;
    if (o - d < g) {
      o = static_cast<std::uint8_t>(g);
      return Line::Stopped;
    }
    return Line::Hold;
  }

  // As gap_line but against the tile's own edge, 95 or 0, whatever the gap. Ending exactly on the
  // edge still holds.
  Line edge_line() {
    if (lines_free()) return Line::Free;
    std::uint8_t& o = offset();
    Line r;
    if (forward()) {
      if (95 - b >= d + o) return Line::Free;
      if (d + o > 95) o = 95, r = Line::Stopped;
      else r = Line::Hold;
    } else {
      if (o - d >= b) return Line::Free;
      if (o - d < 0) o = 0, r = Line::Stopped;
      else r = Line::Hold;
    }
    if (r == Line::Stopped && core.entity_kind == 8) core.mode = 0;
    return r;
  }

  // The line test's answer as a result code: free sets the speed.
  std::uint8_t line_code(Line l) {
    if (l == Line::Free) return set_speed();
    return l == Line::Hold ? HOLD : STOPPED;
  }

  const world::map::Tile* road_tile(std::size_t i) const {
    const auto& sl = set.slots[i];
    return sl.on_road ? map.tile(sl.x, sl.y) : nullptr;
  }
  bool occupied(std::size_t i, const world::map::Tile& t) const {
    return (set.slots[i].bits & t.flags2c & vehicle::slots::QUADRANTS) != 0;
  }

  // A taken next slot is settled by the gap line. Otherwise only a next tile with flag 0x80
  // matters: a step that reaches the edge is cut there, and UNDECIDED leaves the rest of `d` to
  // the caller.
  std::uint8_t tile_edge(std::int16_t x, std::int16_t y, std::vector<SavedWaypoint>& route) {
    const world::map::Tile* t1 = road_tile(1);
    if (!t1) return UNDECIDED;
    if (occupied(1, *t1)) {
      switch (gap_line()) {
        case Line::Free:
          set_speed();
          return core.entity_kind == 8 ? HOLD : GO;
        case Line::Hold: return HOLD;
        case Line::Stopped:
          if (core.entity_kind == 8) core.mode = 0;
          return STOPPED;
      }
    }
    if ((t1->flags2c & 0x80) == 0) return UNDECIDED;
    const bool fwd = !lines_free() && forward();
    std::uint8_t& o = offset();
    // The way left to the edge: forward at offset 90 it is 5, so a step of 8 puts the vehicle on
    // 95 and leaves 3. A shorter step changes nothing.
    const std::int32_t e = fwd ? 95 - o : o;
    if (d < e) return UNDECIDED;
    o = fwd ? 95 : 0;
    d -= e;
    if (!route.empty()) {
      const auto& h = route.front().head;
      const auto& s1 = set.slots[1];
      // The inserted waypoint has kind 1, so while it is in front this test fails and no second
      // one is added. It takes the offsets after the move to the edge, and `h` must be read before
      // the insert, which invalidates it.
      if ((h.pos.x != s1.x || h.pos.y != s1.y) && h.kind == 0) {
        SavedWaypoint w;
        w.head.pos.x = x;
        w.head.pos.y = y;
        w.head.pos.sx = core.sx;
        w.head.pos.sy = core.sy;
        w.head.kind = 1;
        w.head.dx = h.dx;
        w.head.dy = h.dy;
        w.head.f_0c = 0;
        w.f_08 = std::array<std::uint8_t, 2>{5, 0};
        route.insert(route.begin(), std::move(w));
      }
    }
    return UNDECIDED;
  }
};

// Turn 3 keeps the way the lane word already had.
std::uint32_t way_of(std::uint32_t turn, std::uint32_t old_way) {
  switch (turn) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    default: return old_way;
  }
}

}  // namespace

std::uint8_t junction_approach(vehicle::VehicleCore& core, std::int32_t& d, std::int32_t b, std::uint8_t s, bool cap,
                    std::uint8_t c, SlotSet& set, world::map::Map& map, std::int16_t x, std::int16_t y,
                    std::vector<SavedWaypoint>& waypoints, JWorld& jw, ObjId id, RestSlots* rest) {
  Approach a{core, d, b, s, cap, c, set, map};
  const world::map::Tile* t0 = a.road_tile(0);
  if (!t0 || (t0->flags2c & 0x10)) return a.tile_edge(x, y, waypoints);
  const world::map::Tile* t1 = a.road_tile(1);
  if (!t1) return UNDECIDED;
  if ((t1->flags2c & 0x10) == 0) return a.tile_edge(x, y, waypoints);
  // From here on the slots past the first two are read.
  if (rest) rest->read();

  std::uint8_t result = GO;
  if (a.occupied(1, *t1)) {
    const Line l = a.gap_line();
    if (l == Line::Stopped) return STOPPED;
    result = a.line_code(l);
  }

  std::uint32_t exits = 0, conflicts = 0, turn = 0;
  bool in_junction = true;
  // Walks the junction tiles ahead and the road tiles after them, up to the next junction or the
  // first slot without road. Taken slots count in both parts; the first turn code that is not 0
  // wins.
  for (std::size_t i = 1; i < vehicle::slots::SLOTS; ++i) {
    const world::map::Tile* t = a.road_tile(i);
    if (!t) break;
    const bool junction_tile = (t->flags2c & 0x10) != 0;
    if (!in_junction && junction_tile) break;
    if (!junction_tile) {
      in_junction = false;
      ++exits;
    }
    if (a.occupied(i, *t)) ++conflicts;
    if (turn == 0) turn = (set.slots[i].bits >> 9) & 3;
  }

  // Go on only with more exit tiles than taken slots: two exits and one taken pass, two and two
  // stop at the edge. A grant already held is given back first by a requeue.
  if (exits <= conflicts && (exits | conflicts) != 0) {
    if ((set.lane_word & lane::QUEUED) && (set.lane_word & lane::GRANTED)) {
      set.lane_word &= ~lane::GRANTED;
      if (set.junction >= 0) jw.call(2, set.junction, id, set.lane_word);
    }
    const Line l = a.edge_line();
    if (l == Line::Stopped) return STOPPED;
    result = a.line_code(l);
  }

  if (set.lane_word & lane::QUEUED) {
    if (set.junction < 0) return result;
  } else {
    // The gap drops to 0 on joining, so later gap lines lie on the tile edge.
    core.b0_word &= ~(15u << 3);
    const std::uint32_t w = set.lane_word;
    // Bits 0 and 1 take the way, bits 2 and 3 are copied from the same bits of the tile: turn 1
    // with tile bits 3 gives 2 + 12 = 14.
    std::uint32_t nw = (w & ~(3u | 3u << 2 | lane::QUEUED)) | way_of(turn, lane::way(w)) | ((t1->bits30 >> 2) & 3) << 2;
    // The index field is 11 bits wide on maps up to 40 by 32 and 14 bits on larger ones; the mask
    // must fit the map, or other bits get into the index.
    const bool small = map.width <= 40 && map.height <= 32;
    const std::uint32_t index = (t1->bits30 >> 5) & (small ? 0x7FFu : 0x3FFFu);
    if (auto k = jw.junction_kind(index))
      nw = junction_lane(*k, nw, world::Pos{x, y, static_cast<std::int8_t>(core.sx), static_cast<std::int8_t>(core.sy)});
    set.lane_word = nw;
    set.junction = static_cast<std::int32_t>(index);
  }
  // The enter is repeated on each approach while queued. Without a grant the vehicle may still
  // roll up to the tile edge, and the edge test replaces the earlier result.
  if (jw.call(0, set.junction, id, set.lane_word)) return result;
  return a.line_code(a.edge_line());
}

}  // namespace sim::vehicles::vehicle_slots_run
