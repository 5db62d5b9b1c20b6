/*
 * Ranks business types for one gang and turns graded places into prices and orders. econ_of copies
 * the economy tables into an Econ, which the sort order and set_up_type then read without touching
 * the world. price_place joins the two sides: it asks set_up_type for a legal type where one is
 * needed, then gets the figure from tile_value or setup_price, which read the live world. An Econ
 * therefore shows later changes to the economy only after econ_of runs again.
 */
#include "sim/ai/econ.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "formats/save/city.hpp"
#include "sim/ai/places.hpp"
#include "sim/core/rand_sort.hpp"
#include "sim/economy/building_window/value.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/legal_business.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/economy/property_value.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::econ {

namespace {

// num / den >= 1 without division; a type without a record is 0 / 1.
bool ratio_at_least_one(const Econ& e, std::uint32_t type) {
  // The default of 0 / 1 is below 1, so a missing type fails the test.
  if (type >= e.legal.size()) return false;
  const std::int64_t num = e.legal[type].num, den = e.legal[type].den;
  if (den == 0) return num >= 0;
  // Multiplying by a negative den turns the comparison round: -5 / -4 passes because -5 <= -4.
  return den > 0 ? num >= den : num <= den;
}

// One nonzero cell in the type's row is enough; a type without a row hosts nothing.
bool hosts(const Econ& e, std::uint32_t type) {
  if (type >= e.suit_rows.size()) return false;
  const auto& row = e.suit_rows[type];
  return std::any_of(row.begin(), row.end(), [](std::uint8_t b) { return b != 0; });
}

// The second lowest byte: 0x1234 gives 0x12. The cast to unsigned makes the shift of a negative
// value work on its two's complement bits.
std::uint8_t bits_8_15(std::int64_t v) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> 8 & 0xFF); }

// Number n (1 to 9, in column order) of a crime table row.
std::int64_t crime_number(const formats::tables::crime::CrimeType& r, int n) {
  switch (n) {
    case 1: return r.value1;
    case 2: return r.manpower;
    case 3: return r.manpower_max;
    case 4: return r.suspicion;
    case 5: return r.bribe_factor;
    case 6: return r.byte6;
    case 7: return r.byte7;
    case 8: return r.byte8;
    default: return r.byte9;
  }
}

// The five crime-table reads from the rows starting at `first`, four apart.
std::uint8_t crime_read(const world::World& w, std::uint32_t first, std::uint32_t k) {
  // k must stay within 0 to 4, as it indexes NUMBER. From first = 3 the rows are 3, 7, 11, 15 and
  // 19.
  const std::uint32_t row = first + 4 * k;
  const auto& rows = w.tables.crime_types;
  if (row >= rows.size()) return 0;
  static constexpr int NUMBER[5] = {1, 2, 3, 5, 8};
  const std::int64_t v = crime_number(rows[row], NUMBER[k]);
  // The first three reads take the second byte of their number, the last two the lowest byte.
  return k < 3 ? bits_8_15(v) : static_cast<std::uint8_t>(v & 0xFF);
}

// Guards a fixed value: it counts only if the table really has the row it belongs to.
std::uint8_t if_crime_row(const world::World& w, std::uint32_t row, std::uint8_t value) {
  return row < w.tables.crime_types.size() ? value : 0;
}

}  // namespace

