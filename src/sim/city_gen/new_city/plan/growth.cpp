/*
 * Hands out the blocks of a city plan to competing seeds and later types the claimed blocks.
 * grow_seeds sweeps the seeds in list order; a seed below its quota walks one circle, claim_kernel
 * draws one level per symmetric set of blocks, and offer_block settles ownership. The plan's
 * claims and the GrowthState list, indexed like the seeds, are the shared state. The draws come
 * from one generator, so changing the order or number of calls changes the city. build_grown reads
 * the finished claims and must run after grow_seeds.
 */
#include "sim/city_gen/new_city/plan/growth.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/fatal.hpp"
#include "sim/core/divergence.hpp"

namespace sim::city_gen::new_city::plan {

namespace {

// The factors 1, q, q * q, ... made by multiplying in sequence, up to the
// first that one more factor leaves unchanged (the smallest subnormal):
// every later one is the same.
const std::vector<double>& factors() {
  static const std::vector<double> table = [] {
    std::vector<double> t{1.0};
    // Repeated products carry their own rounding; std::pow could differ in the last bit and change
    // a level that is truncated from the product.
    for (double next = CLAIM_FACTOR; next != t.back(); next = t.back() * CLAIM_FACTOR) t.push_back(next);
    return t;
  }();
  return table;
}

// Rounds down: d2 = 8 has the root 2.83 and gives 2. A negative d2 gives NaN, the one value
// unequal to itself, and counts as 0.
std::int64_t whole_distance(std::int64_t d2) {
  const double root = std::sqrt(static_cast<double>(d2));
  if (!(root == root)) return 0;
  if (root >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int64_t>(root);
}

// The level before the draw: o, and the spread t.
std::pair<std::int64_t, std::int64_t> level_base(std::uint8_t look, std::int32_t spread, std::int32_t floor,
                                                 std::int64_t d2) {
  // Look 200 at d2 = 4 with floor 80 and spread 10: the factor is about 0.5, so o = 100, and t is
  // 10 percent of it, 10.
  const double scaled = static_cast<double>(look) * claim_factor(whole_distance(d2));
  const auto v = static_cast<std::int64_t>(scaled);
  const std::int64_t o = std::max<std::int64_t>(v, floor);
  const std::int64_t t = (std::int64_t{spread} * o) / 100;
  if (t < 0) base::fatal("growth: a seed with a negative spread");
  return {o, t};
}

// 255 is applied last, so it wins over a larger floor and the level cannot exceed a claim's byte.
std::int32_t clamp_level(std::int64_t v, std::int32_t floor) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(v, floor), 255));
}

// The highest level a draw can give.
std::int32_t level_max(const GrowthSeed& s, std::int64_t d2) {
  // Puts t, the largest remainder claim_level can add, in place of a draw: o = 100 and t = 10 give
  // 105. The cap 0x7FFF matters only for a larger t and relies on draws not exceeding it.
  const auto [o, t] = level_base(s.look, s.spread, s.floor, d2);
  return clamp_level(o - (t + 1) / 2 + std::min<std::int64_t>(t, 0x7FFF), s.floor);
}

GrowthState& state_of(std::vector<GrowthState>& states, std::size_t m) {
  if (m >= states.size()) base::fatal("growth: claim owner " + std::to_string(m) + " is no seed");
  return states[m];
}

bool row_in(std::int32_t r, std::int32_t h) { return r >= 0 && r < h; }

