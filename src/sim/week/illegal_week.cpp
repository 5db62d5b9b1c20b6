/*
 * Takes one illegal business tile through its week in a fixed order: release, upkeep, suspicion,
 * crime event, goods. week_tile drives the steps and adds what happened to the caller's two
 * tallies. Upkeep goes to gang_side for a Gang or Gangster controller and to the shared generic
 * path otherwise; gang_side can end the week early by returning false. The steps are handed the
 * world to change, so the tile's body and controller are looked up afresh between them and not
 * held. Production fills two of the three stock slots that gang_side empties as takings.
 */
#include "sim/week/illegal_week.hpp"

#include <algorithm>
#include <array>

#include "sim/core/money_trace.hpp"
#include "sim/law/illegal_suspicion.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::week::illegal_week {

namespace {

namespace city = formats::save::city;
using world::object::Class;
using world::object::ObjId;
using world::object::Ref;
using world::object::To;

// Index: the business type; 0 for none.
constexpr std::array<std::uint8_t, 15> CRIME_TYPES = {45, 46, 47, 48, 50, 51, 52, 53, 49, 54, 0, 56, 57, 58, 55};

constexpr std::uint16_t OPEN = 0x100;       // bits_38_b: open for business
constexpr std::uint16_t FOR_SALE = 0x200;   // bits_38_b
constexpr std::uint8_t COLLECTED = 0x80;    // bits_40_lo
constexpr std::uint8_t PAYS_WEEKLY = 0x40;  // bits_40_lo

struct Body {
  city::Building* building;
  city::Kind2* k2;
};

// The body check: the business parts while the body is Kind2 or Kind4.
template <class T>
auto business_of(T& tile) {
  using B = std::conditional_t<std::is_const_v<T>, const city::Building, city::Building>;
  using K = std::conditional_t<std::is_const_v<T>, const city::Kind2, city::Kind2>;
  // The pointers reach into the tile's variant, so they hold only while the body keeps its
  // alternative; fetch them again after a call that may redraw, sell or clean the tile. A const
  // tile yields const parts.
  struct Parts {
    B* building;
    K* k2;
  };
  if (auto* b = std::get_if<city::body::Kind2>(&tile.body)) return std::optional<Parts>(Parts{&b->building, &b->k2});
  if (auto* b = std::get_if<city::body::Kind4>(&tile.body)) return std::optional<Parts>(Parts{&b->building, &b->k2});
  return std::optional<Parts>();
}

const city::Tile& tile_at(const world::World& w, std::size_t block, std::size_t tile) {
  return w.game.city.blocks[block].tiles[tile];
}

// Stamps the block as a write of this tile.
city::Tile& tile_mut(world::World& w, std::size_t block, std::size_t tile) {
  return *w.game.city.blocks.tile_mut(block, tile);
}

bool business(const world::World& w, std::size_t block, std::size_t tile) {
  return business_of(tile_at(w, block, tile)).has_value();
}

std::optional<ObjId> controller(const world::World& w, std::size_t block, std::size_t tile) {
  const auto* link = w.tile_links.find(block, tile);
  return link ? link->controller.to() : std::nullopt;
}

Class cls(const world::World& w, ObjId id) { return w.obj(id).cls; }

std::optional<ObjId> gang_link(const world::World& w, ObjId id) {
  auto r = world::person_links::gang_link(w.obj(id));
  return r ? r->to() : std::nullopt;
}

// Whether the event already stands for this business and controller.
bool recorded(const world::World& w, ObjId event, const city::Tile& here, ObjId c) {
  const auto* e = w.obj(event).data.get<Class::CrimeEvent>();
  if (!e || (e->bits_14a & 31) == 3) return false;
  if (!w.on_map(e->pos.x, e->pos.y)) return false;
  std::size_t block = static_cast<std::size_t>(sim::world::block_of(e->pos.y)) * static_cast<std::size_t>(w.city_width()) +
                      static_cast<std::size_t>(sim::world::block_of(e->pos.x));
  std::size_t tile = static_cast<std::size_t>(sim::world::tile_in_block(e->pos.x, e->pos.y));
  if (block >= w.game.city.blocks.size()) return false;
  const auto& there = tile_at(w, block, tile);
  auto b = business_of(there);
  // `here` has to be a business tile, since `own` is used without a test.
  auto own = business_of(here);
  // fbi_event places an event at the building's own_x and own_y, not at the visited tile.
  // Comparing these two fields lets the tiles of one building find the same event.
  if (!b || there.base.own_kind != 2 || there.base.own_x != here.base.own_x || there.base.own_y != here.base.own_y ||
      b->k2->business != own->k2->business)
    return false;
  return controller(w, block, tile) == c;
}

void fbi_event(world::World& w, std::size_t block, std::size_t tile, ObjId c, ObjId fbi, Kind2WeekCounts& counts) {
  const auto& here = tile_at(w, block, tile);
  auto events = w.obj(fbi).child_list(world::link_names::EVENTS);
  const std::vector<ObjId> ids(events.begin(), events.end());
  for (ObjId id : ids)
    if (recorded(w, id, here, c)) {
      ++counts.events_found;
      return;
    }
  const auto& k2 = *business_of(here)->k2;
  // Found before crime_event_count is raised, so a business without a crime type uses up no event
  // number.
  auto type = crime_type_of(k2.business);
  if (!type) return;
  formats::save::objects::person::CrimeEvent e;
  e.event_id = w.crime_event_count++;
  e.evidence = k2.suspicion;
  e.owner = 1;
  e.pos = {static_cast<std::int16_t>(here.base.own_x.v), static_cast<std::int16_t>(here.base.own_y.v), 48, 48};
  e.crime_type = *type;
  e.bits_14a = 1;
  e.bits_14b = 2;
  e.bits_14c = 0;
  e.weeks_left = *type < w.tables.crime_types.size() ? w.tables.crime_types[*type].byte6 : 0;
  e.f_07 = 0;
  const auto* hood = w.obj(c).data.part<formats::save::objects::person::HoodBase>();
  e.room = hood ? static_cast<std::uint8_t>(hood->flags & 31) : 0;
  ObjId id = w.add_object(Class::CrimeEvent, world::object::ObjData(e), world::object::Owner{fbi, world::link_names::EVENTS});
  // The list entry is made if the FBI object has none yet, and the id is added just when absent,
  // so the event ends up listed once whether or not add_object has already filed it.
  auto& f = w.obj_mut(fbi);
  auto it = std::find_if(f.children.begin(), f.children.end(), [](const auto& l) { return l.field == world::link_names::EVENTS; });
  if (it == f.children.end()) {
    f.children.push_back({world::link_names::EVENTS, {}});
    it = f.children.end() - 1;
  }
  if (std::find(it->ids.begin(), it->ids.end(), id) == it->ids.end()) it->ids.push_back(id);
  w.obj_mut(id).links.push_back({world::link_names::PERPETRATORS, {0, 0, 0}, Ref(To{c})});
  ++counts.events_created;
}

// The gang-side controller's part; false when the run ends with it.
bool gang_side(world::World& w, std::size_t block, std::size_t tile, ObjId c, economy::legal_week::LegalWeekTally& tally,
               Kind2WeekCounts& counts) {
  ++counts.gang_tiles;
  economy::legal_week::cleanup(w, block, tile, tally);
  // The paying gang: the controller itself when it is a Gang, else the gang it is linked to. With
  // no gang the works still run down below, but nobody is charged and no slot statistics change.
  std::optional<ObjId> gang = cls(w, c) == Class::Gang ? std::optional<ObjId>(c) : gang_link(w, c);
  world::GangSlot* slot = nullptr;
  if (gang)
    for (auto& g : w.gang_slots)
      if (g.gang == *gang) {
        slot = &g;
        break;
      }
  if (!business(w, block, tile)) return true;
  if (business_of(tile_at(w, block, tile))->building->works_weeks != 0) {
    ++counts.payout_tiles;
    auto p = *business_of(tile_mut(w, block, tile));
    std::array<std::uint16_t, 3> takings{};
    // Takings are collected once per run of works: the first week sets COLLECTED and empties slots
    // 3 to 5, later weeks find the flag set and leave `takings` at zero. The flag is cleared again
    // when the works end.
    if (!(p.building->bits_40_lo & COLLECTED)) {
      p.building->bits_40_lo |= COLLECTED;
      for (std::size_t i = 0; i < 3; ++i) takings[i] = std::exchange(p.k2->w_62[3 + i], 0);
    }
    if (std::any_of(takings.begin(), takings.end(), [](std::uint16_t v) { return v != 0; })) ++counts.takings_tiles;
    if (slot)
      for (std::size_t i = 0; i < 3; ++i)
        if (takings[i] != 0 && slot->stats.size() > 11 + i) slot->stats[11 + i] += takings[i];

    if (!business(w, block, tile)) return true;
    auto q = *business_of(tile_at(w, block, tile));
    if (q.building->bits_40_lo & PAYS_WEEKLY) {
      // Integer division leaves the remainder for the last week. A cost of 1000 over 3 weeks pays
      // 333, then 667 / 2 = 333, then 334 / 1 = 334. The division relies on the test above that
      // works_weeks is not zero.
      std::int32_t share = static_cast<std::int32_t>(q.k2->works_cost) / q.building->works_weeks;
      if (gang)
        if (auto* g = w.obj_mut(*gang).data.get<Class::Gang>()) {
          auto& book = (q.building->bits_38_a & 7) == 4 ? g->f_508 : g->f_504;
          book += static_cast<std::uint32_t>(share);
          g->cash -= static_cast<std::uint32_t>(share);
          core::money_trace::book(g->gang_index, (q.building->bits_38_a & 7) == 4 ? "setting up, weekly part" : "illegal business costs", -std::int64_t{share});
        }
      auto r = *business_of(tile_mut(w, block, tile));
      r.building->works_weeks -= 1;
      r.k2->works_cost -= static_cast<std::uint32_t>(share);
      // The works are done. The parts are fetched again after redraw, as it may change the body.
      // State 0 with OPEN is what week_tile asks of a tile before it makes goods, so production
      // can start in this same week.
      if (r.building->works_weeks == 0) {
        economy::legal_week::redraw(w, block, tile);
        if (auto t = business_of(tile_mut(w, block, tile))) {
          t->building->bits_40_lo &= static_cast<std::uint8_t>(~COLLECTED);
          t->building->bits_38_a = 0;
          t->building->bits_38_c = 0;
          t->building->bits_38_b |= OPEN;
        }
      }
    }
  }
  auto t = business_of(tile_mut(w, block, tile));
  if (!t) return true;
  std::uint16_t before = t->building->bits_38_b;
  // Clears 0x400 and 0x40, then sets 0x40 again for a business that is not open: 0x540 becomes
  // 0x100, and 0x400 becomes 0x40. FOR_SALE is left as it was.
  t->building->bits_38_b = static_cast<std::uint16_t>((before & ~0x440) | ((before & OPEN) ? 0 : 0x40));
  if (!(before & FOR_SALE)) return true;
  std::optional<ObjId> seller;
  if (auto now = controller(w, block, tile)) seller = cls(w, *now) == Class::Gang ? now : gang_link(w, *now);
  auto [sold, money] = seller ? economy::tile_sale::gang_sell_property(w, *seller, block, tile) : std::pair<bool, std::int32_t>{false, 0};
  if (sold) {
    ++counts.sold;
    counts.sale_money += money;
  } else {
    ++counts.not_sold;
  }
  // A tile offered for sale ends its week here, sold or not: week_tile then skips suspicion, crime
  // event and goods.
  return false;
}

bool gang_people(Class c) {
  auto n = static_cast<std::uint8_t>(c);
  return n >= static_cast<std::uint8_t>(Class::Accountant) && n <= static_cast<std::uint8_t>(Class::Lieutenant);
}

}  // namespace

