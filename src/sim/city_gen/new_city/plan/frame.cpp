/*
 * Builds the empty grid of a city plan and gives the plan steps the shared ways to read and change
 * it. A kind asked for through place or type_block passes through set_type_result, which weighs it
 * against the kind already there, and then goes to the tile layer with the block's look. Generator
 * draws happen in a fixed order, so an added, dropped or moved draw changes everything drawn after
 * it. Positions off the plan end in a fatal error, while a bad size or a failed step comes back as
 * an error value.
 */
#include "sim/city_gen/new_city/plan/frame.hpp"

#include <string>

#include "base/fatal.hpp"
#include "sim/city_gen/new_city/plan/layout.hpp"
#include "sim/city_gen/new_city/plan/docks.hpp"
#include "sim/city_gen/new_city/plan/sites.hpp"
#include "sim/city_gen/new_city/plan/seeds.hpp"

namespace sim::city_gen::new_city::plan {

namespace {

[[noreturn]] void off_plan(std::int32_t x, std::int32_t y) {
  base::fatal("street plan: block " + std::to_string(x) + "," + std::to_string(y) + " off the plan");
}

}  // namespace

// The check has to come before the index: at width 40, (-1, 1) would give element 39, which is
// block (39, 0).
BlockPlan& CityPlan::block(std::int32_t x, std::int32_t y) {
  if (!on_plan(x, y)) off_plan(x, y);
  return blocks[static_cast<std::size_t>(x + y * width)];
}

const BlockPlan& CityPlan::block(std::int32_t x, std::int32_t y) const {
  if (!on_plan(x, y)) off_plan(x, y);
  return blocks[static_cast<std::size_t>(x + y * width)];
}

// Checks against the plan first, since claim_at only knows the grid's ends: at stride 32, (0, 32)
// would land on the claim of (1, 0).
Claim& CityPlan::claim(std::int32_t x, std::int32_t y) {
  if (!on_plan(x, y)) off_plan(x, y);
  return claim_at(std::int64_t{y} + std::int64_t{x} * plan_stride());
}

// The cast is sound because the other overload only looks the element up and writes nothing.
const Claim& CityPlan::claim(std::int32_t x, std::int32_t y) const {
  return const_cast<CityPlan*>(this)->claim(x, y);
}

Claim& CityPlan::claim_at(std::int64_t i) {
  // The negative test comes first, as the cast would turn a negative index into a huge one.
  if (i < 0 || static_cast<std::uint64_t>(i) >= claims.size())
    base::fatal("street plan: claim " + std::to_string(i) + " outside the claims grid");
  return claims[static_cast<std::size_t>(i)];
}

Result check_size(std::int32_t width, std::int32_t height) {
  if (width >= MIN_WIDTH && width <= MAX_WIDTH && height >= MIN_HEIGHT && height <= MAX_HEIGHT) return {};
  return std::unexpected(build::BuildError::layout_error(
      "city size " + std::to_string(width) + " x " + std::to_string(height) + ": " + std::to_string(MIN_WIDTH) +
      " to " + std::to_string(MAX_WIDTH) + " blocks across and " + std::to_string(MIN_HEIGHT) + " to " +
      std::to_string(MAX_HEIGHT) + " down"));
}

std::expected<CityPlan, build::BuildError> create_blocks(std::int32_t width, std::int32_t height, GameRng& rng) {
  // Checked before the generator is touched, so a refused size leaves its state unchanged.
  if (auto ok = check_size(width, height); !ok) return std::unexpected(ok.error());
  CityPlan p;
  p.width = width;
  p.height = height;
  const auto n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  p.blocks.resize(n);
  for (BlockPlan& b : p.blocks) b.variant = static_cast<std::uint8_t>(rng.next() & 3);
  p.river.resize(static_cast<std::size_t>(width));
  const std::size_t avenues = avenue_count(width, height);
  p.avenue_cols.assign(avenues, 0);
  p.avenue_rows.assign(avenues, 0);
  // plan_stride() reads the height, so width and height must be set by now.
  p.claims.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(p.plan_stride()), Claim{});
  // One column past the last, so it matches no block until a railway column is chosen.
  p.rail_col = width;
  return p;
}

// The avenue and railway kinds merge with certain kinds already there: 35 asked over 34 gives 36,
// and 39 over 20 gives 40. Kinds in the default case are written only over EMPTY: 0 over 58 is
// applied, 0 over 20 is not and the block stays 20. The second value then still holds the request,
// so callers must test the flag first.
std::pair<bool, std::uint32_t> set_type_result(std::uint32_t old_kind, std::uint32_t requested) {
  using namespace kind;
  switch (requested) {
    case 19: case 20: case 21: case 22: case 23: case 24: case 5: case STATION:
      return {true, requested};
    case AVENUE_H:
      return {true, old_kind == AVENUE_V ? CROSSING : old_kind == RAILWAY ? RAIL_CROSSING : AVENUE_H};
    case AVENUE_V:
      return {true, old_kind == RIVER ? BRIDGE : old_kind == AVENUE_H ? CROSSING : AVENUE_V};
    case RAILWAY:
      return {true, old_kind == RIVER ? RAIL_BRIDGE : old_kind == AVENUE_H ? RAIL_CROSSING : RAILWAY};
    case 68: case 69: case 70:
      return {true, requested};
    default:
      return {old_kind == EMPTY, requested};
  }
}

