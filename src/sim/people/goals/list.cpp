/*
 * Tidies a goal list in place for smooth, which drops null walks, merges walks along one axis,
 * then cuts corners; merging first lets the corner pass measure whole legs. A walk stores only
 * where it ends, so its beginning is the target of the goal before it, or the given start for the
 * head. Moving one target therefore also moves where the next walk begins, and the corner cuts
 * rely on this.
 */
#include "sim/people/goals/list.hpp"

#include <cstdlib>

namespace sim::people::goals::list {

namespace {

std::int8_t sx(const world::goals::Goal& g) { return g.i8(STEP_X); }
std::int8_t sy(const world::goals::Goal& g) { return g.i8(STEP_Y); }
bool along_x(const world::goals::Goal& g) { return sx(g) != 0 && sy(g) == 0; }
bool along_y(const world::goals::Goal& g) { return sx(g) == 0 && sy(g) != 0; }
bool smoothed(const world::goals::Goal& g) { return (g.u8(FLAGS) & SMOOTHED) != 0; }
bool joinable(const world::goals::Goal& g) { return is_walk(g) && !smoothed(g); }

std::int32_t fine(std::int16_t tile, std::int8_t off) {
  return std::int32_t{tile} * 96 + static_cast<std::uint8_t>(off);
}
std::int32_t fine_x(const world::Pos& p) { return fine(p.x, p.sx); }
std::int32_t fine_y(const world::Pos& p) { return fine(p.y, p.sy); }

// Moves the target by d fine units along x (or y), normalised.
void move_target(world::goals::Goal& g, bool x_axis, std::int32_t d) {
  auto t = target(g);
  if (x_axis)
    normalise(t.x, static_cast<std::uint8_t>(t.sx) + d, t.sx);
  else
    normalise(t.y, static_cast<std::uint8_t>(t.sy) + d, t.sy);
  set_target(g, t);
}

world::Pos previous(const world::goals::GoalList& list, std::size_t at, const world::Pos& start) {
  return at == 0 ? start : target(list[at - 1]);
}

}  // namespace

world::Pos target(const world::goals::Goal& g) { return world::Pos::from_saved(g.pos(TARGET)); }
void set_target(world::goals::Goal& g, const world::Pos& p) { g.set_pos(TARGET, p.to_saved()); }
bool is_walk(const world::goals::Goal& g) { return g.kind() == kind::WALK; }
bool is_null_walk(const world::goals::Goal& g) {
  return is_walk(g) && (target(g) == world::Pos::none() || (sx(g) == 0 && sy(g) == 0));
}
bool is_diagonal(const world::goals::Goal& g) { return is_walk(g) && sx(g) != 0 && sy(g) != 0; }

void normalise(std::int16_t& tile, std::int32_t offset, std::int8_t& out) {
  if (offset >= 0 && offset <= 95) {
    out = static_cast<std::int8_t>(offset);
    return;
  }
  // 19200 is 200 * 96: it keeps the sum positive for positions down to 200 cells below zero, so
  // division and remainder round down. Cell 5 with offset -8 gives 19672, hence cell 4 and offset
  // 88.
  const std::int32_t t = std::int32_t{tile} * 96 + offset + 19200;
  tile = static_cast<std::int16_t>(t / 96 - 200);
  out = static_cast<std::int8_t>(t % 96);
}

void drop_null_walks(world::goals::GoalList& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (is_null_walk(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

void merge_walks(world::goals::GoalList& list, const world::Pos& start, std::uint32_t& count) {
  std::size_t e = 0;
  while (e + 1 < list.size()) {
    world::goals::Goal& r = list[e];
    const world::goals::Goal& s = list[e + 1];
    if (!joinable(r) || !joinable(s)) {
      ++e;
      continue;
    }
    const auto at_e = list.begin() + static_cast<std::ptrdiff_t>(e);
    if (sx(r) == sx(s) && sy(r) == sy(s) && target(r) == target(s)) {
      // e stays put after an erase or a join, so the walk now at e is tried against its new
      // neighbour.
      list.erase(at_e);
      continue;
    }
    const auto p = previous(list, e, start);
    std::int32_t d = 0, j = 0;
    if (sx(r) != 0) {
      if (sx(s) != sx(r) || sy(r) != 0 || sy(s) != 0) {
        ++e;
        continue;
      }
      d = fine_x(target(s)) - fine_x(p);
      j = sx(r);
    } else {
      if (sy(r) == 0 || sx(s) != 0 || sy(s) != sy(r)) {
        ++e;
        continue;
      }
      d = fine_y(target(s)) - fine_y(p);
      j = sy(r);
    }
    // j is nonzero here by the branch taken above. From x 100 with step 1 and s ending at 90, d /
    // j is -10: r is dropped and s is measured from the same beginning.
    if (d / j <= 0) {
      list.erase(at_e);
      if (e != 0) ++count;
      continue;
    }
    // Copied before the erase, since s refers to the goal being erased.
    set_target(r, target(s));
    list.erase(at_e + 1);
  }
}

std::uint32_t smooth(world::goals::GoalList& list, const world::Pos& start) {
  drop_null_walks(list);
  if (list.size() < 2) return 0;
  std::uint32_t count = 0;
  merge_walks(list, start, count);
  std::size_t j = 0;
  while (j + 1 < list.size()) {
    world::goals::Goal& r = list[j];
    world::goals::Goal& s = list[j + 1];
    const bool xy = along_x(r) && along_y(s);
    if (!joinable(r) || !joinable(s) || !(xy || (along_y(r) && along_x(s)))) {
      ++j;
      continue;
    }
    const auto p = previous(list, j, start);
    const auto rt = target(r), st = target(s);
    // r runs along x when xy, else along y; s along the other axis.
    const std::int32_t e_len = xy ? std::abs(fine_x(rt) - fine_x(p)) : std::abs(fine_y(rt) - fine_y(p));
    const std::int32_t m_len = xy ? std::abs(fine_y(st) - fine_y(rt)) : std::abs(fine_x(st) - fine_x(rt));
    const std::int32_t r_step = xy ? sx(r) : sy(r);
    const std::int32_t s_step = xy ? sy(s) : sx(s);
    const std::size_t r_axis_at = xy ? STEP_X : STEP_Y, s_axis_at = xy ? STEP_Y : STEP_X;
    const bool e_short = e_len <= SHORT, m_short = m_len <= SHORT;
    // The whole short leg r turns diagonal. With unit steps, r from (100,100) to (106,100) and s
    // on to (106,140) become a diagonal to (106,106) and the remaining 34 units of s.
    if (e_short && !m_short) {
      r.set_u8(FLAGS, r.u8(FLAGS) | SMOOTHED);
      r.set_u8(s_axis_at, static_cast<std::uint8_t>(s_step));
      move_target(r, !xy, e_len * s_step);
    } else if (!e_short && m_short) {
      // s turns diagonal and r stops m_len short of the corner; s keeps its target, which is
      // already where the diagonal ends.
      s.set_u8(FLAGS, s.u8(FLAGS) | SMOOTHED);
      s.set_u8(r_axis_at, static_cast<std::uint8_t>(r_step));
      move_target(r, xy, -m_len * r_step);
    } else if (!e_short && !m_short) {
      // Legs from (100,100) by (140,100) to (140,150) become a walk to (132,100), a diagonal to
      // (140,108) and the rest of s.
      world::goals::Goal n = world::goals::Goal::make(kind::WALK);
      n.set_u8(FLAGS, n.u8(FLAGS) | SMOOTHED);
      n.set_u8(r_axis_at, static_cast<std::uint8_t>(r_step));
      n.set_u8(s_axis_at, static_cast<std::uint8_t>(s_step));
      set_target(n, rt);
      move_target(n, !xy, SHORT * s_step);
      n.set_u8(PATH_KIND, s.u8(PATH_KIND));
      move_target(r, xy, -SHORT * r_step);
      // The insert may invalidate r and s, so both are finished with by now. Moving j by 2 lands
      // on s, whose own corner is looked at next.
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(j + 1), std::move(n));
      j += 2;
      continue;
    }
    ++j;
  }
  return count;
}

}  // namespace sim::people::goals::list
