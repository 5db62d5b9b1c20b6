/*
 * Splits a gang's worth into eight parts: cash, its listed tiles and land, and the weapons and
 * vehicles of its lieutenants, itself and its accountant and lawyer. worth walks the lists of the
 * gang's slot, place turns an entry into a block and cell, and the tile goes to tile_value and
 * earning, or to other_value. Valuing a business also replaces its stored trend, so a valuation is
 * more than a read: Trends sends that write to the world or to a side map. gang_avg_9c stands
 * apart and averages loyalty over the gang's people.
 */
#include "sim/economy/net_worth.hpp"

#include <algorithm>
#include <map>

#include "base/fatal.hpp"
#include "formats/save/city.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/legal_business.hpp"
#include "sim/economy/property_value.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/map/ctrl_info.hpp"

namespace sim::economy::net_worth {

namespace city = formats::save::city;
namespace gf = world::game_fields;
using world::World;
using world::object::Class;
using world::object::ObjId;

namespace {

// Indexes into NetWorthParts::counters: things left out of the sum, list entries that name another
// cell of a building than its main one, and businesses with a zero income divisor.
constexpr std::size_t SKIPPED = 0, PART_ENTRY = 1, NO_DIVISOR = 2;

// Keeps the low 16 bits as a signed number, so 40000 becomes -25536.
std::int16_t s16(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

// A missing row or column reads as 0, so short tables lower a value instead of failing.
std::int32_t table_at(const formats::save::economy::Table16& t, std::size_t row, std::size_t col) {
  if (row >= t.rows.size() || col >= t.rows[row].size()) return 0;
  return t.rows[row][col];
}

// The trend words a valuation writes: into the world, or kept aside.
struct Trends {
  // Null means the world must stay as it is and new trends go to kept.
  World* writable = nullptr;
  std::map<std::uint64_t, std::uint16_t> kept;

  // Unique as long as cell is below 32; block 2, cell 3 gives 67.
  static std::uint64_t key(std::uint32_t block, std::uint32_t cell) { return std::uint64_t{block} * 32 + cell; }
  std::uint16_t get(std::uint32_t block, std::uint32_t cell, const city::Kind3& k3) const {
    // A tile valued twice in one run must see the trend its first valuation left, as it would if
    // the world had been written. With writable set, kept stays empty and the business itself is
    // read.
    const auto it = kept.find(key(block, cell));
    return it == kept.end() ? k3.net : it->second;
  }
  void set(std::uint32_t block, std::uint32_t cell, std::uint16_t n) {
    if (!writable) {
      kept[key(block, cell)] = n;
      return;
    }
    if (auto* k3 = buildings::business_of(map::tile_controller::tile_mut(*writable, block, cell).body)) k3->net = n;
  }
};

// A width of 0 counts as 1, so that rows of blocks still get different indexes.
std::uint32_t width_of(const World& w) { return w.game.city.width == 0 ? 1 : w.game.city.width; }

std::uint32_t tile_land_class(const World& w, const city::Tile& t) {
  // Uses the position stored in the tile, not the block it was looked up by. With a width of 10, a
  // tile at x 12, y 7 lies in block 10 * 1 + 2 = 12. A position past the blocks gives class 0.
  const std::size_t at = std::size_t{width_of(w)} * (t.base.own_y.v / 5u) + t.base.own_x.v / 5u;
  return at < w.game.city.blocks.size() ? w.game.city.blocks[at].land_value >> 4 : 0;
}

// Does no range check; block and cell must exist.
const city::Tile& tile(const World& w, std::uint32_t block, std::uint32_t cell) {
  return w.game.city.blocks[block].tiles[cell];
}

// Values a business by its income, cost and last trend, then stores the new trend. Empty when the
// tile has no business or building, or when the business type is not in the economy's list; in
// those cases no trend is written.
std::optional<std::int32_t> earning(const World& w, std::uint32_t block, std::uint32_t cell, const Controller& c,
                                    NetWorthParts& parts, Trends& trends) {
  const auto& t = tile(w, block, cell);
  const std::int32_t h = land_value(w, tile_land_class(w, t));
  const city::Kind3* k3 = buildings::business_of(t.body);
  const city::Building* b = buildings::building_of(t.body);
  if (!k3 || !b) return std::nullopt;
  const auto& eco = w.game.economy;
  const std::uint8_t type = k3->business;
  if (type >= eco.businesses.size()) {
    ++parts.counters[SKIPPED];
    return std::nullopt;
  }
  const auto& R = eco.businesses[type];
  // The table row comes from the middle of the business's land value range, not from the tile's
  // own land: a range of 100 to 180 gives 140 / 16 = 8.
  const std::uint32_t ic =
      static_cast<std::uint8_t>((std::uint32_t{gf::business_min_value(R)} + gf::business_max_value(R)) / 2) / 16;

  std::int32_t income = 0;
  if (const std::int32_t d = gf::business_income_divisor(R); d == 0) {
    ++parts.counters[NO_DIVISOR];
  } else {
    const std::int64_t A = table_at(gf::income_table(eco), ic, gf::business_income_column(R));
    // For controller kind 1 the percentage follows the two skills: a sum of 0 gives 80 and a sum
    // of 126 gives 100. Other kinds count as 100.
    const std::int64_t m = c.kind == 1 ? 80 + (20 * (std::int32_t{c.skill_a} + c.skill_b)) / 126 : 100;
    // The divisor wraps in 32 bits; where it would wrap to 0 (d a multiple
    // of 2^28) it is taken whole instead.
    const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(d) * 10000u);
    const std::int64_t divisor = wrapped != 0 ? std::int64_t{wrapped} : std::int64_t{d} * 10000;
    // Multiplies in 64 bits and divides last, so the fraction is cut once.
    const std::int64_t e = A * k3->income_factor * m * gf::business_income_base(R) / divisor;
    // The sum is cut to 16 bits before the multiplier, which is a percentage: 1234 at 150 gives
    // 1851.
    income = static_cast<std::int32_t>(std::int64_t{s16(e + gf::business_income_bonus(R))} * gf::multiplier(eco) / 100);
  }
  const std::int32_t cost = -legal_business::profit_kind7(
      c.kind, c.has_owner, gf::cost_table(eco), ic, gf::business_cost_column(R), gf::business_extra_cost(R),
      b->bits_38_a, c.per_gang, gf::percent_table(eco));
  const auto trend = static_cast<std::int16_t>(trends.get(block, cell, *k3));
  // Income and cost lose their upper bits here, but legal_value takes the difference as signed
  // 16-bit, so small negatives survive: an income of -5 passes as 65531, and with a cost of 10 the
  // difference is -15.
  const std::int32_t value = legal_value(h, trend, static_cast<std::uint16_t>(income), static_cast<std::uint16_t>(cost),
                                         type, gf::business_size(R));
  // Stored after the value is worked out, so this valuation uses the old trend and the next one
  // the new. Valuing the same tile again can therefore give another result.
  const auto n = static_cast<std::uint16_t>(k3->w_58[2] - k3->w_58[3]);
  if (static_cast<std::int16_t>(n) != trend) trends.set(block, cell, n);
  return value;
}

// Gives 0 for a tile whose body is not one of the valued kinds. Kind5 bodies count only when the
// caller asks for them.
std::int32_t tile_value(const World& w, std::uint32_t block, std::uint32_t cell, const Controller& c,
                        NetWorthParts& parts, bool kind5, Trends& trends) {
  const auto& t = tile(w, block, cell);
  const std::int32_t base = land_value(w, tile_land_class(w, t));
  const bool valued = std::holds_alternative<city::body::Kind3>(t.body) ||
                      std::holds_alternative<city::body::Kind9>(t.body) ||
                      (kind5 && std::holds_alternative<city::body::Kind5>(t.body));
  if (!valued) return 0;
  const auto* b = buildings::building_of(t.body);
  // In this state the building is worth its land alone; earning is not called, so the trend stays
  // as it was.
  if ((b->bits_38_a & 7) == 3) return base;
  const auto v = earning(w, block, cell, c, parts, trends);
  if (!v) return 0;
  // Without flag 0x10, which other_value reads as empty, the value goes up by a fifth: 1000
  // becomes 1200.
  return b->bits_28 & 0x10 ? *v : 6 * *v / 5;
}

// Ids past the objects, other classes and cars of a kind above 1 are worth 0.
std::int32_t vehicle_value(const World& w, ObjId id) {
  if (id >= w.objects.size()) return 0;
  const auto& o = w.obj(id);
  if (o.cls == Class::Truck) return 1500;
  if (const auto* car = o.data.get<Class::Car>()) return car->kind == 0 ? 1500 : car->kind == 1 ? 2500 : 0;
  return 0;
}

// owner must be a valid id, since it is looked up without a check; ids in the list may be out of
// range.
std::int32_t vehicles_value(const World& w, ObjId owner, std::string_view list) {
  std::uint32_t sum = 0;
  for (ObjId v : w.obj(owner).child_list(list)) sum += static_cast<std::uint32_t>(vehicle_value(w, v));
  return static_cast<std::int32_t>(sum);
}

// A list entry's block and cell; none off the map or past the block's tiles.
std::optional<std::pair<std::uint32_t, std::uint32_t>> place(const World& w, const world::GangTiles::Tile& e) {
  const std::uint32_t W = width_of(w);
  // Without this test an x past the right edge would land in the next row: with a width of 10, x
  // 52 and y 0 would give block 10.
  if (e.x / 5u >= W) return std::nullopt;
  const std::uint32_t block = W * (e.y / 5u) + e.x / 5u;
  const auto* b = w.game.city.blocks.get(block);
  // Cells count along the row first, so x 12 and y 7 give 2 + 5 * 2 = 12.
  const std::uint32_t cell = e.x % 5u + 5u * (e.y % 5u);
  if (!b || cell >= std::min<std::size_t>(b->tiles.size(), city::TILES_PER_BLOCK)) return std::nullopt;
  return std::pair{block, cell};
}

// Adds through unsigned so that a large sum wraps instead of overflowing a signed number.
void add(std::int32_t& part, std::int32_t v) {
  part = static_cast<std::int32_t>(static_cast<std::uint32_t>(part) + static_cast<std::uint32_t>(v));
}

// Stops the program on a slot past the end, but a slot whose gang is missing gives parts of 0.
// Each tile is valued at the moment its entry is reached, so list order matters where a tile is
// listed twice and its trend changes.
NetWorthParts worth(const World& w, std::uint32_t slot, const ControllerSource& source, Trends& trends) {
  if (slot >= w.gang_slots.size()) base::fatal(base::cat("net worth of gang slot ", slot, " past the slots"));
  NetWorthParts r;
  const ObjId g = w.gang_slots[slot].gang;
  const auto* gang = g < w.objects.size() ? w.obj(g).data.get<Class::Gang>() : nullptr;
  if (!gang) return r;
  auto& p = r.parts;
  p[0] = static_cast<std::int32_t>(gang->cash);
  const world::GangTiles lists = w.gang_slots[slot].tiles;

  for (const auto& e : lists.tiles_1dc) {
    const auto at = place(w, e);
    if (!at) {
      ++r.counters[SKIPPED];
      continue;
    }
    auto [block, cell] = *at;
    const auto& blk = w.game.city.blocks[block];
    const auto& t = blk.tiles[cell];
    // A building's value hangs on one cell, b * 5 + a, and an entry for another of its cells is
    // moved there: a = 2 and b = 1 give cell 7. Values outside 0 to 4 leave the entry where it is.
    if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4 &&
        static_cast<std::uint32_t>(t.b * 5 + t.a) < blk.tiles.size()) {
      const auto anchor = static_cast<std::uint32_t>(t.b * 5 + t.a);
      if (anchor != cell) ++r.counters[PART_ENTRY];
      cell = anchor;
    }
    // Read again because cell may have moved to a tile of another kind.
    const std::uint8_t kind = blk.tiles[cell].kind;
    if (kind == city::tile_kind::LEGAL || kind == city::tile_kind::HOUSES) add(p[1], tile_value(w, block, cell, source(w, block, cell), r, false, trends));
    else add(p[1], other_value(w, block, cell, r));
  }
  const auto others = [&](const std::vector<world::GangTiles::Tile>& list, std::int32_t& part) {
    for (const auto& e : list) {
      const auto at = place(w, e);
      if (!at) ++r.counters[SKIPPED];
      else add(part, other_value(w, at->first, at->second, r));
    }
  };
  others(lists.tiles_23c, p[2]);
  others(lists.tiles_25c, p[3]);
  for (const auto& e : lists.tiles_1fc) {
    // This list counts land alone and skips place, so an entry with no block is valued as land
    // class 0 and is not counted as skipped.
    const std::size_t block = std::size_t{width_of(w)} * (e.y / 5u) + e.x / 5u;
    const auto* b = w.game.city.blocks.get(block);
    add(p[4], land_value(w, b ? b->land_value >> 4 : 0));
  }
  // Weapons need a lieutenant record, but vehicles are added for any object in the list. The
  // stocks must stay in the order of the prices in weapons_value.
  for (ObjId lt : w.obj(g).child_list(world::link_names::LIEUTENANTS_A)) {
    if (lt >= w.objects.size()) continue;
    if (const auto* l = w.obj(lt).data.get<Class::Lieutenant>())
      add(p[5], weapons_value({l->stock_weapon10, l->stock_weapon9, l->stock_weapon2, l->stock_weapon1, l->stock_weapon3, l->stock_explosives}));
    add(p[5], vehicles_value(w, lt, world::link_names::VEHICLES));
  }
  add(p[6], weapons_value({gang->stock_weapon10, gang->stock_weapon9, gang->stock_weapon2, gang->stock_weapon1,
                           gang->stock_weapon3, gang->stock_explosives}));
  add(p[6], vehicles_value(w, g, world::link_names::VEHICLES));
  // For these two lists only vehicles count, taken from the VEHICLE link rather than VEHICLES.
  for (std::string_view list : {world::link_names::ACCOUNTANT, world::link_names::LAWYER})
    for (ObjId s : w.obj(g).child_list(list))
      if (s < w.objects.size()) add(p[7], vehicles_value(w, s, world::link_names::VEHICLE));
  return r;
}

}  // namespace

