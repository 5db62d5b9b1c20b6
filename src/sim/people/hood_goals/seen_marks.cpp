/*
 * Records that a gang saw a person, as a mark byte on him and as counts on the gang's record, and
 * later takes the counts back. Both functions use the same kind, slot and turf tests, so a change
 * to one must be made in the other or the counts drift apart.
 */
#include "sim/people/hood_goals/seen_marks.hpp"

#include "sim/people/hood_goals/sight.hpp"
#include "sim/world/world.hpp"

namespace sim::people::hood_goals {

void seen_by_gang(world::World& world, world::object::ObjId person, std::uint8_t gang) {
  using world::object::Class;
  if (gang >= sighting_slots(world)) return;
  if (world.obj(person).cls != Class::Actor && world.obj(person).data.civilian())
    world.obj_mut(person).data.civilian()->seen_by_gang[gang] = SEEN_MARK;
  const auto* a = world.obj(person).data.actor();
  // The slot count needs its own test: sighting_slots answers 4 for a world with one gang slot, so
  // slot 2 would pass the first check and index past the end.
  if (!a || a->base.kind < 0x1A || a->base.kind > 0x1F || gang >= world.gang_slots.size()) return;
  const world::object::ObjId g = world.gang_slots[gang].gang;
  if (world.obj(g).cls != Class::Gang) return;
  const auto* h = world.obj(person).data.part<formats::save::objects::person::HoodBase>();
  const bool own = h && h->turf_slot == gang;
  auto* rec = world.obj_mut(g).data.get<Class::Gang>();
  ++rec->sightings;
  if (own) ++rec->turf_sightings;
}

void unseen_by_gang(world::World& world, world::object::ObjId person, std::uint8_t gang) {
  using world::object::Class;
  if (gang >= sighting_slots(world) || gang >= world.gang_slots.size()) return;
  const auto* a = world.obj(person).data.actor();
  if (!a || a->base.kind < 0x1A || a->base.kind > 0x1F) return;
  const world::object::ObjId g = world.gang_slots[gang].gang;
  if (world.obj(g).cls != Class::Gang) return;
  const auto* h = world.obj(person).data.part<formats::save::objects::person::HoodBase>();
  const bool own = h && h->turf_slot == gang;
  auto* rec = world.obj_mut(g).data.get<Class::Gang>();
  --rec->sightings;
  if (own) --rec->turf_sightings;
}

}  // namespace sim::people::hood_goals
