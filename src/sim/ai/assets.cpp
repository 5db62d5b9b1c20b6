/*
 * Carries out a gang's money steps: paying wages and punishing skimmers, opening and closing
 * businesses, and pricing bribes. The wage rules talk to an abstract world, which WagesOnWorld
 * implements over the real one for a single gang slot. All payments draw on one shared allowance,
 * so the order of the walk decides who is paid when it runs short. The business run gathers tiles
 * into entries, lets assets_goal choose what to open, close or visit, and writes the choices back
 * to the tiles. Arithmetic is wrapped to 32 bits at set points, and moving those points changes
 * results.
 */
#include "sim/ai/assets.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/assets_goal.hpp"
#include "sim/core/divergence.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/legal_business.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/links.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::assets {

namespace {

namespace city = formats::save::city;
namespace rec = formats::save::objects::person;
using world::object::Class;

// Keeps the low 32 bits: 2147483648 becomes -2147483648. Callers compute in 64 bits first, which
// avoids undefined signed overflow.
std::int32_t wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// Class numbers 20 to 25 are the ones whose data is looked up as a HoodBase; the helpers below
// give null for others.
bool gang_person(const World& w, ObjId id) {
  if (id >= w.objects.size()) return false;
  const auto c = static_cast<std::uint8_t>(w.obj(id).cls);
  return c >= 20 && c <= 25;
}

const rec::HoodBase* hood_base(const World& w, ObjId id) {
  return gang_person(w, id) ? w.obj(id).data.part<rec::HoodBase>() : nullptr;
}
rec::HoodBase* hood_base_mut(World& w, ObjId id) {
  return gang_person(w, id) ? w.obj_mut(id).data.part<rec::HoodBase>() : nullptr;
}

// A slot past the end is given an id that cannot exist, so it fails the same check as a slot
// without a gang. Callers may use the result without testing it.
ObjId slot_gang(const World& w, std::uint32_t slot) {
  const ObjId id = slot < w.gang_slots.size() ? w.gang_slots[slot].gang : w.objects.size();
  if (id >= w.objects.size() || w.obj(id).cls != Class::Gang || !w.obj(id).data.get<Class::Gang>())
    base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  return id;
}

// Returns a copy because killing or sacking during a walk can change the list itself. An unknown
// holder gives an empty list.
std::vector<ObjId> copy_list(const World& w, ObjId holder, std::string_view name) {
  if (holder >= w.objects.size()) return {};
  const auto ids = w.obj(holder).child_list(name);
  return {ids.begin(), ids.end()};
}

bool on_city(const World& w, std::uint32_t x, std::uint32_t y) {
  return x < 32768 && y < 32768 && w.on_map(x, y);
}

// Blocks are numbered row by row. In a city 10 blocks wide, block column 3 of row 2 is 3 + 10 * 2
// = 23.
std::size_t block_of(const World& w, std::uint32_t x, std::uint32_t y) {
  return world::block_of(x) + static_cast<std::size_t>(std::max(w.city_width(), 0)) * world::block_of(y);
}
std::size_t cell_of(std::uint32_t x, std::uint32_t y) { return world::tile_in_block(x, y); }

// False for a missing id and for one out of range as well as for the dead.
bool alive(const World& w, std::optional<ObjId> id) { return id && *id < w.objects.size() && !w.is_dead(*id); }

}  // namespace

// ---- the wages world ----

WagesOnWorld::WagesOnWorld(World& world, std::uint32_t slot) : w_(world), gang_(slot_gang(world, slot)) {}

// The first entry of the list holds the post; an empty list means that it is vacant.
std::optional<ObjId> WagesOnWorld::accountant() {
  const auto l = w_.obj(gang_).child_list(world::link_names::ACCOUNTANT);
  return l.empty() ? std::nullopt : std::optional<ObjId>(l.front());
}
std::optional<ObjId> WagesOnWorld::lawyer() {
  const auto l = w_.obj(gang_).child_list(world::link_names::LAWYER);
  return l.empty() ? std::nullopt : std::optional<ObjId>(l.front());
}
std::int32_t WagesOnWorld::allowance() {
  return static_cast<std::int32_t>(w_.obj(gang_).data.get<Class::Gang>()->allowance);
}
// Stored as unsigned. The matching cast in allowance() brings a negative value back unchanged.
void WagesOnWorld::set_allowance(std::int32_t value) {
  w_.obj_mut(gang_).data.get<Class::Gang>()->allowance = static_cast<std::uint32_t>(value);
}
std::uint8_t WagesOnWorld::temper() { return w_.obj(gang_).data.get<Class::Gang>()->personality[6]; }

