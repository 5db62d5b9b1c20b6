#pragma once
// The movement state of a road vehicle while it is driven: its waypoints,
// its heading as fixed-point steps, its speed and its place in a manoeuvre
// script; driving straight to the next waypoint and playing scripts.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/map/path/path.hpp"
#include "sim/world/maneuvers.hpp"

namespace sim::vehicles::vehicle_move {

// A position being moved: the offsets may leave 0..95 until normalised.
struct MovePos {
  std::int16_t x = 0, y = 0;
  std::int16_t sx = 0, sy = 0;
  // Folds the offsets back into 0..95 by the carry rule.
  void normalise();
  static MovePos from(const world::Pos& p) { return MovePos{p.x, p.y, p.sx, p.sy}; }
  world::Pos pos() const;  // of a normalised position
  bool operator==(const MovePos&) const = default;
};

using StepTable = std::span<const std::int32_t>;  // 33 entries, 16.16

struct Mover {
  std::vector<world::Waypoint> waypoints;  // the first is the next target
  std::uint32_t flags = 0;   // bit 0 picks a fast limit, bit 1 a script runs
  std::uint32_t flags2 = 0;  // bit 2 fast scripts allowed, bit 7 inner lanes
  std::int32_t step_x = 0, step_y = 0;  // per fine unit, 16.16; the major axis 65536
  std::int32_t sign_x = 0, sign_y = 0;
  std::int32_t frac = 0;
  std::int32_t minor_sign = 0;
  std::int32_t step_left = 0;
  std::uint16_t script = 0, step = 0, action = 0;
  std::array<std::uint8_t, 2> fast_limits{};
  std::uint8_t dir = 0;  // 0 north, count/4 east, count/2 south, 3 count/4 west
  std::uint8_t aux = 0;
  std::uint8_t speed = 0, eff_speed = 0;
  std::uint8_t wait = 0;
  std::uint8_t dir_count = 0;  // 0 counts as 1
  std::uint8_t dir_shift = 0;

  bool diagonal() const { return step_x == step_y; }
  std::uint32_t count() const { return dir_count == 0 ? 1u : dir_count; }
  void turn(std::uint32_t t) { dir = static_cast<std::uint8_t>((dir + t) % count()); }

  void set_axis(StepTable table);
  void advance(std::int32_t d, MovePos& p);
  void script_start(std::uint16_t number, const world::Maneuvers& m, StepTable table);
  void script_items(std::int32_t remaining, const world::Maneuvers& m, StepTable table);
  std::int32_t script_step(std::int32_t d, MovePos& p, const world::Maneuvers& m, StepTable table);
  std::int32_t drive_script(std::int32_t d, MovePos& p, std::uint32_t ticks, const world::Maneuvers& m, StepTable table);
  std::int32_t drive_straight(std::int32_t d, MovePos& p, bool adjust, std::uint8_t lane);

  bool operator==(const Mover&) const = default;
};

}  // namespace sim::vehicles::vehicle_move
