/*
 * Rewrites a borrowed goal list in place so that its walks fit a new starting point. rebase first
 * puts a planned path in front, then has unsmooth turn diagonals into axis walks, then goes
 * through the goals while carrying the point where each one ends, and smooths last. Compound goals
 * are handled by recursion from the current point. Planning and onto_line draw from the same
 * generator, so the order of the steps also decides which random numbers each one gets.
 */
#include "sim/people/goal_rebase.hpp"

#include <optional>

#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/goals/list.hpp"
#include "sim/people/stubs.hpp"

namespace sim::people::goal_rebase {

namespace {

using world::goals::Goal;
using world::goals::GoalList;
using namespace goals::list;

// The first 99 extra passes restart at the front of the list; later ones start elsewhere. The
// limit ends the loop for lists in which some diagonal never goes away.
constexpr std::uint32_t EXTRA_RESTARTS = 99, EXTRA_LIMIT = 10000;

std::int8_t step_x(const Goal& g) { return g.i8(STEP_X); }
std::int8_t step_y(const Goal& g) { return g.i8(STEP_Y); }
bool only_x(const Goal& g) { return step_x(g) != 0 && step_y(g) == 0; }
bool only_y(const Goal& g) { return step_x(g) == 0 && step_y(g) != 0; }
bool straight_bit(const Goal& g) { return (g.u8(FLAGS) & STRAIGHT) != 0; }
void clear_smoothed(Goal& g) { g.set_u8(FLAGS, g.u8(FLAGS) & ~SMOOTHED); }

// Overwrites only the walk's route bytes and target; whatever else the goal holds stays as it was.
void take_run(Goal& g, const map::path::Goal& run) {
  g.set_u8(FLAGS, run.flags);
  g.set_u8(STEP_X, static_cast<std::uint8_t>(run.step_x));
  g.set_u8(STEP_Y, static_cast<std::uint8_t>(run.step_y));
  set_target(g, run.pos);
  g.set_u8(PATH_KIND, run.kind);
  g.set_u8(PATH_SECOND, run.second);
}

void insert_at(GoalList& list, std::size_t at, GoalList&& goals) {
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(goals.begin()),
              std::make_move_iterator(goals.end()));
}

// One pass of unsmooth over the pairs from (s_at, q_at) on, then (q_at,
// q_at + 1) and so on; the previous point where the pass ended.
world::Pos unsmooth_pass(GoalList& list, std::size_t s_at, std::size_t q_at, world::Pos p) {
  while (q_at < list.size()) {
    Goal& s = list[s_at];
    Goal& q = list[q_at];
    clear_smoothed(q);
    if (is_walk(s) && is_walk(q)) {
      auto st = target(s);
      // A diagonal followed by an axis walk gives up the axis that the next walk covers anyway.
      // From (0,0), a diagonal to (3,3) and then a vertical walk to (3,8) become a horizontal walk
      // to (3,0) and the same vertical walk.
      if (is_diagonal(s) && only_y(q)) {
        s.set_u8(STEP_Y, 0);
        st.y = p.y;
        st.sy = p.sy;
      } else if (is_diagonal(s) && only_x(q)) {
        s.set_u8(STEP_X, 0);
        st.x = p.x;
        st.sx = p.sx;
      } else if (q_at + 1 == list.size() || !is_walk(list[q_at + 1])) {
        // Only the last walk of a run is straightened as the second of a pair, since any other
        // gets its turn as the first. From (0,0), a walk to (4,0) and a diagonal to (6,2) become a
        // walk to (6,0) and a vertical one to (6,2).
        const auto qt = target(q);
        if (only_x(s) && is_diagonal(q)) {
          q.set_u8(STEP_X, 0);
          st.x = qt.x;
          st.sx = qt.sx;
        } else if (only_y(s) && is_diagonal(q)) {
          q.set_u8(STEP_Y, 0);
          st.y = qt.y;
          st.sy = qt.sy;
        }
      }
      set_target(s, st);
      p = st;
    }
    s_at = q_at;
    ++q_at;
  }
  return p;
}

std::optional<std::size_t> first_diagonal(const GoalList& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (is_diagonal(list[i])) return i;
  return std::nullopt;
}

}  // namespace

world::Pos onto_line(Goal& g, const world::Pos& p, const world::map::Map& map, core::rng::GameRng& rng,
                         people::Stubs* notes) {
  const bool y_walk = step_y(g) != 0;
  const auto own = target(g);
  const std::int32_t base = static_cast<std::uint8_t>(y_walk ? own.sy : own.sx);
  auto t = y_walk ? world::Pos{p.x, own.y, p.sx, own.sy} : world::Pos{own.x, p.y, own.sx, p.sy};
  std::uint32_t tries = 0, dropped = 0;
  // Up to 25 in-tile candidates are tested for pavement, and if none passes the last one is used
  // all the same. The offset moves by 0, 8, 16 or 24: with base 40 and b = 6, d is 48 & 24 = 16,
  // giving 56 for an odd a and 24 for an even one.
  while (tries < 25) {
    const auto a = rng.next();
    const auto b = rng.next();
    const std::int32_t d = static_cast<std::int32_t>((b * 8) & 24);
    const std::int32_t c = (a & 1) != 0 ? base + d : base - d;
    if (c < 0 || c > 95) {
      // Dropped candidates use up two draws but no try, so they need their own bound. Giving up
      // here returns before the goal is touched.
      if (++dropped >= DROP_BOUND) {
        if (notes != nullptr) notes->hit(NOTE_NO_CANDIDATE);
        return own;
      }
      continue;
    }
    (y_walk ? t.sy : t.sx) = static_cast<std::int8_t>(c);
    if (map.on_pavement(t.x, t.y, static_cast<std::uint8_t>(t.sx), static_cast<std::uint8_t>(t.sy))) break;
    ++tries;
  }
  // The direction is worked out again because the new end can lie on the other side of p, or level
  // with it, which gives 0.
  const std::int32_t diff = y_walk ? t.fine_y() - p.fine_y() : t.fine_x() - p.fine_x();
  g.set_u8(y_walk ? STEP_Y : STEP_X, static_cast<std::uint8_t>(diff > 0 ? 1 : diff < 0 ? -1 : 0));
  set_target(g, t);
  return t;
}