// The order of names is a contract with the wage rules: wages walks 0 to 3 and cull walks 4.
// Larger numbers give an empty list.
std::vector<ObjId> WagesOnWorld::list(std::uint8_t k) {
  static constexpr std::array<std::string_view, 5> NAMES = {world::link_names::HOODS_A, world::link_names::GANGSTERS, world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B, world::link_names::HOODS_B};
  return k < NAMES.size() ? copy_list(w_, gang_, NAMES[k]) : std::vector<ObjId>{};
}
// These numbers are separate from those of list(): here 0 gives a lieutenant's TYPE1C list, 1 the
// hoods and 2 HOODS_A.
std::vector<ObjId> WagesOnWorld::sub(ObjId holder, std::uint8_t k) {
  static constexpr std::array<std::string_view, 3> NAMES = {world::link_names::TYPE1C, world::link_names::HOODS, world::link_names::HOODS_A};
  return k < NAMES.size() ? copy_list(w_, holder, NAMES[k]) : std::vector<ObjId>{};
}

WageSnapshot WagesOnWorld::person(ObjId id) {
  WageSnapshot s;
  const auto* b = hood_base(w_, id);
  // Anyone without a hood record yields the default snapshot instead of an error.
  if (!b) return s;
  s.flags = b->flags;
  s.suspicion = static_cast<std::int16_t>(b->suspicion);
  s.wage_paid = static_cast<std::int16_t>(b->wage_paid);
  s.wage_demanded = static_cast<std::int16_t>(b->wage_demanded);
  if (const auto* a = w_.obj(id).data.actor()) {
    s.home_x = a->spot_x;
    s.home_y = a->spot_y;
  }
  // Squad values are filled for gangsters alone. For others squad keeps its default and
  // squad_check relies on it to pass them by.
  if (const auto* q = w_.obj(id).data.get<Class::Gangster>(); q && w_.obj(id).cls == Class::Gangster) {
    s.squad = true;
    s.squad_flags = q->squad_flags;
    s.takings_total = static_cast<std::int32_t>(q->takings_total);
    s.skimmed = static_cast<std::int32_t>(q->skimmed);
  }
  return s;
}

// Returns the tile's owner kind and a flag: 1 when the living person controls it, 0 when not, 2
// when the position is off the map. squad_check hands over a tile only on flag 1.
std::pair<std::uint8_t, std::uint8_t> WagesOnWorld::tile(std::uint16_t x, std::uint16_t y, ObjId id) {
  if (!on_city(w_, x, y)) return {0, 2};
  const auto c = map::tile_virtuals::saved_cell(w_, x, y);
  if (!c) return {0, 0};
  const auto* l = w_.tile_links.find(c->block, c->cell);
  const bool mine = l && l->controller.to() == id && alive(w_, id);
  return {c->tile->base.own_kind, static_cast<std::uint8_t>(mine ? 1 : 0)};
}

void WagesOnWorld::tile_to_gang(std::uint16_t x, std::uint16_t y) {
  (void)map::tile_controller::set_controller_on(w_, nullptr, block_of(w_, x, y), cell_of(x, y), true, gang_);
}
// The result is dropped; cull reads the list again to learn whether the member left it.
void WagesOnWorld::kill(ObjId id) { (void)gangs::roster::kill(w_, gang_, id); }
void WagesOnWorld::remove(ObjId id) { (void)gangs::roster::sack(w_, gang_, id); }
void WagesOnWorld::or_flags(ObjId id, std::uint32_t bits) {
  if (auto* b = hood_base_mut(w_, id)) b->flags |= bits;
}
void WagesOnWorld::set_paid(ObjId id, std::int16_t paid) {
  if (auto* b = hood_base_mut(w_, id)) b->wage_paid = static_cast<std::uint16_t>(paid);
}
void WagesOnWorld::clear_150_bit0(ObjId id) {
  if (id >= w_.objects.size() || w_.obj(id).cls != Class::Gangster) return;
  // The mask is 0xFE, so the other seven flags survive.
  if (auto* q = w_.obj_mut(id).data.get<Class::Gangster>()) q->squad_flags &= static_cast<std::uint8_t>(~1u);
}
std::optional<std::uint32_t> WagesOnWorld::skill_average(ObjId id) {
  const auto a = people::hoods::abilities(w_, id);
  if (!a) return std::nullopt;
  return static_cast<std::uint32_t>(a->abilities.average());
}

