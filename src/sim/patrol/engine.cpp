/*
 * Decides whether a person who follows a leader should change pace, by how far he is behind on the
 * leader's axis of movement. keep_pace measures that distance in fine units, 96 to a tile, and
 * compares it with limits that depend on his current pace.
 */
#include "sim/patrol/engine.hpp"

#include "base/fatal.hpp"

namespace sim::patrol::engine {

namespace {

std::int32_t fine(std::int16_t tile, std::uint8_t offset) { return std::int32_t{tile} * 96 + offset; }

PaceAnswer to(std::uint8_t state) { return {1, state}; }

}  // namespace

PaceAnswer keep_pace(const PaceInput& in) {
  if (in.active == 0 || in.head_walk == 0) return {};
  const bool leader_walks = in.leader_has_order != 0 && in.leader_has_head != 0 && in.leader_head_kind == 2;
  const bool diagonal = (in.step_x != 0 && in.step_y != 0) || (in.leader_step_x != 0 && in.leader_step_y != 0);
  if (!(leader_walks && (in.path_kind != 0 || in.leader_path_kind == 0) && !diagonal))
    return to(in.path_kind != 0 ? 1 : 0);
  // Along the leader's axis: how far the person is behind, in fine units.
  std::int32_t m = 0;
  if (in.leader_step_x != 0)
    m = (fine(in.leader_x, in.leader_sx) - fine(in.x, in.sx)) * in.leader_step_x;
  else
    m = (fine(in.leader_y, in.leader_sy) - fine(in.y, in.sy)) * in.leader_step_y;
  const bool pave = in.on_pavement != 0;
  if (in.path_kind != 0) {
    // The limits for speeding up and slowing down lie apart, so that a person near one of them
    // does not switch to and fro. One tile behind gives m = 96, which takes pace 0 to 1; he drops
    // back only once m is below -32.
    if (in.pace == 0 && m > 64) return to(1);
    if (in.pace == 1 && m < -32) return to(0);
    return {};
  }
  switch (in.pace) {
    case 0:
      if (m > 64) return to(1);
      if (m < -64 && pave) return {2, 0};
      return {};
    case 1:
      if (m < -32 && pave) return {2, 0};
      if (m >= -31 && m < 32) return to(0);
      return {};
    case 2:
      if (m > 42) return to(1);
      if (m >= -31 && m < 32) return to(0);
      return {};
    default: return {};
  }
}

bool fire_frame(std::uint8_t, std::uint8_t, std::uint8_t) { base::not_built("sim::patrol::engine::fire_frame"); }

}  // namespace sim::patrol::engine
