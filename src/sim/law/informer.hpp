#pragma once
// The informers of the city.
#include <array>
#include <optional>

#include "formats/save/objects/field_types.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::informer {

// The door of each of gang slots 0 to 3's headquarters; none for a slot
// without a gang or a gang without one.
std::array<std::optional<formats::save::objects::Pos>, 4> hq_doors(const world::World& w);

}  // namespace sim::law::informer
