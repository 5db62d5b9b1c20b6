/*
 * Decides what a walker does at a kerb and while idling, by putting goals in front of its list and
 * starting the new head. quarter_rules compares the pavement under the current and the next
 * quarter of a tile and asks kerb_busy about traffic. maybe_act draws an act and, for two of the
 * acts, sets it between a straight walk there and one back. Chance comes from generators shared
 * with the caller, so the number and order of draws are part of the result.
 */
#include "sim/people/walk_rules.hpp"

#include <algorithm>
#include <optional>

#include "sim/world/block_grid.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/path.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/goals/list.hpp"
#include "sim/world/person.hpp"

namespace sim::people::walk_rules {

namespace {

constexpr std::uint8_t ACT = world::goals::kind::ACT;

std::optional<std::uint8_t> pave(const world::map::Map& map, std::uint32_t c, std::uint32_t q) {
  // Four bytes per street kind, one per quarter: kind 5, quarter 2 is byte 22. A kind beyond the
  // table gives none, which callers read as 0.
  const std::size_t at = std::size_t{c} * 4 + q;
  if (at >= map.pavement.size()) return std::nullopt;
  return map.pavement[at];
}
// Bit 1 is the high x half and bit 0 the high y half: sx 60, sy 10 gives quarter 2.
std::uint8_t quarter(const Pos& p) { return static_cast<std::uint8_t>((p.sx >= 48 ? 2 : 0) + (p.sy >= 48 ? 1 : 0)); }

void head_and_start(world::Person& p, GoalList& goals, world::goals::Goal&& g, bool has_route, GoalCtx& ctx) {
  goals.push_front(std::move(g));
  goals::start_goal(p, goals, has_route, ctx);
}

bool kerb_check(world::Person& p, GoalList& goals, const world::map::Map& map, std::uint8_t d, GoalCtx& ctx, bool has_route) {
  // The list must not be empty here; quarter_rules has already returned for an empty one.
  const auto t = goals.front().pos(goals::list::TARGET);
  if (!kerb_busy(map, ctx.tile_marks(), d, p.pos, {t.x, t.y})) return false;
  auto wait = world::goals::Goal::make(world::goals::kind::STAND);
  wait.set_u16(8, KERB_WAIT_TICKS);
  wait.set_u8(10, 0);
  p.flags64 |= KERB_WAIT;
  head_and_start(p, goals, std::move(wait), has_route, ctx);
  return true;
}

std::uint32_t tile_flags(const world::map::Map& map, std::span<const world::TileMark> marks, std::int32_t x,
                         std::int32_t y) {
  // The tile must exist; kerb_busy tests that before it asks.
  std::uint32_t f = map.tile(x, y)->flags2c;
  // Marks on this tile apply in list order over the map's own flags. Clearing comes before
  // setting, so a bit named in both ends up set.
  for (const auto& m : marks)
    if (m.x == x && m.y == y) f = (f & ~m.clear) | m.set;
  return f;
}

bool park_block(std::uint32_t type) {
  constexpr std::uint32_t parks[] = {15, 16, 17, 18, 49, 55, 68, 69, 70};
  return std::find(std::begin(parks), std::end(parks), type) != std::end(parks);
}

// With mask 7 and or_bits 8 the result is 8 to 15; with 15 and 16 it is 16 to 31.
std::uint8_t draw_u8(GoalCtx& ctx, std::uint32_t mask, std::uint32_t or_bits) {
  return static_cast<std::uint8_t>((ctx.rng().next() & mask) | or_bits);
}

}  // namespace

std::uint8_t quarter_rules(world::Person& p, GoalList& goals, const world::map::Map& map, std::uint8_t order_type,
                           std::uint16_t route_flags, const Pos& next, GoalCtx& ctx, bool has_route) {
  if ((order_type == 0 && (route_flags & 0x100) != 0) || goals.empty()) return NOTHING;
  const std::uint8_t qc = quarter(p.pos), qn = quarter(next);
  const std::uint8_t c = p.street_kind;
  // Most steps stay in their quarter: one pavement lookup at most.
  if (qc == qn) return (c < 21 || c == 41) && pave(map, c, qn).value_or(0) != 0 ? STAYS_ON_PAVEMENT : NOTHING;
  const auto& head = goals.front();
  const std::int8_t step_x = head.i8(goals::list::STEP_X), step_y = head.i8(goals::list::STEP_Y);
  const auto pc = pave(map, c, qc), pn = pave(map, c, qn);
  auto kerb = [&](std::uint8_t d) { return kerb_check(p, goals, map, d, ctx, has_route) ? WAITS : NOTHING; };
  if (c <= 3 || (c >= 8 && c <= 11)) {
    // The low two bits give the street's direction: 0 is +x, 1 is -x, 2 is +y, 3 is -y. codes
    // turns that into kerb_busy's numbering, so kind 9 has g 1, moves forward with step_x -1 and
    // asks for direction 3.
    const std::uint8_t g = c & 3;
    const std::int8_t step = g < 2 ? step_x : step_y;
    const std::int8_t forward = (g == 0 || g == 2) ? 1 : -1;
    constexpr std::uint8_t codes[] = {1, 3, 2, 0};
    const bool fwd = step == forward, back = step == -forward;
    if (pn.value_or(0) != 1) return fwd ? kerb(codes[g]) : NOTHING;
    if (fwd) return kerb(codes[g]);
    // Walking against the street's direction, from a quarter without pavement onto one with it.
    // The answer stays NOTHING even if step_aside has put an act in front.
    if (back && (!pc || *pc == 0)) step_aside(p, goals, has_route, ctx);
    return NOTHING;
  }
  if ((c >= 4 && c <= 7) || (c >= 12 && c <= 15)) {
    // Only a step off the pavement needs a look at the traffic here.
    if (pc.value_or(0) != 1 || pn.value_or(0) != 0) return NOTHING;
    // The x halves are tested before the y halves, so a step that changes both counts as one along
    // x. Direction 0 is what remains when no test matches.
    std::uint8_t d = 0;
    if (p.pos.sx < 48 && next.sx >= 48)
      d = 1;
    else if (p.pos.sx >= 48 && next.sx < 48)
      d = 3;
    else if (p.pos.sy < 48 && next.sy >= 48)
      d = 2;
    return kerb(d);
  }
  return NOTHING;
}

// Looks at the flag bits of the walker's own half of the street, first on its own tile and then
// tile by tile in direction d. Traffic answers true at once; the map's edge, a tile of another
// kind, pavement or the target tile ends the look with false.
bool kerb_busy(const world::map::Map& map, std::span<const world::TileMark> marks, std::uint8_t d, const Pos& w,
               std::pair<std::int16_t, std::int16_t> target_tile) {
  const bool along_y = d == 0 || d == 2;
  const std::uint32_t mask = along_y ? (w.sx >= 48 ? 0x0F0F00u : 0xF0F000u) : (w.sy >= 48 ? 0xFF0000u : 0x00FF00u);
  const std::uint32_t s = along_y ? (w.sx >= 48) : (w.sy >= 48);
  const auto* here = map.tile(w.x, w.y);
  if (here == nullptr) return false;
  if (here->kind == 0 && (tile_flags(map, marks, w.x, w.y) & mask) != 0) return true;
  constexpr std::int32_t dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
  std::int32_t x = w.x + dx[d & 3], y = w.y + dy[d & 3];
  // Tested before the tile is read, so traffic on the target tile itself does not hold the walker
  // back.
  if (x == target_tile.first && y == target_tile.second) return false;
  for (int k = 1; k <= 7; ++k) {
    const auto* t = map.tile(x, y);
    if (t == nullptr || t->kind != 0) return false;
    // Traffic is tested before pavement, so vehicles on the tile that holds the far kerb still
    // count.
    if ((tile_flags(map, marks, x, y) & mask) != 0) return true;
    // The two quarters on the walker's side: in the high half these are 2 and 3 along y, but 1 and
    // 3 along x.
    const auto a = pave(map, t->street_kind, along_y ? s * 2 : s);
    const auto b = pave(map, t->street_kind, along_y ? s * 2 + 1 : s + 2);
    if (a.value_or(0) != 0 || b.value_or(0) != 0) return false;
    x += dx[d & 3];
    y += dy[d & 3];
    if (x == target_tile.first && y == target_tile.second) return false;
  }
  return false;
}

void step_aside(world::Person& p, GoalList& goals, bool may_act, GoalCtx& ctx) {
  // These tests come before the draw, so a walker that may not act uses up no random number.
  if (p.kind != WALKER || (p.flags64 & ACTED) != 0 || !may_act) return;
  // One draw in 128 passes.
  if ((ctx.rng().next() & 0x7F) != 0) return;
  p.flags64 |= ACTED;
  auto g = world::goals::Goal::make(ACT);
  g.set_u8(8, (ctx.rng().next() & 1) == 0 ? 1 : 0);
  head_and_start(p, goals, std::move(g), may_act, ctx);
}

void maybe_act(world::Person& p, GoalList& goals, bool may_act, const world::map::Map& map, GoalCtx& ctx) {
  // One counter value in 32 gets as far as the draw, and one draw in 8 passes it.
  if ((p.tick_counter & 31) != 0 || p.kind != WALKER || (p.flags64 & ACTED) != 0 || !may_act) return;
  if ((ctx.rng().next() & 7) != 0) return;
  // Set before the act is chosen, so it also stays on a walker whose act 7 is dropped below for
  // want of a park.
  p.flags64 |= ACTED;
  auto g = world::goals::Goal::make(ACT);
  std::uint8_t act = 0;
  // Of 32 values, 4 give act 5 or 2 by variant, 11 give act 7, 5 give act 5 and 5 give act 6. The
  // other 7 (7 to 13) give act 3 for look 8 and a new draw for other looks, so the number of draws
  // varies.
  while (act == 0) {
    const std::uint32_t v = ctx.rng().next() & 31;
    if (v <= 3)
      act = p.variant != 0 ? 5 : 2;
    else if ((v >= 4 && v <= 6) || (v >= 14 && v <= 16) || v >= 27)
      act = 7;
    else if (v >= 17 && v <= 21)
      act = 5;
    else if (v >= 22 && v <= 26)
      act = 6;
    else if (p.look == 8)
      act = 3;
  }
  g.set_u8(8, act);
  const Pos w = p.pos;
  // Acts 5, 2 and 6 happen on the spot and return from here; acts 7 and 3 go on to choose a place
  // to walk to.
  switch (act) {
    case 5:
      p.action = 5;
      // Byte 9 is drawn before byte 10; swapping the two would change both values and keep the
      // same number of draws.
      g.set_u8(9, draw_u8(ctx, 7, 8));
      g.set_u8(10, draw_u8(ctx, 3, 8));
      head_and_start(p, goals, std::move(g), may_act, ctx);
      return;
    case 2:
      p.action = 33;
      g.set_u8(9, draw_u8(ctx, 15, 16));
      g.set_u8(10, 0);
      head_and_start(p, goals, std::move(g), may_act, ctx);
      return;
    case 6:
      p.action = 4;
      g.set_u8(9, draw_u8(ctx, 15, 16));
      g.set_u8(10, draw_u8(ctx, 7, 8));
      head_and_start(p, goals, std::move(g), may_act, ctx);
      return;
    default: break;
  }
  const std::int32_t bx = world::block_of(w.x), by = world::block_of(w.y);
  const std::int32_t cx = w.x - world::block_start(bx), cy = w.y - world::block_start(by);
  Pos s = w;
  if (act == 7) {
    // The bounds come first because a negative block would wrap in the unsigned index below.
    if (bx < 0 || by < 0 || bx >= map.width || by >= map.height) return;
    const std::size_t at = static_cast<std::size_t>(by) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(bx);
    if (at >= map.blocks.size() || !park_block(map.blocks[at].block_type)) return;
    auto spread = [&] { return static_cast<std::uint8_t>((ctx.rng().next() & 63) + 16); };
    // On an edge column the place lies on the side towards the block's middle: sx 72 in column 0,
    // 24 in column 4. In a corner it also moves one tile inwards along y. The free coordinate is
    // spread over 16 to 79.
    if (cx == 0 || cx == 4) {
      if (cy == 4) s.y = static_cast<std::int16_t>(w.y - 1);
      if (cy == 0) s.y = static_cast<std::int16_t>(w.y + 1);
      s.sx = cx == 0 ? 72 : 24;
      s.sy = spread();
    } else if (cy == 0 || cy == 4) {
      s.sx = spread();
      s.sy = cy == 0 ? 72 : 24;
    } else {
      s.sx = spread();
      s.sy = spread();
    }
    g.set_u8(9, draw_u8(ctx, 15, 16));
    g.set_u8(10, draw_u8(ctx, 7, 8));
  } else {
    // Column or row 0 gives the high corner and 4 the low one without a draw; those between draw a
    // side.
    auto corner = [&](std::int32_t c) -> std::uint8_t {
      if (c == 0) return 84;
      if (c == 4) return 12;
      return (ctx.rng().next() & 1) != 0 ? 84 : 12;
    };
    s.sx = corner(cx);
    s.sy = corner(cy);
    g.set_u8(9, draw_u8(ctx, 7, 8));
    g.set_u8(10, draw_u8(ctx, 3, 8));
  }
  // Built back to front: the way back, then the act, then the way out, so the list runs out, act,
  // back and on to the older goals. Only the finished list is started.
  push_straight(map, goals, s, w);
  goals.push_front(std::move(g));
  push_straight(map, goals, w, s);
  goals::start_goal(p, goals, may_act, ctx);
}

void push_straight(const world::map::Map& map, GoalList& goals, const Pos& from, const Pos& to) {
  map::path::PathSteps path;
  map::path::straight(path, map, world::Pos::from_saved(from), world::Pos::from_saved(to), 0, 0);
  auto walks = goal_rebase::to_goals(path);
  // Inserted as one range, which keeps the steps in walking order; pushing them to the front one
  // by one would reverse them.
  goals.insert(goals.begin(), std::make_move_iterator(walks.begin()), std::make_move_iterator(walks.end()));
}

std::vector<std::pair<std::int32_t, std::int32_t>> search_order(core::rng::GameRng& rng, std::int32_t x, std::int32_t y,
                                                                std::int32_t e) {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  if (e < 0) return out;
  // Three draws, x direction, y direction, then the outer axis, are made for each e from 0 up; a
  // negative e makes none.
  const bool x_up = (rng.next() & 1) != 0, y_up = (rng.next() & 1) != 0;
  const bool y_outer = (rng.next() & 1) != 0;
  const std::int32_t n = 2 * e + 1;
  out.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  // For centre 10 and e 1 this runs 9, 10, 11 upwards or 11, 10, 9 downwards.
  auto at = [&](bool up, std::int32_t c, std::int32_t k) { return up ? c - e + k : c + e - k; };
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) {
      if (y_outer)
        out.emplace_back(at(x_up, x, j), at(y_up, y, i));
      else
        out.emplace_back(at(x_up, x, i), at(y_up, y, j));
    }
  return out;
}

std::array<std::pair<std::int32_t, std::int32_t>, 9> search_order_1(core::rng::GameRng& rng, std::int32_t x,
                                                                    std::int32_t y) {
  std::array<std::pair<std::int32_t, std::int32_t>, 9> out{};
  // An e of 1 gives 3 by 3 cells, which fill the array exactly.
  const auto v = search_order(rng, x, y, 1);
  std::copy(v.begin(), v.end(), out.begin());
  return out;
}

}  // namespace sim::people::walk_rules
