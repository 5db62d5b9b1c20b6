/*
 * Both functions pass their qualified names to base::not_built; neither reads the map, the grid or
 * a position, and pick_point itself draws nothing from the generator.
 */
#include "sim/law/patrol/point.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::point {

std::optional<world::Pos> pick_point(const world::map::Map&, core::rng::GameRng&, const formats::save::objects::BitGrid&,
                                     std::uint32_t) {
  base::not_built("sim::law::patrol::point::pick_point");
}
bool drives(const world::map::Map&, const world::Pos&, const std::optional<world::Pos>&, const world::Pos&) {
  base::not_built("sim::law::patrol::point::drives");
}

}  // namespace sim::law::patrol::point
