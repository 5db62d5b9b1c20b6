#pragma once
// Street paths: short lists of straight runs along the street grid between
// two places, across the river by a bridge; and the waypoints of vehicles'
// drive plans with the stop sequence they append when they park.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "sim/world/pos.hpp"
#include "sim/world/waypoint.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::map::path {

// One run of a street path: walk in direction (step_x, step_y) to `pos`.
struct Goal {
  world::Pos pos;
  std::uint8_t flags = 0;  // 0 street runs, 1 connecting pieces
  std::int8_t step_x = 0;
  std::int8_t step_y = 0;
  std::uint8_t kind = 0;    // the caller's kind byte
  std::uint8_t second = 0;  // the caller's second byte (0 on connecting pieces)
  bool operator==(const Goal&) const = default;
};

// A path under construction. Runs are pushed at the front, so a path is
// built from its end back and reads from start to end from the front.
struct PathSteps {
  std::deque<Goal> runs;
  std::uint16_t base = 0;  // goals the person already has
  bool river = false;      // set by the legs
  std::size_t counted() const { return runs.size() + base; }
};

// Plans the runs from s to e; false when a needed door was not found or
// the street part failed (the runs pushed so far stay).
bool plan_with(PathSteps& path, const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& s,
               const world::Pos& e, std::uint8_t kind, std::uint8_t second, bool gm2);

// The street part between two street points, over bridges where the ends
// lie on opposite banks. Mode 1: only walkable streets.
bool walk(PathSteps& path, const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& a, const world::Pos& b,
          std::uint8_t kind, std::uint8_t second, std::uint8_t mode);
// Where to cross the river from a toward t.
std::optional<world::Pos> bridge(const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& a,
                                     const world::Pos& t);
// Around the river's band: 1 done, 2 failed.
std::uint8_t river_leg(PathSteps& path, const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& a,
                       const world::Pos& t, std::uint8_t kind, std::uint8_t second, std::uint8_t mode);
// One leg on one bank, built backwards from t.
bool leg(PathSteps& path, const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& a, const world::Pos& t,
         std::uint8_t kind, std::uint8_t second, std::uint8_t mode);
// The L-shaped walk from p to q: at most two runs.
void straight(PathSteps& path, const world::map::Map& map, const world::Pos& p, const world::Pos& q,
              std::uint8_t kind, std::uint8_t flags);

// Appends the stop sequence at s after the plan's previous point r.
void add_stop(std::vector<world::Waypoint>& list, const world::Pos& s, std::uint8_t s1, std::uint8_t s2,
              const world::Pos& r);

}  // namespace sim::map::path
