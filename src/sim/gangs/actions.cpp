/*
 * Answers who belongs to a gang, and takes people out of play. Membership is read in two
 * directions: gang_of climbs owner links, while is_lieutenant, squad_of and gang_people walk child
 * lists down from the gang. The link helpers copy or strip reference entries by field name. retire
 * uses them while it clears sightings, passes on vehicles, empties role records, detaches the
 * person and finally files them in the graveyard row.
 */
#include "sim/gangs/actions.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/world/map.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/people/actor_message.hpp"
#include "sim/combat/building_attack/release_home.hpp"
#include "sim/people/hood_goals/seen_marks.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"

namespace sim::gangs::actions {

using world::object::Class;
using world::object::ObjId;

using world::member_lists::first_list;

std::string_view name(ActionError e) { return e == ActionError::NotFound ? "NotFound" : "WrongClass"; }

std::uint32_t gang_index(const world::World& w, ObjId gang) { return map::tile_controller::gang_slot_index(w, gang); }

void unlist(world::World& w, ObjId gang, ObjId candidate) {
  // With the gw12 fault on, the candidate leaves the ANY list of the gang in every gang slot;
  // otherwise only that of `gang`.
  std::vector<ObjId> gangs;
  if (w.faults.gw12)
    for (const auto& slot : w.gang_slots) gangs.push_back(slot.gang);
  else
    gangs.push_back(gang);
  for (ObjId g : gangs)
    if (w.obj(g).child_list(world::link_names::ANY).size())
      if (auto* any = first_list(w.obj_mut(g), world::link_names::ANY)) std::erase(any->ids, candidate);
  // The owner entry is dropped only when it runs through ANY to a different gang; one that names
  // `gang` itself stays.
  if (auto o = w.obj(candidate).owner; o && o->field == world::link_names::ANY && o->id != gang) w.obj_mut(candidate).owner.reset();
}

namespace {

template <class Get>
std::optional<ObjId> gang_up(ObjId id, Get get) {
  // Owner chains end at an object without owner; the bound only guards
  // against a damaged chain that loops.
  for (std::size_t step = 0; step < 1u << 20; ++step) {
    // The class test is made on the owner, never on the starting id, so a gang passed in is not
    // reported as its own gang.
    const auto& owner = get(id).owner;
    if (!owner) return std::nullopt;
    id = owner->id;
    if (get(id).cls == Class::Gang) return id;
  }
  return std::nullopt;
}

bool holds(const world::World& w, ObjId owner, std::string_view list, ObjId id) {
  auto l = w.obj(owner).child_list(list);
  return std::find(l.begin(), l.end(), id) != l.end();
}

}  // namespace

std::optional<ObjId> gang_of(const world::World& w, ObjId id) {
  return gang_up(id, [&](ObjId i) -> const world::object::Object& { return w.obj(i); });
}

std::optional<ObjId> gang_of(std::span<const world::object::Object> objects, ObjId id) {
  return gang_up(id, [&](ObjId i) -> const world::object::Object& { return objects[i]; });
}

bool is_lieutenant(const world::World& w, ObjId gang, ObjId person) {
  return holds(w, gang, world::link_names::LIEUTENANTS_A, person) || holds(w, gang, world::link_names::LIEUTENANTS_B, person);
}

SquadPlace squad_of(const world::World& w, ObjId gang, ObjId person) {
  // The gang's own hood lists are tried first, so a person who is also in a lieutenant's team
  // still counts as Pool. The 0 beside Pool is no lieutenant's id.
  if (holds(w, gang, world::link_names::HOODS_A, person) || holds(w, gang, world::link_names::HOODS_B, person)) return {SquadPlace::Kind::Pool, 0};
  for (std::string_view lts : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (ObjId lt : w.obj(gang).child_list(lts))
      for (std::string_view team : {world::link_names::HOODS, world::link_names::HOODS_A, world::link_names::HOODS_B})
        if (holds(w, lt, team, person)) return {SquadPlace::Kind::Team, lt};
  return {};
}

namespace {

void add_unique(std::vector<ObjId>& to, ObjId id) {
  if (std::find(to.begin(), to.end(), id) == to.end()) to.push_back(id);
}

void add_list(const world::World& w, std::vector<ObjId>& to, ObjId holder, std::string_view field) {
  for (ObjId id : w.obj(holder).child_list(field)) add_unique(to, id);
}

}  // namespace

// Each person appears once, at the place of the first list that names them: the gang's direct
// lists, then each lieutenant followed by their hoods, their squads and the squads' members. The
// gang itself is not included.
std::vector<ObjId> gang_people(const world::World& w, ObjId gang) {
  std::vector<ObjId> out;
  for (std::string_view l : {world::link_names::ACCOUNTANT, world::link_names::LAWYER, world::link_names::HOODS_A, world::link_names::HOODS_B, world::link_names::GANGSTERS}) add_list(w, out, gang, l);
  for (std::string_view l : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (ObjId lt : w.obj(gang).child_list(l)) {
      add_unique(out, lt);
      add_list(w, out, lt, world::link_names::HOODS_A);
      add_list(w, out, lt, world::link_names::HOODS_B);
      for (ObjId squad : w.obj(lt).child_list(world::link_names::TYPE1C)) {
        add_unique(out, squad);
        add_list(w, out, squad, world::link_names::HOODS);
      }
    }
  return out;
}

std::vector<world::object::Link> copied_links(const world::World& w, ObjId id,
                                              std::initializer_list<std::string_view> names) {
  std::vector<world::object::Link> out;
  for (const auto& l : w.obj(id).links) {
    // SEEN links are copied at any position; other links only at position {0, 0, 0} and when
    // named. MESSAGE_SENDER counts as named without being passed in. The order of the links is
    // kept.
    const bool origin = l.at == std::array<std::uint32_t, 3>{0, 0, 0};
    const bool named = l.field == world::person_links::MESSAGE_SENDER || std::find(names.begin(), names.end(), l.field) != names.end();
    if (l.field == world::person_links::SEEN || (origin && named)) out.push_back(l);
  }
  return out;
}

// Removes every link with a listed field name, whatever its position, unlike the copy above.
void clear_links(std::vector<world::object::Link>& links, std::initializer_list<std::string_view> names) {
  std::erase_if(links, [&](const world::object::Link& l) {
    return std::find(names.begin(), names.end(), l.field) != names.end();
  });
}

void clear_links(world::World& w, ObjId id, std::initializer_list<std::string_view> names) {
  clear_links(w.obj_mut(id).links, names);
}

void copy_flags64(world::World& w, ObjId id) {
  const auto c = static_cast<std::uint8_t>(w.obj(id).cls);
  if (c < 11 || c > 30) return;
  // Bit 0 and bits 13 to 16 survive; the value 6 goes into bits 2 to 4 and bit 19 is set. An old
  // value of 0xFFFFFFFF becomes 0x9E019, and 0 becomes 0x80018.
  constexpr std::uint32_t KEPT = 1u | 0x7u << 13 | 1u << 16;
  const std::uint32_t old = people::order_chain::flags64(w, id);
  people::order_chain::set_flags64(w, id, (old & KEPT) | 6u << 2 | 1u << 19);
}

namespace {

namespace rec = formats::save::objects::person;

constexpr std::uint8_t RETIRED = 3;
// Rows of the world's lists: retire takes the person out of row 8 and adds them to row 11.
constexpr std::uint8_t GRAVEYARD_ROW = 11;
constexpr std::uint8_t LEFT_ROW = 8;

// Compares the numeric values of the enum, so reordering Class changes which records retire
// touches.
bool in_range(Class c, Class lo, Class hi) {
  return static_cast<std::uint8_t>(c) >= static_cast<std::uint8_t>(lo) &&
         static_cast<std::uint8_t>(c) <= static_cast<std::uint8_t>(hi);
}

// The person's seen list goes, and with it the gangs' sightings of its people.
void forget_sightings(world::World& w, ObjId o) {
  const Class c = w.obj(o).cls;
  if (c == Class::Gangster || c == Class::Hood || c == Class::Lieutenant) {
    const auto* h = w.obj(o).data.part<rec::HoodBase>();
    // The gang is the low five bits of the flags, or 15 when the object has no HoodBase part.
    const auto e = static_cast<std::uint8_t>(h ? h->flags & 31 : 15);
    const auto seen = law::patrol::officer::seen(w, o);
    for (ObjId p : seen.list()) people::hood_goals::unseen_by_gang(w, p, e);
    law::patrol::officer::set_seen(w, o, {});
  } else if (c == Class::Actor && w.obj(o).data.actor()) {
    const std::uint8_t e = people::actor_message::tag(w, o);
    const auto seen = law::patrol::officer::seen(w, o);
    // An actor's tag packs one two-bit gang per seen entry, lowest bits first: 0x1B gives 3, 2, 1,
    // 0 for entries 0 to 3. The tag is therefore read before it is reset below.
    for (std::size_t j = 0; j < seen.count; ++j)
      people::hood_goals::unseen_by_gang(w, seen.ids[j], static_cast<std::uint8_t>(e >> (2 * j) & 3));
    law::patrol::officer::set_seen(w, o, {});
    people::actor_message::set_tag(w, o, 0);
    w.wide_bits.seen_tags_high.erase(o);
  }
}

}  // namespace

// Takes a person out of play while the object stays in the store. The class is read once and
// steers the later steps, and each role record is emptied together with the links that belong to
// it, so neither is left describing the other.
void retire(world::World& w, ObjId o) {
  forget_sightings(w, o);
  const Class c = w.obj(o).cls;
  if (c == Class::Accountant || c == Class::Lawyer) {
    const auto& links = w.obj(o).links;
    auto employer = std::find_if(links.begin(), links.end(), [](const auto& l) { return l.field == world::link_names::GANG; });
    // Vehicles pass to the employer only if that link resolves to an object that is not dead;
    // otherwise they stay where they are.
    if (employer != links.end())
      if (auto to = employer->target.to(); to && !w.is_dead(*to)) {
        auto vehicles = w.obj(o).child_list(world::link_names::VEHICLE);
        // The ids are copied first because attach gives the vehicle a new owner, which can change
        // the list being walked.
        const std::vector<ObjId> copy(vehicles.begin(), vehicles.end());
        for (ObjId v : copy) attach(w, v, *to, world::link_names::VEHICLES);
      }
  }
  if (auto* b = w.obj(o).cls == Class::Lawyer ? w.obj_mut(o).data.get<Class::Lawyer>() : nullptr) {
    b->items.clear();
    clear_links(w.obj_mut(o).links, {world::link_names::ITEMS});
  }
  if (auto* l = w.obj(o).cls == Class::Lieutenant ? w.obj_mut(o).data.get<Class::Lieutenant>() : nullptr) {
    l->slots.clear();
    l->slots_none = false;
    l->money_own = 0;
    // Slot links carry a varying name behind a shared prefix, so they are matched by prefix; the
    // route links below are handled the same way.
    std::erase_if(w.obj_mut(o).links, [](const auto& k) { return k.field.starts_with(world::link_names::SLOTS_PREFIX); });
  }
  detach(w, o);
  w.list_remove(LEFT_ROW, o);
  w.index.dirty = true;
  clear_links(w.obj_mut(o).links, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT, world::person_links::GANG, world::person_links::FORMER_GANG, world::person_links::CAPTOR, world::link_names::AT_68});
  std::erase_if(w.obj_mut(o).links, [](const auto& k) { return k.field.starts_with(world::link_names::ROUTE_PREFIX); });
  // Route records go as well as the route links removed just above. Civilian to Informer hold a
  // single optional route, while Accountant to Lieutenant hold lists.
  if (in_range(c, Class::Civilian, Class::Informer))
    if (auto* person = w.obj_mut(o).data.part<rec::Person>()) person->route.reset();
  if (in_range(c, Class::Accountant, Class::Lieutenant)) {
    auto& d = w.obj_mut(o).data;
    if (auto* h = d.part<rec::HoodBase>()) h->routes.clear();
    if (auto* a = d.get<Class::Accountant>()) a->routes.clear();
    if (auto* b = d.get<Class::Lawyer>()) b->routes.clear();
  }
  if (w.tile_links.names_2c(o)) {
    // The local handle keeps the map available for the whole release call.
    const auto map = w.place_map_shared();
    combat::building_attack::actor_release_home(w, *map, o);
  }
  if (in_range(c, Class::Actor, Class::Informer))
    if (auto* a = w.obj_mut(o).data.actor()) world::set_life_state(*a, RETIRED);
  w.tile_people.leave(o);
  // The unique add keeps a person who is already in the graveyard row from being listed twice.
  w.list_add_unique(GRAVEYARD_ROW, o);
  w.index.dirty = true;
}

}  // namespace sim::gangs::actions
