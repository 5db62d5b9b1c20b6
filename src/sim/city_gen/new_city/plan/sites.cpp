/*
 * Places the six core sites, the blocks beside the outer crossings and the paired lots, in that
 * order. place_sites passes one plan and one random stream through the three parts, and later
 * parts see the blocks taken by earlier ones through the plan's emptiness tests. Core sites keep
 * their distance through core_site_seen, while the other two parts only look for empty blocks. The
 * avenue lists must be filled and ascending, and the river rows set, before any of it runs.
 */
#include "sim/city_gen/new_city/plan/sites.hpp"

#include <cstdlib>
#include <string>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/plan/layout.hpp"
#include "sim/city_gen/new_city/plan/step_helpers.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::city_gen::new_city::plan {

using namespace step_helpers;

namespace {

// Indexed by the number of the core site, so the order in which sites are accepted decides their
// kinds.
constexpr std::array<std::uint32_t, 6> CORE_KIND{42, 51, 54, 44, 43, 46};

}  // namespace

// Chooses blocks on the inner rim of the area between the middle avenues. With columns 8 and 14,
// west is 9, east is 13 and iw is 5. Each attempt picks a side, looks along it for an empty block,
// and is dropped if it lies too near an earlier site.
Result core_sites(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const std::size_t h = p.avenue_cols.size() / 2;
  const std::int32_t c0 = avenue_at(p.avenue_cols, h - 1), c1 = avenue_at(p.avenue_cols, h);
  const std::int32_t r0 = avenue_at(p.avenue_rows, h - 1), r1 = avenue_at(p.avenue_rows, h);
  const std::int32_t west = c0 + 1, east = c1 - 1, iw = c1 - c0 - 1;
  const std::int32_t north = r0 + 1, south = r1 - 1, ih = r1 - r0 - 1;
  if (iw <= 0 || ih <= 0) base::fatal("step 8: no central block between the middle avenues");
  std::size_t count = 0;
  // An attempt is kept only on an edge block three or more from every site
  // seen so far; without such a block the loop could never end.
  auto room = [&] {
    // Emptiness is left out on purpose of this test, because the search below may settle on an
    // occupied block.
    auto far = [&](std::int32_t x, std::int32_t y) {
      for (std::size_t i = 0; i < count; ++i) {
        const Pos s = core_site_seen(p, i);
        if (std::abs(s.y - y) + std::abs(s.x - x) <= 2) return false;
      }
      return true;
    };
    for (std::int32_t y = north; y <= south; ++y)
      if (far(west, y) || far(east, y)) return true;
    for (std::int32_t x = west; x <= east; ++x)
      if (far(x, north) || far(x, south)) return true;
    return false;
  };
  bool checked = false;
  std::int32_t prev = -1;
  for (std::uint64_t attempt = 0; count < 6; ++attempt) {
    // The answer of room() changes only when a site is added, so it is worked out once per site.
    // The attempt limit covers all six sites together.
    if (attempt >= MAX_TRIES || (!checked && !room()))
      return fail("step 8: no room for core site " + std::to_string(count));
    checked = true;
    std::int32_t side = 0;
    do side = draw(rng) & 3;
    while (side == prev);
    std::int32_t x = 0, y = 0;
    // Starting at count + 1 shortens the search for later sites: the first gets up to 24
    // positions, the sixth up to 19. When they run out, the last position is used even if it is
    // occupied.
    for (std::size_t t = count + 1;; ++t) {
      switch (side) {
        case 0: x = west, y = north + draw(rng) % ih; break;
        case 1: x = west + draw(rng) % iw, y = north; break;
        case 2: x = east, y = north + draw(rng) % ih; break;
        default: x = west + draw(rng) % iw, y = south; break;
      }
      if (p.empty_at(x, y) || t >= 24) break;
    }
    // Set for rejected attempts too. If the only room left is on the side just used, a failed
    // attempt elsewhere makes that side available again.
    prev = side;
    bool near = false;
    for (std::size_t i = 0; i < count && !near; ++i) {
      const Pos s = core_site_seen(p, i);
      near = std::abs(s.y - y) + std::abs(s.x - x) <= 2;
    }
    if (near) continue;
    const auto look = static_cast<std::uint8_t>(draw(rng) % 9 + 66);
    // Must be read before place fills the block, since core_site_seen later depends on whether the
    // search ran out.
    p.core_taken[count] = !p.empty_at(x, y);
    place(p, layer, rng, x, y, look, CORE_KIND[count]);
    p.core_sites[count] = {x, y};
    ++count;
    checked = false;
  }
  return {};
}

