/*
 * Writes a frame's mark states into the flags of the people and gangs they name, skipping ids
 * without a living object.
 */
#include "game/loop/marks.hpp"

#include "sim/world/world.hpp"

namespace game::loop {

void store_marks(sim::world::World& w, std::span<const std::pair<sim::world::object::ObjId, std::uint32_t>> seen) {
  using sim::world::object::Class;
  for (const auto& [id, state] : seen) {
    // The size test comes first, so no lookup gets an id past the list.
    if (id >= w.objects.size() || w.is_dead(id)) continue;
    const Class c = w.obj(id).cls;
    if (c != Class::Accountant && c != Class::Lawyer && c != Class::Gangster && c != Class::Hood && c != Class::Gang &&
        c != Class::Lieutenant)
      continue;
    if (auto* h = w.obj_mut(id).data.part<formats::save::objects::person::HoodBase>()) h->flags = state;
  }
}

}  // namespace game::loop
