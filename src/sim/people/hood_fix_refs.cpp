/*
 * Repairs a gangster's own references first, then those of his listed members, adding all results
 * into one count.
 */
#include "sim/people/hood_fix_refs.hpp"

#include <vector>

#include "base/scratch.hpp"
#include "sim/world/world.hpp"

namespace sim::people::hood_fix_refs {

lifecycle::fix_refs_people::PersonFixCounts gangster_tick_fix(world::World& w, world::object::ObjId id) {
  namespace fp = lifecycle::fix_refs_people;
  fp::PersonFixCounts counts;
  fp::hoodbase_fix(w, id, counts);
  fp::fix_follow_replaced(w, id, world::link_names::AT_C0, counts);
  fp::fix_follow_replaced(w, id, world::link_names::AT_BC, counts);
  const auto list = w.obj(id).child_list(world::link_names::HOODS);
  base::Scratch<std::vector<world::object::ObjId>> hoods;
  // Copied before the repairs, since these can alter links while the loop runs. Ids past the
  // object table and dead members are skipped.
  hoods->assign(list.begin(), list.end());
  for (auto m : *hoods)
    if (m < w.objects.size() && !w.is_dead(m)) fp::slot54(w, m, counts);
  return counts;
}

}  // namespace sim::people::hood_fix_refs
