#pragma once
// Projectiles: charges thrown at a spot or placed at a building, moved on a
// height arc every tick and, when their time is up, burning or killing the
// people around the spot or attacking the building they fell on.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::core::rng {
struct GameRng;
}
namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}
namespace sim::vehicles::vehicle {
class SpriteFrames;
}

namespace sim::combat::projectile {

using world::goals::Pos;
using world::object::ObjId;

// The record kind of a projectile's entity header.
inline constexpr std::uint8_t RECORD_KIND = 5;
// The link that names the thrower.
inline constexpr std::string_view THROWER = world::link_names::AT_28;

// The working copy of one projectile.
struct State {
  bool has_thrower = false;
  std::uint32_t thrower = 0;  // object slot
  std::int32_t length = 0;    // flight or burn time in steps
  std::int32_t elapsed = 0;
  Pos pos;
  std::uint16_t row = 0;  // animation row
  std::int16_t dx = 0;    // sub-tile units a step
  std::int16_t dy = 0;
  std::uint8_t kind = 0;  // 0 fire bomb, 1 placed charge, 2 flame, 3 bomb
  std::uint8_t dir = 0;
  std::uint8_t frame = 0;
  std::uint8_t dir_b = 0;
  std::uint8_t column = 0;  // 0 flying, 1 landed
  std::uint8_t height = 0;
  std::uint8_t hits_buildings = 0;
  bool operator==(const State&) const = default;
};

// Results of a tick.
inline constexpr std::uint8_t KEEP = 254, GONE = 255, BURN = 0, KILL = 1, ATTACK = 2;

struct TickResult {
  std::uint8_t result = KEEP;
  std::uint8_t impact = 0;  // the building attack's kind
  bool operator==(const TickResult&) const = default;
};

// Height above the ground at elapsed of length steps.
std::uint8_t arc_height(std::int32_t elapsed, std::int32_t length);
// (dir, dir_b) by the signs of the target's offset from the start.
std::pair<std::uint8_t, std::uint8_t> dir_bytes(std::int32_t sx, std::int32_t sy);

// A frame-count service without entries.
const vehicles::vehicle::SpriteFrames& no_frames();

// A new projectile: thrown at `target`, or placed at `start` without one.
// Only a placed flame (kind 2) draws: six draws.
State setup(std::uint8_t kind, const Pos& start, const std::optional<Pos>& target, bool has_thrower,
            std::uint32_t thrower, std::uint8_t hits_buildings, std::span<const std::int32_t> sin,
            const vehicles::vehicle::SpriteFrames& frames, core::rng::GameRng& rng);
// Puts the projectile into the world: a class-3 object, listed and synced.
ObjId spawn(world::World& world, const State& state);

// The state of a class-3 object; none for any other object.
std::optional<State> load(const world::World& world, ObjId id);
// Writes the state back into the object, its thrower link and the world's
// hits-buildings map.
void store(world::World& world, ObjId id, const State& state);

// The map tile kind under a position; none off the map.
using HitWorld = std::function<std::optional<std::uint8_t>(const Pos&)>;
// One tick of `step` steps.
TickResult tick(State& state, std::uint8_t step, const vehicles::vehicle::SpriteFrames& frames,
                const HitWorld& hit_world);
// The people within 39 sub-tile units on both axes of pos, visiting the
// tiles r apart (with r 0 the tile itself nine times).
std::vector<ObjId> reached(const world::World& world, const Pos& pos, std::uint8_t reach);

// One tick of every projectile; the correction GC1 makes the reach 1.
void world_step(world::World& world, people::PeopleRun& run, const vehicles::vehicle::SpriteFrames& frames,
                bool fix_gc1);

}  // namespace sim::combat::projectile
