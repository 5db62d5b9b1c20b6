/*
 * Runs the weekly step of city tiles that hold buildings: it charges or pays the controlling gang,
 * advances building works, shuts and sells buildings, and shifts the controllers' fear and
 * hostility. week walks the city and hands anchor tiles to tile, while week_tile steps one tile
 * and also handles the part tiles of larger buildings. tile chooses between the earnings path, for
 * controllers with a gang slot, and generic, the common path. Both work on the tile's building
 * record, the tile links and the gang's cash, and count into one tally. Order matters throughout,
 * because works must end before the closed flag is derived and before the sale.
 */
#include "sim/economy/legal_week.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/fatal.hpp"
#include "formats/save/city.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/goods_ledger.hpp"
#include "sim/economy/legal_business.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/world.hpp"
#include "sim/map/ctrl_info.hpp"
#include "sim/world/person_links.hpp"

namespace sim::economy::legal_week {

namespace {

namespace city = formats::save::city;

// The anchor cell of a part of kinds 3 and 9; none when it lies outside the
// block's tiles.
std::optional<std::size_t> anchor_in(const city::Block& b, std::size_t c) {
  // A value of -1 in a marks a cell that is its own anchor. Otherwise a is the column and b the
  // row of the anchor within a block five cells wide: a 2 and b 3 give cell 17. The sum is made in
  // 64 bits so that odd stored values cannot overflow before the range check.
  const auto& t = b.tiles[c];
  if ((t.kind != city::tile_kind::LEGAL && t.kind != city::tile_kind::HOUSES) || t.a == -1) return c;
  const std::int64_t at = std::int64_t{t.b} * 5 + t.a;
  if (at < 0 || at >= static_cast<std::int64_t>(b.tiles.size())) return std::nullopt;
  return static_cast<std::size_t>(at);
}

std::optional<std::uint8_t> business_type(const city::Block& b, std::optional<std::size_t> anchor) {
  if (!anchor) return std::nullopt;
  const auto* k3 = buildings::business_of(b.tiles[*anchor].body);
  return k3 ? std::optional<std::uint8_t>(k3->business) : std::nullopt;
}

// A cell without a link yields its own column and row, so an anchor compares equal to the parts
// that point at it: cell 17 gives (2, 3), the same pair its parts store.
std::pair<std::int32_t, std::int32_t> anchor_xy(const city::Tile& t, std::size_t c) {
  if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a != -1) return {t.a, t.b};
  return {static_cast<std::int32_t>(c % 5), static_cast<std::int32_t>(c / 5)};
}

// The anchor's state byte; none for an anchor outside the block or without
// building.
std::optional<std::uint8_t> state_of(const city::Block& b, std::size_t c) {
  const auto a = anchor_in(b, c);
  if (!a) return std::nullopt;
  const auto* building = buildings::building_of(b.tiles[*a].body);
  return building ? std::optional<std::uint8_t>(building->bits_38_a) : std::nullopt;
}

// The cells of the building at cell t, in ascending order.
std::vector<std::size_t> building_tiles(const city::Block& b, std::size_t t) {
  const auto at = anchor_in(b, t);
  // When the anchor lies outside the block, the cell's own kind stands in for the anchor's, here
  // and in the loop below.
  const std::uint8_t K = b.tiles[at.value_or(t)].kind;
  const auto type = business_type(b, at);
  const auto xy = anchor_xy(b.tiles[t], t);
  std::vector<std::size_t> out;
  for (std::size_t c = 0; c < b.tiles.size(); ++c) {
    const auto ac = anchor_in(b, c);
    const std::uint8_t f = b.tiles[ac.value_or(c)].kind;
    bool in = false;
    // The kind decides how far a building reaches. Kinds 1 and 2 are the single cell, kinds 3 and
    // 9 need the same kind, business and anchor, and kinds 6 and 8 take every cell of that kind in
    // the block. Other kinds, apart from 7, match nothing, so the list stays empty and a redraw of
    // such a tile changes nothing.
    if (f == 1 || f == 2) {
      in = c == t;
    } else if (f == 3 || f == 9) {
      in = c == t || (f == K && business_type(b, ac) == type && anchor_xy(b.tiles[c], c) == xy);
    } else if (f == 6 || f == 8) {
      in = f == K;
    } else if (f == 7 && K == 7) {
      // Cells whose first v_44 word is 1 or 2 belong together across the block; one with 0 counts
      // only when it is the cell asked for.
      if (const auto* k7 = std::get_if<city::body::Kind7>(&b.tiles[c].body))
        in = k7->v_44[0] == 1 || k7->v_44[0] == 2 || (k7->v_44[0] == 0 && c == t);
    }
    if (in) out.push_back(c);
  }
  return out;
}

}  // namespace

