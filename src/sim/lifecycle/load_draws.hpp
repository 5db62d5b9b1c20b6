#pragma once
// The number of random draws the loader of a saved game or a scenario makes
// while it rebuilds the city, counted from the loaded world alone.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::lifecycle::load_draws {

// Draws the loader makes for the world (32-bit sum).
std::uint32_t loader_draws(const world::World& world);

// Draws the scenario loader makes for one gang's vehicles.
std::uint32_t scenario_placed_vehicles(const world::World& world, world::object::ObjId gang);

// In a scenario world, the index of the draw at which the loader places the
// train; none in the saved layout or when the count is too small.
std::optional<std::uint32_t> scenario_train_place_draw_index(const world::World& world);

}  // namespace sim::lifecycle::load_draws