// One filled circle of the seed's current radius: every kernel call with
// its rows, columns and squared distance. `below` tells whether the seed
// still holds fewer blocks than its quota.
template <class Below, class Kernel>
void circle(GrowthState& s, const GrowthSeed& seed, std::int32_t W, std::int32_t H, const Below& below,
            const Kernel& kernel) {
  const std::int64_t sx = seed.x, sy = seed.y;
  // Restarts the walk; only radius and held carry over between circles. ox counts rows out from
  // the centre, oy is their half width, and err sums the odd steps 1, 3, 5 between squares. Radius
  // 1 fills the 3 by 3 square around the seed.
  s.ox = 0;
  s.inc = 1;
  s.err = 0;
  s.oy = s.radius;
  s.limit = 2 * s.radius - 1;
  do {
    const auto r1 = static_cast<std::int32_t>(sy - s.ox), r2 = static_cast<std::int32_t>(sy + s.ox);
    // below() is asked again for each k because the kernel call before may have filled the quota;
    // the walk itself still runs to its end.
    if (s.oy >= 0 && (row_in(r1, H) || row_in(r2, H)))
      for (std::int64_t k = 0; k <= s.oy; ++k)
        if (sx + k >= 0 && sx - k < W && below())
          kernel(r1, r2, static_cast<std::int32_t>(sx - k), static_cast<std::int32_t>(sx + k),
                 k * k + std::int64_t{s.ox} * s.ox);
    const std::int32_t t = s.inc + s.err;
    s.ox += 1;
    s.err = t;
    s.inc += 2;
    // Past half the step from oy squared down to the next square, the rows sy - oy and sy + oy are
    // filled and oy shrinks. With ox >= oy the row spans cover them instead.
    if (s.limit < 2 * t && s.ox < s.oy) {
      s.err = t - s.limit;
      s.limit -= 2;
      const auto h1 = static_cast<std::int32_t>(sy - s.oy), h2 = static_cast<std::int32_t>(sy + s.oy);
      for (std::int64_t k = 0; k <= s.ox; ++k)
        if (sx - k < W && sx + k >= 0 && below() && (row_in(h1, H) || row_in(h2, H)))
          kernel(h1, h2, static_cast<std::int32_t>(sx - k), static_cast<std::int32_t>(sx + k),
                 (sx - k) * (sx - k) + std::int64_t{s.oy} * s.oy);
      s.oy -= 1;
    }
  } while (s.ox <= s.oy);
}

// Whether an offer of the circle of seed j could take the block: the
// claims are frozen, the level at its highest.
bool could_take(const CityPlan& p, std::size_t j, std::int32_t x, std::int32_t y, std::int32_t level, bool mirrored,
                std::int32_t other_row) {
  // Repeats the ownership test of offer_block without writing, so the two must change together. On
  // equal levels the holder keeps its block.
  const std::int64_t stride = p.plan_stride();
  const std::int64_t i = std::int64_t{y} + std::int64_t{x} * stride;
  if (i < 0 || static_cast<std::uint64_t>(i) >= p.claims.size()) return true;  // the real offer stops the build
  const Claim c = p.claims[static_cast<std::size_t>(i)];
  if (c.owner == FIXED) return false;
  if (c.owner == FREE) return true;
  std::uint8_t test = c.owner;
  if (mirrored) {
    const std::int64_t m = std::int64_t{other_row} + std::int64_t{x} * stride;
    if (m < 0 || static_cast<std::uint64_t>(m) >= p.claims.size()) return true;
    test = p.claims[static_cast<std::size_t>(m)].owner;
  }
  return test != j && level > c.level;
}

// Whether seed j's next circle (its radius large enough that every later
// circle offers the same blocks at the same distances) could take a block.
bool stuck(CityPlan& p, std::size_t j, const GrowthState& state) {
  // circle overwrites the walk fields, hence the copy. The lambda must offer the same blocks with
  // the same mirrored flags as claim_kernel; where level_max cannot win, no lower draw can. The
  // first possible block turns below() false and ends the kernel calls.
  GrowthState s = state;
  const GrowthSeed& seed = p.seeds[j];
  const std::int32_t W = p.width, H = p.height;
  bool possible = false;
  circle(s, seed, W, H, [&] { return !possible; },
         [&](std::int32_t y1, std::int32_t y2, std::int32_t x1, std::int32_t x2, std::int64_t d2) {
           const std::int32_t level = level_max(seed, d2);
           if (row_in(y1, H)) {
             if (x1 >= 0) possible = possible || could_take(p, j, x1, y1, level, true, y2);
             if (x2 != x1 && x2 < W) possible = possible || could_take(p, j, x2, y1, level, true, y2);
           }
           if (y2 != y1 && row_in(y2, H)) {
             if (x1 >= 0) possible = possible || could_take(p, j, x1, y2, level, false, 0);
             if (x2 != x1 && x2 < W) possible = possible || could_take(p, j, x2, y2, level, false, 0);
           }
         });
  return !possible;
}