// The passes run outermost, so all four kind-16 blocks, which have only the four diagonal
// neighbours of a crossing to choose from, are laid before the wider searches for kinds 4 and 7.
Result crossing_sites(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const auto at = outer_crossings(p);
  for (int pass = 1; pass <= 3; ++pass)
    for (std::size_t i = 0; i < 4; ++i) {
      const auto [cx, cy] = at[i];
      bool open = false;
      // Values 0 to 7 cover every pattern of the low bits the offsets use, so this finds an empty
      // block exactly when a draw can reach one, without drawing.
      for (std::int32_t a = 0; a < 8 && !open; ++a)
        for (std::int32_t b = 0; b < 8 && !open; ++b) {
          const std::int32_t dx = pass == 1 ? (a & 1 ? 1 : -1) : offset4(a), dy = pass == 1 ? (b & 1 ? 1 : -1) : offset4(b);
          open = empty_on_plan(p, cx + dx, cy + dy);
        }
      const std::string no_room = "step 8: no empty block beside crossing " + std::to_string(i);
      if (!open) return fail(no_room);
      std::int32_t x = 0, y = 0;
      for (std::uint64_t t = 0;; ++t) {
        if (t >= MAX_TRIES) return fail(no_room);
        const std::int32_t a = draw(rng), b = draw(rng);
        x = cx + (pass == 1 ? (a & 1 ? 1 : -1) : offset4(a));
        y = cy + (pass == 1 ? (b & 1 ? 1 : -1) : offset4(b));
        if (empty_on_plan(p, x, y)) break;
      }
      const auto look = static_cast<std::uint8_t>(draw(rng) % 11 + (pass == 1 ? 145 : 70));
      place(p, layer, rng, x, y, look, pass == 1 ? 16 : pass == 2 ? 4 : 7);
      (pass == 1 ? p.kind16_sites : pass == 2 ? p.kind4_sites : p.kind7_sites)[i] = {x, y};
    }
  return {};
}

namespace {
// The two ranges hold exactly the kinds listed in EDGE_KIND.
bool lot_kind(std::uint32_t k) { return (k >= 25 && k <= 33) || (k >= 62 && k <= 67); }
}  // namespace