namespace {

using world::object::Class;
using world::object::ObjId;
using world::object::Ref;
namespace gf = world::game_fields;

constexpr std::uint16_t OPEN = 1u << 8, FOR_SALE = 1u << 9, SHUT = 1u << 7;
constexpr std::uint8_t WORKS_BEGUN = 0x80, WORKS_PAID = 0x40;

// Reads go through the const tile, writes through the mutable one, which
// stamps the block for the shared map.
const city::Tile& at(const world::World& w, std::size_t block, std::size_t cell) {
  return map::tile_controller::tile_at(w, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(cell));
}
city::Tile& at_mut(world::World& w, std::size_t block, std::size_t cell) {
  return map::tile_controller::tile_mut(w, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(cell));
}
const city::Building* building_at(const world::World& w, std::size_t block, std::size_t cell) {
  return buildings::building_of(at(w, block, cell).body);
}
city::Building* building_mut(world::World& w, std::size_t block, std::size_t cell) {
  return buildings::building_of(at_mut(w, block, cell).body);
}
bool has_building(const world::World& w, std::size_t block, std::size_t cell) {
  return buildings::building_of(w.game.city.blocks[block].tiles[cell].body) != nullptr;
}

// Hands back copies, so a pair read before drop_controller still holds the old controller. A tile
// without a link gives two empty refs.
std::pair<Ref, Ref> link_at(const world::World& w, std::size_t block, std::size_t cell) {
  const auto* l = w.tile_links.find(block, cell);
  return l ? std::pair<Ref, Ref>{l->controller, l->owner} : std::pair<Ref, Ref>{};
}

void drop_controller(world::World& w, std::size_t block, std::size_t cell) {
  map::tile_controller::set_controller_on(w, nullptr, block, cell, false, 0);
}

// A controller that is not held by a gang has no column, and per_gang then yields 0.
std::optional<std::uint32_t> column_of(const map::CtrlInfo& ci) {
  return ci.gang_held ? std::optional<std::uint32_t>(ci.gang) : std::nullopt;
}

// The considered gang slots.
std::uint32_t considered(const world::World& w) { return legal_business::considered(w.gang_slots.size()); }

// The gang people and gangs, whose fear does not drift.
bool gang_side(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}

std::optional<ObjId> gang_link(const world::World& w, ObjId id) {
  auto r = world::person_links::gang_link(w.obj(id));
  return r ? r->to() : std::nullopt;
}

// The gang index of a tile link's owner, which the tile links keep a gang.
std::optional<std::uint8_t> f30_gang_index(const world::World& w, ObjId id) {
  const auto& o = w.obj(id);
  const auto* g = o.data.get<Class::Gang>();
  if (o.cls != Class::Gang || !g) return std::nullopt;  // not a gang object: the step ends
  return g->gang_index;
}

// Adds `amount` (16 bits) to the slot's gang; the legal income too when asked.
void book(world::World& w, std::uint32_t slot, std::int16_t amount, bool legal_income, std::string_view rule) {
  if (slot >= w.gang_slots.size()) return;
  auto& o = w.obj_mut(w.gang_slots[slot].gang);
  auto* g = o.data.get<Class::Gang>();
  if (o.cls != Class::Gang || !g) return;
  // Cash is stored unsigned but reckoned as signed, so a negative amount is a charge and a gang
  // may go into debt: 100 with -150 is stored as the 32-bit pattern of -50.
  g->cash = static_cast<std::uint32_t>(static_cast<std::int32_t>(g->cash) + amount);
  // The trace is written only after the slot and the gang object have passed the checks, so it
  // lists just the amounts that reached a gang.
  core::money_trace::book(slot, rule, amount);
  if (legal_income) g->legal_income = static_cast<std::uint32_t>(static_cast<std::int32_t>(g->legal_income) + amount);
}

// Column `col` of the value row of the land class; 0 when missing.
std::int16_t value_at(const world::World& w, std::uint32_t land_class, std::size_t col) {
  const auto& rows = gf::cost_table(w.game.economy).rows;
  if (land_class >= rows.size() || col >= rows[land_class].size()) return 0;
  return rows[land_class][col];
}

// The land class into the building's bits; the tile is written only when they change.
void set_land_class(world::World& w, std::size_t block, std::size_t cell, std::uint8_t land) {
  const auto* b = building_at(w, block, cell);
  if (!b) return;
  // The upper four bits of the land byte go to bits 2 to 5, and the remaining bits, among them the
  // two works flags, are kept. A land byte of 0x35 has class 3 and sets 0x0C.
  const auto v = static_cast<std::uint8_t>((b->bits_40_lo & ~0x3C) | ((land >> 4) << 2));
  if (v != b->bits_40_lo) building_mut(w, block, cell)->bits_40_lo = v;
}

// The closed flag from the open one; the tile is written only when it changes.
void closed_flag(world::World& w, std::size_t block, std::size_t cell) {
  const std::uint16_t v = building_at(w, block, cell)->bits_38_b;
  const auto to = static_cast<std::uint16_t>((v & ~0x440) | ((v & OPEN) ? 0 : 0x40));
  if (to != v) building_mut(w, block, cell)->bits_38_b = to;
}

void sell(world::World& w, ObjId to, std::size_t block, std::size_t anchor, std::size_t visited,
          LegalWeekTally& tally) {
  // The list position is that of the visited cell, while the sale itself names the anchor. The two
  // differ when the step came in through a part tile.
  const auto pos = map::tile_controller::list_pos(w, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(visited));
  const auto s = tile_sale::sell_at(w, to, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(anchor), pos);
  if (s.sold) {
    ++tally.sold;
    tally.sale_money += s.amount;
  } else {
    ++tally.not_sold;
  }
}

// Offers a building marked for sale to the gang of its squad controller.
void offer_to_squad(world::World& w, std::size_t block, std::size_t anchor, std::size_t visited,
                    LegalWeekTally& tally) {
  const auto c = link_at(w, block, anchor).first.to();
  const auto* b = buildings::building_of(w.game.city.blocks[block].tiles[anchor].body);
  // Only a controller of class Gangster leads to an offer here. If that controller has no gang
  // link, the building counts as not sold.
  if (!b || !c || !(b->bits_38_b & FOR_SALE) || w.obj(*c).cls != Class::Gangster) return;
  if (const auto g = gang_link(w, *c))
    sell(w, *g, block, anchor, visited, tally);
  else
    ++tally.not_sold;
}

// The part tiles take the owner's slot index, the anchors its gang index.
void fear_drift(world::World& w, ObjId controller, const Ref& owner_ref, const city::Building& b, bool by_slot,
                LegalWeekTally& tally) {
  const auto owner = owner_ref.to();
  // Fear stays as it is without an owner, when either of the bits 0x1 and 0x8 is set, or when the
  // controller belongs to the gang side.
  if (!owner || (b.bits_38_b & 0x9) || gang_side(w.obj(controller).cls)) return;
  const auto gi = by_slot ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(
                                map::tile_controller::gang_slot_index(w, *owner)))
                          : f30_gang_index(w, *owner);
  if (!gi) return;
  bump(w, controller, *gi, -5, 1);
  ++tally.fear_drifts;
}

