#pragma once
// Building a whole new city over a template world.
#include <cstdint>
#include <expected>
#include <optional>

#include "sim/city_gen/new_city/build.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_city::build {

// A millisecond clock whose value the new gangs record.
using Clock = std::uint32_t (*)();

// What a build makes; the session keeps the world.
struct NewCity {
  world::World world;
};

// The new city of `seed` and `settings`, written into the template world.
std::expected<NewCity, BuildError> build_with_clock(world::World templ, std::uint32_t seed,
                                                    const NewGameSettings& settings, std::optional<Clock> clock);

}  // namespace sim::city_gen::new_city::build
