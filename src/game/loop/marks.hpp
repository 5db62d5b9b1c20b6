#pragma once
// The loop's step after a street frame: the mark states the frame computed
// go into their objects, so that the next frame's marks step on from them.
#include <cstdint>
#include <span>
#include <utility>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace game::loop {

// Stores each (object, state) in order into the hood base record's flags
// word; dead objects and classes without a hood base record are left alone.
void store_marks(sim::world::World& w, std::span<const std::pair<sim::world::object::ObjId, std::uint32_t>> seen);

}  // namespace game::loop
