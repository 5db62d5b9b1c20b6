/*
 * Counts cases per note text; a note enters the map at its first hit, and asking for a count never
 * adds one.
 */
#include "sim/people/stubs.hpp"

namespace sim::people {

std::uint64_t Stubs::hit(std::string_view note) {
  auto it = counts.find(note);
  if (it == counts.end()) it = counts.emplace(std::string(note), 0).first;
  return ++it->second;
}

std::uint64_t Stubs::count(std::string_view note) const {
  auto it = counts.find(note);
  return it == counts.end() ? 0 : it->second;
}

}  // namespace sim::people
