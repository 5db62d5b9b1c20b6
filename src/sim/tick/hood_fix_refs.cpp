/*
 * Repairs a gangster's references and then those of his hoods, adding everything up in one counts
 * object.
 */
#include "sim/tick/hood_fix_refs.hpp"

#include <vector>

#include "sim/world/world.hpp"

namespace sim::tick::hood_fix_refs {

fix_refs_people::PersonFixCounts gangster_tick_fix(world::World& w, world::object::ObjId id) {
  fix_refs_people::PersonFixCounts counts;
  fix_refs_people::hoodbase_fix(w, id, counts);
  fix_refs_people::fix_follow_replaced(w, id, "+0xC0", counts);
  fix_refs_people::fix_follow_replaced(w, id, "+0xBC", counts);
  const auto list = w.obj(id).child_list("hoods");
  // A copy, because slot54 gets the world to change while this loop runs.
  const std::vector<world::object::ObjId> hoods(list.begin(), list.end());
  // The range check must come before is_dead, which takes the id.
  for (auto m : hoods)
    if (m < w.objects.size() && !w.is_dead(m)) fix_refs_people::slot54(w, m, counts);
  return counts;
}

}  // namespace sim::tick::hood_fix_refs
