/*
 * Completes a street plan whose river, railway and avenues are already laid. The steps run in the
 * fixed order of finish_plan and speak to each other through the plan's claims and block kinds:
 * what one step fixes, the later ones find taken. They also share one random generator, so an
 * added, dropped or moved draw changes all that follows it. A failure in the docks ends the work
 * before the other steps run.
 */
#include "sim/city_gen/new_city/plan/docks.hpp"

#include <algorithm>
#include <string>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/growth.hpp"
#include "sim/city_gen/new_city/plan/layout.hpp"
#include "sim/city_gen/new_city/plan/sites.hpp"
#include "sim/city_gen/new_city/plan/seeds.hpp"
#include "sim/city_gen/new_city/plan/step_helpers.hpp"

namespace sim::city_gen::new_city::plan {

using namespace step_helpers;

namespace {

const RiverColumn& river_at(const CityPlan& p, std::int32_t x) {
  if (x < 0 || static_cast<std::size_t>(x) >= p.river.size()) base::fatal("step 10: river column off the plan");
  return p.river[static_cast<std::size_t>(x)];
}

}  // namespace

// A failure can come after the dock block or the first block beside it was changed, so a plan that
// returns an error is left half made.
Result docks(CityPlan& p, GameRng& rng, TileLayer& layer) {
  // Taken from the columns but used for the rows as well, so both lists must have the same number
  // of avenues. Four avenues give rows 1 and 2 as the middle ones.
  const std::size_t h = p.avenue_cols.size() / 2;
  std::int32_t x0 = p.rail_col;
  // The draw is made just for a plan without railway; with one, the stream starts at the next
  // draw.
  if (!p.has_railway) x0 = draw(rng) % 2 == 0 ? avenue_at(p.avenue_cols, 0) : avenue_at(p.avenue_cols, p.avenue_cols.size() - 1);
  std::int32_t y0 = 0;
  if (p.has_river)
    y0 = river_at(p, x0).row;
  else
    y0 = avenue_at(p.avenue_rows, h - 1 + static_cast<std::size_t>(draw(rng) & 1));
  static constexpr std::int32_t DX[4] = {1, 0, -1, 0}, DY[4] = {0, 1, 0, -1};
  // One draw picks the direction and a second may reverse it; both are made in any case.
  const std::int32_t i = draw(rng) & 3;
  const std::int32_t sign = (draw(rng) & 1) ? -1 : 1;
  p.dock = dock_spiral(p, {x0, y0}, DX[i] * sign, DY[i] * sign);
  const auto [dx, dy] = p.dock;
  // The spiral gives up after a fixed number of moves and returns wherever it stands, so this test
  // must come before the block is touched.
  if (!p.on_plan(dx, dy)) return fail("step 10: the docks' search ended off the plan");

  Claim& c = p.claim(dx, dy);
  c.level = static_cast<std::uint8_t>(draw(rng) % 11 + 145);
  if (p.has_river) {
    c.owner = FIXED;
    BlockPlan& b = p.block(dx, dy);
    b.look = c.level;
    b.x = static_cast<std::uint8_t>(dx);
    b.y = static_cast<std::uint8_t>(dy);
    // The layer is called while the block is still empty; its kind is set afterwards, and also
    // replaces a kind that was there before.
    if (b.kind == kind::EMPTY) {
      const std::int32_t args[] = {dx, dy, 124};
      layer.call(rng, routine::DOCKS, args, 3);
    }
    p.block(dx, dy).kind = 9;
  } else {
    layer.no_docks();
  }

  // Counts both middle rows: 11 and 22 give a span of 12. It is a divisor below, so zero must stop
  // here.
  const std::int32_t r0 = avenue_at(p.avenue_rows, h - 1), span = avenue_at(p.avenue_rows, h) - r0 + 1;
  if (span <= 0) base::fatal("step 10: no span between the middle avenue rows");
  // Tries the block above the river's row first, then the one below.
  auto beside = [&](std::int32_t x) -> std::optional<std::int32_t> {
    const std::int32_t r = river_at(p, x).row;
    if (empty_on_plan(p, x, r - 1)) return r - 1;
    if (empty_on_plan(p, x, r + 1)) return r + 1;
    return std::nullopt;
  };
  // Looks for room without drawing, so that the random search below is not started when there is
  // nothing to find.
  bool open = false;
  for (std::int32_t a = 0; a < 8 && !open; ++a) {
    const std::int32_t x = dx + offset4(a);
    if (x < 0 || x >= p.width) continue;
    if (p.has_river)
      open = beside(x).has_value();
    else
      for (std::int32_t y = r0; y < r0 + span && !open; ++y) open = empty_on_plan(p, x, y);
  }
  static constexpr std::uint32_t KIND[2] = {8, 6};
  for (std::size_t n = 0; n < 2; ++n) {
    if (!open) return fail("step 10: no empty block beside the dock");
    std::int32_t x = 0, y = 0;
    // The number of draws in a failed try varies: a column on the plan beside a river costs one,
    // while the others also draw a row, even when the column is off the plan.
    for (std::uint64_t t = 0;; ++t) {
      if (t >= MAX_TRIES) return fail("step 10: no empty block beside the dock");
      x = dx + offset4(draw(rng));
      const bool inside = x >= 0 && x < p.width;
      if (inside && p.has_river) {
        if (const auto at = beside(x)) {
          y = *at;
          break;
        }
        continue;
      }
      y = r0 + draw(rng) % span;
      if (inside && p.empty_at(x, y)) break;
    }
    // The level is 70..80. The first block gets kind 8 and the second kind 6.
    place(p, layer, rng, x, y, static_cast<std::uint8_t>(draw(rng) % 11 + 70), KIND[n]);
    p.dock_sites[n] = {x, y};
    // The first block may have taken the last room.
    open = false;
    for (std::int32_t a = 0; a < 8 && !open; ++a) {
      const std::int32_t bx = dx + offset4(a);
      if (bx < 0 || bx >= p.width) continue;
      if (p.has_river)
        open = beside(bx).has_value();
      else
        for (std::int32_t by = r0; by < r0 + span && !open; ++by) open = empty_on_plan(p, bx, by);
    }
  }

  const std::int32_t r = draw(rng);
  const std::uint8_t look = p.claim(dx, dy).level;
  const std::int32_t mult = p.large() ? 3 : 1;
  // The remainder gives 46..55, tripled in a large city: r = 7 makes 53, or 159.
  offer_seed(p, rng, layer, p.dock, look, mult * (r % 10 + 46), 64, 11);
  return {};
}

// Runs after the docks and before the growth, so a park can lose to a dock but holds its block
// against the growth. Without asked parks it draws nothing.
void edit_parks(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const std::vector<Pos> asked = chosen_parks(p);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const Pos at = asked[i];
    if (at.x < 0 || at.y < 0 || at.x >= p.width || at.y >= p.height) {
      park_refused(p, at, "off the map");
      continue;
    }
    // Searches just the entries before this one. The first of two equal positions is judged on its
    // own, and the second is refused even if the first was too.
    if (std::find(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(i), at) !=
        asked.begin() + static_cast<std::ptrdiff_t>(i)) {
      park_refused(p, at, "chosen twice");
      continue;
    }
    if (!p.empty_at(at.x, at.y)) {
      park_refused(p, at, "block taken (type " + kind_hex(p.block(at.x, at.y).kind) + ")");
      continue;
    }
    // A block can be empty and still be claimed, so the kind alone is not enough.
    if (p.claim(at.x, at.y).owner != FREE) {
      park_refused(p, at, "a growth seed's block");
      continue;
    }
    const auto look = static_cast<std::uint8_t>(draw(rng) % 13 + 67);
    p.block(at.x, at.y).look = look;
    type_block(p, rng, layer, at.x, at.y, kind::OUTSKIRTS);
    // FIXED makes fill_unclaimed pass over the park.
    p.claim(at.x, at.y) = Claim{look, FIXED};
    park_placed(p, at);
  }
}

