/*
 * Lays out the first street-plan step of a large city and later seeds the growth of its secondary
 * centres. layout places river and rail first, because the avenue positions are drawn against
 * both, and adds the centres once the avenues stand. secondary_centres stores each group in the
 * plan's secondaries with the centre in front; secondary_seeds relies on that order and on the
 * looks already in the blocks, so it has to run after layout.
 */
#include "sim/city_gen/new_city/plan/large.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/step_helpers.hpp"

namespace sim::city_gen::new_city::plan::large {

using namespace step_helpers;

namespace {

bool open(const CityPlan& p, std::int32_t x, std::int32_t y) {
  return x > 0 && x < p.width - 1 && y > 0 && y < p.height - 1 && p.empty_at(x, y);
}

// A satellite of (x, y): up to 64 tries of two draws each.
std::optional<Pos> satellite(const CityPlan& p, GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t east) {
  for (int t = 0; t < 64; ++t) {
    const std::int32_t a = draw(rng), b = draw(rng);
    // Two to five columns to the side given by east and two to five rows towards lower y.
    const Pos at{x + east * (2 + (a & 3)), y - 2 - (b & 3)};
    if (open(p, at.x, at.y)) return at;
  }
  return std::nullopt;
}

}  // namespace

void secondary_centres(CityPlan& p, GameRng& rng, TileLayer& layer) {
  const auto& c = p.avenue_cols;
  const auto& r = p.avenue_rows;
  // Sums of neighbouring avenues, halved below to their midpoint: columns 14 and 24 give 38 and
  // then 19. Bit 0 of q picks the column pair, bit 1 the row pair.
  const std::int32_t A = avenue_at(c, 1) + avenue_at(c, 2), B = avenue_at(c, 3) + avenue_at(c, 4);
  const std::int32_t C = avenue_at(r, 1) + avenue_at(r, 2), D = avenue_at(r, 3) + avenue_at(r, 4);
  const std::uint32_t skip = static_cast<std::uint32_t>(draw(rng) & 3);
  std::size_t before = 0;
  for (std::uint32_t q = 0; q < 4; ++q) {
    if (q == skip) continue;
    const std::int32_t cx = ((q & 1) ? B : A) >> 1, cy = ((q & 2) ? D : C) >> 1;
    std::optional<Pos> found;
    for (int t = 0; t < 64 && !found; ++t) {
      const std::int32_t x = cx - 2 + draw(rng) % 5;
      const std::int32_t y = cy - 2 + draw(rng) % 5;
      if (open(p, x, y)) found = Pos{x, y};
    }
    const std::int32_t reach = std::max(p.width, p.height) - 1;
    // After 64 failed tries, searches square rings outwards without using draws, so the nearest
    // ring with an open block wins.
    for (std::int32_t k = 1; k <= reach && !found; ++k)
      for (std::int32_t d = -k; d <= k && !found; ++d)
        for (const Pos at : {Pos{cx + d, cy - k}, Pos{cx + d, cy + k}, Pos{cx - k, cy + d}, Pos{cx + k, cy + d}})
          if (open(p, at.x, at.y)) {
            found = at;
            break;
          }
    // before advances for each quadrant not skipped, also for one that ends up without a centre.
    const std::optional<Pos> used = chosen_secondary(found, q, before++, p);
    if (!used) continue;
    const auto [x, y] = *used;
    place(p, layer, rng, x, y, static_cast<std::uint8_t>(draw(rng) % 11 + 180), kind::LANDMARK);
    std::vector<Pos> group{*used};
    for (const std::int32_t east : {-1, 1})
      if (const auto s = satellite(p, rng, x, y, east)) {
        place(p, layer, rng, s->x, s->y, static_cast<std::uint8_t>(draw(rng) % 11 + 170), kind::LANDMARK);
        group.push_back(*s);
      }
    p.secondaries.push_back(std::move(group));
  }
}

RiverBand band(std::int32_t h) {
  std::int32_t k = h * 4 / 32;
  // The mask is used with &, so it is rounded up to all one bits: h = 64 gives k = 8 and mask 7, h
  // = 96 gives k = 12 and mask 15.
  if (k < 5) k = 4;
  std::int32_t mask = 0;
  while (mask < k - 1) mask = mask * 2 + 1;
  return {h * 16 / 32, mask, h * 15 / 32, h * 20 / 32};
}

std::pair<std::int32_t, std::int32_t> avenue_window(bool vertical, std::int32_t i, std::int32_t w, std::int32_t h) {
  const std::int32_t d = vertical ? w : h, base = vertical ? 4 : 3, room = vertical ? w - 5 : h - 6;
  const std::int32_t q = (2 * i + 1) * d / 12;
  // q is the middle of band i out of six: w = 60 and i = 5 give 55 and the start 54. Unless base
  // is larger, room keeps the last of the four columns within w - 2 and the last of the three rows
  // within h - 4.
  return {q <= base ? base : std::min(q - 1, std::max(room, base)), vertical ? 4 : 3};
}

Result layout(CityPlan& p, GameRng& rng, TileLayer& layer) {
  city_kind(p, rng);
  river_with(p, rng, layer, band(p.height));
  rail(p, rng, layer);
  const std::size_t n = std::min(p.avenue_cols.size(), p.avenue_rows.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t start = avenue_window(true, static_cast<std::int32_t>(i), p.width, p.height).first;
    std::int32_t col = 0;
    do col = start + (draw(rng) & 3);
    while (turn_at(p, col) || col == p.rail_col);
    // Applied after the loop, so the draws are used either way and the chosen column is not tested
    // against turns or the rail.
    if (const auto v = plan::large::chosen_avenue(true, i, p)) col = *v;
    p.avenue_cols[i] = col;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t start = avenue_window(false, static_cast<std::int32_t>(i), p.width, p.height).first;
    std::int32_t row = 0;
    do row = start + draw(rng) % 3;
    while (p.has_railway && p.on_plan(p.rail_col, row) && p.block(p.rail_col, row).kind == kind::STATION);
    if (const auto v = plan::large::chosen_avenue(false, i, p)) row = *v;
    p.avenue_rows[i] = row;
  }
  record_large(p);
  draw_avenues(p, rng, layer);
  border(p, rng, layer);
  centre(p, rng, layer);
  landmarks(p, rng, layer);
  secondary_centres(p, rng, layer);
  return {};
}

void secondary_seeds(CityPlan& p, GameRng& rng, TileLayer& layer, std::int32_t q1, std::int32_t q2) {
  const std::vector<std::vector<Pos>> groups = p.secondaries;
  for (const auto& group : groups)
    for (std::size_t i = 0; i < group.size(); ++i) {
      const auto [x, y] = group[i];
      const std::uint8_t look = p.block(x, y).look;
      const std::int32_t args[] = {x, y, look};
      // Called for each block of a group, even when the seed list is full; the limit below only
      // holds back the claim and the seed.
      layer.call(rng, routine::SEED, args, 3);
      if (p.seeds.size() >= p.seed_limit()) continue;
      Claim& c = p.claim(x, y);
      // The owner is the index the seed is about to get, so this must come before push_back.
      if (c.owner == FREE) c = Claim{look, static_cast<std::uint8_t>(p.seeds.size())};
      // The mask clears the lowest bit: q2 = 30 gives 7 and then 6.
      const std::int32_t quota = i == 0 ? 2 * q1 : (q2 >> 2) & ~1;
      p.seeds.push_back({quota, 10, 80, 15, x, y, look});
    }
}

}  // namespace sim::city_gen::new_city::plan::large