// Handles the quarters in the order north-west, north-east, south-west, south-east: bit 0 of k
// selects the east half and bit 1 the south.
void pair_lots(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const std::int32_t W = p.width, H = p.height;
  const std::int32_t NL = p.river_top / 5 - 1, SL = p.river_bottom / 5 + 1;
  for (std::int32_t k = 0; k < 4; ++k) {
    const std::int32_t x0 = (k & 1) ? W / 2 + 1 : 0, y0 = (k & 2) ? H / 2 + 1 : 0;
    std::int32_t s = 0, x = 0, y = 0;
    bool laid = false;
    for (int a = 0; a < 1000; ++a) {
      s = draw(rng) & 1;
      // s is 1 for a lot lying west to east. The divisors leave room for the second block: with W
      // = 40 and s = 1, the offset is 0 to 16 and the other block ends at 17 at most.
      x = x0 + draw(rng) % (W / 2 - s - 2);
      y = y0 + draw(rng) % (H / 2 - 3 + s);
      const bool both = p.empty_at(x, y) && (s == 1 ? p.empty_at(x + 1, y) : p.empty_at(x, y + 1));
      // In the north the row just below the lot must be less than NL; in the south the lot must
      // start below SL. With river_top = 80, NL is 15 and an upright lot can start at row 12 at
      // most.
      const bool side = k < 2 ? y + 2 - s < NL : y > SL;
      if (both && side) {
        laid = a < 999;
        break;
      }
    }
    if (laid) {
      const std::int32_t w = s == 1 ? 2 : 1, h = s == 1 ? 1 : 2;
      for (std::int32_t i = 0; i < 2; ++i) {
        const std::int32_t c = s == 1 ? i : 0, r = s == 1 ? 0 : i;
        // A flat lot gives codes 7 and 13, hence kinds 62 and 63; an upright one gives 11 and 14,
        // hence 64 and 65.
        const std::int32_t code = edge_code(c, r, w, h);
        layer.lot(rng, x + c, y + r, code, false);
        p.block(x + c, y + r).look = static_cast<std::uint8_t>((draw(rng) & 7) + 67);
        type_block(p, rng, layer, x + c, y + r, EDGE_KIND[static_cast<std::size_t>(code)]);
      }
    }
    // The direction is read from the right-hand neighbour, not from s, and everything below
    // follows this answer.
    const bool horizontal = lot_kind(p.block(x + 1, y).kind);
    fix(p, x, y, static_cast<std::uint8_t>(draw(rng) % 11 + 70));
    const std::int32_t x2 = horizontal ? x + 1 : x, y2 = horizontal ? y : y + 1;
    fix(p, x2, y2, static_cast<std::uint8_t>(draw(rng) % 11 + 70));
    // Only an upright pair spends this draw. d = 0 makes the upper block kind 69, d = 1 the lower
    // block kind 68.
    const std::int32_t d = horizontal ? 0 : draw(rng) & 1;
    const std::uint32_t K = horizontal ? 70 : 69 - static_cast<std::uint32_t>(d);
    const Pos target = horizontal ? Pos{x + 1, y} : Pos{x, y + d};
    type_block(p, rng, layer, target.x, target.y, K);
    p.pair_sites[static_cast<std::size_t>(k)] = target;
    if (horizontal) {
      const std::int32_t a[] = {x, y}, b[] = {x + 1, y};
      layer.call(rng, routine::PAIR_BLOCK, a, 2);
      layer.call(rng, routine::PAIR_BLOCK, b, 2);
    } else {
      const std::int32_t a[] = {x, y + d}, b[] = {x, y + 1 - d};
      layer.call(rng, routine::PAIR_BLOCK, a, 2);
      layer.call(rng, routine::PAIR_BLOCK, b, 2);
    }
    layer.close_lot_streets(x, y, horizontal);
  }
}

std::int32_t edge_code(std::int32_t c, std::int32_t r, std::int32_t w, std::int32_t h) {
  return (r == 0 ? 1 : 0) | (c == 0 ? 2 : 0) | (r == h - 1 ? 4 : 0) | (c == w - 1 ? 8 : 0);
}

// Callers use the index as the crossing's number, so the order ties the site arrays to the
// corners.
std::array<Pos, 4> outer_crossings(const CityPlan& p) {
  const std::size_t nc = p.avenue_cols.size(), nr = p.avenue_rows.size();
  const std::int32_t c0 = avenue_at(p.avenue_cols, 0), cl = avenue_at(p.avenue_cols, nc - 1);
  const std::int32_t r0 = avenue_at(p.avenue_rows, 0), rl = avenue_at(p.avenue_rows, nr - 1);
  return {Pos{c0, r0}, Pos{cl, r0}, Pos{cl, rl}, Pos{c0, rl}};
}

// With the correction off, a taken site at (20, 15) is seen at (4, 3). The stored site is not
// changed.
Pos core_site_seen(const CityPlan& p, std::size_t i) {
  Pos s = p.core_sites[i];
  if (p.core_taken[i] && !p.faults.nc1) s = {world::block_of(s.x), world::block_of(s.y)};
  return s;
}

Result place_sites(CityPlan& p, GameRng& rng, TileLayer& layer) {
  if (auto ok = check_size(p.width, p.height); !ok) return ok;
  if (auto r = core_sites(p, rng, layer); !r) return r;
  if (auto r = crossing_sites(p, rng, layer); !r) return r;
  pair_lots(p, rng, layer);
  return {};
}

}  // namespace sim::city_gen::new_city::plan
