#pragma once
// The straight-run router: drives straight from the start toward the side
// of the destination and turns where the turn test finds a street that
// leads on; one waypoint per turn and one at arrival.
#include <cstdint>
#include <vector>

#include "sim/map/path/path.hpp"
#include "sim/vehicles/vehicle_route/road_map.hpp"

namespace sim::vehicles::vehicle_route {

// At most this many cells are stepped in one call.
inline constexpr std::uint32_t ROUTE_MAIN_STEPS = 10001;

// True at arrival (dest then holds where it arrived); false at the step limit.
bool route_main(const RoadMap& rm, std::vector<world::Waypoint>& route, const Pos& start, Pos& dest,
                std::uint8_t kind, std::int8_t dx0, std::int8_t dy0);
// route_main with every round of the search run step by step, also those
// that repeat an earlier round; the same answer, slower (for tests).
bool route_main_stepwise(const RoadMap& rm, std::vector<world::Waypoint>& route, const Pos& start, Pos& dest,
                         std::uint8_t kind, std::int8_t dx0, std::int8_t dy0);
// Whether turning at q toward side (px, py) leads somewhere useful. With
// `river_ok` false every tile looked at must lie off the river.
bool probe(const RoadMap& rm, const Pos& q, const Pos& dest, std::int8_t px, std::int8_t py, bool river_ok);
// The street kind of a tile whose street turns from (dx, dy) toward (px, py).
std::uint8_t bend_kind(std::int8_t dx, std::int8_t dy, std::int8_t px, std::int8_t py);
// A straight run moving (dx, dy) with side (px, py) ends on this tile.
bool blocked(const world::map::Map& map, const Pos& p, std::int8_t dx, std::int8_t dy, std::int8_t px, std::int8_t py);

}  // namespace sim::vehicles::vehicle_route
