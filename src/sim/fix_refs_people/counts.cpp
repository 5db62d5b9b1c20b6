/*
 * Hands three person-reference repairs to base::not_built, each with its own qualified name as the
 * text; the world, the id and the counts are not touched here.
 */
#include "sim/fix_refs_people/counts.hpp"

#include "base/fatal.hpp"

namespace sim::fix_refs_people {

void hoodbase_fix(world::World&, world::object::ObjId, PersonFixCounts&) {
  base::not_built("sim::fix_refs_people::hoodbase_fix");
}
void fix_follow_replaced(world::World&, world::object::ObjId, std::string_view, PersonFixCounts&) {
  base::not_built("sim::fix_refs_people::fix_follow_replaced");
}
void slot54(world::World&, world::object::ObjId, PersonFixCounts&) { base::not_built("sim::fix_refs_people::slot54"); }

}  // namespace sim::fix_refs_people