// ---- the wages step ----

void pay(WagesWorld& world, ObjId person) {
  const WageSnapshot s = world.person(person);
  // Only the rise since the last payment is charged. With 120 demanded, 100 paid and an allowance
  // of 50, d is 20, the allowance falls to 30 and 120 is recorded as paid. A lower demand gives a
  // negative d and puts money back.
  const std::int32_t d = std::int32_t{s.wage_demanded} - s.wage_paid;
  const std::int32_t allowance = world.allowance();
  // The allowance must exceed d: with exactly 20 left, a rise of 20 is refused and nothing
  // changes.
  if (d >= allowance) return;
  world.set_allowance(wrap32(std::int64_t{allowance} - d));
  world.set_paid(person, s.wage_demanded);
}

// Picks the punishment from the gang's temper and the percentage kept back. At 25 percent, temper
// 0 lets the squad off and temper 1 sacks it. Temper 2 kills at any percentage, even 0, and higher
// tempers do nothing.
SkimAct skim_act(std::uint8_t temper, std::int32_t p) {
  const int band = p <= 10 ? 0 : p <= 20 ? 1 : p <= 30 ? 2 : 3;
  switch (temper) {
    case 0: return band == 2 ? SkimAct::LET_OFF : band == 3 ? SkimAct::SACK : SkimAct::NONE;
    case 1:
      return band == 1   ? SkimAct::LET_OFF
             : band == 2 ? SkimAct::SACK
             : band == 3 ? SkimAct::KILL
                         : SkimAct::NONE;
    case 2: return SkimAct::KILL;
    default: return SkimAct::NONE;
  }
}

// takings must not be 0; squad_check tests that first. Keeping 15 of 60 gives 1500 / 60 = 25.
std::int32_t skim_percent(std::int32_t kept, std::int32_t takings) {
  // The product wraps before the division: 30000000 * 100 becomes -1294967296, so very large sums
  // give a negative percentage.
  const std::int64_t product = wrap32(std::int64_t{kept} * 100);
  return wrap32(product / takings);
}

namespace {

void pay_and_mark(WagesWorld& world, ObjId person, std::int32_t threshold) {
  pay(world, person);
  // The person is read again after payment, and the suspicion must be above the threshold, not
  // equal to it.
  if (world.person(person).suspicion > threshold) world.or_flags(person, SUSPECT);
}

using Act = SkimAct;

void squad_check(WagesWorld& world, ObjId squad, std::uint8_t temper) {
  const WageSnapshot s = world.person(squad);
  // Needs a squad with flag bit 2 set and some takings; the last test also prevents a division by
  // zero.
  if (!s.squad || (s.squad_flags & 2) == 0 || s.takings_total == 0) return;
  switch (skim_act(temper, skim_percent(s.skimmed, s.takings_total))) {
    case Act::NONE: return;
    case Act::SACK: world.remove(squad); return;
    case Act::KILL: world.kill(squad); return;
    case Act::LET_OFF: {
      world.clear_150_bit0(squad);
      const auto [kind, flag] = world.tile(s.home_x, s.home_y, squad);
      // The home tile goes to the gang only if this squad still controlled it and its owner kind
      // is between 1 and 11.
      if (flag == 1 && kind >= 1 && kind <= 11) world.tile_to_gang(s.home_x, s.home_y);
      return;
    }
  }
}

// Kills the members of list 4 whose average skill is below 32. One whose average cannot be found
// is killed too.
void cull(WagesWorld& world) {
  // A killed member that stays listed is passed over, so that every walk
  // either shortens the list or passes one more member.
  std::set<ObjId> stayed;
  auto list = world.list(4);
  std::size_t i = 0;
  while (i < list.size()) {
    const ObjId m = list[i];
    // A member already killed but still listed is given 32, the lowest passing value, so it is not
    // killed again.
    const auto avg = stayed.contains(m) ? std::optional<std::uint32_t>(32) : world.skill_average(m);
    if (avg && *avg >= 32) {
      ++i;
      continue;
    }
    world.kill(m);
    // A kill may shift the list, so it is read afresh and walked again from the start.
    list = world.list(4);
    if (std::ranges::find(list, m) != list.end()) {
      stayed.insert(m);
      core::divergence::hit("culled hood stays listed");
    }
    i = 0;
  }
}

}  // namespace

