/*
 * Keeps a vehicle's riders as links on the vehicle object, ordered by a seat key in the link's
 * second index. The other queries start from passengers, which turns those links into an ordered
 * list of ids. Adding and removing rewrite the links and rely on the keys running from 0 without
 * gaps.
 */
#include "sim/vehicles/car_riders.hpp"

#include <algorithm>

#include "sim/world/world.hpp"

namespace sim::vehicles::car_riders {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;

namespace {

bool rider_link(const Link& l) { return l.field == RIDER_LINK; }

// An inclusive range test, so it depends on the order in which Class declares its values.
bool road_vehicle(Class c) { return c >= Class::Tram && c <= Class::Car; }

}  // namespace

std::vector<ObjId> passengers(const world::World& w, ObjId vehicle) {
  const auto* o = w.objects.get(vehicle);
  if (!o) return {};
  std::vector<std::pair<std::uint32_t, ObjId>> keyed;
  // Links whose target gives no id are skipped here, though add_passenger still counts them.
  for (const Link& l : o->links)
    if (rider_link(l))
      if (auto to = l.target.to()) keyed.emplace_back(l.at[1], *to);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ObjId> out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

bool add_passenger(world::World& w, ObjId vehicle, ObjId person) {
  const auto riders = passengers(w, vehicle);
  if (std::find(riders.begin(), riders.end(), person) != riders.end()) return false;
  auto& o = w.obj_mut(vehicle);
  // The new key is the number of rider links: keys 0, 1, 2 give the newcomer 3, the last place.
  const auto key = static_cast<std::uint32_t>(std::count_if(o.links.begin(), o.links.end(), rider_link));
  o.links.push_back(Link{RIDER_LINK, {0, key, 0}, world::object::To{person}});
  return true;
}

bool remove_passenger(world::World& w, ObjId vehicle, ObjId person) {
  const auto riders = passengers(w, vehicle);
  const bool was = std::find(riders.begin(), riders.end(), person) != riders.end();
  auto& o = w.obj_mut(vehicle);
  std::vector<Link> kept;
  for (const Link& l : o.links)
    if (rider_link(l) && l.target.to() != std::optional<ObjId>(person)) kept.push_back(l);
  std::stable_sort(kept.begin(), kept.end(), [](const Link& a, const Link& b) { return a.at[1] < b.at[1]; });
  // Renumbering closes the gap. Dropping key 1 from 0, 1, 2 leaves 0, 1, so the next rider gets 2;
  // without it, 2 would be given twice.
  for (std::uint32_t i = 0; i < kept.size(); ++i) kept[i].at[1] = i;
  std::erase_if(o.links, rider_link);
  o.links.insert(o.links.end(), kept.begin(), kept.end());
  return was;
}

std::optional<ObjId> next_after(const world::World& w, ObjId vehicle, ObjId person) {
  const auto riders = passengers(w, vehicle);
  auto it = std::find(riders.begin(), riders.end(), person);
  if (it == riders.end() || it + 1 == riders.end()) return std::nullopt;
  return *(it + 1);
}

// True also for a missing object, another class or absent vehicle data, so only a road vehicle
// whose two positions differ gives false.
bool at_its_stop(const world::World& w, ObjId object) {
  const auto* o = w.objects.get(object);
  if (!o || !road_vehicle(o->cls)) return true;
  const auto* v = o->data.vehicle();
  if (!v) return true;
  return v->base.pos.x == v->pos.x && v->base.pos.y == v->pos.y;
}

bool gets_out(const world::World& w, ObjId person) {
  const auto* o = w.objects.get(person);
  if (!o || w.is_dead(person) || !world::object::is_actor(o->cls)) return false;
  const auto* e = o->data.entity();
  if (!e) return false;
  switch (e->kind) {
    case 18: case 20: case 26: case 27: case 28: case 30: case 31: return true;
    default: return false;
  }
}

// Filters in place, so those getting out keep their seat order.
std::vector<ObjId> getting_out(const world::World& w, ObjId vehicle) {
  auto riders = passengers(w, vehicle);
  std::erase_if(riders, [&](ObjId p) { return !gets_out(w, p); });
  return riders;
}

}  // namespace sim::vehicles::car_riders
