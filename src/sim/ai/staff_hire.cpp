/*
 * Decides whether a computer gang can afford a lawyer or has an accountant on offer, moves the
 * chosen person into the gang, and marks the offices its recruiters can reach. The choosers work
 * on plain lists and figures, while the other functions read the world and find the gang through
 * its slot. The hire must first undo the old employment and then enter the new one. The office
 * search draws from a copy of the world's generator and stores it back at the end.
 */
#include "sim/ai/staff_hire.hpp"

#include <variant>

#include "base/fatal.hpp"
#include "formats/save/city.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/ai/places.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/people/hoods.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::staff_hire {

namespace {

namespace body = formats::save::city::body;
namespace rec = formats::save::objects::person;
using world::object::Class;

constexpr std::uint8_t GRAVEYARD_ROW = 11;
constexpr std::uint8_t RETIRED = 3;

// A slot past the end counts as object 0, and an object that is out of range or no gang ends in a
// fatal error. Callers therefore use the gang record without testing it for null.
ObjId gang_object(const world::World& w, std::uint32_t slot) {
  const ObjId g = slot < w.gang_slots.size() ? w.gang_slots[slot].gang : 0;
  if (g >= w.objects.size() || w.obj(g).cls != Class::Gang)
    base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  return g;
}

// Gives 0 for a class number outside 20 to 25 or a record without a HoodBase part; otherwise the
// wage cut to 16 signed bits.
std::int16_t wage_of(const world::World& w, ObjId p) {
  const auto c = static_cast<std::uint8_t>(w.obj(p).cls);
  if (c < 20 || c > 25) return 0;
  const auto* hb = w.obj(p).data.part<rec::HoodBase>();
  return hb ? static_cast<std::int16_t>(hb->wage_paid) : 0;
}

// A kind-8 building counts for lawyers alone and just at its anchor tile, so its other tiles do
// not mark it again. The remaining offices are legal businesses whose field a is -1, told apart by
// business type.
bool office(const world::World& w, const world::map::Map& map, std::int32_t x, std::int32_t y, bool accountant) {
  const auto* t = map::saved_tile::at(w, x, y);
  if (!t) return false;
  if (const auto* k8 = std::get_if<body::Kind8>(&t->body))
    return !accountant && t->kind == formats::save::city::tile_kind::GROUP && k8->business == 1 && map::path::kind8_anchor(map, x, y, 1) == std::pair{x, y};
  if (std::holds_alternative<body::Kind3>(t->body) && t->kind == formats::save::city::tile_kind::LEGAL && t->a == -1) {
    const std::uint8_t type = places::business_at(w, x, y);
    return accountant ? type == 0 || type == 67 : type == 70;
  }
  return false;
}

}  // namespace

// Two ways to pass: bill plus demand stays below income, or recorded wages are below a twentieth
// of cash. With bill 900, demand 100 and income 1000 the first fails, as equal is not enough; cash
// of 10000 then lets wages of 499 pass but not 500. Missing wage inputs count as a demand of 0.
std::pair<bool, std::int16_t> lawyer_affordable(const world::World& w, std::uint32_t slot, ObjId candidate) {
  const ObjId g = gang_object(w, slot);
  const auto& r = *w.obj(g).data.get<Class::Gang>();
  const std::int32_t bill = people::hoods::wage_bill(w, g);
  const auto inputs = gangs::roster::wage_inputs(w, candidate, slot);
  const auto demand = static_cast<std::int16_t>(inputs ? people::hoods::wage_demand(*inputs) : 0);
  const std::int64_t income = std::int64_t{static_cast<std::int32_t>(r.legal_income)} + static_cast<std::int32_t>(r.illegal_income);
  if (std::int64_t{bill} + demand < income) return {true, demand};
  return {static_cast<std::int32_t>(r.wages) < static_cast<std::int32_t>(r.cash) / 20, demand};
}

// A gang whose wages are below a twentieth of its cash takes the first lawyer whatever he asks.
// Otherwise the first one who fits the income is taken, and if none fits, money holds the last
// lawyer's demand. With bill 900 and income 1000, demands of 150 and 120 give money 120; a third
// of 50 is hired instead.
LawyerChoice lawyer_pick(std::span<const LawyerEntry> entries, const PickInputs& in) {
  LawyerChoice c;
  if (in.wages < in.cash / 20) {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].type == TYPE_LAWYER) {
        c.take = i;
        return c;
      }
    return c;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].type != TYPE_LAWYER) continue;
    if (std::int64_t{in.wage_bill} + entries[i].demand < in.income) return {i, std::nullopt};
    c.money = entries[i].demand;
  }
  return c;
}