std::optional<std::uint8_t> crime_type_of(std::uint8_t business_type) {
  if (business_type >= CRIME_TYPES.size() || CRIME_TYPES[business_type] == 0) return std::nullopt;
  return CRIME_TYPES[business_type];
}

// Without the squad bit h is 2: 2 * 10000 / 252 + 8000 = 8079 for the big kind and 2 * 1000 / 504
// + 400 = 403 for the small one. With factor 20 the big cap is 20000, so a stock of 15000 gains
// 5000, not 8079. A factor of 0 empties the stock. Not producing leaves it as it is.
std::pair<std::int32_t, std::uint32_t> production(bool big, bool producing, std::uint32_t word, std::uint8_t factor,
                                                  std::uint16_t stock) {
  if (!producing) return {0, stock};
  std::int32_t h = (word & 1) ? static_cast<std::int32_t>(((word >> 8) & 0xFF) + ((word >> 16) & 0xFF)) : 2;
  std::int32_t amount = big ? h * 10000 / 252 + 8000 : h * 1000 / 504 + 400;
  std::int32_t cap = (big ? 1000 : 100) * std::int32_t{factor};
  if (amount + stock < cap) return {amount, static_cast<std::uint32_t>(amount + stock)};
  return {cap - stock, static_cast<std::uint32_t>(cap)};
}