void fenced_lots(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const std::int32_t W = p.width, H = p.height;
  const std::int32_t NL = p.river_top / 5 - 1, SL = p.river_bottom / 5 + 1;
  // Bit 0 of k picks the right half, bit 1 the lower half. A 40 x 32 plan starts its quarters at
  // columns 0 and 21 and rows 0 and 17.
  for (std::int32_t k = 0; k < 4; ++k) {
    const std::int32_t x0 = (k & 1) ? W / 2 + 1 : 0, y0 = (k & 2) ? H / 2 + 1 : 0;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    bool found = false;
    for (int a = 0; a < 1000; ++a) {
      const std::int32_t m = draw(rng) % 3;
      const std::int32_t s = draw(rng) & 1;
      // The range shrinks with the lot, so it stays in its quarter. With W = 40 and m = 2, x is x0
      // + 0..14 and the lot four wide; from 21 it ends at column 38 at most, off the last column.
      x = x0 + draw(rng) % (W / 2 - m - 3);
      y = y0 + draw(rng) % (H / 2 - 3 - s);
      w = m + 2;
      h = s + 2;
      bool empty = true;
      for (std::int32_t c = 0; c < w && empty; ++c)
        for (std::int32_t r = 0; r < h && empty; ++r) empty = p.empty_at(x + c, y + r);
      // Upper lots must end above the river and lower ones begin below it. A river_top of 70 gives
      // NL = 13, so y + h may be 12 at most.
      if (empty && (k < 2 ? y + h < NL : y > SL)) {
        // A fit on the very last try is not used, and the quarter goes without a lot.
        found = a < 999;
        break;
      }
    }
    if (!found) continue;
    for (std::int32_t c = 0; c < w; ++c)
      for (std::int32_t r = 0; r < h; ++r) {
        const std::int32_t code = edge_code(c, r, w, h);
        layer.lot(rng, x + c, y + r, code, true);
        p.block(x + c, y + r).look = static_cast<std::uint8_t>((draw(rng) & 7) + 67);
        type_block(p, rng, layer, x + c, y + r, EDGE_KIND[static_cast<std::size_t>(code)]);
      }
    // A second round, because decorate takes the kind that the first round gave the block.
    for (std::int32_t c = 0; c < w; ++c)
      for (std::int32_t r = 0; r < h; ++r) {
        const std::int32_t value = edge_code(c, r, w, h) == 0 ? draw(rng) % 25 + 50 : draw(rng) % 15 + 35;
        layer.decorate(rng, x + c, y + r, value, p.block(x + c, y + r).kind);
      }
    layer.fences(rng, x, y, w, h);
  }
}