void type_block(CityPlan& plan, GameRng& rng, TileLayer& layer, std::int32_t x, std::int32_t y,
                std::uint32_t requested) {
  BlockPlan& b = plan.block(x, y);
  b.x = static_cast<std::uint8_t>(x);
  b.y = static_cast<std::uint8_t>(y);
  // Kept from before the write, because the look rule and the layer below both need the earlier
  // kind.
  const std::uint32_t old = b.kind;
  if (const auto [applied, k] = set_type_result(old, requested); applied) b.kind = k;
  // Only a railway on other ground resets a high look: 70 becomes 65, while 66 stays.
  if (requested == kind::RAILWAY && old != kind::RIVER && old != kind::AVENUE_H && old != kind::STATION &&
      b.look >= 67)
    b.look = 65;
  layer.set_type(rng, x, y, requested, old, b.kind, b.look);
  // Asked after set_type; the kind it returns is written as it is, past the kind rule.
  if (const auto drawn = layer.drawn_type()) plan.block(x, y).kind = *drawn;
}

void fix(CityPlan& plan, std::int32_t x, std::int32_t y, std::uint8_t look) {
  plan.claim(x, y) = Claim{look, FIXED};
  plan.block(x, y).look = look;
}

// The look must be set first, since type_block hands it to the layer and may change it. With look
// 70 and RAILWAY over EMPTY, the claim keeps level 70 while the block ends with look 65.
void place(CityPlan& plan, TileLayer& layer, GameRng& rng, std::int32_t x, std::int32_t y, std::uint8_t look,
           std::uint32_t kind) {
  fix(plan, x, y, look);
  type_block(plan, rng, layer, x, y, kind);
}

std::int32_t avenue_at(std::span<const std::int32_t> list, std::size_t i) {
  if (i >= list.size()) base::fatal("street plan: avenue " + std::to_string(i) + " missing");
  return list[i];
}

std::size_t avenue_count(std::int32_t width, std::int32_t height) { return width < 41 && height < 33 ? 4 : 6; }

// Stops at the shortest of 4, n and the list's length, so a short list is no error.
std::array<std::int32_t, 4> four(std::span<const std::int32_t> values, std::size_t n) {
  std::array<std::int32_t, 4> out{};
  for (std::size_t i = 0; i < 4 && i < n && i < values.size(); ++i) out[i] = values[i];
  return out;
}

std::vector<TramRoute> tram_starts(std::int32_t width, std::int32_t height, const std::array<std::int32_t, 4>& rows,
                                   const std::array<std::int32_t, 4>& cols) {
  std::vector<TramRoute> out;
  out.reserve(64);
  auto i16 = [](std::int64_t v) { return static_cast<std::int16_t>(v); };
  for (std::size_t k = 0; k < 4; ++k) {
    // The middle of the avenue's five tiles: block row 3 covers tiles 15 to 19 and gives 17.
    const std::int64_t y = 5 * std::int64_t{rows[k]} + 2;
    const auto line = static_cast<std::uint8_t>(k), line2 = static_cast<std::uint8_t>(k + 4);
    for (const int dir : {1, -1})
      for (std::int64_t j = 0; j < 4; ++j) {
        // Counted in tiles, not blocks: width 40 gives 20, 60, 100 and 140 of the 200 tiles
        // across.
        const std::int64_t x = width / 2 + j * width;
        // The two directions get different offsets across the avenue, 72 and 24, and end one tile
        // beyond opposite edges, at 200 or -1 for width 40.
        out.push_back({i16(x), i16(y), 48, static_cast<std::uint8_t>(dir > 0 ? 72 : 24),
                       i16(dir > 0 ? 5 * std::int64_t{width} : -1), i16(y), line, line2,
                       static_cast<std::int8_t>(dir), 0});
      }
  }
  for (std::size_t k = 0; k < 4; ++k) {
    const std::int64_t x = 5 * std::int64_t{cols[k]} + 2;
    const auto line = static_cast<std::uint8_t>(k);
    for (const int dir : {1, -1})
      for (std::int64_t j = 0; j < 4; ++j) {
        const std::int64_t y = height / 2 + j * height;
        // Here both line indexes are the same, while the trams along rows carry k and k + 4.
        out.push_back({i16(x), i16(y), static_cast<std::uint8_t>(dir > 0 ? 24 : 72), 48, i16(x),
                       i16(dir > 0 ? 5 * std::int64_t{height} : -1), line, line, 0,
                       static_cast<std::int8_t>(dir)});
      }
  }
  return out;
}

// The row sits above bit 0, which holds the turn: row 5 with turn 1 gives 11.
std::vector<world::map::Band> bands_of(const CityPlan& plan) {
  std::vector<world::map::Band> out;
  out.reserve(plan.river.size());
  for (const RiverColumn& c : plan.river)
    out.push_back({((std::uint32_t{c.row} * 2) & 0xFF) | (c.turn & 1u), c.step});
  return out;
}

std::vector<world::map::BlockCell> cells_of(const CityPlan& plan) {
  std::vector<world::map::BlockCell> out;
  out.reserve(plan.blocks.size());
  for (const BlockPlan& b : plan.blocks) out.push_back({b.kind, b.look});
  return out;
}

// The first failing step ends the run, and what earlier steps wrote to the plan stays. The last
// step's success value is dropped; only its error is passed on.
Result economy_new(CityPlan& plan, GameRng& rng, TileLayer& layer) {
  if (auto r = layout(plan, rng, layer); !r) return r;
  if (auto r = place_sites(plan, rng, layer); !r) return r;
  if (auto r = seed_blocks(plan, rng, layer); !r) return r;
  if (auto r = finish_plan(plan, rng, layer); !r) return std::unexpected(r.error());
  return {};
}

}  // namespace sim::city_gen::new_city::plan
