/*
 * Moves people into, around and out of a gang, and keeps their feelings, wages and rank in step.
 * Hiring ends in add_member, which sets the slot, position, gang link and wage; sacking goes
 * through release to release_person, which undoes the tie and puts the living back among the free.
 * A change of rank builds a new object and retires the old one, so callers must go on with the
 * returned id. Before a lieutenant is converted or retired, release_squad hands his people,
 * weapons and vehicles to the gang. Loops that move members run over copies, since attaching
 * changes the lists.
 */
#include "sim/gangs/roster.hpp"

#include <algorithm>
#include <string_view>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/gangs/squad_lists.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"

namespace sim::gangs::roster {

namespace rec = formats::save::objects::person;
using world::object::Class;

namespace {

// Relies on the order of the Class values: everything from Accountant to Lieutenant counts as a
// roster person.
bool roster_person(const world::World& w, ObjId id) {
  const auto c = w.obj(id).cls;
  return c >= Class::Accountant && c <= Class::Lieutenant;
}

// Stops at the ends of a byte instead of wrapping: 250 plus 16 gives 255, and 5 minus 10 gives 0.
std::uint8_t clamp_byte(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Some callers drop the result and use the call just to stop on a wrong gang id before they change
// anything.
rec::Gang& gang_record(world::World& w, ObjId gang) {
  auto* g = w.obj(gang).cls == Class::Gang ? w.obj_mut(gang).data.get<Class::Gang>() : nullptr;
  if (!g) base::fatal("not a gang object");
  return *g;
}

bool listed(const world::World& w, ObjId owner, std::string_view list, ObjId id) {
  auto l = w.obj(owner).child_list(list);
  return std::find(l.begin(), l.end(), id) != l.end();
}

// Needed wherever the loop body attaches or converts the members, which would change the list
// under a live view.
std::vector<ObjId> copy_of(const world::World& w, ObjId owner, std::string_view list) {
  auto l = w.obj(owner).child_list(list);
  return {l.begin(), l.end()};
}

}  // namespace

// ---- attitudes ----

void refresh_attitudes(world::World& w, ObjId p) {
  // Works out the attitude to each gang slot anew from hostility, fear, class and place. It has to
  // run again after one of these changes, as after a change of rank or a hiring.
  if (!roster_person(w, p) || !w.obj(p).data.actor()) return;
  const auto c = w.obj(p).cls;
  const auto& constants = w.tables.constants;
  // The class sets the starting value: 50 for a gangster, 10 for a lieutenant, and a value from
  // the constants table for hoods and for the other roster classes.
  const std::int32_t base = c == Class::Gangster ? 50 : c == Class::Lieutenant ? 10 : c == Class::Hood ? constants[69] : constants[67];
  const auto pos = w.obj(p).data.actor()->base.pos;
  const std::size_t width = w.gang_bytes(), slots = w.gang_count();
  std::array<std::int32_t, 8> term{};
  for (std::size_t k = 0; k < width && k < 8; ++k) {
    // Being outside the gang's marked blocks adds 20. The term drops to 0 when the bit for the
    // person's block is set in that gang's grid_b; a negative position or a slot without a gang
    // keeps the 20.
    term[k] = 20;
    if (pos.x < 0 || pos.y < 0 || k >= slots) continue;
    const auto* g = w.obj(w.gang_slots[k].gang).data.get<Class::Gang>();
    if (!g || w.obj(w.gang_slots[k].gang).cls != Class::Gang) base::fatal("not a gang object");
    const std::uint32_t bx = world::block_of(static_cast<std::uint32_t>(pos.x)), by = world::block_of(static_cast<std::uint32_t>(pos.y));
    if (bx >= g->grid_b.w || by >= g->grid_b.h) continue;
    // The grid is a row-major bitmap with the highest bit of each byte first. With a width of 10,
    // block 3 in row 2 is bit 23, which is the lowest bit of byte 2.
    const std::uint64_t bit = bx + std::uint64_t{by} * g->grid_b.w;
    // The size test guards against a grid whose data is shorter than its width and height say.
    if (bit / 8 < g->grid_b.data.size() && (g->grid_b.data[bit / 8] >> (7 - bit % 8) & 1)) term[k] = 0;
  }
  // A lieutenant with hostility 30 and fear 15, standing outside the marked blocks, gets 30 + 10 +
  // 20 - 15 = 45.
  auto* a = w.obj_mut(p).data.actor();
  for (std::size_t k = 0; k < width && k < 8; ++k)
    a->attitude[k] = static_cast<std::uint8_t>(a->hostility[k] + base + term[k] - a->fear[k]);
}

// Changes the fear alone. The attitude derived from it keeps its old value until refresh_attitudes
// runs. People outside the roster and slots past the gang bytes are passed over.
void change_fear(world::World& w, ObjId p, std::uint8_t slot, std::int32_t delta) {
  if (!roster_person(w, p) || slot >= w.gang_bytes() || !w.obj(p).data.actor()) return;
  auto& f = w.obj_mut(p).data.actor()->fear[slot];
  f = clamp_byte(f + delta);
}

// The counterpart of change_fear for hostility, with the same tests and the same byte limits.
void change_hostility(world::World& w, ObjId p, std::uint8_t slot, std::int32_t delta) {
  if (!roster_person(w, p) || slot >= w.gang_bytes() || !w.obj(p).data.actor()) return;
  auto& h = w.obj_mut(p).data.actor()->hostility[slot];
  h = clamp_byte(h + delta);
}

// Loyalty is one value and not one per gang slot, so there is no slot to test.
void change_loyalty(world::World& w, ObjId p, std::int32_t delta) {
  if (!roster_person(w, p)) return;
  if (auto* h = w.obj_mut(p).data.part<rec::HoodBase>()) h->loyalty = clamp_byte(h->loyalty + delta);
}

// Appends to what the caller already has in out. Each lieutenant is followed by his two hood
// lists, then by each of his gangsters with that gangster's hoods.
void append_teams(const world::World& w, ObjId g, std::vector<ObjId>& out) {
  auto add = [&](ObjId owner, std::string_view list) {
    for (ObjId id : w.obj(owner).child_list(list)) out.push_back(id);
  };
  for (std::string_view lts : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (ObjId lt : w.obj(g).child_list(lts)) {
      out.push_back(lt);
      add(lt, world::link_names::HOODS_A);
      add(lt, world::link_names::HOODS_B);
      for (ObjId c : w.obj(lt).child_list(world::link_names::TYPE1C)) {
        out.push_back(c);
        add(c, world::link_names::HOODS);
      }
    }
}

// Staff come first, then the lieutenants' teams, then the gang's own pool lists and gangsters. The
// result is a plain copy of ids, so it stays valid while the people are changed.
std::vector<ObjId> loyalty_members(const world::World& w, ObjId g) {
  std::vector<ObjId> out;
  auto add = [&](std::string_view list) {
    for (ObjId id : w.obj(g).child_list(list)) out.push_back(id);
  };
  add(world::link_names::ACCOUNTANT);
  add(world::link_names::LAWYER);
  append_teams(w, g, out);
  add(world::link_names::HOODS_A);
  add(world::link_names::HOODS_B);
  add(world::link_names::GANGSTERS);
  return out;
}

// Reaches the member being sacked or killed as well, because sack and kill call it before he
// leaves the lists.
void change_loyalty_all(world::World& w, ObjId g, std::int32_t delta) {
  for (ObjId id : loyalty_members(w, g)) change_loyalty(w, id, delta);
}

// Gathers the lieutenant, his three hood lists, his gangsters and their hoods before touching
// anyone. It must run while the squad is still together, which is why kill calls it ahead of
// release_squad.
void fear_team(world::World& w, ObjId lt, std::uint8_t slot) {
  std::vector<ObjId> team{lt};
  for (std::string_view list : {world::link_names::HOODS, world::link_names::HOODS_A, world::link_names::HOODS_B})
    for (ObjId id : w.obj(lt).child_list(list)) team.push_back(id);
  for (ObjId c : copy_of(w, lt, world::link_names::TYPE1C)) {
    for (ObjId id : w.obj(c).child_list(world::link_names::HOODS)) team.push_back(id);
    team.push_back(c);
  }
  if (slot >= w.gang_bytes()) return;
  for (ObjId id : team) {
    if (!roster_person(w, id) || !w.obj(id).data.actor()) continue;
    auto& f = w.obj_mut(id).data.actor()->fear[slot];
    // Unlike change_fear, this jumps to the top early: 223 becomes 239, but 224 would reach 240
    // and becomes 255.
    f = f + 16 >= 240 ? 255 : static_cast<std::uint8_t>(f + 16);
  }
}

// ---- pool moves and wages ----

std::expected<void, ActionError> assign(world::World& w, ObjId g, ObjId h, ObjId lt) {
  if (!actions::is_lieutenant(w, g, lt)) return std::unexpected(ActionError::NotFound);
  // The hood must already have a place in this gang; candidates on offer come in through hire
  // instead.
  const auto place = actions::squad_of(w, g, h);
  if (place.kind == actions::SquadPlace::Kind::Nowhere) return std::unexpected(ActionError::NotFound);
  // A hood already with this lieutenant keeps the list he is in, so assigning him again changes
  // nothing and still counts as success.
  for (std::string_view team : {world::link_names::HOODS, world::link_names::HOODS_A, world::link_names::HOODS_B})
    if (listed(w, lt, team, h)) return {};
  actions::attach(w, h, lt, world::link_names::HOODS_A);
  return {};
}

// Works just for someone whose place is a team; a hood found elsewhere gives NotFound.
std::expected<void, ActionError> send_to_pool(world::World& w, ObjId g, ObjId h) {
  if (actions::squad_of(w, g, h).kind != actions::SquadPlace::Kind::Team) return std::unexpected(ActionError::NotFound);
  actions::attach(w, h, g, world::link_names::HOODS_A);
  return {};
}

// The hoods leave with their leader, so the links to that squad leader and lieutenant are cleared
// along with the move.
void hoods_114_to_pool(world::World& w, ObjId g, ObjId holder) {
  for (ObjId id : copy_of(w, holder, world::link_names::HOODS)) {
    actions::attach(w, id, g, world::link_names::HOODS_A);
    actions::clear_links(w, id, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
  }
}

// Also drops the holder's own car link. It serves lieutenants and gangsters alike, before they are
// converted to hoods.
void gangster_hoods_to_pool(world::World& w, ObjId g, ObjId holder) {
  hoods_114_to_pool(w, g, holder);
  actions::clear_links(w, holder, {world::person_links::CAR});
}

// Hostility and fear stay 0 when the slot lies outside the stored bytes, so a person without a
// gang is judged by abilities and kind alone.
std::optional<people::hoods::WageInputs> wage_inputs(const world::World& w, ObjId p, std::uint32_t slot) {
  const auto ab = people::hoods::abilities(w, p);
  if (!ab) return std::nullopt;
  people::hoods::WageInputs in{ab->abilities, ab->kind, 0, 0};
  if (const auto* a = w.obj(p).data.actor(); a && slot < w.gang_bytes() && slot < 8) {
    in.hostility = a->hostility[slot];
    in.fear = a->fear[slot];
  }
  return in;
}

// The GANG kind asks for no wage, so the formula is skipped for it.
std::int16_t demand_formula(const people::hoods::WageInputs& in) {
  return in.kind == people::hoods::GANG ? 0 : static_cast<std::int16_t>(people::hoods::wage_demand(in));
}

namespace {
// The low five bits of the flags hold the gang slot. 15 stands for no gang, the value
// release_person writes when someone leaves.
std::uint32_t own_slot(const world::World& w, ObjId p) {
  const auto* h = w.obj(p).data.part<rec::HoodBase>();
  return h ? h->flags & 31 : 15;
}
}  // namespace

std::int16_t demand_now(const world::World& w, ObjId p) {
  const auto in = wage_inputs(w, p, own_slot(w, p));
  return in ? demand_formula(*in) : 0;
}

// Works out the demand as if the person were of the given kind, which lets promote price the new
// rank.
std::int16_t demand_kept(const world::World& w, ObjId p, std::uint8_t kind) {
  auto in = wage_inputs(w, p, own_slot(w, p));
  if (!in || kind == people::hoods::GANG) return 0;
  in->kind = kind;
  const std::int32_t d = people::hoods::wage_demand(*in);
  const auto kept = static_cast<std::int16_t>(w.obj(p).data.part<rec::HoodBase>()->wage_demanded);
  // The old demand stands unless the new one is more than 20 higher. With 100 kept, a result of
  // 120 leaves 100, while 121 replaces it. A lower result does not bring the demand down.
  return kept + 20 < d ? static_cast<std::int16_t>(d) : kept;
}

bool set_wage(world::World& w, ObjId p, std::int16_t wage) {
  if (!roster_person(w, p) || !w.obj(p).data.part<rec::HoodBase>()) return false;
  w.obj_mut(p).data.part<rec::HoodBase>()->wage_paid = static_cast<std::uint16_t>(wage);
  return true;
}

// Steps by one so that the limits of 0 and 999 stop the movement without pulling in a value
// already outside them: 990 plus 20 ends at 999, 5 minus 10 ends at 0, and 1200 plus 5 stays 1200.
std::int16_t pay_step(std::int16_t v, std::int16_t n) {
  std::int32_t out = v;
  for (std::int32_t k = 0; k < n; ++k)
    if (out < 999) ++out;
  // Negated in 32 bits, because the lowest 16-bit value has no positive counterpart in 16 bits.
  for (std::int32_t k = 0; k < -std::int32_t{n}; ++k)
    if (out > 0) --out;
  return static_cast<std::int16_t>(out);
}

// The offer array has 8 places, so a slot must fit both that and the world's gang bytes.
void set_offer(world::World& w, ObjId g, std::uint32_t slot, std::uint8_t value) {
  if (slot >= w.gang_bytes() || slot >= 8) return;
  gang_record(w, g).diplomacy_offer[slot] = value;
}

bool set_evade_tax(world::World& w, ObjId p, bool on) {
  if (w.obj(p).cls != Class::Accountant || !w.obj(p).data.get<Class::Accountant>()) return false;
  w.obj_mut(p).data.get<Class::Accountant>()->keeps_cut = on ? 1 : 0;
  return true;
}

// ---- rank ----

std::optional<ObjId> convert_to_hood(world::World& w, ObjId p) {
  // Builds a hood from the hood part of the person's record and retires the old object. Callers
  // must replace the id they hold with the returned one. Staff and other classes give nothing.
  const auto c = w.obj(p).cls;
  if (c != Class::Lieutenant && c != Class::Hood && c != Class::Gangster) return std::nullopt;
  const auto* carried = w.obj(p).data.part<rec::Hood>();
  if (!carried) return std::nullopt;
  // Copied by value, because carried points into the object that is retired further down.
  rec::Hood hood = *carried;
  // The record carries its own kind, which must change with the class: 29 goes with Hood here, as
  // 31 goes with Lieutenant in new_lieutenant.
  hood.base.base.base.base.base.kind = 29;
  const auto* person = w.obj(p).data.part<rec::Person>();
  const std::uint32_t routes = static_cast<std::uint16_t>(hood.base.routes.size()) + (person && person->route ? 1 : 0);
  // The serial moves on by one for each route in the copied record, and by one more for the
  // person's current route. It wraps at 16 bits: 65534 with 3 routes becomes 1.
  w.order_serial = static_cast<std::uint16_t>(w.order_serial + routes);
  // Read before the retirement. The squad leader and lieutenant links come along too, so callers
  // that take the hood out of a squad clear them afterwards.
  auto links = actions::copied_links(w, p, {world::person_links::GANG, world::person_links::FORMER_GANG, world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
  actions::retire(w, p);
  const ObjId id = w.add_object(Class::Hood, world::object::ObjData(std::move(hood)));
  actions::copy_flags64(w, id);
  auto& own = w.obj_mut(id).links;
  own.insert(own.end(), links.begin(), links.end());
  w.reindex();
  // The class value in the attitude has changed with the rank, so the copied attitudes no longer
  // fit.
  refresh_attitudes(w, id);
  return id;
}

// Empties a squad into the gang: weapons, hoods, gangsters and vehicles. The lieutenant himself
// stays in place, and the caller then converts or retires him.
void release_squad(world::World& w, ObjId g, ObjId lt) {
  // Stops on a wrong gang id even when lt has no weapons record to empty.
  gang_record(w, g);
  if (w.obj(lt).cls == Class::Lieutenant)
    if (auto* l = w.obj_mut(lt).data.get<Class::Lieutenant>()) {
      auto& gang = gang_record(w, g);
      // Adds the whole count without the limit of 200 that give and take use. Zeroing the
      // lieutenant's count keeps a second call from adding the same weapons again.
      for (auto [stock, count] : {std::pair{&gang.stock_weapon10, &l->stock_weapon10}, {&gang.stock_weapon9, &l->stock_weapon9},
                                  {&gang.stock_weapon2, &l->stock_weapon2}, {&gang.stock_weapon1, &l->stock_weapon1},
                                  {&gang.stock_weapon3, &l->stock_weapon3}, {&gang.stock_explosives, &l->stock_explosives}}) {
        *stock += *count;
        *count = 0;
      }
    }
  gangster_hoods_to_pool(w, g, lt);
  // The two lists keep their names on the way: hoods_a goes to the gang's hoods_a, and hoods_b to
  // its hoods_b.
  for (auto [list, to] : {std::pair<std::string_view, std::string_view>{world::link_names::HOODS_A, world::link_names::HOODS_A}, {world::link_names::HOODS_B, world::link_names::HOODS_B}})
    for (ObjId id : copy_of(w, lt, list)) {
      actions::attach(w, id, g, to);
      actions::clear_links(w, id, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
    }
  for (ObjId c : copy_of(w, lt, world::link_names::TYPE1C)) {
    // The gangster's hoods leave first, as the conversion that follows retires the object that
    // holds them.
    gangster_hoods_to_pool(w, g, c);
    if (auto h = convert_to_hood(w, c)) {
      // Uses the new id from the conversion, since c now names the retired gangster.
      actions::attach(w, *h, g, world::link_names::HOODS_A);
      actions::clear_links(w, *h, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
    }
  }
  for (ObjId v : copy_of(w, lt, world::link_names::VEHICLES)) actions::attach(w, v, g, world::link_names::VEHICLES);
}

// Builds a lieutenant from the person's hood part and retires the old object. With copy off, as
// for a hood who rises, skills and weapon are kept and a team name is made. With copy on, as when
// a gangster or lieutenant is hired, those fields are cleared and no name is set.
std::optional<ObjId> new_lieutenant(world::World& w, ObjId p, bool copy) {
  const auto c = w.obj(p).cls;
  if (c != Class::Lieutenant && c != Class::Hood && c != Class::Gangster) return std::nullopt;
  const auto* carried = w.obj(p).data.part<rec::Hood>();
  if (!carried) return std::nullopt;
  rec::Type1F lt;
  lt.base.base = *carried;
  auto& hood = lt.base.base;
  hood.base.base.base.base.base.kind = 31;
  if (copy) {
    hood.skills.fill(0);
    hood.f_c6 = 0;
    hood.f_c8 = 0;
    hood.weapon = 0;
  }
  // The model supplies the grid size for the new record. A person who is already a lieutenant is
  // his own model.
  const rec::Type1F* model = w.obj(p).cls == Class::Lieutenant ? w.obj(p).data.get<Class::Lieutenant>() : nullptr;
  std::int32_t largest = 0;
  bool any = false;
  // Compares as signed numbers. The first value is taken as it is, so that a set of negative
  // values does not end at the starting 0.
  const auto take = [&](std::uint32_t copy) {
    const auto v = static_cast<std::int32_t>(copy);
    largest = any ? std::max(largest, v) : v;
    any = true;
  };
  // Gives null for objects that are not lieutenants, so the loops can run over mixed index lists.
  const auto record = [&](std::uint32_t i) {
    const auto& o = w.objects[i];
    return o.cls == Class::Lieutenant ? o.data.get<Class::Lieutenant>() : nullptr;
  };
  const auto& split = w.dead_plan_ids.split_of(w.objects, w.dead);
  // The model is the first lieutenant record in slot order, dead or not.
  if (!model)
    for (const std::uint32_t i : w.objects.t1f_indices())
      if ((model = record(i))) break;
  // Looks for the largest g_79be28 among all lieutenants: written ones give their own value, and
  // the unwritten share one. Written values 3 and 5 with a shared 7 give 7.
  for (const std::uint32_t i : split.written)
    if (const auto* other = record(i)) take(other->g_79be28);
  // The lieutenants left unwritten by the plan-id counter's last setting
  // all count as holding one value, read once.
  if (std::ranges::any_of(split.unwritten, [&](std::uint32_t i) { return record(i) != nullptr; }))
    take(w.dead_plan_ids.value);
  // The grid takes the model's size with its bytes all zero. Without any lieutenant record to copy
  // from, it keeps its default size.
  if (model) {
    lt.grid.w = model->grid.w;
    lt.grid.h = model->grid.h;
    lt.grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(model->grid.data.size(), 0));
  }
  lt.g_79be28 = static_cast<std::uint32_t>(any ? largest : 0);
  // The squad leader link is kept for a promoted hood and dropped for a hired gangster or
  // lieutenant. Both are read before the old object is retired.
  auto links = copy ? actions::copied_links(w, p, {world::person_links::GANG, world::person_links::FORMER_GANG}) : actions::copied_links(w, p, {world::person_links::GANG, world::person_links::FORMER_GANG, world::person_links::SQUAD_LEADER});
  actions::retire(w, p);
  const ObjId id = w.add_object(Class::Lieutenant, world::object::ObjData(std::move(lt)));
  actions::copy_flags64(w, id);
  auto& own = w.obj_mut(id).links;
  own.insert(own.end(), links.begin(), links.end());
  // A lieutenant's lieutenant link points to himself.
  world::person_links::set_lieutenant(w, id, id);
  w.reindex();
  refresh_attitudes(w, id);
  if (!copy)
    if (auto name = team_name_from_assets(w, id)) w.obj_mut(id).data.get<Class::Lieutenant>()->blob.v = std::move(*name);
  return id;
}

// Makes the name from the person's first name. The shifted bits_24 bytes choose the table and
// which list of its pair, and the face is the index into that list. An index out of range gives no
// name.
std::optional<std::vector<std::uint8_t>> team_name(const world::World& w, ObjId p, const NameTables& names) {
  const auto* a = w.obj(p).data.actor();
  if (!a) return std::nullopt;
  const std::size_t s = w.record_shift;
  const auto& bytes = a->bits_24.v;
  // One test covers both bytes read here, since the other one stands just before it.
  if (s + 11 >= bytes.size()) return std::nullopt;
  const std::size_t table = bytes[s + 11] & 15;
  if (table >= names.size()) return std::nullopt;
  const auto& list = (bytes[s + 10] & 1) ? names[table].second : names[table].first;
  if (a->face >= list.size()) return std::nullopt;
  std::vector<std::uint8_t> out = list[a->face];
  // A name that ends in s takes the apostrophe alone.
  const std::string_view tail = !out.empty() && out.back() == 's' ? "' team" : "'s team";
  out.insert(out.end(), tail.begin(), tail.end());
  // The stored text ends with a zero byte.
  out.push_back(0);
  return out;
}

std::optional<std::vector<std::uint8_t>> team_name_from_assets(const world::World& w, ObjId p) {
  if (!w.assets) return std::nullopt;
  return team_name(w, p, w.assets->first_names);
}

// Leaves the old name in place when the tables have none for this person.
void set_team_name(world::World& w, ObjId lt, const NameTables& names) {
  if (w.obj(lt).cls != Class::Lieutenant || !w.obj(lt).data.get<Class::Lieutenant>()) return;
  if (auto name = team_name(w, lt, names)) w.obj_mut(lt).data.get<Class::Lieutenant>()->blob.v = std::move(*name);
}

// Turns a hood of this gang into one of its lieutenants. The id passed in is retired, so the
// caller must use the returned one.
std::expected<ObjId, ActionError> promote(world::World& w, ObjId g, ObjId h) {
  if (actions::squad_of(w, g, h).kind == actions::SquadPlace::Kind::Nowhere) return std::unexpected(ActionError::NotFound);
  if (w.obj(h).cls != Class::Hood) return std::unexpected(ActionError::WrongClass);
  const auto lt = new_lieutenant(w, h, false);
  if (!lt) return std::unexpected(ActionError::WrongClass);
  // Priced as a lieutenant, but starting from the demand carried over from the hood, so the wage
  // rises just when the new rank asks over 20 more. Paid and demanded start out equal.
  const std::int16_t d = demand_kept(w, *lt, people::hoods::LIEUTENANT);
  auto& base = *w.obj_mut(*lt).data.part<rec::HoodBase>();
  base.wage_paid = static_cast<std::uint16_t>(d);
  base.wage_demanded = static_cast<std::uint16_t>(d);
  actions::attach(w, *lt, g, world::link_names::LIEUTENANTS_A);
  return *lt;
}

std::expected<ObjId, ActionError> demote(world::World& w, ObjId g, ObjId lt) {
  if (!actions::is_lieutenant(w, g, lt)) return std::unexpected(ActionError::NotFound);
  // Comes before the conversion, because a hood's record has no weapon counts and the squad would
  // be left under a retired object.
  release_squad(w, g, lt);
  const auto h = convert_to_hood(w, lt);
  if (!h) return std::unexpected(ActionError::WrongClass);
  // The conversion copied these links from the lieutenant, and a hood in the pool has no squad.
  actions::clear_links(w, *h, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
  actions::attach(w, *h, g, world::link_names::HOODS_A);
  return *h;
}

// ---- hiring ----

namespace {

constexpr std::uint8_t BUILDING_STREET_KIND = 41;
// Used when the gang's position gives no tile on the map.
constexpr std::uint8_t OFF_MAP_STREET_KIND = 54;

bool staff(Class c) { return c == Class::Accountant || c == Class::Lawyer; }

// A negative coordinate keeps its low byte: -1 becomes 255. Others pass unchanged.
std::uint16_t low_byte_if_negative(std::int16_t v) {
  return v < 0 ? static_cast<std::uint16_t>(v & 0xFF) : static_cast<std::uint16_t>(v);
}

}  // namespace

// Gives nothing without a map, outside its edges or where no tile is found, so the caller can tell
// this from a street kind. A tile with a nonzero kind gets the building value whatever its street
// is.
std::optional<std::uint8_t> street_kind_at(const world::World& w, std::int16_t x, std::int16_t y) {
  const auto map = w.place_map_shared();
  if (!map || x < 0 || y < 0 || x >= world::tiles_across(std::int64_t{map->width}) || y >= world::tiles_across(std::int64_t{map->height}))
    return std::nullopt;
  const auto* t = map->tile(x, y);
  if (!t) return std::nullopt;
  return t->kind != 0 ? BUILDING_STREET_KIND : t->street_kind;
}

// Makes someone a member of the gang: position, flags, gang link, wage and weapon. It does not put
// him in a gang list; the callers attach him themselves.
void add_member(world::World& w, ObjId g, ObjId p) {
  const auto pos = gang_record(w, g).pos_2d0;
  const std::uint32_t s = actions::gang_index(w, g);
  if (!roster_person(w, p) || !w.obj(p).data.part<rec::HoodBase>()) base::fatal("hood class");
  const auto street = street_kind_at(w, pos.x, pos.y);
  // He must leave the map while his old position is still in the record; place_on_map puts him
  // back once the new one is set.
  w.unlink_from_map(p);
  map::gang_bits::hood_mark(w, p, s);
  // The cut history belongs to the former employer, so a new accountant starts with an empty one.
  if (w.obj(p).cls == Class::Accountant)
    if (auto* a = w.obj_mut(p).data.get<Class::Accountant>()) {
      a->tax_cut_history.fill(0);
      a->tax_cut_index = 0;
    }
  auto& data = w.obj_mut(p).data;
  auto& hood = *data.part<rec::HoodBase>();
  // The low five bits become the new slot and the rest are kept. For the first four slots a
  // further bit is added and not taken back here: slot 2 sets bit 10.
  hood.flags = (hood.flags & ~31u) | (s & 31);
  if (s < 4) hood.flags |= 1u << (8 + s);
  auto& actor = *data.actor();
  // In life state 3 the person keeps his street and position. Otherwise he moves to the gang's
  // position, or keeps his old one with the off-map street kind when that place has no tile.
  if (world::life_state(actor) != 3) {
    hood.base.street_kind = street.value_or(OFF_MAP_STREET_KIND);
    if (street) actor.base.pos = pos;
  }
  actor.spot_x = low_byte_if_negative(pos.x);
  actor.spot_y = low_byte_if_negative(pos.y);
  world::person_links::set_gang(w, p, g);
  // Worked out with the new gang's slot, so the person's hostility and fear towards this gang
  // count in the first wage. The old demand plays no part, unlike in a promotion.
  const auto in = wage_inputs(w, p, s);
  const auto demand = static_cast<std::uint16_t>(in ? demand_formula(*in) : 0);
  auto& paid = *w.obj_mut(p).data.part<rec::HoodBase>();
  paid.wage_paid = demand;
  paid.wage_demanded = demand;
  paid.time_served = 100;
  w.place_on_map(p);
  refresh_attitudes(w, p);
  if (const auto c = w.obj(p).cls; c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant)
    if (auto* h = w.obj_mut(p).data.part<rec::Hood>()) {
      // The weapon he carries goes into the gang's stock, and his own is then cleared so that it
      // is not counted twice. A number without a case here adds nothing.
      auto& gang = gang_record(w, g);
      switch (h->weapon) {
        case 1: ++gang.stock_weapon1; break;
        case 2: ++gang.stock_weapon2; break;
        case 3: ++gang.stock_weapon3; break;
        case 9: ++gang.stock_weapon9; break;
        case 10: ++gang.stock_weapon10; break;
        default: break;
      }
      h->weapon = 0;
    }
  // A route from his former life no longer applies after the move.
  if (auto* person = w.obj_mut(p).data.part<rec::Person>()) person->route.reset();
}

// Takes a candidate from the gang's offer list and makes him staff, lieutenant, pool hood or a
// lieutenant's hood. Staff are placed by their class whatever the request says. The returned id
// can differ from c, as a new lieutenant is a new object.
std::expected<ObjId, ActionError> hire(world::World& w, ObjId g, ObjId c, Hire k) {
  if (!listed(w, g, world::link_names::ANY, c)) return std::unexpected(ActionError::NotFound);
  const auto cls = w.obj(c).cls;
  if (staff(cls)) {
    const std::string_view list = cls == Class::Accountant ? world::link_names::ACCOUNTANT : world::link_names::LAWYER;
    actions::unlist(w, g, c);
    actions::detach(w, c);
    // A gang has one accountant and one lawyer, so the present one is sacked first. The newcomer
    // is attached afterwards, so a loyalty loss from the sacking does not reach him.
    if (const auto held = w.obj(g).child_list(list); !held.empty()) sack(w, g, held.front());
    add_member(w, g, c);
    actions::attach(w, c, g, list);
    return c;
  }
  const bool member = cls == Class::Hood || cls == Class::Gangster;
  if (k.kind == Hire::Kind::Lieutenant) {
    if (!member && cls != Class::Lieutenant) return std::unexpected(ActionError::WrongClass);
    actions::unlist(w, g, c);
    actions::detach(w, c);
    // Only a hood keeps his skills on this path; a gangster or lieutenant goes in with copy on and
    // has them cleared.
    const auto lt = new_lieutenant(w, c, cls != Class::Hood);
    if (!lt) return std::unexpected(ActionError::WrongClass);
    actions::attach(w, *lt, g, world::link_names::LIEUTENANTS_A);
    add_member(w, g, *lt);
    return *lt;
  }
  // A lieutenant on offer can be hired as a lieutenant alone, so the pool and the squads refuse
  // him.
  if (!member) return std::unexpected(ActionError::WrongClass);
  if (k.kind == Hire::Kind::Pool) {
    actions::unlist(w, g, c);
    actions::detach(w, c);
    add_member(w, g, c);
    actions::attach(w, c, g, world::link_names::HOODS_A);
    return c;
  }
  // Checked before the candidate is unlisted, so that a wrong lieutenant leaves the offer as it
  // was.
  if (!listed(w, g, world::link_names::LIEUTENANTS_A, k.lieutenant) && !listed(w, g, world::link_names::LIEUTENANTS_B, k.lieutenant))
    return std::unexpected(ActionError::NotFound);
  actions::unlist(w, g, c);
  add_member(w, g, c);
  actions::attach(w, c, k.lieutenant, world::link_names::HOODS_A);
  return c;
}

std::uint32_t hire_all(world::World& w, ObjId g) {
  // Collected first, because hiring takes people off the list being read. Staff are left out, as
  // hiring them would sack the ones the gang has.
  std::vector<ObjId> offered;
  for (ObjId id : w.obj(g).child_list(world::link_names::ANY))
    if (!staff(w.obj(id).cls)) offered.push_back(id);
  std::uint32_t hired = 0;
  for (ObjId id : offered)
    if (hire(w, g, id, {})) {
      // A pool hood belongs to no squad, so links left from an earlier one are cleared.
      actions::clear_links(w, id, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
      ++hired;
    }
  return hired;
}

// ---- leaving ----

namespace {

// Tested in the flags by sack: losing such a person costs every member 2 loyalty.
constexpr std::uint32_t LOSS_COSTS_LOYALTY = 1u << 21;
// Tested by release_person: someone with this flag is also taken off shared crime events.
constexpr std::uint32_t HELD = 1u << 7;
constexpr std::uint32_t FELLOW_OF_HELD = 1u << 6;
// The row of the world lists where released people wait. kill looks there for free staff of the
// victim's class.
constexpr std::uint8_t FREE_ROW = 5;
constexpr std::uint8_t DEAD = 2;

// Gives 0 for anyone outside the roster, so flag tests simply fail for them.
std::uint32_t flags_of(const world::World& w, ObjId p) {
  const auto* h = w.obj(p).data.part<rec::HoodBase>();
  return roster_person(w, p) && h ? h->flags : 0;
}

// A list of one owner that holds a member, and the member found there.
struct Found {
  // The owner is the lieutenant, or the gangster when the member was found among a gangster's
  // hoods. Both owner and list are needed to take him out of the right place.
  ObjId member = 0, owner = 0;
  std::string_view list;
};

// The member of a lieutenant's squad the test picks: his "hoods", "hoods_a",
// the further lists, then each gangster and the gangster's "hoods".
template <class Match>
std::optional<Found> find_in_squad(const world::World& w, ObjId lt, std::initializer_list<std::string_view> lists,
                                   Match&& match) {
  // The first match wins, so the order of the lists given decides between several.
  for (std::string_view list : lists)
    for (ObjId id : w.obj(lt).child_list(list))
      if (match(id)) return Found{id, lt, list};
  for (ObjId c : w.obj(lt).child_list(world::link_names::TYPE1C)) {
    if (match(c)) return Found{c, lt, world::link_names::TYPE1C};
    for (ObjId id : w.obj(c).child_list(world::link_names::HOODS))
      if (match(id)) return Found{id, c, world::link_names::HOODS};
  }
  return std::nullopt;
}

void set_life(world::World& w, ObjId p, std::uint8_t state) {
  if (auto* a = w.obj_mut(p).data.actor()) world::set_life_state(*a, state);
}

// Gives the gang the business tile a released gangster controlled from home.
void hand_home_to_gang(world::World& w, ObjId g, ObjId p) {
  const auto* rec = w.obj(p).data.get<Class::Gangster>();
  const auto* a = w.obj(p).data.actor();
  // Applies when the lowest bit of squad_flags is set. It must run before the gangster is
  // converted, since the tile's controller is compared with his old id.
  if (!rec || !a || !(rec->squad_flags & 1)) return;
  const std::int64_t x = std::uint16_t{a->spot_x}, y = std::uint16_t{a->spot_y};
  if (!w.on_map(x, y)) return;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.game.city.width));
  const auto tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  const auto* b = w.game.city.blocks.get(block);
  if (!b) return;
  // Only a tile with a kind from 1 to 10 whose controller is still this gangster changes hands;
  // one that another controller has taken is left alone.
  const std::uint8_t business = b->tiles[tile].base.own_kind;
  if (business < 1 || business > 10 || map::tile_controller::controller_of(w, block, tile) != p) return;
  map::tile_controller::set_controller_on(w, nullptr, block, tile, true, g);
}

// Takes a released held person off the crime events he shares with others.
void split_events(world::World& w, ObjId p) {
  const auto id = w.obj(p).data.game_id();
  const std::uint32_t r = flags_of(w, p) & 31;
  // Set once the person has been given a case of his own. It carries over to later events and to
  // the second holder, so that he gets just one.
  bool done = false;
  for (const auto holder : {w.lists.police, w.lists.fbi}) {
    if (!holder) continue;
    for (ObjId event : copy_of(w, *holder, world::link_names::EVENTS)) {
      if (w.obj(event).cls != Class::CrimeEvent || !w.obj(event).data.get<Class::CrimeEvent>()) continue;
      const std::uint8_t stage = w.obj(event).data.get<Class::CrimeEvent>()->bits_14a & 31;
      for (std::size_t i = 0;; ++i) {
        // Read again on each pass, because the loop body may have rebuilt the links.
        auto perps = law::court_week::linked(w, event, world::link_names::PERPETRATORS);
        if (i >= perps.size()) break;
        const ObjId l = perps[i];
        if (done || w.obj(l).data.game_id() != id) {
          if ((flags_of(w, l) & 31) == r && roster_person(w, l))
            w.obj_mut(l).data.part<rec::HoodBase>()->flags |= FELLOW_OF_HELD;
          continue;
        }
        perps.erase(std::find(perps.begin(), perps.end(), l));
        // Cleared and written again so that the indexes run from 0 without a gap: taking the
        // middle one out of three leaves 0 and 1.
        actions::clear_links(w, event, {world::link_names::PERPETRATORS});
        for (std::size_t j = 0; j < perps.size(); ++j)
          w.obj_mut(event).links.push_back(
              world::object::Link{world::link_names::PERPETRATORS, {static_cast<std::uint32_t>(j), 0, 0}, world::object::To{perps[j]}});
        if (stage >= 1 && stage <= 4) {
          // Taken by value, as adding the new event to the world must not depend on a pointer into
          // the old one.
          auto copy = *w.obj(event).data.get<Class::CrimeEvent>();
          copy.bits_14a = 7;
          copy.room = static_cast<std::uint8_t>(r);
          ++w.crime_event_count;
          std::vector<world::object::Link> carried;
          // The new event keeps the victims of the old one but has this person as its sole
          // perpetrator.
          for (const auto& link : w.obj(event).links)
            if (link.field == world::link_names::VICTIM) carried.push_back(link);
          carried.push_back(world::object::Link{world::link_names::PERPETRATORS, {0, 0, 0}, world::object::To{p}});
          // Goes into the same holder's events as the original, so the police or the FBI keep
          // both.
          const ObjId split = w.add_object(Class::CrimeEvent, world::object::ObjData(copy),
                                           world::object::Owner{*holder, world::link_names::EVENTS});
          w.obj_mut(split).links = std::move(carried);
          formats::save::misc::Chunk16Entry entry;
          entry.state = 3;
          entry.countdown = 1;
          entry.police = copy.owner == 0 ? 1 : 0;
          entry.verdict = 2;
          entry.event = static_cast<std::int32_t>(copy.event_id);
          w.game.chunk16.cases.push_back(entry);
          done = true;
        } else if (stage == 5) {
          // An event at stage 5 is not copied: its existing case is looked up and changed in
          // place.
          bool found = false;
          for (auto& c : w.game.chunk16.cases) {
            const auto e = law::court_week::find_event(w, c.police != 0, static_cast<std::uint32_t>(c.event));
            found = e.has_value();
            if (e != event) continue;
            c.state = 3;
            c.countdown = 1;
            c.verdict = 2;
            w.obj_mut(event).data.get<Class::CrimeEvent>()->bits_14a = 7;
            break;
          }
          done = found;
        }
      }
    }
  }
}

}  // namespace

// Cuts the tie between one person and the gang. Lieutenants and gangsters come here as hoods,
// after release has emptied their squads and converted them.
void release_person(world::World& w, ObjId g, ObjId p) {
  gang_record(w, g);
  const std::uint32_t s = actions::gang_index(w, g);
  const bool is_staff = staff(w.obj(p).cls);
  // Staff vehicles return to the gang before the holder is detached from it.
  if (is_staff)
    for (ObjId v : copy_of(w, p, world::link_names::VEHICLE)) actions::attach(w, v, g, world::link_names::VEHICLES);
  // Being let go adds 64 hostility towards this gang, held at 255 from 192 upwards: 100 becomes
  // 164.
  if (roster_person(w, p) && s < w.gang_bytes())
    if (auto* a = w.obj_mut(p).data.actor())
      a->hostility[s] = a->hostility[s] >= 192 ? 255 : static_cast<std::uint8_t>(a->hostility[s] + 64);
  if (!is_staff) {
    // Slot 15 marks someone without a gang, and own_slot gives the same value for people without
    // the record.
    if (auto* h = w.obj_mut(p).data.part<rec::HoodBase>()) h->flags = (h->flags & ~31u) | 15;
    actions::clear_links(w, p, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
  }
  const auto& links = w.obj(p).links;
  const auto gang_link = std::find_if(links.begin(), links.end(), [](const world::object::Link& l) {
    return l.field == world::link_names::GANG && l.at == std::array<std::uint32_t, 3>{};
  });
  if (gang_link != links.end()) {
    // The target is saved first, because clearing the links destroys the one it is read from. The
    // gang then becomes the former gang and replaces any earlier one.
    const auto former = gang_link->target;
    actions::clear_links(w, p, {world::person_links::GANG, world::person_links::FORMER_GANG});
    w.obj_mut(p).links.push_back(world::object::Link{world::person_links::FORMER_GANG, {0, 0, 0}, former});
  }
  // People with a life state other than 0 are retired, except staff. The rest are detached and
  // join the free row.
  if (w.obj(p).data.life_state().value_or(0) != 0 && !is_staff) {
    actions::retire(w, p);
  } else {
    actions::detach(w, p);
    w.list_add_unique(FREE_ROW, p);
    w.unlink_until_moved(p);
  }
  if (flags_of(w, p) & HELD) split_events(w, p);
}

// Takes a member out in the order his rank needs: first the squad or home, then the conversion to
// a hood, then the person himself.
void release(world::World& w, ObjId g, ObjId p) {
  const auto cls = w.obj(p).cls;
  if (cls != Class::Lieutenant && cls != Class::Gangster) return release_person(w, g, p);
  if (cls == Class::Lieutenant) {
    release_squad(w, g, p);
  } else {
    // Must come before the conversion, while the tile still names the gangster by a valid id.
    hand_home_to_gang(w, g, p);
    gangster_hoods_to_pool(w, g, p);
  }
  // Goes on with the hood's new id; p has been retired by the conversion.
  if (const auto h = convert_to_hood(w, p)) release_person(w, g, *h);
}

// Finds where the person stands in the gang and releases him from there. The result is false when
// he is found nowhere.
bool sack(world::World& w, ObjId g, ObjId p) {
  if (flags_of(w, p) & LOSS_COSTS_LOYALTY) change_loyalty_all(w, g, -2);
  for (std::string_view list : {world::link_names::ACCOUNTANT, world::link_names::LAWYER, world::link_names::HOODS_A, world::link_names::HOODS_B})
    if (listed(w, g, list, p)) {
      release(w, g, p);
      return true;
    }
  // Squad members are compared by game id and not by object id. Someone without a game id matches
  // nobody.
  const auto id = w.obj(p).data.game_id();
  for (std::string_view lts : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (ObjId lt : copy_of(w, g, lts)) {
      if (lt == p) {
        release(w, g, p);
        return true;
      }
      const auto found = find_in_squad(w, lt, {world::link_names::HOODS, world::link_names::HOODS_A, world::link_names::HOODS_B},
                                       [&](ObjId m) { return id && w.obj(m).data.game_id() == id; });
      if (!found) continue;
      // The release runs as a callback inside remove_from, which is told the owner and the list he
      // was found in.
      squad_lists::remove_from(w, found->member, {found->owner, found->list},
                                   [&](world::World& v) { release(v, g, found->member); });
      return true;
    }
  if (listed(w, g, world::link_names::GANGSTERS, p)) {
    release(w, g, p);
    return true;
  }
  return false;
}

// Takes a member out by death and spreads the effect: the gang loses loyalty, and those close to
// the victim change their fear or hostility by 16. Who they are depends on his place.
bool kill(world::World& w, ObjId g, ObjId p) {
  gang_record(w, g);
  const std::uint32_t s = actions::gang_index(w, g);
  change_loyalty_all(w, g, -10);
  // A slot past the gang bytes has no fear or hostility to change, so the death goes through
  // without those effects.
  const bool wide = s < w.gang_bytes();
  const auto slot = static_cast<std::uint8_t>(wide ? s : 0);
  auto raise = [&](ObjId id, bool fear) {
    if (!wide) return;
    if (fear)
      change_fear(w, id, slot, 16);
    else
      change_hostility(w, id, slot, 16);
  };
  const auto first = [&](std::string_view list) -> std::optional<ObjId> {
    const auto l = w.obj(g).child_list(list);
    return l.empty() ? std::nullopt : std::optional<ObjId>(l.front());
  };
  const auto accountant = first(world::link_names::ACCOUNTANT), lawyer = first(world::link_names::LAWYER);
  if (p == accountant || p == lawyer) {
    // The one left of the pair grows more afraid, and free staff of the victim's class grow more
    // hostile.
    const auto other = p == accountant ? lawyer : accountant;
    actions::retire(w, p);
    set_life(w, p, DEAD);
    if (other) raise(*other, true);
    const auto cls = w.obj(p).cls;
    for (ObjId id : std::vector<ObjId>(w.lists.rows[FREE_ROW]))
      if (w.obj(id).cls == cls) raise(id, false);
    return true;
  }
  if (listed(w, g, world::link_names::HOODS_A, p) || listed(w, g, world::link_names::HOODS_B, p)) {
    actions::retire(w, p);
    set_life(w, p, DEAD);
    // The fear spreads to the gang's hoods_a whichever of the two lists the victim came from.
    for (ObjId id : copy_of(w, g, world::link_names::HOODS_A)) raise(id, true);
    return true;
  }
  for (std::string_view lts : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (ObjId lt : copy_of(w, g, lts)) {
      if (lt == p) {
        // While the squad is still together, as release_squad empties the lists that fear_team
        // reads.
        if (wide) fear_team(w, lt, slot);
        release_squad(w, g, lt);
        actions::retire(w, lt);
        set_life(w, lt, DEAD);
        // Only the death of a lieutenant in the first list frightens the others there.
        if (lts == world::link_names::LIEUTENANTS_A)
          for (ObjId id : copy_of(w, g, world::link_names::LIEUTENANTS_A)) raise(id, true);
        return true;
      }
      const auto found = find_in_squad(w, lt, {world::link_names::HOODS, world::link_names::HOODS_A}, [&](ObjId m) { return m == p; });
      if (!found) continue;
      squad_lists::remove_from(w, p, {found->owner, found->list}, [&](world::World& v) {
        // A gangster's hoods go to the pool before he is retired, so they do not stay under him.
        if (v.obj(p).cls == Class::Gangster) hoods_114_to_pool(v, g, p);
        actions::retire(v, p);
      });
      // The lieutenant grows more hostile for the loss, and fear_team then raises his fear
      // together with that of his squad.
      raise(lt, false);
      if (wide) fear_team(w, lt, slot);
      return true;
    }
  return false;
}

}  // namespace sim::gangs::roster