// The look is the mean of one draw for each neighbour within two blocks, 24 of them away from the
// border. Blocks filled earlier in the scan already count with their new kind.
void fill_unclaimed(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const std::int32_t W = p.width, H = p.height;
  for (std::int32_t y = 0; y < H; ++y)
    for (std::int32_t x = 0; x < W; ++x) {
      if (p.claim(x, y).owner != FREE) continue;
      std::int32_t sum = 0, count = 0;
      for (std::int32_t yy = std::max(y - 2, 0); yy <= std::min(y + 2, H - 1); ++yy)
        for (std::int32_t xx = std::max(x - 2, 0); xx <= std::min(x + 2, W - 1); ++xx) {
          if (xx == x && yy == y) continue;
          const std::uint32_t k = p.block(xx, yy).kind;
          sum += k == 11 ? draw(rng) % 5 + 38 : (k >= 19 && k <= 24) ? draw(rng) % 9 + 76 : draw(rng) % 7 + 57;
          ++count;
        }
      // Happens on a plan of a single block, and avoids a division by zero.
      if (count == 0) continue;
      const std::int32_t L = sum / count;
      BlockPlan& b = p.block(x, y);
      // The look is held at 66 or less while the block is typed and raised afterwards: a mean of
      // 70 is typed as 66 and ends as 70.
      b.look = static_cast<std::uint8_t>(L < 67 ? L : 66);
      type_block(p, rng, layer, x, y, 2);
      if (L >= 67) p.block(x, y).look = static_cast<std::uint8_t>(L);
    }
}

// Walks legs of 1, 1, 2, 2, 3, 3 blocks and so on, turning the same way after each. From (9,20)
// heading (1,0) it visits (10,20), (10,21), (9,21), (8,21), (8,20), (8,19). The start itself is
// not tested.
Pos dock_spiral(const CityPlan& p, Pos start, std::int32_t dx, std::int32_t dy) {
  auto accepted = [&](std::int32_t x, std::int32_t y) {
    if (!p.on_plan(x, y) || p.claim(x, y).owner != FREE) return false;
    if (!p.has_river) return true;
    const RiverColumn& c = p.river[static_cast<std::size_t>(x)];
    const std::int32_t r = c.row, s = c.step;
    // Beside a river, the block must touch either end of the column's run: row 15 with step 2
    // accepts rows 14, 16 and 18.
    return y == r - 1 || y == r + 1 || y == r + s - 1 || y == r + s + 1;
  };
  std::int32_t x = start.x, y = start.y, moves = 0;
  for (std::int32_t leg = 1;; ++leg)
    for (int twice = 0; twice < 2; ++twice) {
      for (std::int32_t m = 0; m < leg; ++m) {
        x += dx;
        y += dy;
        // Refused moves are counted, and number 1280 ends the walk, so the returned position need
        // not be an accepted one.
        if (accepted(x, y) || ++moves >= 1280) return {x, y};
      }
      if (dx != 0) {
        dy = dx > 0 ? 1 : -1;
        dx = 0;
      } else {
        dx = dy <= 0 ? 1 : -1;
        dy = 0;
      }
    }
}

std::expected<std::vector<FinishLook>, build::BuildError> finish_plan(CityPlan& p, GameRng& rng, TileLayer& layer) {
  // Comes first, so a wrong size is reported before a draw is made or the plan changed.
  if (auto ok = check_size(p.width, p.height); !ok) return std::unexpected(ok.error());
  if (auto r = docks(p, rng, layer); !r) return std::unexpected(r.error());
  edit_parks(p, rng, layer);
  grow_seeds(p, rng);
  build_grown(p, rng, layer);
  fenced_lots(p, rng, layer);
  fill_unclaimed(p, rng, layer);
  return layer.finish(rng, p);
}

}  // namespace sim::city_gen::new_city::plan