// legal_sum passes legal type numbers here, which is why indices past the illegal records matter.
// The tests form a ladder: each range relies on the lower ones having returned already, so their
// order must be kept. A real record takes precedence over the ladder, and anything above 70 gives
// 0.
std::uint8_t illegal_b49(const world::World& w, std::uint32_t e) {
  const auto& illegal = w.game.economy.illegal;
  if (e < illegal.size()) return illegal[e].raw_00[8];
  if (e < 15 || e > 70) return 0;
  if (e <= 17) return w.game.chunk11.raw[17 + 132 * (e - 15)];
  if (e <= 20) {
    // Entries 4 and 37 supply v_4, entry 21 supplies v_0.
    static constexpr std::pair<std::size_t, bool> AT[3] = {{4, true}, {21, false}, {37, true}};  // (entry, second)
    const auto [entry, second] = AT[e - 18];
    const auto& h = w.game.chunk0.entries;
    if (entry >= h.size()) return 0;
    return bits_8_15(second ? std::int64_t{h[entry].v_4} : std::int64_t{h[entry].v_0});
  }
  if (e <= 23) return 0;
  if (e == 24) return 255;
  if (e <= 29) return crime_read(w, 3, e - 25);
  // The rows checked are 23, 27 and 31; the last yields 0 whether or not it exists.
  if (e <= 32) return if_crime_row(w, 23 + 4 * (e - 30), static_cast<std::uint8_t>(e == 30 ? 11 : e == 31 ? 13 : 0));
  if (e <= 37) return crime_read(w, 36, e - 33);
  if (e <= 39) return if_crime_row(w, 56 + 4 * (e - 38), static_cast<std::uint8_t>(e == 38 ? 20 : 22));
  if (e <= 49) {
    static constexpr std::pair<std::size_t, std::size_t> RC[10] = {{1, 9},  {2, 24}, {3, 39},  {5, 3},   {6, 18},
                                                                   {7, 33}, {8, 48}, {10, 12}, {11, 27}, {12, 42}};
    const auto [r, c] = RC[e - 40];
    const auto& rows = w.tables.actions.rows;
    return r < rows.size() ? bits_8_15(rows[r][c]) : 0;
  }
  if (e <= 51) return 48;
  if (e == 52) return 7;
  if (e == 53) return 0;
  // Treats the rows of 15 as one run of bytes and steps 132 at a time. e = 54 gives 85, row 5
  // column 10; e = 70 gives 2197, row 146 column 7.
  const std::size_t at = 85 + 132 * std::size_t{e - 54};
  const auto& suit = w.tables.business_suspicion.rows;
  return at / 15 < suit.size() ? suit[at / 15][at % 15] : 0;
}

Econ econ_of(const world::World& w, std::uint32_t slot) {
  using world::object::Class;
  // A slot out of range gets an id one past the last object, so the lookup fails and the function
  // stops instead of reading some other object.
  const world::object::ObjId id = slot < w.gang_slots.size() ? w.gang_slots[slot].gang : w.objects.size();
  const auto* gang = id < w.objects.size() ? w.obj(id).data.get<Class::Gang>() : nullptr;
  if (!gang || w.obj(id).cls != Class::Gang)
    base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  // Each slot owns two neighbouring cells of a per-gang table: slot 1 has cells 2 and 3, and slots
  // from 3 up share cells 6 and 7. Either cell being nonzero marks the type.
  const std::size_t c = 2 * std::size_t{std::min<std::uint32_t>(slot, 3)};
  const auto pair_set = [c](const auto& table) { return table[c] != 0 || table[c + 1] != 0; };
  const auto& eco = w.game.economy;
  Econ e;
  // The values must follow the field order of LegalRecord. The ratio used in sorting is thus
  // capacity over held, and the rank is the income column.
  for (const auto& r : eco.businesses)
    e.legal.push_back({static_cast<std::int32_t>(r.v_2d), static_cast<std::int32_t>(r.capacity),
                       static_cast<std::int32_t>(r.held), r.raw_07[4], r.income_column, pair_set(r.gangs_31)});
  e.suit_rows = w.tables.business_suspicion.rows;
  // Entries without a record keep their zero defaults, as the array has a fixed length of ten.
  for (std::uint32_t t = 0; t < e.illegal.size() && t < eco.illegal.size(); ++t)
    e.illegal[t] = {economy::legal_business::market_illegal(w, t),
                    world::game_fields::illegal_income_column(eco.illegal[t]), pair_set(eco.illegal[t].gangs_0f)};
  // Record 150 supplies the base price that price_place scales by land. set_up_type leaves that
  // record out of its candidates.
  e.base = e.legal.size() >= 151 ? e.legal[150].price : 0;
  e.adjust = gang->personality[1];
  return e;
}

