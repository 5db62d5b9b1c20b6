/*
 * Builds the list of buildings a gang controls or owns, one row per tile with its money figures
 * and status, and sorts it by a chosen column. Rows come from walking the tile links: each link is
 * filtered by tile kind, matched to the gang through its controller or owner, then filled from the
 * tile's body. Profit is not stored but worked out from a row's figures when asked, as the sort
 * does for its profit column.
 */
#include "sim/economy/business_sheet.hpp"

#include <algorithm>
#include <set>

#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/legal_business.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/map/ctrl_info.hpp"

namespace sim::economy::business_sheet {

namespace city = formats::save::city;
namespace gf = world::game_fields;
namespace rec = formats::save::objects::person;
using world::World;
using world::object::Class;
using world::object::ObjId;

namespace {

// A row or column outside the table counts as 0 instead of reading past the end.
std::int32_t value_at(const formats::save::economy::Table16& t, std::size_t row, std::size_t col) {
  return row < t.rows.size() && col < t.rows[row].size() ? t.rows[row][col] : 0;
}

bool hood_class(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}

std::uint8_t rank(const Status& s) {
  switch (s.tag) {
    case Status::Trading: return 0;
    case Status::SettingUp: return 1;
    case Status::WorksStopped:
    case Status::Building:
    case 7: return 2;
    case Status::Closed: return 3;
    case Status::Empty: return 4;
    case Status::Bankrupt: return 5;
    case Status::ForSale: return 6;
    case Status::ShutDown: return 7;
    default: return 5;
  }
}

std::int64_t key(const Row& r, std::uint8_t column) {
  switch (column) {
    case 1: return r.income;
    case 2: return r.illegal;
    case 3: return r.protection;
    case 4: return r.wages;
    case 5: return r.costs;
    case 6: return r.profit();
    case 7: return rank(r.status);
    // Position sorts by x first: x = 12 and y = 34 give 12034.
    default: return std::int64_t{r.x} * 1000 + r.y;
  }
}

}  // namespace

// The order of the tests settles buildings with several marks: 0x80 wins over 0x200, and a pause
// wins over the works state. Empty and Closed are reached only when the low three bits of
// bits_38_a are 0, so 0x240 reads as for sale and not as closed.
Status status_of(const city::Building& b) {
  if (b.bits_38_b & 0x80) return {Status::ShutDown, 0};
  if (b.bits_38_b & 0x200) return {Status::ForSale, 0};
  if (b.pause != 0) return {Status::Bankrupt, b.pause};
  switch (b.bits_38_a & 7) {
    case 0:
      if (b.bits_28 & 0x10) return {Status::Empty, 0};
      if (b.bits_38_b & 0x40) return {Status::Closed, 0};
      return {Status::Trading, 0};
    case 4: return {Status::SettingUp, b.works_weeks};
    default: return {b.bits_40_lo & 0x40 ? Status::Building : Status::WorksStopped, b.works_weeks};
  }
}

std::string Status::text() const {
  switch (tag) {
    case WorksStopped: return "Works stopped";
    case Building:
    case 7: return base::cat("Building ", int{count}, " wk");
    case Trading: return "Trading";
    case Closed: return "Closed";
    case Empty: return "Empty";
    case Bankrupt: return base::cat("Bankrupt ", int{count}, " wk");
    case SettingUp: return base::cat("Setting up ", int{count}, " wk");
    case ForSale: return "For sale";
    case ShutDown: return "Shut down";
    default: return "Trading";
  }
}

std::int32_t Row::profit() const {
  // Summed as unsigned, because signed overflow is undefined while this wraps. Income 500 less
  // costs 200, wages 100 and manager cost 50 gives 150.
  const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
  return static_cast<std::int32_t>(u(income) + u(illegal) + u(protection) - (u(costs) + u(wages) + u(manager_cost)));
}

std::vector<Row> rows(const World& w, std::uint32_t slot) {
  std::vector<Row> out;
  if (slot >= w.gang_slots.size()) return out;
  const ObjId g0 = w.gang_slots[slot].gang;
  // A width of 0 would divide by zero when the position is worked out below.
  const std::uint32_t W = w.game.city.width == 0 ? 1 : w.game.city.width;
  const auto& eco = w.game.economy;
  std::set<std::pair<std::uint32_t, std::uint32_t>> listed;
  for (const auto& link : w.tile_links) {
    const auto* blk = w.game.city.blocks.get(link.block);
    if (!blk || link.tile >= blk->tiles.size()) continue;
    const city::Tile& t = blk->tiles[link.tile];
    // Part tiles carry an offset in a, so a large building gets its row from the anchor, where a
    // is -1.
    if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a != -1) continue;
    if (t.kind == city::tile_kind::STREET || t.kind == city::tile_kind::GROUP || t.kind > 10) continue;
    const city::Building* b = buildings::building_of(t.body);
    if (!b || listed.contains({link.block, link.tile})) continue;

    const auto ci = map::ctrl_info(w, link.controller);
    Row r;
    // Kind 1 matches by gang slot and kind 2 by the gang object itself. Any other controller
    // leaves the owner link to decide, and then for three tile kinds only; such rows get
    // owner_kind 2, and those with a k3 record show protection money rather than income.
    if (ci.kind == 1) {
      if (!ci.slot || *ci.slot != slot) continue;
      r.owner_kind = 1;
      r.manager = ci.present ? 1 : 0;
    } else if (ci.kind == 2) {
      if (ci.id != g0) continue;
      r.owner_kind = 0;
    } else {
      if (link.owner.to() != std::optional<ObjId>(g0) || !(t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::LEGAL_LISTED || t.kind == city::tile_kind::HOUSES)) continue;
      r.owner_kind = 2;
    }
    // Entered after the match, so a link that was turned down does not keep out a later link to
    // the same tile.
    listed.insert({link.block, link.tile});
    r.controller = link.controller.to().value_or(0);
    r.status = status_of(*b);
    r.tile_kind = t.kind;
    // Dropping the low four bits gives the table row: 55 >> 4 = 3.
    const std::uint32_t lc = blk->land_value >> 4;
    const auto& values = gf::cost_table(eco);
    std::visit(
        [&](const auto& body) {
          using B = std::decay_t<decltype(body)>;
          if constexpr (std::is_same_v<B, city::body::Kind1> || std::is_same_v<B, city::body::Kind10>) {
            r.costs = value_at(values, lc, 7);
          } else if constexpr (std::is_same_v<B, city::body::Kind6>) {
            r.costs = value_at(values, lc, 6);
          } else if constexpr (std::is_same_v<B, city::body::Kind2> || std::is_same_v<B, city::body::Kind4>) {
            r.illegal = body.k2.w_62[1];
            r.costs = body.k2.w_62[2];
            r.business = body.k2.business;
          } else if constexpr (requires { body.k3; }) {
            r.business = body.k3.business;
            if (r.owner_kind == 2) {
              r.protection = body.k3.protection_fee;
              r.protection_b = body.k3.fee_arrears;
            } else {
              r.income = body.k3.w_58[2];
              r.costs = body.k3.w_58[3];
            }
          } else if constexpr (std::is_same_v<B, city::body::Kind7>) {
            // rr picks the tile's own record and rr + base a second one in the same table, which
            // supplies the cost column. The profit is stored negated as a cost: a result of -80
            // becomes costs of 80, which Row::profit subtracts again. A controller slot of 8 or
            // more, or none, passes 0 for J.
            const std::uint64_t rr = body.v_44[0], base = gf::record_class_first(eco, 5);
            r.business = static_cast<std::uint8_t>(rr);
            if (rr + base < eco.businesses.size()) {
              const auto& own = eco.businesses[rr];
              const std::int16_t J =
                  ci.slot && *ci.slot < 8 ? static_cast<std::int16_t>(gf::business_protection(own, *ci.slot)) : 0;
              r.costs = -legal_business::profit_kind7(ci.kind, link.owner.to().has_value(), values, lc,
                                                      gf::business_cost_column(eco.businesses[rr + base]),
                                                      gf::business_extra_cost(own), b->bits_38_a, J,
                                                      gf::percent_table(eco));
            }
          }
        },
        t.body);
    // Wages are read for the hood classes, the skimmed sum for a Gangster alone, who can therefore
    // add both to the row.
    if (r.manager == 1 && ci.present) {
      const auto& o = w.obj(ci.id);
      if (hood_class(o.cls))
        if (const auto* h = o.data.part<rec::HoodBase>()) r.wages = h->wage_paid;
      if (const auto* squad = o.data.get<Class::Gangster>()) r.manager_cost = static_cast<std::int32_t>(squad->skimmed);
    }
    // In a city 20 blocks wide, block 23 with tile 17 lies at x = 3 * 5 + 2 = 17 and y = 1 * 5 + 3
    // = 8.
    r.x = static_cast<std::int16_t>((link.block % W) * 5 + link.tile % 5);
    r.y = static_cast<std::int16_t>((link.block / W) * 5 + link.tile / 5);
    out.push_back(r);
  }
  std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) {
    return std::pair{a.x, a.y} < std::pair{b.x, b.y};
  });
  return out;
}

void sort(std::vector<Row>& rows, std::uint8_t column, bool reversed) {
  // Position and status start ascending, the money columns descending; reversed flips either.
  const bool ascending = (column == 0 || column == 7) != reversed;
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    const std::int64_t ka = key(a, column), kb = key(b, column);
    // Ties stay in map order, x then y, in both directions.
    if (ka != kb) return ascending ? ka < kb : ka > kb;
    return std::pair{a.x, a.y} < std::pair{b.x, b.y};
  });
}

}  // namespace sim::economy::business_sheet
