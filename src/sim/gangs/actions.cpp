#include "sim/gangs/actions.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/world/map.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/people/actor_message.hpp"
#include "sim/combat/building_attack/release_home.hpp"
#include "sim/people/hood_goals/seen_marks.hpp"
#include "sim/lifecycle/calls.hpp"
#include "sim/world/world.hpp"

namespace sim::gangs::actions {

using world::object::ChildList;
using world::object::ObjId;

namespace {

ChildList* first_list(world::object::Object& o, std::string_view name) {
  auto it = std::find_if(o.children.begin(), o.children.end(), [&](const ChildList& c) { return c.field == name; });
  return it == o.children.end() ? nullptr : &*it;
}

}  // namespace

void attach(world::World& w, ObjId member, ObjId owner, std::string_view list) {
  if (auto old = w.obj(member).owner)
    if (auto* from = first_list(w.obj_mut(old->id), old->field)) std::erase(from->ids, member);
  auto& holder = w.obj_mut(owner);
  auto* to = first_list(holder, list);
  if (!to) {
    holder.children.push_back(ChildList{list, {}});
    to = &holder.children.back();
  }
  if (std::find(to->ids.begin(), to->ids.end(), member) == to->ids.end()) to->ids.push_back(member);
  w.obj_mut(member).owner = world::object::Owner{owner, list};
}

void clear_links(std::vector<world::object::Link>& links, std::initializer_list<std::string_view> names) {
  std::erase_if(links, [&](const world::object::Link& l) {
    return std::find(names.begin(), names.end(), l.field) != names.end();
  });
}

void detach(world::World&, ObjId) { base::not_built("sim::gangs::actions::detach"); }

std::uint32_t gang_index(const world::World&, ObjId) { base::not_built("sim::gangs::actions::gang_index"); }

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;

constexpr std::uint8_t RETIRED = 3;
constexpr std::uint8_t GRAVEYARD_ROW = 11;
constexpr std::uint8_t LEFT_ROW = 8;

bool in_range(Class c, Class lo, Class hi) {
  return static_cast<std::uint8_t>(c) >= static_cast<std::uint8_t>(lo) &&
         static_cast<std::uint8_t>(c) <= static_cast<std::uint8_t>(hi);
}

// The person's seen list goes, and with it the gangs' sightings of its people.
void forget_sightings(world::World& w, ObjId o) {
  const Class c = w.obj(o).cls;
  if (c == Class::T1C || c == Class::Hood || c == Class::T1F) {
    const auto* h = w.obj(o).data.part<rec::HoodBase>();
    const auto e = static_cast<std::uint8_t>(h ? h->flags & 31 : 15);
    const auto seen = law::patrol::officer::seen(w, o);
    for (ObjId p : seen.list()) people::hood_goals::unseen_by_gang(w, p, e);
    law::patrol::officer::set_seen(w, o, {});
  } else if (c == Class::Actor && w.obj(o).data.actor()) {
    const std::uint8_t e = people::actor_message::tag(w, o);
    const auto seen = law::patrol::officer::seen(w, o);
    for (std::size_t j = 0; j < seen.count; ++j)
      people::hood_goals::unseen_by_gang(w, seen.ids[j], static_cast<std::uint8_t>(e >> (2 * j) & 3));
    law::patrol::officer::set_seen(w, o, {});
    people::actor_message::set_tag(w, o, 0);
    w.wide_bits.seen_tags_high.erase(o);
  }
}

}  // namespace

void retire(world::World& w, ObjId o) {
  forget_sightings(w, o);
  const Class c = w.obj(o).cls;
  if (c == Class::T1A || c == Class::T1B) {
    const auto& links = w.obj(o).links;
    auto employer = std::find_if(links.begin(), links.end(), [](const auto& l) { return l.field == "+0x74"; });
    if (employer != links.end())
      if (auto to = employer->target.to(); to && !w.is_dead(*to)) {
        auto vehicles = w.obj(o).child_list("vehicle");
        const std::vector<ObjId> copy(vehicles.begin(), vehicles.end());
        for (ObjId v : copy) attach(w, v, *to, "vehicles");
      }
  }
  if (auto* b = w.obj(o).cls == Class::T1B ? w.obj_mut(o).data.get<Class::T1B>() : nullptr) {
    b->items.clear();
    clear_links(w.obj_mut(o).links, {"items"});
  }
  if (auto* l = w.obj(o).cls == Class::T1F ? w.obj_mut(o).data.get<Class::T1F>() : nullptr) {
    l->slots.clear();
    l->slots_none = false;
    l->f_27c = 0;
    std::erase_if(w.obj_mut(o).links, [](const auto& k) { return k.field.starts_with("slots."); });
  }
  lifecycle::calls().detach(w, o);
  w.list_remove(LEFT_ROW, o);
  w.index.dirty = true;
  clear_links(w.obj_mut(o).links, {"+0xBC", "+0xC0", "+0x74", "+0x78", "+0xA4", "+0x68"});
  std::erase_if(w.obj_mut(o).links, [](const auto& k) { return k.field.starts_with("route."); });
  if (in_range(c, Class::Civilian, Class::T24))
    if (auto* person = w.obj_mut(o).data.part<rec::Person>()) person->route.reset();
  if (in_range(c, Class::T1A, Class::T1F)) {
    auto& d = w.obj_mut(o).data;
    if (auto* h = d.part<rec::HoodBase>()) h->routes.clear();
    if (auto* a = d.get<Class::T1A>()) a->routes.clear();
    if (auto* b = d.get<Class::T1B>()) b->routes.clear();
  }
  if (w.tile_links.names_2c(o)) {
    const auto map = w.place_map_shared();
    combat::building_attack::actor_release_home(w, *map, o);
  }
  if (in_range(c, Class::Actor, Class::T24))
    if (auto* a = w.obj_mut(o).data.actor()) a->bits_24b = RETIRED;
  w.tile_people.leave(o);
  w.list_add_unique(GRAVEYARD_ROW, o);
  w.index.dirty = true;
}

}  // namespace sim::gangs::actions