// The modulo keeps the column in range for any t, so 15 reads the same cell as 0.
std::uint8_t Econ::suit(std::uint32_t r, std::uint32_t t) const {
  return r < suit_rows.size() ? suit_rows[r][t % 15] : 0;
}

std::int32_t Econ::adjusted_rank(std::uint32_t type) const {
  if (type >= legal.size()) return 0;
  // Signed on purpose: a marked type of rank 3 with an adjustment of 10 becomes -7 and sorts below
  // the unmarked ones.
  return std::int32_t{legal[type].rank} - (legal[type].marked ? adjust : 0);
}

// Each criterion decides only when the two types differ in it; otherwise the next one is tried.
// The result is never 0, and two equal types give 1 whichever is the pivot, so this is no strict
// ordering and must not be handed to std::sort as one.
std::int32_t legal_type_cmp(const Econ& e, std::uint32_t p, std::uint32_t x) {
  constexpr std::uint32_t FIRST = 139;
  if (x == FIRST && p != FIRST) return 1;
  if (p == FIRST && x != FIRST) return -1;
  if (const bool rx = ratio_at_least_one(e, x); rx != ratio_at_least_one(e, p)) return rx ? 1 : -1;
  if (const bool hx = hosts(e, x); hx != hosts(e, p)) return hx ? 1 : -1;
  return e.adjusted_rank(x) >= e.adjusted_rank(p) ? 1 : -1;
}

namespace {

namespace gf = world::game_fields;
namespace city = formats::save::city;

// A cell outside the table counts as 0, so odd row or column numbers drop out of the sums below.
std::int64_t entry(const formats::save::economy::Table16& t, std::size_t row, std::size_t col) {
  return row < t.rows.size() && col < t.rows[row].size() ? t.rows[row][col] : 0;
}

// The land of the block of (x, y); 0 off the block list.
std::int32_t land_at(const world::World& w, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0) return 0;
  const std::size_t block = std::size_t{w.game.city.width} * static_cast<std::size_t>(world::block_of(y)) + static_cast<std::size_t>(world::block_of(x));
  const auto* b = w.game.city.blocks.get(block);
  return b ? b->land_value >> 4 : 0;
}

// The legal set-up's sum S of a record and its stray byte h.
std::int64_t legal_sum(const world::World& w, std::uint32_t s, std::int32_t L) {
  const auto& e = w.game.economy;
  formats::save::economy::Business none;
  const auto& r = s < e.businesses.size() ? e.businesses[s] : none;
  // R is the midpoint of the two land limits on the same scale as L: limits 64 and 192 give 256 >>
  // 5 = 8, just as a land byte of 128 gives 128 >> 4 = 8.
  const std::size_t K = r.income_column, R = (std::size_t{r.min_land_value} + r.max_land_value) >> 5;
  const std::int64_t G = r.raw_07[8], Cc = r.raw_07[9], h = illegal_b49(w, s);
  const auto L_ = static_cast<std::size_t>(L);
  const std::int64_t vR = entry(e.table_b, R, K), vL = entry(e.table_b, L_, K);
  const std::int64_t uR = entry(e.table_a, R, Cc), uL = entry(e.table_a, L_, Cc);
  // Counts the balance at the midpoint land twice and the one at the tile's land once. With G =
  // 10, h = 5, vR = 30, uR = 5, vL = 40 and uL = 8 the sum is 10 + 2 * 30 + 40 - 5 - 8 = 97.
  return G + 2 * (vR + G - uR - h) + vL - h - uL;
}

// Keeps a set-up from costing less than the building already on the tile; it also catches negative
// sums.
std::int32_t at_least(std::int64_t price, std::int32_t floor) {
  return std::max(static_cast<std::int32_t>(price), floor);
}

}  // namespace