GoalList to_goals(const map::path::PathSteps& path) {
  GoalList out;
  for (const auto& run : path.runs) {
    Goal g = Goal::make(world::goals::kind::WALK);
    take_run(g, run);
    out.push_back(std::move(g));
  }
  return out;
}

void plan_to_first_walk(GoalList& list, const world::Pos& start, const world::map::Map& map, core::rng::GameRng& rng, bool gm2) {
  const Goal* walk = nullptr;
  for (const auto& g : list) {
    if (is_walk(g)) {
      walk = &g;
    } else if (g.kind() == world::goals::kind::COMPOUND) {
      for (const auto& n : g.sub)
        if (is_walk(n)) {
          walk = &n;
          break;
        }
    }
    if (walk != nullptr) break;
  }
  if (walk == nullptr) return;
  map::path::PathSteps path;
  path.base = static_cast<std::uint16_t>(list.size());
  map::path::plan_with(path, map, rng, start, target(*walk), walk->u8(PATH_KIND), 0, gm2);
  // The insertion comes last because walk points into the list and could dangle after it. The walk
  // found stays in the list behind the new path.
  insert_at(list, 0, to_goals(path));
}

std::uint32_t unsmooth(GoalList& list, const world::Pos& start) {
  drop_null_walks(list);
  if (list.size() < 2) return 0;
  clear_smoothed(list.front());
  auto p = unsmooth_pass(list, 0, 1, start);
  std::uint32_t extra = 0;
  while (auto diag = first_diagonal(list)) {
    if (++extra > EXTRA_LIMIT) break;
    if (extra <= EXTRA_RESTARTS) {
      p = unsmooth_pass(list, 0, 1, start);
      continue;
    }
    // From here on the pass starts from the list's last goal paired with the
    // goal after the first diagonal, with the point where the last pass ended.
    const std::size_t q_at = *diag + 1;
    // A diagonal at the very end has no goal after it to pair with, so the loop stops here with
    // extra at 100 or more.
    if (q_at >= list.size()) break;
    p = unsmooth_pass(list, list.size() - 1, q_at, p);
  }
  return extra;
}

bool rebase(GoalList& list, const world::Pos& start, const world::map::Map& map, core::rng::GameRng& rng,
            bool gm2, people::Stubs* notes) {
  plan_to_first_walk(list, start, map, rng, gm2);
  unsmooth(list, start);
  world::Pos p = start;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Goal& g = list[i];
    // Only the first straight walk of a straight run is replaced, at the head of the list or right
    // after a walk without the bit.
    if (is_walk(g) && straight_bit(g) && (i == 0 || (is_walk(list[i - 1]) && !straight_bit(list[i - 1])))) {
      map::path::PathSteps path;
      map::path::straight(path, map, i == 0 ? p : target(list[i - 1]), target(g), g.u8(PATH_KIND), STRAIGHT);
      if (!path.runs.empty()) {
        auto walks = to_goals(path);
        const std::size_t n = walks.size();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        insert_at(list, i, std::move(walks));
        // Lands on the last inserted walk, so the loop's own step moves past the whole group: i =
        // 2 with three walks gives 4, and 5 is next.
        i += n - 1;
        p = target(list[i]);
      }
    } else if (g.kind() == world::goals::kind::COMPOUND) {
      rebase(g.sub, p, map, rng, gm2, notes);
      p = target(g);
    } else if (is_diagonal(g) && !straight_bit(g)) {
      map::path::PathSteps path;
      map::path::plan_with(path, map, rng, p, target(g), g.u8(PATH_KIND), 0, gm2);
      if (!path.runs.empty()) {
        // g takes the last run before anything is inserted, because the insertion can invalidate
        // the reference.
        take_run(g, path.runs.back());
        if (path.runs.size() > 1 && i != 0) {
          GoalList before = to_goals(path);
          before.pop_back();
          const std::size_t n = before.size();
          insert_at(list, i, std::move(before));
          i += n;
        }
      }
      // Read through the index, which was moved along with the goal; g may no longer be valid
      // here.
      p = target(list[i]);
    } else if (is_walk(g) && !straight_bit(g)) {
      p = onto_line(g, p, map, rng, notes);
    } else {
      p = target(g);
    }
  }
  smooth(list, start);
  return true;
}

}  // namespace sim::people::goal_rebase
