/*
 * Renders waypoints as one line of debug text; an empty list gives "[]", and entries are parted by
 * a comma and a space.
 */
#include "sim/world/waypoint.hpp"

#include "base/text.hpp"

namespace sim::world {

std::string Waypoint::debug() const {
  return base::cat("Waypoint { kind: ", kind, ", pos: ", pos.debug(), ", b8: ", b8, ", b9: ", b9, ", dx: ", dx,
                   ", dy: ", dy, " }");
}

std::string debug(const std::vector<Waypoint>& list) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ", ";
    out += list[i].debug();
  }
  return out + "]";
}

}  // namespace sim::world
