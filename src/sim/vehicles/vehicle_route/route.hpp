#pragma once
// The vehicle route search: from a position to a destination on the street
// grid, by the straight-run router away from the river and by the bounded
// ray search near it and across a bridge; then the lanes of every waypoint,
// the turn markers at the bends and the lane of the last waypoint.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/map/path/path.hpp"
#include "sim/vehicles/vehicle_route/road_map.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::vehicles::vehicle_route {

using world::Waypoint;
using Heading = std::pair<std::int8_t, std::int8_t>;

// Outcome of a search. method: -1 failed, 0 no bridge found (or nothing to
// do), 1 straight-run router, 2 ray search, 3 two ray searches over a bridge.
// aux: for method 3 the waypoints the first leg appended, else the
// destination as given (x | y << 16 | sx << 32 | sy << 40).
struct RouteResult {
  bool ok = false;
  std::int64_t method = 0;
  std::uint64_t aux = 0;
  bool operator==(const RouteResult&) const = default;
};

// The packed form of a position in `aux`.
std::uint64_t pack_pos(const Pos& p);

// Appends the route from start to dest (dest may move to where the route
// ends). `kind` is the straight-run router's kind of its last waypoint;
// (dx0, dy0) the heading, both 0 for none.
RouteResult route_shaped(const RoadMap& rm, core::rng::GameRng& rng, std::vector<Waypoint>& route, const Pos& start,
                         Pos& dest, std::uint8_t kind, std::int8_t dx0, std::int8_t dy0);
// (method is not -1, ok).
std::pair<bool, bool> route(const RoadMap& rm, core::rng::GameRng& rng, std::vector<Waypoint>& route, const Pos& start,
                            Pos& dest, std::uint8_t kind, std::int8_t dx0, std::int8_t dy0);

// The ray search; `heading` is the start heading and becomes the heading at
// arrival. True when a path was appended.
bool route_slow(const RoadMap& rm, std::vector<Waypoint>& route, const Pos& start, const Pos& dest, Heading& heading,
                bool first_cell_free);
// Where to cross the river from start toward the destination tile.
std::optional<Pos> route_bridge(const RoadMap& rm, const Pos& start, const Pos& dest);
// Lane offsets of every waypoint from the first drive point on; false where
// a waypoint's tile allows no lane (the later ones keep theirs).
bool route_lanes(const RoadMap& rm, core::rng::GameRng& rng, std::vector<Waypoint>& route, const Pos& start);
// Turn markers at the bends; false for fewer than two waypoints or none to drive.
bool route_corners(std::vector<Waypoint>& route);

// A turn marker: 1 for a left turn, 0 for a right one.
constexpr Waypoint turn_marker(std::uint8_t left) { return Waypoint{Pos::none(), 1, left, 0, 0, 0}; }

}  // namespace sim::vehicles::vehicle_route
