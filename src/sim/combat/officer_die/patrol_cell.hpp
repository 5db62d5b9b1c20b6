#pragma once
// A police squad leader's place in the police object's patrol grid.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct Stubs;
}

namespace sim::combat::officer_die {

// The cell of the leader's patrol order (type 14): the mean of the set
// bits of its area grid, in cells of 4 x 4; none without a patrol order,
// for an empty grid (noted) or a grid of width 0.
std::optional<std::int32_t> patrol_cell(const world::World& world, people::Stubs& notes, const world::Person& leader);
// Takes `old` out of the cell's "grid" links of the police object and,
// with `replace`, appends `with` at its end; the cell is renumbered from 0.
void cell_replace(world::World& world, world::object::ObjId police, world::object::ObjId old, std::int32_t cell,
                  bool replace, world::object::ObjId with);

}  // namespace sim::combat::officer_die