// The works week of the earnings path: goods stock to the ledger, one
// instalment, and the opening when the last week is done.
void works_week(world::World& w, std::size_t block, std::size_t cell, std::uint32_t slot, LegalWeekTally& tally) {
  // The caller must make sure that weeks are left: with a count of 0 the decrement below would
  // wrap to 255.
  ++tally.works_weeks;
  // The layers are shown before WORKS_BEGUN is set, because that flag is what limits this to the
  // first week.
  if (!(building_at(w, block, cell)->bits_40_lo & WORKS_BEGUN)) redraw_on(w, block, cell);
  auto& t = at_mut(w, block, cell);
  auto& b = *buildings::building_of(t.body);
  formats::save::objects::Fixed<std::uint16_t, 3>* stock = nullptr;
  if (auto* k3 = buildings::business_of(t.body)) stock = &k3->stocks;
  else if (auto* k6 = std::get_if<city::body::Kind6>(&t.body)) stock = &k6->stocks;
  // The stock moves once, in the first works week. Each of the three amounts is cleared even when
  // the slot has no gang to credit, so goods do not survive the start of works.
  if (stock && !(b.bits_40_lo & WORKS_BEGUN)) {
    b.bits_40_lo |= WORKS_BEGUN;
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < 3; ++i) {
      const std::uint16_t n = (*stock)[i];
      (*stock)[i] = 0;
      if (n == 0 || slot >= w.gang_slots.size()) continue;
      auto& gs = w.gang_slots[slot];
      const std::size_t at = goods_ledger::TAKINGS + i;
      if (at < gs.stats.size()) goods_ledger::put(gs, at, goods_ledger::get(gs, at) + n, notes);
    }
  } else if (std::holds_alternative<city::body::Kind7>(t.body)) {
    b.bits_40_lo |= WORKS_BEGUN;
  }

  const std::uint8_t c = b.works_weeks;
  // Works that are not marked as paid stop here: no instalment is taken and the week count does
  // not fall.
  if (!(b.bits_40_lo & WORKS_PAID)) return;
  std::uint32_t* cost = nullptr;
  if (auto* k3 = buildings::business_of(t.body)) cost = &k3->works_cost;
  else if (auto* k6 = std::get_if<city::body::Kind6>(&t.body)) cost = &k6->works_cost;
  else if (auto* k7 = std::get_if<city::body::Kind7>(&t.body)) cost = &k7->v_44[2];
  const std::int32_t R = cost ? static_cast<std::int32_t>(*cost) : 0;
  // Dividing what is left by the weeks left spreads the rounding: 1000 over three weeks takes 333,
  // then 667 / 2 = 333, then 334. The last week divides by 1 and so clears the remainder.
  const std::int32_t s = c == 0 ? 0 : R / c;
  // State 4 puts the instalment under f_508, any other state under f_504; cash falls by the same
  // amount either way.
  const bool setting_up = (b.bits_38_a & 7) == 4;
  if (slot < w.gang_slots.size()) {
    auto& o = w.obj_mut(w.gang_slots[slot].gang);
    if (auto* g = o.data.get<Class::Gang>(); g && o.cls == Class::Gang) {
      auto& to = setting_up ? g->f_508 : g->f_504;
      to = static_cast<std::uint32_t>(static_cast<std::int32_t>(to) + s);
      g->cash = static_cast<std::uint32_t>(static_cast<std::int32_t>(g->cash) - s);
      core::money_trace::book(slot, setting_up ? "setting up, weekly part" : "building works, weekly part", -std::int64_t{s});
    }
  }
  if (cost) *cost = static_cast<std::uint32_t>(R - s);
  b.works_weeks = static_cast<std::uint8_t>(c - 1);
  if (b.works_weeks != 0) return;
  // The redraw comes before the state is cleared, because it reads state 3 to choose the rebuilt
  // look. Clearing first would give these tiles the look of state 0.
  redraw(w, block, cell);
  auto& done = *building_mut(w, block, cell);
  done.bits_40_lo = static_cast<std::uint8_t>(done.bits_40_lo & ~WORKS_BEGUN);
  done.bits_38_a = 0;
  done.bits_38_c = 0;
  done.bits_38_b |= OPEN;
}