// Staff come first, then hoods, gangsters, and lieutenants with those under them, so later groups
// go without when the allowance runs low. Culling comes last, after its victims' comrades have
// been paid.
void wages(WagesWorld& world) {
  for (const auto staff : {world.lawyer(), world.accountant()}) {
    if (!staff) continue;
    // Held staff are removed instead of paid.
    if ((world.person(*staff).flags & HELD) != 0)
      world.remove(*staff);
    else
      pay(world, *staff);
  }
  const std::uint8_t temper = world.temper();
  // A higher temper tolerates more suspicion: 160 at temper 0, 200 at temper 2.
  const std::int32_t threshold = 160 + 20 * std::int32_t{temper};
  for (const ObjId p : world.list(0)) pay_and_mark(world, p, threshold);
  for (const ObjId s : world.list(1)) {
    pay(world, s);
    // These squads are judged by what they skimmed and are not marked for suspicion, unlike squads
    // under a lieutenant.
    squad_check(world, s, temper);
  }
  for (const std::uint8_t k : {2, 3})
    for (const ObjId lt : world.list(k)) {
      pay_and_mark(world, lt, threshold);
      for (const ObjId s : world.sub(lt, 0)) {
        pay_and_mark(world, s, threshold);
        for (const ObjId h : world.sub(s, 1)) pay_and_mark(world, h, threshold);
      }
      for (const ObjId h : world.sub(lt, 1)) pay_and_mark(world, h, threshold);
      for (const ObjId h : world.sub(lt, 2)) pay_and_mark(world, h, threshold);
    }
  cull(world);
}

void wages_world(World& world, std::uint32_t slot) {
  WagesOnWorld on(world, slot);
  wages(on);
}

// ---- the business run ----

namespace {

// Two body kinds carry the same illegal business record, and three carry the legal one below. A
// null result makes entries skip the tile.
const city::Kind2* illegal_body(const city::TileBody& body) {
  if (const auto* k = std::get_if<city::body::Kind2>(&body)) return &k->k2;
  if (const auto* k = std::get_if<city::body::Kind4>(&body)) return &k->k2;
  return nullptr;
}
const city::Kind3* legal_body(const city::TileBody& body) {
  if (const auto* k = std::get_if<city::body::Kind3>(&body)) return &k->k3;
  if (const auto* k = std::get_if<city::body::Kind5>(&body)) return &k->k3;
  if (const auto* k = std::get_if<city::body::Kind9>(&body)) return &k->k3;
  return nullptr;
}

// Null when the block is absent or the cell lies past its tiles.
const city::Tile* tile_of(const World& w, std::size_t block, std::size_t cell) {
  const auto* b = w.game.city.blocks.get(block);
  return b && cell < b->tiles.size() ? &b->tiles[cell] : nullptr;
}

// Pairs what the decision step sees with the place where its outcome must be written.
struct Entry {
  assets_goal::RunBusiness run;
  std::size_t block = 0, cell = 0;
};

// Tiles that are off the map, absent or of the wrong kind are left out, so positions in the result
// do not match positions in the list.
std::vector<Entry> entries(const World& w, const std::vector<world::GangTiles::Tile>& list, ObjId gang, bool legal) {
  std::vector<Entry> out;
  for (const auto& p : list) {
    if (!on_city(w, p.x, p.y)) continue;
    const std::size_t block = block_of(w, p.x, p.y), cell = cell_of(p.x, p.y);
    const auto* t = tile_of(w, block, cell);
    if (!t) continue;
    Entry e{{}, block, cell};
    if (legal) {
      const auto* k3 = legal_body(t->body);
      if (!k3) continue;
      // Legal tiles have their status from the stored net figure; illegal ones are filled in later
      // from an estimate.
      e.run.status = static_cast<std::int16_t>(k3->net);
    } else {
      const auto* k2 = illegal_body(t->body);
      if (!k2) continue;
      e.run.kind = k2->business;
    }
    const auto* bld = economy::buildings::building_of(t->body);
    e.run.word = bld ? bld->bits_38_b : 0;
    // Packs x into the low 16 bits and y into the high 16: x 5 and y 3 give 3 * 65536 + 5 =
    // 196613.
    e.run.pos = std::uint32_t{t->base.own_x} | std::uint32_t{t->base.own_y} << 16;
    const auto* l = w.tile_links.find(block, cell);
    e.run.own = l && l->controller.to() == gang && alive(w, gang);
    out.push_back(e);
  }
  return out;
}

// keep holds the bits to preserve and set those to add. Tiles without a building are left as they
// are.
void write_word(World& w, std::size_t block, std::size_t cell, std::uint16_t keep, std::uint16_t set) {
  auto* b = w.game.city.blocks.get_mut(block);
  if (!b || cell >= b->tiles.size()) return;
  if (auto* bld = economy::buildings::building_of(b->tiles[cell].body))
    bld->bits_38_b = static_cast<std::uint16_t>((bld->bits_38_b & keep) | set);
}

}  // namespace