bool accountant_pick(std::span<const std::uint8_t> types) {
  for (const std::uint8_t t : types)
    if (t == TYPE_ACCOUNTANT) return true;
  return false;
}

// An out-of-range candidate changes nothing. The first gang link decides the former employer.
void take_candidate(world::World& w, std::uint32_t slot, ObjId candidate, std::string_view list) {
  const ObjId g = gang_object(w, slot);
  if (candidate >= w.objects.size()) return;
  std::optional<ObjId> employer;
  bool linked = false;
  for (const auto& l : w.obj(candidate).links)
    if (l.field == world::link_names::GANG) {
      linked = true;
      employer = l.target.to();
      break;
    }
  if (linked && employer && *employer < w.objects.size()) {
    if (w.obj(*employer).cls == Class::Gang) (void)gangs::roster::sack(w, *employer, candidate);
    // This test stands outside the gang check, so a retired candidate with any valid employer
    // object is revived: state back to 0, index marked stale, and off the graveyard list.
    if (auto* a = w.obj_mut(candidate).data.actor(); a && world::life_state(*a) == RETIRED) {
      world::set_life_state(*a, 0);
      w.index.dirty = true;
      (void)w.list_remove(GRAVEYARD_ROW, candidate);
    }
  }
  gangs::actions::detach(w, candidate);
  gangs::roster::add_member(w, g, candidate);
  gangs::actions::attach(w, candidate, g, list);
  auto& r = *w.obj_mut(g).data.get<Class::Gang>();
  // Signed arithmetic lets the allowance go below zero: 50 less a wage of 80 is stored as the bit
  // pattern of -30.
  r.allowance = static_cast<std::uint32_t>(static_cast<std::int32_t>(r.allowance) - wage_of(w, candidate));
}

BitGrid office_tiles(world::World& w, std::uint32_t slot, bool accountant) {
  const std::uint32_t bw = w.game.city.width, bh = w.game.city.height;
  // Cities up to 40 by 32 blocks share one grid of 200 by 160 tiles; a larger one gets five tiles
  // a block, so 41 by 32 gives 205 by 160.
  const bool standard = bw <= 40 && bh <= 32;
  const std::uint32_t gw = standard ? 200 : 5 * bw, gh = standard ? 160 : 5 * bh;
  BitGrid grid = plans::galloc(static_cast<std::int32_t>(gw), static_cast<std::int32_t>(gh));
  const auto map = w.place_map_shared();
  if (!map) base::fatal("office_tiles: no map");
  const auto links = w.tile_links.link_map();
  const auto g = static_cast<std::uint8_t>(slot);
  gang_ai_recruit::Streets streets(*map);
  core::rng::GameRng rng = w.rng;
  const gang_ai_recruit::TileTest ours = [&](std::int32_t x, std::int32_t y) {
    return gang_ai_recruit::tile_of_gang(w, *links, x, y, g);
  };
  // Visits the inner three by three tiles of each block. The searches share one generator, so
  // changing the visiting order can change later draws.
  for (std::int32_t by = 0; by < static_cast<std::int32_t>(bh); ++by)
    for (std::int32_t bx = 0; bx < static_cast<std::int32_t>(bw); ++bx)
      for (std::int32_t x = world::block_start(bx) + 1; x <= world::block_start(bx) + 3; ++x)
        for (std::int32_t y = world::block_start(by) + 1; y <= world::block_start(by) + 3; ++y) {
          if (!office(w, *map, x, y, accountant)) continue;
          const auto* t = map::saved_tile::at(w, x, y);
          // The centre tile of a block needs a search that knows which tiles are the gang's; other
          // tiles are tested as a building to enter.
          const bool reach = world::in_block(x) == 2 && world::in_block(y) == 2 && t->kind != formats::save::city::tile_kind::ILLEGAL
                                 ? gang_ai_recruit::centre_search(rng, streets, ours, x, y)
                                 : map::behaviour::building_enterable(rng, streets, x, y);
          if (reach && static_cast<std::uint32_t>(x) < gw && static_cast<std::uint32_t>(y) < gh) world::gset(grid, x, y);
        }
  w.rng = rng;
  return grid;
}

}  // namespace sim::ai::staff_hire