// One works week of the common path and the part tiles; true when the
// works ended.
bool count_down(world::World& w, std::size_t block, std::size_t cell) {
  // Unlike works_week, this takes no money and does not ask for WORKS_PAID. It leaves the
  // building's state alone as well: the caller clears it on true, after the redraw here has read
  // it.
  const auto* r = building_at(w, block, cell);
  if (!r || r->works_weeks == 0) return false;
  if (!(r->bits_40_lo & WORKS_BEGUN)) redraw_on(w, block, cell);
  auto* b = building_mut(w, block, cell);
  b->bits_40_lo |= WORKS_BEGUN;
  if (--b->works_weeks != 0) return false;
  redraw(w, block, cell);
  b = building_mut(w, block, cell);
  b->bits_40_lo = static_cast<std::uint8_t>(b->bits_40_lo & ~WORKS_BEGUN);
  b->bits_38_c = 0;
  return true;
}

}  // namespace

std::uint8_t bytes_land(const world::World& w, std::size_t block, std::size_t cell) {
  const auto& blocks = w.game.city.blocks;
  const std::size_t W = w.game.city.width == 0 ? 1 : w.game.city.width, H = w.game.city.height;
  const auto& t = blocks[block].tiles[cell];
  // The tile's own coordinates count cells, so dividing by 5 gives the block. In a city 10 blocks
  // wide, own_x 23 and own_y 12 give x 4 and y 2, hence block 24. Coordinates outside the city
  // fall back to the block passed in.
  const std::size_t x = t.base.own_x.v / 5u, y = t.base.own_y.v / 5u;
  std::size_t land = x < W && y < H ? W * y + x : block;
  if (land >= blocks.size()) land = block;
  return blocks[land].land_value;
}