// The first column of the class's row plus a fifth, so 500 gives 600; a class without a row is
// worth 0.
std::int32_t land_value(const World& w, std::uint32_t c) {
  const auto& t = gf::land_table(w.game.economy);
  if (c >= t.rows.size() || t.rows[c].empty()) return 0;
  return std::int32_t{t.rows[c][0]} * 6 / 5;
}

// The larger of a land floor and an earnings figure. With land 600, factor 1, income 300, cost 120
// and trend 20 the floor is 600 and the earnings are 6 * 180 + 3 * 20 = 1140, so 1140 wins. A
// business that loses money falls back to the floor.
std::int32_t legal_value(std::int32_t land, std::int16_t trend, std::uint16_t income, std::uint16_t cost,
                         std::uint8_t business, std::uint8_t land_factor) {
  const std::int32_t F = business == 9 ? 8 * land : land_factor * land;
  const std::int32_t E = 6 * std::int32_t{s16(std::int32_t{income} - cost)} + 3 * std::int32_t{trend};
  return std::max(F, E);
}

// Prices go by position, so callers must pass the counts in this order: weapon 10, 9, 2, 1, 3,
// explosives. Stock counts at half price: three at 750 give 2250 / 2 = 1125.
std::int32_t weapons_value(const std::array<std::uint32_t, 6>& c) {
  static constexpr std::array<std::uint32_t, 6> PRICE = {3000, 100, 750, 750, 2000, 500};
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < 6; ++i) sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(c[i] * PRICE[i]) >> 1);
  return static_cast<std::int32_t>(sum);
}

