#include "sim/law/patrol/engine.hpp"

namespace sim::law::patrol::engine {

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

bool fire_frame(std::uint8_t weapon, std::uint8_t action, std::uint8_t frame) {
  const bool usual = (action == 12 && frame == 4) || (action == 14 && frame == 8);
  switch (weapon) {
    case 0:
    case 11: return action == 15 || action == 16 ? frame == 4 : usual;
    case 1:
    case 2: return frame == 5 || usual;
    case 3:
    case 9: return frame == 1 || usual;
    case 4:
    case 5: return frame == 4 || (action == 14 && frame == 8);
    case 6: return frame == 7 || usual;
    case 10: return frame == 0 || frame == 3 || usual;
    default: return usual;
  }
}

}  // namespace sim::law::patrol::engine
