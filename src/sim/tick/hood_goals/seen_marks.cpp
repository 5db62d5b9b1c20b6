/*
 * Both notices about a person being seen hand their own qualified name to base::not_built and
 * change no marks.
 */
#include "sim/tick/hood_goals/seen_marks.hpp"

#include "base/fatal.hpp"

namespace sim::tick::hood_goals {

void seen_by_gang(world::World&, world::object::ObjId, std::uint8_t) {
  base::not_built("sim::tick::hood_goals::seen_by_gang");
}
void unseen_by_gang(world::World&, world::object::ObjId, std::uint8_t) {
  base::not_built("sim::tick::hood_goals::unseen_by_gang");
}

}  // namespace sim::tick::hood_goals
