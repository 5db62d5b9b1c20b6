/*
 * Fills the settings of a one-human game and turns build errors into short text.
 */
#include "sim/city_gen/new_city/build.hpp"

namespace sim::city_gen::new_city::build {

NewGameSettings NewGameSettings::single_player(std::uint8_t opponents, std::uint8_t human_slot) {
  NewGameSettings s;
  s.opponents = opponents;
  for (std::size_t i = 0; i < s.computer.size(); ++i) s.computer[i] = i != human_slot;
  return s;
}

std::string BuildError::debug() const {
  switch (kind) {
    case NoAssets: return "NoAssets";
    case NoPrototype: return "NoPrototype";
    case NoHq: return "NoHq";
    // Leaves the switch for the return below, which adds the population error's own text, as in
    // "Population(NoTemplate(7))".
    case Population: break;
    case Layout: return "Layout(" + layout + ")";
  }
  return "Population(" + population.debug() + ")";
}

}  // namespace sim::city_gen::new_city::build
