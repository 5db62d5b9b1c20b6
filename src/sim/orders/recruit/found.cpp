/*
 * Records a person as a gang's candidate from both sides, in the gang's child list and in the
 * person's owner link.
 */
#include "sim/orders/recruit/found.hpp"

#include <algorithm>

#include "sim/world/world.hpp"

namespace sim::orders::recruit {

void add_candidate(world::World& w, world::object::ObjId gang, world::object::ObjId person) {
  auto& g = w.obj_mut(gang);
  auto it = std::find_if(g.children.begin(), g.children.end(), [](const auto& c) { return c.field == world::link_names::ANY; });
  if (it == g.children.end()) {
    g.children.push_back({world::link_names::ANY, {person}});
  } else if (std::find(it->ids.begin(), it->ids.end(), person) == it->ids.end()) {
    it->ids.push_back(person);
  }
  auto& p = w.obj_mut(person);
  // Somebody who already has an owner keeps him and is merely listed here.
  if (!p.owner) p.owner = world::object::Owner{gang, world::link_names::ANY};
}

}  // namespace sim::orders::recruit
