// Removing an object from the world with everything it owns.
#include "sim/gangs/remove_object.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/law/event_links.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/world/edit.hpp"
#include "sim/world/world.hpp"

namespace sim::gangs {

using namespace world;

using object::Class;
using object::ObjId;

void remove_object(World& w, ObjId x) {
  (void)w.obj(x);  // stops for an id out of range
  std::vector<ObjId> work{x};
  std::vector<ObjId> removed;
  while (!work.empty()) {
    ObjId c = work.back();
    work.pop_back();
    (void)w.obj(c);
    if (!w.dead.insert(c)) continue;

    if (const auto* event = w.objects[c].data.get<Class::CrimeEvent>()) {
      auto investigator = law::event_links::investigator_link(w.objects[c]);
      if (auto y = investigator ? investigator->to() : std::nullopt)
        edit::clear_crime_event_investigator(event->owner != 0, w.objects.at_mut(*y));
    }
    w.tile_people.mark(c);
    removed.push_back(c);

    auto vehicles = edit::dtor_vehicle_children(w.objects.at_mut(c));
    for (ObjId v : vehicles) vehicles::vehicle_retire::retire_vehicle(w, v, false);

    for (const auto& list : w.objects[c].children) work.insert(work.end(), list.ids.begin(), list.ids.end());

    Class cls = w.objects[c].cls;
    if ((cls == Class::Tram || cls == Class::Truck || cls == Class::Car) &&
        std::find(w.lists.rows[11].begin(), w.lists.rows[11].end(), c) == w.lists.rows[11].end())
      w.retired_vehicles.push_back(c);
  }

  if (auto owner = w.objects[x].owner) {
    auto& holder = w.objects.at_mut(owner->id);
    for (auto& list : holder.children)
      if (list.field == owner->field) {
        std::erase(list.ids, x);
        break;
      }
  }
  if (removed.empty()) return;

  id_set::IdSet gone;
  for (ObjId c : removed) gone.insert(c);
  auto is_gone = [&](ObjId id) { return gone.contains(id); };
  // One object gone (the common case) is looked for by value, which is much
  // cheaper than a set lookup for every entry of the lists.
  if (removed.size() == 1) {
    for (std::size_t row = 0; row < 15; ++row) std::erase(w.lists.rows[row], removed.front());
  } else {
    for (std::size_t row = 0; row < 15; ++row) std::erase_if(w.lists.rows[row], is_gone);
  }
  for (auto* single : {&w.lists.mayor, &w.lists.police, &w.lists.fbi})
    if (*single && is_gone(**single)) single->reset();
  for (auto& slot : w.gang_slots)
    std::erase_if(slot.deliveries, [&](const Delivery& d) { return is_gone(d.vehicle); });

  auto tables = {&w.index.by_id, &w.index.events_21, &w.index.events_22};
  if (w.index.dirty) {
    for (auto* t : tables) t->erase_slots(gone);
  } else {
    for (ObjId c : removed)
      if (auto g = w.objects[c].game_id)
        for (auto* t : tables) t->erase_if(*g, c);
  }
}

}  // namespace sim::gangs