// Values tiles that are not handled as businesses, mostly by land class. A kind with no case adds
// 0 and is counted as skipped.
std::int32_t other_value(const World& w, std::uint32_t block, std::uint32_t cell, NetWorthParts& parts) {
  const auto& t = tile(w, block, cell);
  const std::int32_t lc = static_cast<std::int32_t>(tile_land_class(w, t));
  const auto* b = buildings::building_of(t.body);
  // A tile without a building does not count as empty here.
  const bool empty = b && (b->bits_28 & 0x10);
  switch (t.kind) {
    case 1:
    case 2:
    case 8:
    case 10: return land_value(w, static_cast<std::uint32_t>(lc));
    case 6:
    case 7: return kind67_value(t.kind, lc, empty);
    default: ++parts.counters[SKIPPED]; return 0;
  }
}

// Gathers what earning needs to know about who runs the tile, found by block and cell in the link
// map.
Controller controller_of(const World& w, const world::fast_hash::LinkMap& links, std::uint32_t block,
                         std::uint32_t cell) {
  Controller c;
  const auto it = links.find({block, static_cast<std::uint8_t>(cell)});
  // An unlinked tile gets the default Controller.
  if (it == links.end()) return c;
  const auto info = map::ctrl_info(w, it->second.first);
  c.kind = info.kind;
  c.skill_a = info.byte_a;
  c.skill_b = info.byte_b;
  c.has_owner = it->second.second.to().has_value();
  const auto* k3 = buildings::business_of(tile(w, block, cell).body);
  const auto& list = w.game.economy.businesses;
  // The business byte is checked against the list before it is used as an index; past the end,
  // per_gang keeps its default.
  if (k3 && k3->business < list.size())
    c.per_gang = legal_business::per_gang(list[k3->business], info.gang_held ? std::optional<std::uint32_t>(info.gang) : std::nullopt,
                                          legal_business::considered(w.gang_slots.size()));
  return c;
}

