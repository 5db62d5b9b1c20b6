/*
 * Builds the first street-plan step: river, railway, avenues, border, centre and landmarks, in
 * that order, with large cities handed to their own layout. Each stage reads what earlier ones
 * left in the plan: the rail avoids river turns, the avenues avoid turns, rail and station, and
 * the centre lies between the middle avenues. The large layout calls the same stages, so a change
 * here affects both. Draws come from one shared generator, which makes their number and order part
 * of the result.
 */
#include "sim/city_gen/new_city/plan/layout.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/plan/callbacks.hpp"
#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/large.hpp"
#include "sim/core/divergence.hpp"
#include "sim/city_gen/new_city/plan/step_helpers.hpp"

namespace sim::city_gen::new_city::plan {

using namespace step_helpers;

namespace {

RiverColumn& column(CityPlan& p, std::int32_t x) {
  if (x < 0 || static_cast<std::size_t>(x) >= p.river.size()) base::fatal("street plan: river column off the plan");
  return p.river[static_cast<std::size_t>(x)];
}

// The normal city's avenues: four columns, then four rows.
void avenues(CityPlan& p, GameRng& rng) {
  const std::int32_t w = p.width, h = p.height;
  for (std::size_t i = 0; i < 4; ++i) {
    std::int32_t c = 0;
    do {
      const std::int32_t d = draw(rng) & 3;
      // The columns fall in 4 to 7, 11 to 14, 26 to 29 and w - 5 to w - 2; a hit on a river turn
      // or the rail is drawn again.
      c = i == 0 ? 4 + d : i == 1 ? 14 - d : i == 2 ? 26 + d : w - 2 - d;
    } while (turn_at(p, c) || c == p.rail_col);
    if (const auto v = chosen_avenue(true, i, p)) c = *v;
    p.avenue_cols[i] = c;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    std::int32_t r = 0;
    for (;;) {
      const std::int32_t d = draw(rng) % 3;
      r = i == 0 ? 3 + d : i == 1 ? 12 - d : i == 2 ? 21 + d : h - 6 + d;
      // A row may cross the rail, since draw_avenues replaces railway blocks, but not at the
      // station, which it leaves in place.
      if (!(p.has_railway && p.on_plan(p.rail_col, r) && p.block(p.rail_col, r).kind == kind::STATION)) break;
    }
    if (const auto v = chosen_avenue(false, i, p)) r = *v;
    p.avenue_rows[i] = r;
  }
}

}  // namespace

void city_kind(CityPlan& p, GameRng& rng) {
  // One value in twenty drops the railway and another the river, so the draw alone does not drop
  // both.
  const std::int32_t e = draw(rng) % 20;
  const auto [rail, river] = chosen_kind(p, e != 0, e != 1);
  p.has_railway = rail;
  p.has_river = river;
}

Result layout(CityPlan& p, GameRng& rng, TileLayer& layer) {
  // A refused size returns before the plan is changed or a draw is used.
  if (auto ok = check_size(p.width, p.height); !ok) return ok;
  record_size(p);
  if (p.large()) return large::layout(p, rng, layer);
  city_kind(p, rng);
  river_with(p, rng, layer, NORMAL_RIVER);
  rail(p, rng, layer);
  avenues(p, rng);
  record_standard(p);
  draw_avenues(p, rng, layer);
  border(p, rng, layer);
  centre(p, rng, layer);
  landmarks(p, rng, layer);
  return {};
}

void river_with(CityPlan& p, GameRng& rng, TileLayer& layer, const RiverBand& band) {
  const std::int32_t w = p.width, h = p.height;
  if (!p.has_river) {
    for (RiverColumn& c : p.river) c = {0, static_cast<std::uint8_t>(h), 0};
    // Row h lies just past the last row, so it matches no block.
    p.river_row = h;
    p.river_top = 5 * h;
    p.river_bottom = h + 4;
    return;
  }
  std::int32_t low = std::max(h, 40), high = 0;
  auto note = [&](std::int32_t v) {
    low = std::min(low, v);
    high = std::max(high, v);
  };
  // low and high start at opposite extremes, so the first note sets both.
  std::int32_t row = band.base + river_draw(p, draw(rng) & band.mask, band.mask);
  auto put = [&](std::int32_t x, std::int32_t y, std::uint32_t k) { type_block(p, rng, layer, x, y, k); };
  std::int32_t x = 0, n = 0;
  while (x < w) {
    const std::int32_t g = river_draw(p, draw(rng) & 3, 3);
    // n is 0 at the start and after a turn, which forces a straight run of 4 to 7 blocks, cut off
    // at the edge. After a straight block or a refused turn n is at least 5, so the run is left
    // out and a new t is drawn at once; g is drawn in both cases.
    if (n <= 4) {
      note(row);
      for (std::int32_t i = 0; i < g + 4 && x < w; ++i, ++x) {
        put(x, row, kind::RIVER);
        column(p, x) = {0, static_cast<std::uint8_t>(row), 0};
      }
    }
    n = 0;
    // With n back at 0, the next pass fills the remaining columns with a straight run, so no turn
    // starts in the last two.
    if (x >= w - 2) continue;
    const std::int32_t t = river_draw(p, draw(rng) & 7, 7);
    RiverColumn& c = column(p, x);
    c.row = static_cast<std::uint8_t>(row);
    c.step = 0;
    n = n + g + 5;
    bool turned = false;
    if (t <= 2) {
      // At the edge of the band the turn is refused and x stays, so the same column gets a new
      // draw.
      if (row <= band.upper) continue;
      put(x, row, kind::TURN_UP);
      --row;
      --c.step;
      c.turn = 1;
      // t = 0 climbs two rows if the band allows it. From row 17 with upper 15 the column gets
      // TURN_UP at 17, RIVER_BEND at 16 and TURN_UP_END at 15, with step -2; from row 16 it climbs
      // only one.
      if (t == 0 && row > band.upper) {
        put(x, row, kind::RIVER_BEND);
        --row;
        --c.step;
      }
      put(x, row, kind::TURN_UP_END);
      turned = true;
    } else if (t >= 5) {
      if (row >= band.lower) continue;
      put(x, row, kind::TURN_DOWN);
      ++row;
      ++c.step;
      c.turn = 1;
      if (t == 7 && row < band.lower) {
        put(x, row, kind::RIVER_BEND);
        ++row;
        ++c.step;
      }
      put(x, row, kind::TURN_DOWN_END);
      turned = true;
    } else {
      put(x, row, kind::RIVER);
      column(p, x) = {0, static_cast<std::uint8_t>(row), 0};
    }
    if (turned) n = 0;
    note(row + column(p, x).step);
    ++x;
  }
  p.river_top = 5 * low;
  p.river_bottom = 5 * high + 4;
  p.river_row = row;
}

void rail(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const std::int32_t w = p.width, h = p.height;
  if (!p.has_railway) {
    // Column w is off the plan, so the avenue loops do not match it.
    p.rail_col = w;
    layer.train(rng, true, h >> 1);
  } else {
    std::int32_t col = 0;
    do {
      const std::int32_t a = draw(rng), b = draw(rng);
      // For w = 40 this gives columns 30 to 35 when a is odd and 4 to 9 when it is even.
      col = ((a & 1) ? (w >> 1) + 10 : (w >> 1) - 16) + b % 6;
    } while (turn_at(p, col));
    if (const auto v = chosen_rail_col(p)) col = *v;
    p.rail_col = col;

    const std::int32_t tries = 2 * h;
    std::int32_t row = 0;
    bool found = false, ran_out = true;
    for (std::int32_t t = 0; t < tries; ++t) {
      // Rows 5 to h - 6; h must be above 10 for the remainder to be valid.
      row = 5 + draw(rng) % (h - 10);
      if (p.empty_at(col, row)) {
        found = true;
        // A hit on the very last try still places the station, but train below is then given
        // false, as if the tries had run out.
        ran_out = t == tries - 1;
        break;
      }
    }
    if (const auto v = chosen_station(p)) {
      row = *v;
      found = true;
    }
    if (found) {
      type_block(p, rng, layer, col, row, kind::STATION);
      p.station = Pos{col, row};
    }
    layer.train(rng, found && !ran_out, row);
    for (std::int32_t y = 0; y < h; ++y) {
      if (p.station && p.station->y == y) continue;
      const auto look = static_cast<std::uint8_t>(draw(rng) % 9 + 62);
      // Laid without testing for empty blocks, so the rail also replaces the river where they
      // cross.
      place(p, layer, rng, col, y, look, kind::RAILWAY);
    }
  }
  const std::int32_t one[] = {1};
  layer.call(rng, routine::TRAIN, one, 1);
}

void draw_avenues(CityPlan& p, GameRng& rng, TileLayer& layer) {
  for (std::size_t i = 0; i < p.avenue_cols.size() && i < p.avenue_rows.size(); ++i) {
    const std::int32_t c = p.avenue_cols[i];
    for (std::int32_t y = 0; y < p.height; ++y) {
      const std::uint32_t k = p.block(c, y).kind;
      // Columns cross the river but leave the railway; rows do the reverse. Where two avenues
      // meet, the later one wins: row i covers columns 0 to i, and a column with a higher index
      // covers row i.
      if (k == kind::RIVER || k == kind::AVENUE_H || k == kind::EMPTY) type_block(p, rng, layer, c, y, kind::AVENUE_V);
    }
    const std::int32_t r = p.avenue_rows[i];
    for (std::int32_t x = 0; x < p.width; ++x) {
      const std::uint32_t k = p.block(x, r).kind;
      if (k == kind::AVENUE_V || k == kind::RAILWAY || k == kind::EMPTY) type_block(p, rng, layer, x, r, kind::AVENUE_H);
    }
  }
}

void border(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const std::int32_t w = p.width, h = p.height;
  for (std::int32_t x = 0; x < w; ++x) {
    border_block(p, rng, layer, x, 0);
    border_block(p, rng, layer, x, h - 1);
  }
  // The corners were done by the loop above, so the sides leave them out.
  for (std::int32_t y = 1; y < h - 1; ++y) {
    border_block(p, rng, layer, 0, y);
    border_block(p, rng, layer, w - 1, y);
  }
  for (std::int32_t a = 0; a < 2; ++a)
    for (std::int32_t b = 0; b < 2; ++b) {
      border_block(p, rng, layer, 1 + b, 1 + a);
      border_block(p, rng, layer, w - 2 - b, 1 + a);
      border_block(p, rng, layer, w - 2 - b, h - 2 - a);
      border_block(p, rng, layer, 1 + b, h - 2 - a);
    }
  // Fixes what stands at this point, so growth cannot take it; this has to follow river, rail and
  // avenues, and does not cover what is placed later.
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      if (!p.empty_at(x, y)) p.claim(x, y).owner = FIXED;
}

void centre(CityPlan& p, GameRng& rng, TileLayer& layer) {
  // The two middle avenues: numbers 1 and 2 of four, or 2 and 3 of six.
  const std::size_t m = p.avenue_cols.size() / 2, n = p.avenue_rows.size() / 2;
  const std::int32_t mx = (avenue_at(p.avenue_cols, m - 1) + avenue_at(p.avenue_cols, m)) >> 1;
  const std::int32_t my = (avenue_at(p.avenue_rows, n - 1) + avenue_at(p.avenue_rows, n)) >> 1;
  bool open = false;
  // Looks through the 25 candidates first, because the drawing loop below would not end without an
  // empty one.
  for (std::int32_t dy = -2; dy <= 2 && !open; ++dy)
    for (std::int32_t dx = -2; dx <= 2 && !open; ++dx) open = empty_on_plan(p, mx + dx, my + dy);
  Pos at{mx, my};
  if (open) {
    do {
      at.x = mx + draw(rng) % 5 - 2;
      at.y = my + draw(rng) % 5 - 2;
    } while (!empty_on_plan(p, at.x, at.y));
  } else {
    core::divergence::hit(NOTE_NO_CENTRE);
  }
  at = chosen_centre(at, p);
  p.centre = at;
  const auto look = static_cast<std::uint8_t>(draw(rng) % 11 + 195);
  place(p, layer, rng, at.x, at.y, look, kind::CENTRE);
}

void landmarks(CityPlan& p, GameRng& rng, TileLayer& layer) {
  static constexpr std::int32_t SX[4] = {-1, 1, -1, 1}, SY[4] = {-1, -1, 1, 1};
  const Pos c = p.centre;
  // The first four landmarks go one to each quadrant; the last two return to the two quadrants
  // with lower y.
  for (std::size_t i = 0; i < 6; ++i) {
    const std::int32_t sx = SX[i % 4], sy = SY[i % 4];
    auto acceptable = [&](std::int32_t x, std::int32_t y) {
      if (!empty_on_plan(p, x, y)) return false;
      for (std::size_t j = 0; j < i; ++j) {
        const Pos e = p.landmarks[j];
        // Keeps landmarks at least 3 apart, counted in columns plus rows; places left unset by a
        // failed search are passed over.
        if (e.is_set() && std::abs(e.x - x) + std::abs(e.y - y) < 3) return false;
      }
      return true;
    };
    bool open = false;
    for (std::int32_t dy = 2; dy <= 5 && !open; ++dy)
      for (std::int32_t dx = 2; dx <= 5 && !open; ++dx) open = acceptable(c.x + sx * dx, c.y + sy * dy);
    if (!open) {
      core::divergence::hit(NOTE_NO_LANDMARK);
      continue;
    }
    Pos at;
    do {
      const std::int32_t dx = (draw(rng) & 3) + 2;
      const std::int32_t dy = (draw(rng) & 3) + 2;
      at = {c.x + sx * dx, c.y + sy * dy};
    } while (!acceptable(at.x, at.y));
    const auto look = static_cast<std::uint8_t>(draw(rng) % 11 + 195);
    place(p, layer, rng, at.x, at.y, look, kind::LANDMARK);
    p.landmarks[i] = at;
  }
}

}  // namespace sim::city_gen::new_city::plan
