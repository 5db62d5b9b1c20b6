#pragma once
// A synthetic city loaded with its computer gangs marked as its spec says.
#include <algorithm>

#include "loaded_world.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace bench {

inline sim::world::World computer_city(synth::CitySize size) {
  const synth::CitySpec spec{synth::CityLevel::Full, size, false, 1, false, false, false, false, false, true};
  sim::world::World w = loaded_world(synth::make_city(spec));
  const auto flags = synth::computer_flags(spec);
  std::copy(flags.begin(), flags.end(), w.computer_gangs.begin());
  return w;
}

}  // namespace bench