// Writes new trends into the world, so a second call can return other numbers than the first.
NetWorthParts gang_net_worth_with(World& w, std::uint32_t slot, const ControllerSource& source) {
  Trends trends{&w, {}};
  return worth(w, slot, source, trends);
}

// A mutable World picks this overload, which writes the trends; a caller that wants just the
// figures has to pass a const World.
NetWorthParts gang_net_worth(World& w, std::uint32_t slot, const world::fast_hash::LinkMap& links) {
  return gang_net_worth_with(w, slot, [&links](const World& wd, std::uint32_t b, std::uint32_t c) {
    return controller_of(wd, links, b, c);
  });
}

// New trends stay in a map that is dropped on return, so the world is left unchanged.
NetWorthParts gang_net_worth(const World& w, std::uint32_t slot, const world::fast_hash::LinkMap& links) {
  Trends trends;
  return worth(w, slot, [&links](const World& wd, std::uint32_t b, std::uint32_t c) {
    return controller_of(wd, links, b, c);
  }, trends);
}

// Values one tile and writes its new trend into the world. Block and cell must exist.
std::int32_t legal_tile_value_with(World& w, std::uint32_t block, std::uint32_t cell, const Controller& c,
                                   NetWorthParts& parts, bool kind5) {
  Trends trends{&w, {}};
  return tile_value(w, block, cell, c, parts, kind5, trends);
}

