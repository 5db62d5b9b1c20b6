/*
 * Places single blocks on the street plan and then records the growth seeds. seed_blocks runs the
 * three placing parts in order, each finding its positions through search, then draws three growth
 * values and lets growth_of turn them into quotas. All parts share the plan and one random stream,
 * so the order and number of draws shape whatever follows. The avenues, core sites, centre,
 * landmarks and kind-16 sites are read from the plan and must be there beforehand.
 */
#include "sim/city_gen/new_city/plan/seeds.hpp"

#include <cstdlib>
#include <string>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/large.hpp"
#include "sim/city_gen/new_city/plan/layout.hpp"
#include "sim/city_gen/new_city/plan/sites.hpp"
#include "sim/city_gen/new_city/plan/step_helpers.hpp"

namespace sim::city_gen::new_city::plan {

using namespace step_helpers;

namespace {

// The low four bits give -8 to 7, and shifting 0 and up by one leaves out 0: low bits of 7 give
// -1, 8 gives 1 and 15 gives 8.
std::int32_t offset8(std::int32_t d) {
  const std::int32_t v = (d & 15) - 8;
  return v >= 0 ? v + 1 : v;
}

// Draws (x, y) by `pick` until `ok` holds; first checks without draws that
// some position of the window [x0, x0 + sx) x [y0, y0 + sy) does.
template <class Pick, class Ok>
std::expected<Pos, build::BuildError> search(GameRng& rng, std::int32_t x0, std::int32_t sx, std::int32_t y0,
                                             std::int32_t sy, const Pick& pick, const Ok& ok,
                                             const std::string& no_room) {
  bool open = false;
  for (std::int32_t x = x0; x < x0 + sx && !open; ++x)
    for (std::int32_t y = y0; y < y0 + sy && !open; ++y) open = ok(x, y);
  // Failing here costs no draw. The window has to match what `pick` can reach, or the loop below
  // could spend all its tries on a block that `pick` never yields.
  if (!open) return fail(no_room);
  for (std::uint64_t t = 0; t < MAX_TRIES; ++t) {
    const Pos at = pick(rng);
    if (ok(at.x, at.y)) return at;
  }
  return fail(no_room);
}

}  // namespace

// Works on the crossings in the order of outer_crossings, so kind57_sites[i] belongs to crossing
// i. Each block is placed before the next search, which then sees it on the plan.
Result crossing_blocks(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const auto at = outer_crossings(p);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [cx, cy] = at[i];
    auto pick = [&](GameRng& r) {
      const std::int32_t dx = offset8(draw(r));
      const std::int32_t dy = offset8(draw(r));
      return Pos{cx + dx, cy + dy};
    };
    // offset8 covers -8..8 without 0; the window check skips the axes.
    auto ok = [&](std::int32_t x, std::int32_t y) { return x != cx && y != cy && empty_on_plan(p, x, y); };
    // Seventeen columns from cx - 8 reach cx + 8: for cx = 20 that is 12 to 28, just the span
    // offset8 can give.
    const auto found = search(rng, cx - 8, 17, cy - 8, 17, pick, ok,
                              "step 9: no empty block beside crossing " + std::to_string(i));
    if (!found) return std::unexpected(found.error());
    place(p, layer, rng, found->x, found->y, static_cast<std::uint8_t>(draw(rng) % 11 + 70), 57);
    p.kind57_sites[i] = *found;
  }
  return {};
}

// The window includes the outer avenues on both ends: with outer columns 4 and 20, sx is 17 and x
// runs from 4 to 20.
Result kind56_block(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const std::int32_t x0 = avenue_at(p.avenue_cols, 0), y0 = avenue_at(p.avenue_rows, 0);
  const std::int32_t sx = avenue_at(p.avenue_cols, p.avenue_cols.size() - 1) - x0 + 1;
  const std::int32_t sy = avenue_at(p.avenue_rows, p.avenue_rows.size() - 1) - y0 + 1;
  // A span of zero would make the modulo in `pick` divide by zero, so avenues out of ascending
  // order stop the run here.
  if (sx <= 0 || sy <= 0) base::fatal("step 9: no span between the outer avenues");
  auto pick = [&](GameRng& r) {
    const std::int32_t x = x0 + draw(r) % sx;
    const std::int32_t y = y0 + draw(r) % sy;
    return Pos{x, y};
  };
  auto ok = [&](std::int32_t x, std::int32_t y) { return empty_on_plan(p, x, y); };
  const auto found = search(rng, x0, sx, y0, sy, pick, ok, "step 9: no empty block inside the avenues");
  if (!found) return std::unexpected(found.error());
  place(p, layer, rng, found->x, found->y, static_cast<std::uint8_t>(draw(rng) % 11 + 70), 56);
  p.kind56_site = *found;
  layer.actor38(rng, found->x, found->y);
  return {};
}

namespace {
// For each inner building, the number passed to the layer's INNER routine and then the kind stored
// in its block.
constexpr std::array<std::pair<std::int32_t, std::uint32_t>, 4> INNER{{{2, 45}, {6, 48}, {9, 52}, {12, 47}}};

}  // namespace