void redraw_on(world::World& w, std::size_t block, std::size_t cell) {
  for (std::size_t c : building_tiles(w.game.city.blocks[block], cell)) {
    const bool works = state_of(w.game.city.blocks[block], c) == std::uint8_t{3};
    auto& base = at_mut(w, block, c).base;
    // One bit stands for one layer, so the count is capped at 8 to fit the byte: three path words
    // give the mask 7, eight give 255.
    const std::size_t n = std::min<std::size_t>(base.path_words.size(), 8);
    base.path_12 = works ? static_cast<std::uint8_t>((1u << n) - 1) : 1;
  }
}

void bump(world::World& w, ObjId object, std::uint8_t gi, std::int32_t delta, std::uint8_t row) {
  // Besides leaving out gangs that are not considered, this keeps the index below 8, the highest
  // count considered can return.
  if (gi >= considered(w)) return;
  auto* a = w.obj_mut(object).data.actor();
  if (!a) return;
  auto& byte = row == 0 ? a->hostility[gi] : a->fear[gi];
  // The sum is made in 32 bits before clamping, so 3 with -5 ends at 0 instead of wrapping to 254.
  byte = static_cast<std::uint8_t>(std::clamp<std::int32_t>(std::int32_t{byte} + delta, 0, 255));
}

void attitude(world::World& w, std::size_t block, std::size_t cell, LegalWeekTally& tally) {
  const auto [controller_ref, owner_ref] = link_at(w, block, cell);
  const auto c = controller_ref.to(), g = owner_ref.to();
  if (!c || !g) return;
  const Class k = w.obj(*c).cls;
  // Gangsters and gangs as controllers keep their hostility; only other controllers drift.
  if (k == Class::Gangster || k == Class::Gang) return;
  const auto gi = f30_gang_index(w, *g);
  if (!gi) return;
  std::int32_t delta = -16;
  if (*gi <= 7) {
    // Little protection lowers hostility and much raises it: level 0 takes off 16, level 1 takes
    // off 8, level 3 adds 2 and level 4 adds 10. Level 2 and levels above 4 return before the
    // table is used, so they are not tallied either.
    static constexpr std::array<std::int32_t, 5> BY_LEVEL{-16, -8, 0, 2, 10};
    const std::uint8_t level = w.game.city.blocks[block].protection[*gi];
    if (level == 2 || level > 4) return;
    delta = BY_LEVEL[level];
  }
  bump(w, *c, *gi, delta, 0);
  ++tally.attitude_drifts;
}