std::uint8_t set_up_type(const Econ& e, std::uint32_t t, std::int32_t land, std::int32_t budget,
                         core::rng::GameRng& rng) {
  std::vector<std::uint32_t> types;
  // Stopping at 150 keeps candidates apart from the return value 150, which means that none was
  // found, and lets each of them fit the byte.
  for (std::uint32_t r = 0; r < 150 && r < e.legal.size(); ++r)
    if (e.legal[r].front == 1 && e.suit(r, t) != 0) types.push_back(r);
  if (types.empty()) return 150;
  core::rand_sort::sort(types, rng, [&e](std::uint32_t pivot, std::uint32_t x) { return legal_type_cmp(e, pivot, x); });
  // Land raises the price from the plain figure at 0 to double at 15: 3000 on land 5 costs 20 *
  // 3000 / 15 = 4000. The product is 64 bits wide to avoid overflow.
  for (std::uint32_t r : types)
    if ((std::int64_t{land} + 15) * e.legal[r].price / 15 <= budget) return static_cast<std::uint8_t>(r);
  // This type is over budget, so a caller must still compare the final price with its money.
  return static_cast<std::uint8_t>(types.back());
}

std::int32_t tile_value(world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return 0;
  const auto at = economy::building_window::tile_index(w, x, y);
  if (!at) return 0;
  auto [block, cell] = *at;
  const auto& blk = w.game.city.blocks[block];
  const city::Tile& t = blk.tiles[cell];
  const std::int32_t L = blk.land_value >> 4;
  const auto* b = economy::buildings::building_of(t.body);
  // A tile whose body has no building counts as not closed.
  const bool closed = b && (b->bits_28 & 0x10);
  switch (t.kind) {
    case 3:
    case 5:
    case 9: {
      // For these two kinds the value is taken at the cell that a and b point to within the five
      // by five block: a = 2, b = 3 is cell 17. This must come before controller_of, which needs
      // the redirected cell.
      if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4 &&
          static_cast<std::size_t>(t.a + 5 * t.b) < blk.tiles.size())
        cell = static_cast<std::uint32_t>(t.a + 5 * t.b);
      const auto c = economy::net_worth::controller_of(w, *w.tile_links.link_map(), block, cell);
      // The callee wants somewhere to add its parts; here they are thrown away and only the
      // returned value counts.
      economy::net_worth::NetWorthParts scratch;
      return economy::net_worth::legal_tile_value_with(w, block, cell, c, scratch, true);
    }
    case 6:
    case 7: return economy::kind67_value(t.kind, L, closed);
    case 1:
    case 2:
    case 4:
    case 8:
    case 10: return economy::net_worth::land_value(w, static_cast<std::uint32_t>(L));
    default: return 0;
  }
}

std::optional<std::int32_t> setup_price(world::World& w, std::int32_t x, std::int32_t y, std::uint8_t kind,
                                        std::uint8_t s) {
  const std::int32_t L = land_at(w, x, y);
  const auto& e = w.game.economy;
  const std::int64_t L15 = L + 15;
  switch (kind) {
    case 2: {
      // These two subtypes ignore the record and use a flat formula: land 6 gives 21 * 1000 / 15 +
      // 2000 = 3400.
      if (s == 2 || s == 8) return static_cast<std::int32_t>(L15 * 1000 / 15 + 2000);
      formats::save::economy::IllegalBusiness none;
      const auto& r = s < e.illegal.size() ? e.illegal[s] : none;
      const std::size_t K = gf::illegal_income_column(r), R = (std::size_t{r.raw_00[3]} + r.raw_00[4]) >> 5;
      const std::int64_t A = r.raw_00[8], B = r.raw_00[11], Cc = r.raw_00[12], p = gf::multiplier(e);
      const auto L_ = static_cast<std::size_t>(L);
      const auto& income = gf::income_table(e);
      const auto& cost = gf::cost_table(e);
      const std::int64_t tR = entry(income, R, K) * p / 100, tL = entry(income, L_, K) * p / 100;
      const std::int64_t uR = entry(cost, R, Cc), uL = entry(cost, L_, Cc);
      // The same shape as legal_sum, but the midpoint balance weighs four times, and the income
      // cells are first scaled by the multiplier as a percentage.
      const std::int64_t S = B + 4 * (tR + B - uR - A) + tL - A - uL;
      return at_least((3 * S) >> 2, tile_value(w, x, y));
    }
    // Nine quarters of the sum: 97 gives 873 >> 2 = 218, unless the tile's own value is higher.
    case 3: return at_least((9 * legal_sum(w, s, L)) >> 2, tile_value(w, x, y));
    case 9: return at_least((12 * legal_sum(w, gf::house_business(e), L)) >> 2, tile_value(w, x, y));
    // The integer divisions run left to right, so regrouping them changes the result. Land 0 gives
    // 3000, land 1 gives 3099.
    case 6: return static_cast<std::int32_t>(L15 * 2000 / 15 * 3 / 4 + 1500);
    case 7: {
      // The subtype counts from the first record of class 5, and the record number wraps at 256.
      const std::uint32_t r = (std::uint32_t{s} + gf::record_class_first(e, 5)) & 0xFF;
      const std::int64_t price = r < e.businesses.size() ? static_cast<std::int32_t>(e.businesses[r].v_2d) : 0;
      return static_cast<std::int32_t>(L15 * price / 15);
    }
    default: return std::nullopt;
  }
}