// A product of 1000 with skills 60 and 66 gives 126000 / 6300 = 20. Wrapping happens before the
// division.
std::int32_t squad_estimate(std::int32_t product, std::uint8_t skill_3, std::uint8_t skill_9) {
  return wrap32(std::int64_t{product} * (std::int32_t{skill_3} + skill_9)) / 6300;
}

std::int32_t bribe_price(std::uint32_t slot, std::uint8_t hostility, std::uint8_t fear, std::int32_t base,
                         std::int32_t scale) {
  std::int32_t a = 128;
  if (slot <= 7) {
    const std::int32_t diff = std::int32_t{hostility} - fear;
    // Halves the difference, rounding down for either sign: 3 adds 1, while -3 takes off 2. So a
    // stays between 0 and 255.
    a = 128 + (diff >= 0 ? diff / 2 : -((1 - diff) / 2));
  }
  // With hostility 100, fear 40, scale 510 and base 200, a is 158 and the price is 158 * 510 / 255
  // + 200 = 516.
  return wrap32(std::int64_t{wrap32(std::int64_t{a} * scale) / 255} + base);
}

// Estimates what an illegal business brings its controller. The default result covers a missing
// tile, an unknown business and a controller that is gone or dead.
Estimate illegal_profit_estimate(const World& w, std::size_t block, std::size_t cell) {
  const auto* t = tile_of(w, block, cell);
  const auto* k2 = t ? illegal_body(t->body) : nullptr;
  const auto& eco = w.game.economy;
  if (!k2 || k2->business >= eco.illegal.size()) return {};
  const std::uint8_t type = k2->business;
  const bool value = type < eco.businesses.size() && eco.businesses[type].held != 0;
  // The block lookup cannot fail here, because tile_of already found a tile in the same block.
  const std::int32_t product = economy::legal_business::market_income(w, type, w.game.city.blocks.get(block)->land_value);
  const auto* l = w.tile_links.find(block, cell);
  const auto id = l ? l->controller.to() : std::nullopt;
  if (!alive(w, id)) return {};
  const auto& o = w.obj(*id);
  if (o.cls == Class::Gangster) {
    const auto* hood = o.data.part<rec::Hood>();
    // Without a held business or a hood record the controller is still named, but found is false.
    if (!value || !hood) return {0, false, *id};
    return {squad_estimate(product, hood->skills[3], hood->skills[9]), true, *id};
  }
  const auto* ent = o.data.entity();
  // Controllers other than gangsters earn nothing in the estimate; entity kind 28 still counts as
  // found.
  return {0, ent && ent->kind == 28 && value, *id};
}

