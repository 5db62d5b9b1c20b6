#pragma once
// The gangs of a new city.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sim/city_gen/new_city/build.hpp"

namespace sim::world {
struct World;
}

namespace sim::city_gen::new_city::gangs {

// A name by kind (1 first name, 2 surname, 3 nickname), index, name group
// and sex; nothing when there is none.
using NameSource = std::function<std::optional<std::string>(std::uint8_t kind, std::uint8_t index,
                                                            std::uint8_t group, bool female)>;

// Names every gang without a chosen leader after its leader.
void gang_names(world::World& w, const build::NewGameSettings& settings, const NameSource& names);

}  // namespace sim::city_gen::new_city::gangs