// Grades 1 and 2 buy the spot, 3 sets up a legal business there, and 4 works at the block's
// centre: a conversion in pass 1, a purchase in other passes. The budget matters only for grade 3,
// where it steers the choice of type.
PlacePrice price_place(world::World& w, const Econ& e, const GradedPlace& p, std::uint32_t pass, std::uint8_t t,
                       std::int32_t budget, std::uint32_t buyer) {
  PlacePrice out;
  const std::int64_t L15 = std::int64_t{land_at(w, p.x, p.y)} + 15;
  const auto by_land = [&](std::int64_t price) { return static_cast<std::int32_t>(L15 * price / 15); };
  // Premises that the buyer or a gang of the first four slots holds are
  // not for sale: the squad sent there would come back empty-handed, week
  // after week.
  const auto buy = [&](std::int32_t price, std::int16_t x, std::int16_t y) {
    if (const auto g = places::holder_gang(w, x, y); g < 4 || g == buyer) {
      // Returning here leaves the price at -1 and the order type at 0.
      out.status = 2;
      return;
    }
    out.price = price;
    out.x = x;
    out.y = y;
    out.order_type = 6;
  };
  switch (p.grade) {
    case 1: buy(tile_value(w, p.x, p.y), p.x, p.y); break;
    case 2: buy(by_land(e.base), p.x, p.y); break;
    case 3: {
      // The type has to be chosen first, since both the extra and the set-up price depend on it.
      // L15 - 15 is the plain land value again.
      const std::uint8_t type = set_up_type(e, t, static_cast<std::int32_t>(L15 - 15), budget, w.rng);
      out.business = type;
      out.extra = type < e.legal.size() ? by_land(e.legal[type].price) : 0;
      out.price = setup_price(w, p.x, p.y, 3, type).value_or(-1);
      out.x = p.x;
      out.y = p.y;
      out.order_type = 9;
      out.setup_kind = 3;
      break;
    }
    case 4:
      if (pass == 1) {
        out.price = setup_price(w, p.centre_x, p.centre_y, 2, t).value_or(-1);
        out.x = p.centre_x;
        out.y = p.centre_y;
        // Packs the spot into one number, x in the low half and y in the high half: (3, 2) becomes
        // 131075. Casting to 16 bits first stops a negative x from spilling into y.
        out.extra = static_cast<std::int32_t>(std::uint32_t{static_cast<std::uint16_t>(p.x)} |
                                              std::uint32_t{static_cast<std::uint16_t>(p.y)} << 16);
        out.order_type = 9;
        out.setup_kind = 2;
        out.business = t;
        out.status = 1;
        out.convert = true;
      } else {
        buy(by_land(e.base), p.centre_x, p.centre_y);
      }
      break;
    default: out.status = 2;
  }
  return out;
}

}  // namespace sim::ai::econ
