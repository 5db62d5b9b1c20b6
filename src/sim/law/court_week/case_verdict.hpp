#pragma once
// The verdict of a saved court case.
#include <cstddef>
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::law::court_week {

// The verdict of case `index` of the world's court cases: 1, 2 or 3 (no
// case). Draws from the world's generator.
std::uint8_t case_verdict(world::World& w, std::size_t index);

}  // namespace sim::law::court_week