// Works from the middle of the plan outwards, each window together with its mirror images. Windows
// start two blocks apart and so overlap, which lets a claim travel through several. For W = 40, c
// runs 19, 17 down to 3 and its mirrored column is 38 - c.
void shuffle(CityPlan& p, GameRng& rng) {
  const std::int32_t W = p.width, H = p.height;
  if (H / 2 < 3 || W / 2 < 3) return;
  std::vector<Claim> pool, out;
  std::vector<Claim*> at;
  for (std::int32_t s = H / 2 - 1; s >= 2; s -= 2)
    for (std::int32_t c = W / 2 - 1; c >= 2; c -= 2) {
      const std::int32_t corners[4][2] = {{c, s}, {W - 2 - c, s}, {c, H - 2 - s}, {W - 2 - c, H - 2 - s}};
      for (const auto& corner : corners) {
        pool.clear();
        out.clear();
        at.clear();
        for (std::int32_t y = corner[1]; y < corner[1] + 4; ++y)
          for (std::int32_t x = corner[0]; x < corner[0] + 4; ++x) {
            Claim& cl = p.claim(x, y);
            // Free blocks below level 120 take part too, so gaps move along with the weak claims.
            if (cl.level < 120 && cl.owner != FIXED) {
              pool.push_back(cl);
              at.push_back(&cl);
            }
          }
        while (!pool.empty()) {
          // Draws without replacement, one draw per collected claim, even for the last. Erasing
          // keeps the order of the rest; swapping with the last element would give other results
          // from the same draws.
          const std::size_t i = rng.next() % pool.size();
          out.push_back(pool[i]);
          pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (std::size_t i = 0; i < out.size(); ++i) *at[i] = out[i];
      }
    }
}

}  // namespace

double claim_factor(std::int64_t n) {
  const auto& t = factors();
  if (n <= 0) return 1.0;
  return static_cast<std::uint64_t>(n) < t.size() ? t[static_cast<std::size_t>(n)] : t.back();
}

std::int32_t claim_level(std::uint8_t look, std::int32_t spread, std::int32_t floor, std::int64_t d2, std::uint32_t r) {
  const auto [o, t] = level_base(look, spread, floor, d2);
  // With o = 100 and t = 10 the remainder runs from 0 to 10 and the level from 95 to 105. The + 1
  // also avoids dividing by zero when t is 0.
  return clamp_level(o - (t + 1) / 2 + static_cast<std::int64_t>(r) % (t + 1), floor);
}

void offer_block(CityPlan& p, std::vector<GrowthState>& states, bool& idle, std::size_t j, std::int32_t x,
                 std::int32_t y, std::uint8_t level, bool mirrored, std::int32_t other_row) {
  const std::int64_t stride = p.plan_stride();
  Claim& c = p.claim_at(std::int64_t{y} + std::int64_t{x} * stride);
  if (c.owner == FIXED) return;
  if (c.owner != FREE) {
    const std::uint8_t m = c.owner;
    // When mirrored, the owner tested is that of the other row, while the level compared is still
    // that of c. Seed j can thus retake its own block at a higher level; the two held changes then
    // cancel out.
    const std::uint8_t test = mirrored ? p.claim_at(std::int64_t{other_row} + std::int64_t{x} * stride).owner : m;
    if (test == j) return;
    if (level <= c.level) return;
    state_of(states, m).held -= 1;
  }
  idle = false;
  // The index is stored in a byte, so it must fit there and differ from FREE and FIXED.
  c = Claim{level, static_cast<std::uint8_t>(j)};
  state_of(states, j).held += 1;
}

void claim_kernel(CityPlan& p, GameRng& rng, std::vector<GrowthState>& states, bool& idle, std::size_t j,
                  std::int32_t y1, std::int32_t y2, std::int32_t x1, std::int32_t x2, std::int64_t d2) {
  if (j >= p.seeds.size()) base::fatal("growth: seed " + std::to_string(j) + " out of the list");
  const GrowthSeed& seed = p.seeds[j];
  // The draw is used even when both columns turn out to lie off the plan.
  const auto level = static_cast<std::uint8_t>(claim_level(seed.look, seed.spread, seed.floor, d2, rng.next()));
  const std::int32_t W = p.width, H = p.height;
  auto below = [&] { return state_of(states, j).held < seed.quota; };
  if (row_in(y1, H)) {
    if (x1 >= 0) offer_block(p, states, idle, j, x1, y1, level, true, y2);
    if (x2 != x1 && x2 < W && below()) offer_block(p, states, idle, j, x2, y1, level, true, y2);
  }
  if (y2 != y1 && row_in(y2, H) && below()) {
    if (x1 >= 0) offer_block(p, states, idle, j, x1, y2, level, false, 0);
    if (x2 != x1 && x2 < W && below()) offer_block(p, states, idle, j, x2, y2, level, false, 0);
  }
}

