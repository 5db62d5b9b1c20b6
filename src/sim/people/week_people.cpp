/*
 * Picks the matching links in a single pass over the world's links; a target linked twice is
 * listed twice.
 */
#include "sim/people/week_people.hpp"

#include "sim/world/world.hpp"

namespace sim::people::week_people {

std::vector<world::object::ObjId> most_wanted(const world::World& w) {
  std::vector<world::object::ObjId> out;
  for (const auto& l : w.game_links)
    if (l.field == world::link_names::MOST_WANTED)
      if (auto t = l.target.to()) out.push_back(*t);
  return out;
}

}  // namespace sim::people::week_people
