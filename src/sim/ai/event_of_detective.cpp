/*
 * Searches the police object's event list in order and returns the first event whose investigator
 * link points at the person, passing over ids beyond the object table.
 */
#include "sim/ai/event_of_detective.hpp"

#include "sim/law/event_links.hpp"
#include "sim/world/world.hpp"

namespace sim::ai {

std::optional<world::object::ObjId> event_of_detective(const world::World& w, world::object::ObjId person) {
  if (!w.lists.police || *w.lists.police >= w.objects.size()) return std::nullopt;
  for (const auto e : w.obj(*w.lists.police).child_list(world::link_names::EVENTS)) {
    if (e >= w.objects.size()) continue;
    const auto l = law::event_links::investigator_link(w.obj(e));
    if (l && l->to() == person) return e;
  }
  return std::nullopt;
}

}  // namespace sim::ai
