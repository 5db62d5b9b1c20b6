// Removing an object from the world with everything it owns.
#include "sim/gangs/remove_object.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/law/event_links.hpp"
#include "sim/vehicles/vehicle_retire.hpp"
#include "sim/world/edit.hpp"
#include "sim/world/id_search.hpp"
#include "sim/world/world.hpp"

namespace sim::gangs {

using namespace world;

using object::Class;
using object::ObjId;

void remove_object(World& w, ObjId x) {
  Removals batch(w);
  batch.remove(x);
  batch.finish();
}

void Removals::remove(ObjId x) {
  World& w = w_;
  (void)w.obj(x);  // stops for an id out of range
  work_.assign(1, x);
  removed_.clear();
  while (!work_.empty()) {
    ObjId c = work_.back();
    work_.pop_back();
    (void)w.obj(c);
    if (!w.dead.insert(c)) continue;

    if (const auto* event = w.objects[c].data.get<Class::CrimeEvent>()) {
      auto investigator = law::event_links::investigator_link(w.objects[c]);
      if (auto y = investigator ? investigator->to() : std::nullopt)
        edit::clear_crime_event_investigator(event->owner != 0, w.objects.at_mut(*y));
    }
    w.tile_people.mark(c);
    removed_.push_back(c);

    auto vehicles = edit::dtor_vehicle_children(w.objects.at_mut(c));
    for (ObjId v : vehicles) vehicles::vehicle_retire::retire_vehicle(w, v, false);

    for (const auto& list : w.objects[c].children) work_.insert(work_.end(), list.ids.begin(), list.ids.end());

    // The graveyard may still hold ids removed before; c is not one of them.
    Class cls = w.objects[c].cls;
    if ((cls == Class::Tram || cls == Class::Truck || cls == Class::Car) &&
        id_search::find(w.lists.rows[11], c) == w.lists.rows[11].size())
      w.retired_vehicles.push_back(c);
  }

  if (auto owner = w.objects[x].owner) {
    auto& holder = w.objects.at_mut(owner->id);
    for (auto& list : holder.children)
      if (list.field == owner->field) {
        id_search::erase(list.ids, x);
        break;
      }
  }
  if (removed_.empty()) return;

  for (ObjId c : removed_) gone_.insert(c);
  // The ids removed before are gone from these already, so the whole set
  // stands for this removal's.
  auto is_gone = [&](ObjId id) { return gone_.contains(id); };
  for (auto* single : {&w.lists.mayor, &w.lists.police, &w.lists.fbi})
    if (*single && is_gone(**single)) single->reset();
  for (auto& slot : w.gang_slots)
    std::erase_if(slot.deliveries, [&](const Delivery& d) { return is_gone(d.vehicle); });

  if (w.index.dirty) {
    // Only a rebuild clears the flag, so later removals of the batch wait too.
    for (ObjId c : removed_) index_gone_.insert(c);
  } else {
    for (ObjId c : removed_)
      if (auto g = w.objects[c].game_id)
        for (auto* t : {&w.index.by_id, &w.index.events_21, &w.index.events_22}) t->erase_if(*g, c);
  }
}

void Removals::finish() {
  World& w = w_;
  if (!gone_.empty()) {
    // One object gone (the common case) is looked for by value, which is
    // much cheaper than a set lookup for every entry of the lists.
    if (gone_.size() == 1) {
      const ObjId only = *gone_.begin();
      for (std::size_t row = 0; row < 15; ++row) id_search::erase(w.lists.rows[row], only);
    } else {
      for (std::size_t row = 0; row < 15; ++row)
        std::erase_if(w.lists.rows[row], [&](ObjId id) { return gone_.contains(id); });
    }
    gone_ = {};
  }
  if (!index_gone_.empty()) {
    for (auto* t : {&w.index.by_id, &w.index.events_21, &w.index.events_22}) t->erase_slots(index_gone_);
    index_gone_ = {};
  }
}

}  // namespace sim::gangs