void generic(world::World& w, std::size_t block, std::size_t cell, std::uint8_t kind, bool has_controller,
             std::optional<ObjId> controller, const Ref& owner_ref, bool gang_found, std::uint32_t gang_slot,
             LegalWeekTally& tally) {
  ++tally.generic_runs;
  const std::uint8_t land = bytes_land(w, block, cell);
  set_land_class(w, block, cell, land);
  cleanup(w, block, cell, tally);
  // Asked again after the cleanup, since the steps below use the building pointer without a check.
  if (!has_building(w, block, cell)) return;
  if (has_controller && controller) {
    fear_drift(w, *controller, owner_ref, *building_at(w, block, cell), false, tally);
    // Upkeep falls only on tiles controlled by a gang object itself, not by one of its people. The
    // amount is column 7 of the land class row, and it lowers legal income together with cash.
    if (w.obj(*controller).cls == Class::Gang && (kind == city::tile_kind::EMPTY_LOT || kind == city::tile_kind::GROUP || kind == city::tile_kind::BUILDING_ONLY) && gang_found) {
      const std::int16_t e = value_at(w, land >> 4, 7);
      book(w, gang_slot, static_cast<std::int16_t>(-e), true, "building upkeep");
      ++tally.upkeep_charges;
    }
  }
  // State 3 costs the building its controller. This follows the fear drift and the upkeep, so the
  // outgoing controller still goes through both this week.
  if (kind != city::tile_kind::GROUP && (building_at(w, block, cell)->bits_38_a & 7) == 3) {
    drop_controller(w, block, cell);
    building_mut(w, block, cell)->bits_38_b |= SHUT;
    ++tally.shut_downs;
  }
  if (count_down(w, block, cell)) building_mut(w, block, cell)->bits_38_a = 0;
  // Derived after the works and the shut-down, and before the offer, so that it reflects this
  // week's changes.
  closed_flag(w, block, cell);
  offer_to_squad(w, block, cell, cell, tally);
  if (kind == city::tile_kind::LEGAL) attitude(w, block, cell, tally);
}