std::vector<std::uint32_t> run_businesses_world(World& w, std::uint32_t slot) {
  const ObjId gang = slot_gang(w, slot);
  const auto& tiles = w.gang_slots[slot].tiles;
  const auto legal = entries(w, tiles.tiles_1dc, gang, true);
  auto illegal = entries(w, tiles.tiles_1fc, gang, false);
  for (Entry& e : illegal) {
    // Kind 10 is passed to the decision with its default status and adds nothing to takings.
    if (e.run.kind == 10) continue;
    const Estimate est = illegal_profit_estimate(w, e.block, e.cell);
    e.run.status = est.value;
    if (!est.found || w.obj(est.controller).cls != Class::Gangster) continue;
    // The estimate is added to the squad's takings, which squad_check later compares with what was
    // skimmed.
    if (auto* q = w.obj_mut(est.controller).data.get<Class::Gangster>())
      q->takings_total = static_cast<std::uint32_t>(q->takings_total + static_cast<std::uint32_t>(est.value));
  }
  // Copied in the same order as the entries, because the decisions refer back by position: first
  // picks the list and second the index in it.
  std::vector<assets_goal::RunBusiness> a, b;
  for (const Entry& e : legal) a.push_back(e.run);
  for (const Entry& e : illegal) b.push_back(e.run);
  auto acts = assets_goal::run_businesses(a, b);
  const auto entry = [&](const assets_goal::RunRef& r) -> const Entry& {
    return r.first == 0 ? legal[r.second] : illegal[r.second];
  };
  for (const auto& r : acts.close) {
    const Entry& e = entry(r);
    // The mask 0x06FF keeps bits 0 to 7, 9 and 10. Bit 8, which opening sets, is cleared with bits
    // 11 to 15.
    write_word(w, e.block, e.cell, 0x06FF, 0);
    const auto* l = w.tile_links.find(e.block, e.cell);
    const auto id = l ? l->controller.to() : std::nullopt;
    if (!alive(w, id) || w.obj(*id).cls != Class::Gangster) continue;
    if (auto* q = w.obj_mut(*id).data.get<Class::Gangster>()) q->squad_flags &= static_cast<std::uint8_t>(~1u);
    // The first GANG link names the employer, who takes over the closed tile. Without one, the
    // call is told that there is no new controller.
    std::optional<ObjId> employer;
    for (const auto& link : w.obj(*id).links)
      if (link.field == world::link_names::GANG) {
        employer = link.target.to();
        break;
      }
    (void)map::tile_controller::set_controller_on(w, nullptr, e.block, e.cell, employer.has_value(),
                                                  employer.value_or(0));
  }
  for (const auto& r : acts.open) {
    const Entry& e = entry(r);
    write_word(w, e.block, e.cell, 0x06FF, 0x0100);
  }
  // A member of a local is not moved automatically on return, so this avoids copying the list.
  return std::move(acts.visit);
}

// ---- bribes ----

std::vector<routines::AssetsPerson> assets_people(const World& w, std::uint32_t g) {
  std::vector<routines::AssetsPerson> out;
  const auto add = [&](ObjId id, std::uint8_t type, const formats::save::objects::Pos& pos) {
    routines::AssetsPerson p;
    p.object = id;
    p.x = static_cast<std::uint16_t>(pos.x);
    p.y = static_cast<std::uint16_t>(pos.y);
    p.sx = pos.sx;
    p.sy = pos.sy;
    p.type = type;
    out.push_back(p);
  };
  const auto& rows = w.lists.rows;
  // Dock groups go in first, with type 35; city people follow with type 24.
  for (const ObjId id : rows[3])
    if (id < w.objects.size() && !w.is_dead(id) && w.obj(id).cls == Class::DockGroup)
      if (const auto* r = w.obj(id).data.get<Class::DockGroup>()) add(id, 35, r->pos);
  for (const ObjId id : rows[0]) {
    if (id >= w.objects.size() || w.is_dead(id) || w.obj(id).cls != Class::CityPerson) continue;
    // Searches the people gathered so far, so an id listed twice in this row is added once.
    if (std::ranges::any_of(out, [id](const routines::AssetsPerson& p) { return p.object == id; })) continue;
    if (const auto* r = w.obj(id).data.get<Class::CityPerson>()) add(id, 24, r->pos_70);
  }
  const auto constant = [&](std::size_t n) -> std::int32_t {
    return n < formats::tables::constants::Constants::COUNT ? w.tables.constants[n] : 0;
  };
  for (auto& p : out) {
    const auto* act = w.obj(p.object).data.actor();
    // Slots above 7 have no entry in these tables and read as 0, as do people without an actor
    // record. bribe_price then uses its neutral 128.
    const std::uint8_t h = g <= 7 && act ? act->hostility[g] : 0, f = g <= 7 && act ? act->fear[g] : 0;
    p.hostility = h;
    // Two neighbouring constants hold the base and the scale: 116 and 117 for dock groups, 114 and
    // 115 for city people.
    const std::size_t at = p.type == 35 ? 116 : 114;
    p.price = bribe_price(g, h, f, constant(at), constant(at + 1));
  }
  return out;
}

}  // namespace sim::ai::assets
