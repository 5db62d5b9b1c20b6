/*
 * Writes the members in ascending order between braces, separated by commas; an empty set gives
 * {}.
 */
#include "sim/world/id_set.hpp"

#include "base/text.hpp"

namespace sim::world::id_set {

std::string IdSet::debug() const {
  std::string out = "{";
  bool first = true;
  for (std::uint32_t id : *this) {
    if (!first) out += ", ";
    first = false;
    out += base::cat(id);
  }
  out += '}';
  return out;
}

}  // namespace sim::world::id_set
