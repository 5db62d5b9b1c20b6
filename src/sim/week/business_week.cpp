/*
 * Computes a week's income, costs and net for the business on a tile and passes the net on through
 * credit. legal_tile and illegal_tile share one course: test the body and records on read-only
 * data, work out income if the building is active, subtract costs that depend on the controller's
 * kind, then write the tile. A skipped tile is counted in the figures only where a record or
 * capacity is lacking. Much of the arithmetic is cut to 16 bits along the way, so the order of the
 * operations is part of the result.
 */
#include "sim/week/business_week.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <type_traits>
#include <variant>

#include "sim/core/arith.hpp"
#include "sim/core/divergence.hpp"
#include "sim/economy/rules.hpp"
#include "sim/map/map_size.hpp"
#include "sim/week/power.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::week {

namespace city = formats::save::city;
namespace gf = world::game_fields;
namespace econ = formats::save::economy;

namespace {

constexpr std::uint8_t UNCOMPUTED = 150, NO_ILLEGAL = 15;
// Places 0 to 3 of the shared Figures; block_week.cpp counts its own events in 4 to 9, so the two
// sets must stay apart.
constexpr std::size_t COMPUTED_LEGAL = 0, COMPUTED_ILLEGAL = 1, NO_CAPACITY = 2, NO_RECORD = 3;
constexpr std::uint8_t DEBT_PAUSE = 8, DEBT_BIT = 0x10;
constexpr std::string_view NO_DIVISOR = "business week: a capacity times 10000 of 0 earns nothing";

// Keeps the low 16 bits and reads them as signed, so 40000 becomes -25536. Moving or dropping one
// of these cuts changes the sums of large businesses.
std::int16_t i16(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

// The entry of a district list, none out of range.
std::optional<std::int16_t> entry(const econ::Table16& t, std::size_t d, std::size_t i) {
  if (d >= t.rows.size() || i >= t.rows[d].size()) return std::nullopt;
  return t.rows[d][i];
}

// The high four bits of the district byte pick the table row: 0x37 gives row 3, as does any byte
// from 0x30 to 0x3F.
std::size_t district_of(std::uint8_t d) { return (d >> 4) & 15; }

// Only controller kinds 1 and 3 earn, and only while these building bits are clear. An inactive
// building skips the income step but still goes through the cost step.
bool active(const city::Building& b, std::uint8_t kind) {
  return (b.bits_38_a & 7) == 0 && (b.bits_38_b & 0xE0) == 0 && (kind == 1 || kind == 3);
}

std::int32_t skill_sum(const map::CtrlInfo& c) { return std::int32_t{c.byte_a} + c.byte_b; }

// The tally percent list; an empty one counts as 100 %.
std::span<const std::uint8_t> percents(const econ::Economy& e) {
  // The fallback keeps the list from being empty, which legal_tile relies on when it takes size()
  // - 1 as the last index.
  static constexpr std::array<std::uint8_t, 1> FULL = {100};
  const auto& p = gf::percent_table(e);
  return p.empty() ? std::span<const std::uint8_t>(FULL) : std::span<const std::uint8_t>(p);
}

std::uint16_t tally_of(const world::World& w, const econ::Business& b, const map::CtrlInfo& c) {
  return share(b, c.gang_held, c.gang, static_cast<std::uint32_t>(w.gang_bytes())).first;
}

std::optional<world::object::ObjId> owner_of(const map::CtrlInfo& c) {
  return c.present ? std::optional(c.id) : std::nullopt;
}

// The legal parts of a tile body (Kind3 or Kind9): its building and its
// business record; nulls for other bodies.
template <class Body>
auto legal_parts(Body& body) {
  // One template serves both reading and writing: the pointers are const exactly when the body is.
  constexpr bool in = std::is_const_v<Body>;
  struct Parts {
    std::conditional_t<in, const city::Building, city::Building>* building = nullptr;
    std::conditional_t<in, const city::Kind3, city::Kind3>* k3 = nullptr;
  };
  if (auto* k = std::get_if<city::body::Kind3>(&body)) return Parts{&k->building, &k->k3};
  if (auto* k = std::get_if<city::body::Kind9>(&body)) return Parts{&k->building, &k->k3};
  return Parts{};
}

city::Tile& tile_mut(world::World& w, std::uint32_t block, std::uint32_t tile) {
  return *w.game.city.blocks.tile_mut(block, tile);
}

}  // namespace

// True means the tile may go on to the debt test in block_week_one, which also holds for a
// business marked UNCOMPUTED, though nothing is calculated for it. False means the body is not
// legal, the building is paused, or a record or capacity is lacking.
bool legal_tile(world::World& w, Figures& fig, std::uint32_t block, std::uint32_t tile, std::uint8_t district,
                const map::CtrlInfo& c, bool owner_linked) {
  const auto& e = w.game.economy;
  {
    const auto seen = legal_parts(w.game.city.blocks[block].tiles[tile].body);
    if (!seen.k3) return false;
    if (seen.k3->business == UNCOMPUTED) return true;
  }
  auto [building, k3] = legal_parts(tile_mut(w, block, tile).body);
  const std::uint8_t f = k3->business;
  // A paused week only counts down. The call that takes the pause from 1 to 0 still returns here,
  // so work resumes on the call after it.
  if (building->pause != 0) {
    building->pause -= 1;
    return false;
  }
  if (f >= e.businesses.size()) {
    fig[NO_RECORD] += 1;
    return false;
  }
  const econ::Business& P = e.businesses[f];
  const std::size_t d = district_of(district);
  const auto I = entry(gf::income_table(e), d, gf::business_income_column(P));
  const auto K = entry(gf::cost_table(e), d, gf::business_cost_column(P));
  if (!I || !K) {
    fig[NO_RECORD] += 1;
    return false;
  }
  const std::uint8_t g = building->bits_38_a, h = c.kind;
  const std::int32_t m = gf::business_income_divisor(P);
  const bool on = active(*building, h);
  // Tested only for an active building, since the divisor is used for income alone; an inactive
  // one goes on to its costs.
  if (on && m == 0) {
    fig[NO_CAPACITY] += 1;
    return false;
  }

  std::uint16_t o = k3->stocks[1], r = k3->stocks[2];
  std::int32_t t = 0;
  if (on) {
    // A percentage that grows with the two skill bytes for kind 1: a sum of 0 gives 80, a sum of
    // 126 gives 20 + 80 = 100. Kind 3 has a flat 100.
    const std::int64_t u = h == 1 ? ((skill_sum(c) * 332900) >> 21) + 80 : 100;
    const std::int64_t divisor = std::int64_t{m} * 10000;
    if (divisor == 0) {
      fig[NO_RECORD] += 1;
      core::divergence::hit(NO_DIVISOR);
      return false;
    }
    const std::int64_t gross = std::int64_t{*I} * k3->income_factor * u * gf::business_income_base(P) / divisor;
    const std::int16_t A = i16(std::int64_t{i16(gross)} + gf::business_income_bonus(P));
    // The two stocks raise the income as they are used up. With A = 600, r = 15 and o = 200: B is
    // 20, q is 15 and r drops to 0; E0 is 750 and C is 125, so E is 1000 and o falls to 75.
    const std::int32_t B = A / 30;
    const std::int32_t q = std::min<std::int32_t>(B, r);
    r = r > B ? static_cast<std::uint16_t>(r - B) : 0;
    const std::int16_t E0 = i16(10 * q + A);
    const std::int32_t C = E0 / 6;
    std::int16_t E = 0;
    if (C < o) {
      E = i16(E0 + 2 * C);
      o = static_cast<std::uint16_t>(o - C);
    } else {
      E = i16(E0 + 2 * std::int32_t{o});
      o = 0;
    }
    t = std::int32_t{E} * gf::multiplier(e) / 100;
  }
  const std::uint16_t T = tally_of(w, P, c);
  const std::int32_t W = (g & 7) != 0 ? 0 : gf::business_extra_cost(P);

  std::int16_t N = 0, X = 0;
  std::uint8_t y = k3->trend;
  std::uint32_t balance = k3->cash;
  bool debt = false;
  // Kinds 0 and 3 settle against the business's own cash. Kind 0 earns nothing, so without a
  // linked owner its net is 0 and no cost is charged; with one it pays the full cost.
  if (h == 0 || h == 3) {
    if (h != 0 || owner_linked) {
      N = i16(t - W - *K);
      X = i16(W + *K);
    } else {
      N = i16(t);
    }
    if (N < 0 && y > 0) y -= 1;
    if (N > 0 && y < 15) y += 1;
    // The cash is stored unsigned but added as signed. Cash 100 with a net of -250 gives -150: the
    // balance is set to 0 and debt is noted, which pauses the building for the next 8 calls.
    const auto sum = core::arith::wrap_add(N, static_cast<std::int32_t>(k3->cash));
    balance = static_cast<std::uint32_t>(std::max(sum, 0));
    debt = sum < 0;
  } else {
    const auto pct = percents(e);
    // The tally counts from 1 and the list from 0: tally 3 reads entry 2, tally 0 reads the first
    // entry, and a tally past the end reads the last. At 60 percent, costs of 250 become 150. Cash
    // and trend keep their values in this branch.
    const std::size_t i = std::min<std::size_t>(T != 0 ? T - 1 : 0, pct.size() - 1);
    X = i16((std::int32_t{*K} + W) * pct[i] / 100);
    N = i16(t - X);
  }

  k3->stocks[2] = r;
  k3->stocks[1] = o;
  k3->w_58[2] = static_cast<std::uint16_t>(t);
  k3->w_58[3] = static_cast<std::uint16_t>(X);
  k3->w_58[0] = static_cast<std::uint16_t>(N);
  k3->b_51 = 1;
  k3->net = static_cast<std::uint16_t>(N);
  k3->cash = balance;
  k3->trend = y;
  if (debt) {
    building->pause = DEBT_PAUSE;
    building->bits_28 |= DEBT_BIT;
  } else {
    k3->w_58[1] += 1;
  }
  fig[COMPUTED_LEGAL] += 1;
  credit(w, owner_of(c), N, true);
  return true;
}

void illegal_tile(world::World& w, Figures& fig, std::uint32_t block, std::uint32_t tile, std::uint8_t district,
                  const map::CtrlInfo& c, bool owner_linked) {
  const auto& e = w.game.economy;
  const auto* body = std::get_if<city::body::Kind2>(&w.game.city.blocks[block].tiles[tile].body);
  if (!body) return;
  const std::uint8_t type = body->k2.business;
  if (type == NO_ILLEGAL) return;
  if (type >= e.illegal.size()) {
    fig[NO_RECORD] += 1;
    return;
  }
  const econ::IllegalBusiness& R = e.illegal[type];
  const std::size_t d = district_of(district);
  const auto I = entry(gf::income_table(e), d, gf::illegal_income_column(R));
  const auto K = entry(gf::cost_table(e), d, R.raw_00[12]);
  if (!I || !K) {
    fig[NO_RECORD] += 1;
    return;
  }
  const std::int64_t A_width = gf::market_count(e);
  // Column in the flat market table, later capped at the last one. On a map that passes the three
  // tests it is first divided by W * H / 1280, which is at least 2: for 64 by 64 that is 3, so 12
  // becomes 4.
  std::int64_t l = gf::illegal_market_position(R) >> 6;
  const std::uint64_t W = w.city_width(), H = w.city_height();
  if (map::map_size::is_large(static_cast<std::uint32_t>(W), static_cast<std::uint32_t>(H)) && W * H >= 2560 &&
      map::map_size::fan_fix_fl2())
    l /= static_cast<std::int64_t>(W * H / 1280);
  // Row times width plus column: 10 markets, position 12 and step 2 give 9 + 20 = 29. The next
  // line lifts a negative index to 0.
  const std::int64_t n = std::min(A_width - 1, l) + A_width * gf::illegal_market_step(R);
  const std::int64_t i = std::max<std::int64_t>(n, 0);
  const auto levels = gf::market_table(e);
  if (i >= static_cast<std::int64_t>(levels.size())) {
    fig[NO_RECORD] += 1;
    return;
  }

  const std::uint8_t g = body->building.bits_38_a, h = c.kind;
  std::uint16_t v = body->k2.w_62[3];
  std::int32_t income = 0;
  if (active(body->building, h)) {
    // The same scheme as for legal tiles with a steeper slope: a skill sum of 126 gives 50 + 80 =
    // 130 percent.
    const std::int64_t u = h == 1 ? ((skill_sum(c) * 1664450) >> 22) + 80 : 100;
    const std::int16_t A = i16(std::int64_t{*I} * static_cast<std::int32_t>(levels[static_cast<std::size_t>(i)]) *
                               body->k2.income_factor * u / 1000000);
    income = std::int32_t{A} * gf::multiplier(e) / 100 + R.raw_00[11];
    if (type != 2 && type != 8 && type != 10 && h == 1) income += c.wage_paid;
    // This type can earn no more than the amount v still holds, and draws it down. With v = 500,
    // an income of 300 leaves 200, while an income of 700 is cut to 500 and leaves 0.
    if (type == 12) {
      const std::int32_t taken = std::min<std::int32_t>(income, v);
      v = v > income ? static_cast<std::uint16_t>(v - income) : 0;
      income = taken;
    }
  }
  const std::uint16_t T = type < e.businesses.size() ? tally_of(w, e.businesses[type], c) : 0;
  const auto X = static_cast<std::int32_t>(economy::rules::illegal_costs(
      h, owner_linked ? 1 : 0, static_cast<std::uint32_t>(std::int32_t{*K}), R.raw_00[8], g,
      static_cast<std::int16_t>(T), percents(e)));

  // The tile is opened for writing only now, after every early return and after the last read
  // through body.
  auto* k2 = std::get_if<city::body::Kind2>(&tile_mut(w, block, tile).body);
  k2->k2.w_62[1] = static_cast<std::uint16_t>(income);
  k2->k2.w_62[3] = v;
  k2->k2.w_62[2] = static_cast<std::uint16_t>(X);
  const std::int16_t N = i16(std::int64_t{income} - X);
  k2->k2.w_46 = static_cast<std::uint16_t>(N);
  k2->k2.w_5e = static_cast<std::uint16_t>(N);
  // The trend moves one step with the sign of the net and stays put at 0; its upper stop here is
  // 16, against 15 for legal tiles.
  if (N < 0 && k2->k2.trend > 0) k2->k2.trend -= 1;
  if (N > 0 && k2->k2.trend < 16) k2->k2.trend += 1;
  fig[COMPUTED_ILLEGAL] += 1;
  credit(w, owner_of(c), N, false);
}

// Works one tile on its own, looking up its controller and owner link itself; the figures are
// thrown away. Kinds other than 2 and 3 are left as they are.
void business_week_tile(world::World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* link = w.tile_links.find(block, tile);
  const map::CtrlInfo c = map::ctrl_info(w, link ? link->controller : world::object::Ref{});
  const bool owner_linked = link && link->owner.to().has_value();
  Figures dropped{};
  const auto& b = w.game.city.blocks[block];
  const std::uint8_t kind = b.tiles[tile].kind;
  if (kind == 2) illegal_tile(w, dropped, block, tile, b.land_value, c, owner_linked);
  if (kind == 3) (void)legal_tile(w, dropped, block, tile, b.land_value, c, owner_linked);
}

TileControl tile_controller(const world::World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* link = w.tile_links.find(block, tile);
  const map::CtrlInfo c = map::ctrl_info(w, link ? link->controller : world::object::Ref{});
  TileControl out;
  if (c.gang_held) out.slot = c.slot;
  out.kind = c.kind;
  if (c.kind == 1) out.skill_a = c.byte_a, out.skill_b = c.byte_b;
  out.wage_paid = c.wage_paid;
  out.owner_linked = link && link->owner.to().has_value();
  const auto& e = w.game.economy;
  // The tally is set only for a legal body whose record number lies within the list; otherwise it
  // keeps its default.
  if (const auto* k3 = legal_parts(w.game.city.blocks[block].tiles[tile].body).k3; k3 && k3->business < e.businesses.size())
    out.tally = tally_of(w, e.businesses[k3->business], c);
  return out;
}

}  // namespace sim::week