void grow_seeds(CityPlan& p, GameRng& rng) {
  const std::size_t n = p.seeds.size();
  if (n > 0) {
    for (const GrowthSeed& s : p.seeds)
      if (!p.on_plan(s.x, s.y)) base::fatal("growth: a seed off the plan");
    // held starts at zero, so a block claimed for a seed before growth does not count towards its
    // quota.
    std::vector<GrowthState> states(n);
    // From this radius on every circle offers the same blocks at the same
    // distances: its horizontal spans lie off the plan.
    const std::int32_t steady = 2 * (p.width + p.height + 2);
    for (;;) {
      bool processed = false, took = false;
      for (std::size_t j = 0; j < n; ++j) {
        GrowthState& s = states[j];
        const GrowthSeed& seed = p.seeds[j];
        // Tested anew in each sweep: a full seed can lose blocks to stronger claims and then
        // resumes growing.
        if (s.held >= seed.quota) continue;
        processed = true;
        bool idle = true;
        circle(s, seed, p.width, p.height, [&] { return states[j].held < seed.quota; },
               [&](std::int32_t y1, std::int32_t y2, std::int32_t x1, std::int32_t x2, std::int64_t d2) {
                 claim_kernel(p, rng, states, idle, j, y1, y2, x1, x2, d2);
               });
        // Only a circle that took nothing widens the next one; otherwise the same radius is tried
        // again with new draws.
        if (idle)
          ++states[j].radius;
        else
          took = true;
      }
      if (!processed) break;
      if (took) continue;
      // A sweep that took nothing: when every seed below its quota is past
      // the steady radius and none of their next circles could take a
      // block, nothing will ever change again.
      bool all_stuck = true;
      // One idle sweep proves little, as later draws may be higher and smaller circles still have
      // room to grow.
      for (std::size_t j = 0; j < n && all_stuck; ++j)
        if (states[j].held < p.seeds[j].quota)
          all_stuck = states[j].radius >= steady && stuck(p, j, states[j]);
      if (all_stuck) {
        core::divergence::hit(NOTE_GROWTH_STUCK);
        break;
      }
    }
  }
  shuffle(p, rng);
}

void type_grown_block(CityPlan& p, GameRng& rng, TileLayer& layer, std::int32_t x, std::int32_t y) {
  if (!p.on_plan(x, y)) return;
  const Claim c = p.claim(x, y);
  if (c.owner == FIXED || c.owner == FREE) return;
  if (c.owner >= p.seeds.size()) base::fatal("growth: claim owner " + std::to_string(c.owner) + " is no seed");
  p.block(x, y).look = c.level;
  type_block(p, rng, layer, x, y, static_cast<std::uint32_t>(p.seeds[c.owner].grown_kind));
}

void build_grown(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const std::int32_t cx = p.centre.x, cy = p.centre.y, W = p.width, H = p.height;
  // Rings are squares at distance d, and the loop ends once the ring has passed the farthest edge.
  // Parts that stick out are skipped by type_grown_block.
  for (std::int32_t d = 0; cy + d < H || cx + d < W || cy - d >= 0 || cx - d >= 0; ++d)
    for (std::int32_t t = 0; t <= d; ++t) {
      // At t = 0 both calls of a pair name the same block, so it is passed on twice. The tests d
      // != 0 and t != d keep the other sides from repeating the centre and the corners.
      if (cx - d >= 0 && cx - d < W) {
        type_grown_block(p, rng, layer, cx - d, cy - t);
        type_grown_block(p, rng, layer, cx - d, cy + t);
      }
      if (d != 0 && cx + d >= 0 && cx + d < W) {
        type_grown_block(p, rng, layer, cx + d, cy + t);
        type_grown_block(p, rng, layer, cx + d, cy - t);
      }
      if (t != d && cy - d >= 0 && cy - d < H) {
        type_grown_block(p, rng, layer, cx + t, cy - d);
        type_grown_block(p, rng, layer, cx - t, cy - d);
      }
      if (t != d && cy + d >= 0 && cy + d < H) {
        type_grown_block(p, rng, layer, cx - t, cy + d);
        type_grown_block(p, rng, layer, cx + t, cy + d);
      }
    }
}

}  // namespace sim::city_gen::new_city::plan