void tile(world::World& w, std::size_t block, std::size_t cell, std::uint8_t kind, bool record_switch,
          bool generic_without_controller, LegalWeekTally& tally) {
  // A dead controller is released before the links are read below, so the rest of the step does
  // not pay or charge on that person's behalf.
  if (const auto c = link_at(w, block, cell).first.to(); c && dead(w, *c)) {
    drop_controller(w, block, cell);
    ++tally.controllers_released;
  }
  const auto [controller_ref, owner_ref] = link_at(w, block, cell);
  const map::CtrlInfo ci = map::ctrl_info(w, controller_ref);
  const std::uint32_t G = considered(w);
  const std::uint32_t ci_slot = ci.slot.value_or(0);

  // Without a controller only empty lots and legal businesses get the common part. The flag
  // extends this to stores, kind-7, kind-8 and building-only tiles; week_tile sets it and week
  // does not.
  auto common = [&](std::uint8_t k, bool found, std::uint32_t slot) {
    if (!ci.present && k != city::tile_kind::EMPTY_LOT && k != city::tile_kind::LEGAL &&
        !(generic_without_controller && (k == city::tile_kind::STORE || k == city::tile_kind::FAMILY || k == city::tile_kind::GROUP || k == city::tile_kind::BUILDING_ONLY)))
      return;
    generic(w, block, cell, k, ci.present, ci.present ? std::optional<ObjId>(ci.id) : std::nullopt, owner_ref, found, slot,
            tally);
  };

  std::uint8_t k = kind;
  if (k == city::tile_kind::LEGAL_LISTED || k == city::tile_kind::HOUSES) k = city::tile_kind::LEGAL;
  if (k == city::tile_kind::GROUP) {
    const auto* r8 = std::get_if<city::body::Kind8>(&at(w, block, cell).body);
    // A kind-8 tile of business 4 with works pending gets a new look and loses its remaining works
    // weeks at once. It then returns, so the common part does not run for it this week.
    if (r8 && r8->business == 4 && r8->building.works_weeks != 0) {
      auto& t = at_mut(w, block, cell);
      auto* k8 = std::get_if<city::body::Kind8>(&t.body);
      if (w.assets)
        tile_sale::look_reroll(t.base, k8->building.bits_38_a & 7, w.assets->views(), w.rng);
      else
        t.base.path_12 = 0;
      k8->building.works_weeks = 0;
      ++tally.kind8_rerolls;
      return;
    }
    return common(8, ci.slot.has_value(), ci_slot);
  }
  if (k != city::tile_kind::LEGAL && k != city::tile_kind::STORE && k != city::tile_kind::FAMILY) return common(k, ci.slot.has_value(), ci_slot);
  // The earnings path below needs a controller of kind 1 or 2 with a gang slot, because its
  // amounts are booked to that slot. Everyone else takes the common path.
  if (ci.kind != 1 && ci.kind != 2) return common(k, ci.slot.has_value(), ci_slot);
  if (!ci.slot) return common(k, false, ci_slot);

  const std::uint8_t land = bytes_land(w, block, cell);
  if (k == city::tile_kind::STORE || k == city::tile_kind::FAMILY) set_land_class(w, block, cell, land);
  cleanup(w, block, cell, tally);
  {
    // The body is looked up after the cleanup, and only the three body types that works_week can
    // handle go on.
    const auto& body = w.game.city.blocks[block].tiles[cell].body;
    if (!buildings::business_of(body) && !std::holds_alternative<city::body::Kind6>(body) &&
        !std::holds_alternative<city::body::Kind7>(body))
      return;
  }
  const std::uint32_t slot = *ci.slot;
  // Noted before works_week runs, since that call may finish the works. A kind-7 business
  // therefore has no takings in its last works week, although it opens at the end of it.
  const bool works = building_at(w, block, cell)->works_weeks != 0;
  if (k == city::tile_kind::STORE) {
    // Store charges are due during works too; only the kind-7 takings below depend on works.
    book(w, slot, static_cast<std::int16_t>(-value_at(w, land >> 4, 6)), true, "store charges");
    ++tally.kind6_charges;
  } else if (k == city::tile_kind::FAMILY) {
    const auto* k7 = std::get_if<city::body::Kind7>(&w.game.city.blocks[block].tiles[cell].body);
    if (!k7) return;
    const auto& eco = w.game.economy;
    const std::uint64_t r = k7->v_44[0], base = gf::record_class_first(eco, 5);
    std::int16_t amount = 0;
    // The record at r + base supplies the cost column. The extra cost and the per-gang value come
    // from record r, or from r + base when record_switch is set: with r 2 and base 10 these are
    // records 2 and 12. A position past the records leaves the amount at 0.
    if (r + base < eco.businesses.size()) {
      const auto& L = eco.businesses[r + base];
      const auto& S = record_switch ? L : eco.businesses[r];
      amount = static_cast<std::int16_t>(legal_business::profit_kind7(
          ci.kind, owner_ref.to().has_value(), gf::cost_table(eco), land >> 4, gf::business_cost_column(L),
          gf::business_extra_cost(S), k7->building.bits_38_a, legal_business::per_gang(S, column_of(ci), G), gf::percent_table(eco)));
    }
    if (!works) {
      book(w, slot, amount, false, "kind-7 business takings");
      ++tally.kind7_earnings;
    }
  }
  if (works) works_week(w, block, cell, slot, tally);
  // This must follow works_week, which opens the building in its last week; the closed bit would
  // otherwise stay set for another week.
  closed_flag(w, block, cell);
  if (building_at(w, block, cell)->bits_38_b & FOR_SALE) sell(w, w.gang_slots[slot].gang, block, cell, cell, tally);
  if (k == city::tile_kind::LEGAL) attitude(w, block, cell, tally);
}