void week_tile(world::World& w, std::size_t block, std::size_t tile, economy::legal_week::LegalWeekTally& tally,
               Kind2WeekCounts& counts) {
  if (!business(w, block, tile)) return;

  if (auto c = controller(w, block, tile)) {
    auto life = w.obj(*c).data.life_state();
    if (life == 2 || life == 3) {
      map::tile_controller::set_controller_on(w, nullptr, block, tile, false, 0);
      ++tally.controllers_released;
    }
  }

  auto c = controller(w, block, tile);
  if (c && (cls(w, *c) == Class::Gang || cls(w, *c) == Class::Gangster)) {
    if (!gang_side(w, block, tile, *c, tally, counts)) return;
  } else {
    const auto* link = w.tile_links.find(block, tile);
    economy::legal_week::generic(w, block, tile, 2, c.has_value(), c, link ? link->owner : Ref{}, false, 0, tally);
  }

  if (!business(w, block, tile)) return;
  // Runs before the crime event, so the event's evidence takes the suspicion this step leaves
  // behind.
  if (law::illegal_suspicion::reset_tile_now(w, block, tile)) ++counts.suspicion_moves;

  if (!business(w, block, tile)) return;
  c = controller(w, block, tile);
  {
    auto p = *business_of(tile_at(w, block, tile));
    // Only a running business draws an event: open, with the low three bits of bits_38_a at 0, and
    // held by a class from Accountant to Lieutenant. Without an FBI object there is nobody to own
    // the event.
    if (c && (p.building->bits_38_b & OPEN) && (p.building->bits_38_a & 7) == 0 && gang_people(cls(w, *c)) &&
        w.lists.fbi)
      fbi_event(w, block, tile, *c, *w.lists.fbi, counts);
  }

  if (!business(w, block, tile)) return;
  std::uint8_t type = business_of(tile_at(w, block, tile))->k2->business;
  if (type != 8 && type != 2) return;
  std::uint32_t word = 0;
  if (const auto* link = w.tile_links.find(block, tile); link && link->controller.to()) {
    auto info = map::ctrl_info(w, link->controller);
    if (info.kind == 1) word = 1u | std::uint32_t{info.byte_a} << 8 | std::uint32_t{info.byte_b} << 16;
  }
  const auto& illegal = w.game.economy.illegal;
  // A type past the table gets factor 0, and so a cap of 0.
  std::uint8_t factor = type < illegal.size() ? illegal[type].raw_00[14] : 0;
  auto p = business_of(tile_mut(w, block, tile));
  if (!p) return;
  if ((p->building->bits_38_a & 7) != 0 || !(p->building->bits_38_b & OPEN)) {
    p->k2->business_value = 0;
    return;
  }
  std::uint16_t& stock = p->k2->w_62[type == 8 ? 3 : 5];
  auto [added, now] = production(type == 8, true, word, factor, stock);
  stock = static_cast<std::uint16_t>(now);  // the record keeps 16 bits
  p->k2->business_value = static_cast<std::uint32_t>(added);
  // A negative `added` wraps as unsigned, and adding it modulo 2^32 still lowers the total: 100
  // plus the wrapped -30 gives 70.
  p->k2->v_50 += static_cast<std::uint32_t>(added);
  ++counts.productions;
}

}  // namespace sim::week::illegal_week
