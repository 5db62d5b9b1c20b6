#include "sim/plans/street_order.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "formats/save/objects/person_people.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/world.hpp"

namespace sim::plans::street_order {

namespace {
using world::object::Class;
namespace rec = formats::save::objects::person;

bool squad_person(Class c) { return c == Class::T1C || c == Class::Hood || c == Class::T1F; }

void mirror_marker(people::PeopleRun& run, ObjId from, ObjId to) {
  if (!run.markers) return;
  auto& index = run.markers->person_marker;
  if (const auto it = index.find(from); it != index.end()) index[to] = it->second;
}
}  // namespace

void drop_order(world::World& world, ObjId person) {
  auto& o = world.obj_mut(person);
  const auto n = static_cast<std::uint8_t>(o.cls);
  if (n >= 11 && n <= 30)
    if (auto* p = o.data.part<rec::Person>()) p->route.reset();
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field.starts_with("route."); });
}
std::optional<ObjId> from_hood(world::World& world, people::PeopleRun& run, ObjId person) {
  world.obj_mut(person);  // writes back the person's kept goals
  if (!squad_person(world.obj(person).cls)) return std::nullopt;
  const auto* carried = world.obj(person).data.part<rec::Hood>();
  if (!carried) return std::nullopt;
  rec::Type1C g;
  g.base = *carried;
  g.base.base.base.base.base.base.kind = 0x1C;
  auto& route = g.base.base.base.base.route;
  const bool had_route = route.has_value();
  if (had_route) {
    if (run.route_counter) ++*run.route_counter;
    if (route->head.f_10 == 0 && route->head.pos_14.x == -1) route.reset();
  }
  auto links = gangs::actions::copied_links(world, person, {"+0x74", "+0x78", "+0xC0"});
  if (had_route)
    for (const auto& l : world.obj(person).links)
      if (l.field.starts_with("route.")) links.push_back(l);
  const ObjId id = world.add_object(Class::T1C, world::object::ObjData(std::move(g)));
  gangs::actions::copy_flags64(world, id);
  auto& o = world.obj_mut(id);
  o.links.insert(o.links.end(), links.begin(), links.end());
  for (std::string_view list : {"hoods", "cars", "trucks"}) o.children.push_back(world::object::ChildList{list, {}});
  world.reindex();
  gangs::roster::refresh_attitudes(world, id);
  world.sync_tile(id);
  mirror_marker(run, person, id);
  return id;
}
std::optional<ObjId> hood_copy(world::World& world, people::PeopleRun& run, ObjId person) {
  if (!squad_person(world.obj(person).cls)) return std::nullopt;
  const auto* carried = world.obj(person).data.part<rec::Hood>();
  if (!carried) return std::nullopt;
  rec::Hood hood = *carried;
  hood.base.base.base.base.base.kind = 0x1D;
  if (hood.base.base.base.route && run.route_counter) ++*run.route_counter;
  auto links = gangs::actions::copied_links(world, person, {"+0x74", "+0x78", "+0xBC", "+0xC0"});
  const ObjId id = world.add_object(Class::Hood, world::object::ObjData(std::move(hood)));
  gangs::actions::copy_flags64(world, id);
  auto& own = world.obj_mut(id).links;
  own.insert(own.end(), links.begin(), links.end());
  world.reindex();
  gangs::roster::refresh_attitudes(world, id);
  mirror_marker(run, person, id);
  return id;
}
std::vector<ObjId> hoods(const world::World& world, ObjId leader) {
  const auto l = world.obj(leader).child_list("hoods");
  return {l.begin(), l.end()};
}
bool regroup_lists(world::World&, people::PeopleRun&, ObjId) {
  base::not_built("sim::plans::street_order::regroup_lists");
}
void retire(world::World& world, people::PeopleRun& run, ObjId person) {
  gangs::actions::retire(world, person);
  if (!run.markers) return;
  auto& ms = *run.markers;
  const auto it = ms.person_marker.find(person);
  if (it == ms.person_marker.end()) return;
  const std::size_t index = it->second;
  ms.person_marker.erase(it);
  if (index < ms.markers.size()) std::erase(ms.markers[index].people, person);
}

}  // namespace sim::plans::street_order