void week_tile(world::World& w, std::size_t block, std::size_t cell, std::uint8_t option, LegalWeekTally& tally) {
  const auto& bl = w.game.city.blocks[block];
  const auto& t = bl.tiles[cell];
  const std::uint8_t k = t.kind;
  if (k > 10) return;
  const bool record_switch = option != 0;
  // Tiles that are their own anchor take the full step. What remains below are part tiles of legal
  // businesses and houses.
  if (k == city::tile_kind::EMPTY_LOT || k == city::tile_kind::LEGAL_LISTED || k == city::tile_kind::STORE || k == city::tile_kind::FAMILY || k == city::tile_kind::GROUP || k == city::tile_kind::BUILDING_ONLY || ((k == city::tile_kind::LEGAL || k == city::tile_kind::HOUSES) && t.a == -1))
    return tile(w, block, cell, k, record_switch, true, tally);
  if (k != city::tile_kind::LEGAL && k != city::tile_kind::HOUSES) return;
  // Both link values must lie within the five by five block. Checking only the combined index
  // would let a 7 with b 0 pass as cell 7.
  if (t.a < 0 || t.a > 4 || t.b < 0 || t.b > 4) return;
  const std::size_t c = static_cast<std::size_t>(t.b) * 5 + static_cast<std::size_t>(t.a);
  if (c >= bl.tiles.size() || c == cell) return;

  ++tally.generic_runs;
  // From here the work is split: people and works weeks are those of the visited cell, while
  // controller, owner, state and flags are those of the anchor c.
  cleanup(w, block, cell, tally);
  if (const auto ctl = link_at(w, block, c).first.to(); ctl && dead(w, *ctl)) {
    drop_controller(w, block, c);
    ++tally.controllers_released;
  }
  if (!has_building(w, block, c)) return;
  {
    const auto [controller_ref, owner_ref] = link_at(w, block, c);
    if (const auto ctl = controller_ref.to(); ctl && owner_ref.to())
      fear_drift(w, *ctl, owner_ref, *building_at(w, block, c), true, tally);
  }
  if ((building_at(w, block, c)->bits_38_a & 7) == 3) {
    drop_controller(w, block, c);
    building_mut(w, block, c)->bits_38_b |= SHUT;
    ++tally.shut_downs;
  }
  // The count uses the part tile's own works weeks. When they run out, the anchor's state is
  // cleared, after the redraw inside count_down has read it.
  const bool ended = count_down(w, block, cell);
  if (building_at(w, block, c)) {
    if (ended) building_mut(w, block, c)->bits_38_a = 0;
    closed_flag(w, block, c);
  }
  offer_to_squad(w, block, c, cell, tally);
}

LegalWeekTally week(world::World& w, bool record_switch) {
  LegalWeekTally tally;
  for (std::size_t block = 0; block < w.game.city.blocks.size(); ++block) {
    const std::size_t n = w.game.city.blocks[block].tiles.size();
    for (std::size_t j = 0; j < n; ++j) {
      // Walks the block column by column: j 0, 1, 2 give cells 0, 5, 10, and j 5 gives cell 1. The
      // order affects results, because redraws draw from the world's shared generator.
      const std::size_t cell = 5 * (j % 5) + j / 5;
      if (cell >= n) continue;  // a short block: the missing cells are skipped
      const auto& t = w.game.city.blocks[block].tiles[cell];
      const std::uint8_t k = t.kind;
      // Part tiles are passed over, so a building of several tiles gets its step once, through its
      // anchor.
      if (k == city::tile_kind::EMPTY_LOT || k == city::tile_kind::LEGAL_LISTED || k == city::tile_kind::STORE || k == city::tile_kind::FAMILY || k == city::tile_kind::GROUP || k == city::tile_kind::BUILDING_ONLY || ((k == city::tile_kind::LEGAL || k == city::tile_kind::HOUSES) && t.a == -1))
        tile(w, block, cell, k, record_switch, false, tally);
    }
  }
  return tally;
}

bool dead(const world::World& w, ObjId object) {
  const auto life = w.obj(object).data.life_state();
  return life == 2 || life == 3;
}

std::uint32_t cleanup(world::World& w, std::size_t block, std::size_t tile, LegalWeekTally& tally) {
  const auto c = tile_sale::people_cleanup_tile(w, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(tile));
  // The tally takes the bodies and the people sent off together, whereas the return value is the
  // bodies alone.
  tally.people_cleared += static_cast<std::int32_t>(c.bodies + c.sent_off);
  return c.bodies;
}
// A works tile in state 3 takes the rebuilt look of the kind-8 re-roll (its
// draws); every tile of the building hides its layers.
void redraw(world::World& w, std::size_t block, std::size_t tile) {
  const auto cells = building_tiles(w.game.city.blocks[block], tile);
  std::optional<world::assets::AssetViews> views;
  if (w.assets) views.emplace(w.assets->views());
  // Cells come in ascending order, which fixes the order of the generator draws. Without assets
  // nothing is drawn and the layers are simply hidden.
  for (std::size_t c : cells) {
    const bool works_look = state_of(w.game.city.blocks[block], c) == std::uint8_t{3};
    auto& t = map::tile_controller::tile_mut(w, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(c));
    if (views)
      tile_sale::look_reroll(t.base, works_look ? 3 : 0, *views, w.rng);
    else
      t.base.path_12 = 0;
  }
}

}  // namespace sim::economy::legal_week