// The bare earning, without tile_value's land-only case or its extra fifth. It writes the trend as
// well.
std::optional<std::int32_t> legal_earning_value(World& w, std::uint32_t block, std::uint32_t cell, const Controller& c,
                                                NetWorthParts& parts) {
  Trends trends{&w, {}};
  return earning(w, block, cell, c, parts, trends);
}

// Averages loyalty over the people in the gang's lists and under its lieutenants, down to the
// hoods of their squads. The gang's own object is not counted, and a person found in two lists
// counts twice.
std::int32_t gang_avg_9c(const World& w, ObjId gang) {
  namespace rec = formats::save::objects::person;
  std::int64_t sum = 0, count = 0;
  const auto count_one = [&](ObjId id) {
    if (id >= w.objects.size()) return;
    const auto& o = w.obj(id);
    const bool person = o.cls == Class::Accountant || o.cls == Class::Lawyer || o.cls == Class::Gangster || o.cls == Class::Hood ||
                        o.cls == Class::Gang || o.cls == Class::Lieutenant;
    if (!person) return;
    // Objects without this record affect neither the sum nor the count.
    if (const auto* h = o.data.part<rec::HoodBase>()) {
      sum += h->loyalty;
      ++count;
    }
  };
  const auto each = [&](ObjId owner, std::string_view list, auto&& f) {
    if (owner >= w.objects.size()) return;
    for (ObjId id : w.obj(owner).child_list(list)) f(id);
  };
  each(gang, world::link_names::HOODS_A, count_one);
  each(gang, world::link_names::HOODS_B, count_one);
  // Both lieutenant lists are walked the same way, whereas worth reads just the first.
  for (std::string_view lts : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    each(gang, lts, [&](ObjId lt) {
      count_one(lt);
      each(lt, world::link_names::HOODS_A, count_one);
      each(lt, world::link_names::HOODS_B, count_one);
      each(lt, world::link_names::TYPE1C, [&](ObjId squad) {
        count_one(squad);
        each(squad, world::link_names::HOODS, count_one);
      });
    });
  each(gang, world::link_names::GANGSTERS, count_one);
  // Without people the sum is 0 and is returned as it is, which avoids dividing by zero. The
  // average is cut to a whole number: 50, 61 and 40 give 151 / 3 = 50.
  return count == 0 ? static_cast<std::int32_t>(sum) : static_cast<std::int32_t>(sum / count);
}

}  // namespace sim::economy::net_worth