// Needs at least two avenues each way, since h - 1 and h are the middle pair: with four avenues
// these are entries 1 and 2. The core sites must already be laid.
Result inner_buildings(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const std::size_t h = p.avenue_cols.size() / 2;
  const std::int32_t x0 = avenue_at(p.avenue_cols, h - 1), y0 = avenue_at(p.avenue_rows, h - 1);
  const std::int32_t sx = avenue_at(p.avenue_cols, h) - x0 + 1, sy = avenue_at(p.avenue_rows, h) - y0 + 1;
  if (sx <= 0 || sy <= 0) base::fatal("step 9: no span between the middle avenues");
  for (std::size_t i = 0; i < 4; ++i) {
    auto pick = [&](GameRng& r) {
      const std::int32_t x = x0 + draw(r) % sx;
      const std::int32_t y = y0 + draw(r) % sy;
      return Pos{x, y};
    };
    auto ok = [&](std::int32_t x, std::int32_t y) {
      for (std::size_t c = 0; c < 6; ++c) {
        // Core sites are compared as core_site_seen reports them, which can differ from where they
        // stand, so reading core_sites directly would accept other blocks and shift the draws.
        const Pos s = core_site_seen(p, c);
        if (std::abs(s.x - x) + std::abs(s.y - y) < 3) return false;
      }
      // Only entries below i are filled in by this call, so the loop must stop there.
      for (std::size_t q = 0; q < i; ++q)
        if (std::abs(p.inner_sites[q].x - x) + std::abs(p.inner_sites[q].y - y) < 3) return false;
      return empty_on_plan(p, x, y);
    };
    const auto found = search(rng, x0, sx, y0, sy, pick, ok, "step 9: no block for inner building " + std::to_string(i));
    if (!found) return std::unexpected(found.error());
    const auto [x, y] = *found;
    fix(p, x, y, static_cast<std::uint8_t>(draw(rng) % 11 + 70));
    BlockPlan& b = p.block(x, y);
    b.x = static_cast<std::uint8_t>(x);
    b.y = static_cast<std::uint8_t>(y);
    const std::int32_t args[] = {x, y, INNER[i].first};
    layer.call(rng, routine::INNER, args, 3);
    // The kind is stored only after the layer's routine has run.
    p.block(x, y).kind = INNER[i].second;
    p.inner_sites[i] = *found;
  }
  return {};
}

// The base and six eighths add up to r again. With a = 20, b = 10 and c = 5, r is 166, landmark 20
// and base 46; Q is 54, so the corners get 13, 13, 13 and 15, the last taking the remainder, and
// the look is 200.
Growth growth_of(std::int32_t a, std::int32_t b, std::int32_t c) {
  Growth g;
  g.r = a + b + 136;
  g.base = g.r - 6 * (g.r / 8);
  g.landmark = g.r / 8;
  const std::int32_t Q = 64 - b, q = Q / 4;
  g.corner = {q, q, q, Q - 3 * q};
  g.centre_look = static_cast<std::uint8_t>((c + 195) & 0xFF);
  return g;
}

void offer_seed(CityPlan& p, GameRng& rng, TileLayer& layer, Pos at, std::uint8_t look, std::int32_t quota,
                std::int32_t floor, std::int32_t grown_kind) {
  const std::int32_t args[] = {at.x, at.y, look};
  layer.call(rng, routine::SEED, args, 3);
  // The layer's routine has already run by now, so a full list drops the seed but not that call.
  if (p.seeds.size() >= p.seed_limit()) return;
  Claim& c = p.claim(at.x, at.y);
  // The claim holds the index the seed gets from the push_back below, so it must be made first. A
  // block claimed earlier keeps its owner, though the seed is still added.
  if (c.owner == FREE) c = Claim{look, static_cast<std::uint8_t>(p.seeds.size())};
  p.seeds.push_back({quota, 10, floor, grown_kind, at.x, at.y, look});
}

// The first failure is returned at once, and blocks placed before it stay on the plan.
Result seed_blocks(CityPlan& p, GameRng& rng, TileLayer& layer) {
  if (auto ok = check_size(p.width, p.height); !ok) return ok;
  if (auto r = crossing_blocks(p, rng, layer); !r) return r;
  if (auto r = kind56_block(p, rng, layer); !r) return r;
  if (auto r = inner_buildings(p, rng, layer); !r) return r;
  // Three separate statements fix the draw order; chosen_growth then decides which values are
  // used.
  const std::int32_t g0 = draw(rng) % 51;
  const std::int32_t g1 = draw(rng) % 41;
  const std::int32_t g2 = draw(rng) % 11;
  const auto [A, B, C] = chosen_growth(p, {g0, g1, g2});
  const Growth g = growth_of(A, B, C);
  const std::int32_t mult = p.large() ? 3 : 1;
  // The centre is offered first, then landmarks, corners and secondary centres, so when seed_limit
  // is reached the later ones lose their place. A large plan triples the quotas: a base of 46
  // becomes 138.
  offer_seed(p, rng, layer, p.centre, g.centre_look, mult * g.base, 80, 15);
  for (const Pos& l : p.landmarks) {
    if (!l.is_set()) continue;
    offer_seed(p, rng, layer, l, p.block(l.x, l.y).look, mult * g.landmark, 80, 15);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    const Pos s = p.kind16_sites[i];
    offer_seed(p, rng, layer, s, p.block(s.x, s.y).look, mult * g.corner[i], 80, 15);
  }
  if (p.large()) large::secondary_seeds(p, rng, layer, g.base, g.r);
  return {};
}

}  // namespace sim::city_gen::new_city::plan
