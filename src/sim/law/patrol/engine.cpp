/*
 * Decides walking pace, firing frames, shooting phases, fall facings, shot reach and periodic
 * work. Only set_shoot_phase changes what it is given, the person and the goal; the others return
 * an answer for the caller to apply.
 */
#include "sim/law/patrol/engine.hpp"

#include "sim/combat/rules.hpp"
#include "sim/people/goals/ctx.hpp"
#include "sim/world/person.hpp"

namespace sim::law::patrol::engine {

namespace {

std::int32_t fine(std::int16_t tile, std::uint8_t offset) { return std::int32_t{tile} * 96 + offset; }

PaceAnswer to(std::uint8_t state) { return {1, state}; }

}  // namespace

PaceAnswer keep_pace(const PaceInput& in) {
  if (in.active == 0 || in.head_walk == 0) return {};
  const bool leader_walks = in.leader_has_order != 0 && in.leader_has_head != 0 && in.leader_head_kind == 2;
  const bool diagonal = (in.step_x != 0 && in.step_y != 0) || (in.leader_step_x != 0 && in.leader_step_y != 0);
  // Distance counts only while the leader walks, neither steps diagonally, and the leader has no
  // path kind that the person lacks. Otherwise the pace follows the person's own path kind.
  if (!(leader_walks && (in.path_kind != 0 || in.leader_path_kind == 0) && !diagonal))
    return to(in.path_kind != 0 ? 1 : 0);
  // Along the leader's axis: how far the person is behind, in fine units.
  std::int32_t m = 0;
  // Multiplying by the leader's step makes m positive when the person is behind: leader at tile
  // 10, person at tile 9, equal offsets and step 1 give 96. A leader with no step on either axis
  // gives 0.
  if (in.leader_step_x != 0)
    m = (fine(in.leader_x, in.leader_sx) - fine(in.x, in.sx)) * in.leader_step_x;
  else
    m = (fine(in.leader_y, in.leader_sy) - fine(in.y, in.sy)) * in.leader_step_y;
  const bool pave = in.on_pavement != 0;
  if (in.path_kind != 0) {
    // The wide band from -32 to 64 keeps the pace from flipping at small changes, and this branch
    // does not halt.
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
      // On the pavement m = -40 halts, -31 to 31 goes back to a walk, and 32 or more stays fast.
      if (m < -32 && pave) return {2, 0};
      if (m >= -31 && m < 32) return to(0);
      return {};
    case 2:
      // A person at pace 2 who is further ahead than 31 units stays there until the leader catches
      // up.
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
    // Frame 4 of any action already covers action 12, so only the action 14 case is added.
    case 5: return frame == 4 || (action == 14 && frame == 8);
    case 6: return frame == 7 || usual;
    case 10: return frame == 0 || frame == 3 || usual;
    default: return usual;
  }
}

namespace {

void halve_facing(world::Person& p) {
  // Turns 16 directions into 8: heading 10 becomes 5, with 1 as its reverse.
  p.heading = static_cast<std::uint8_t>((p.heading / 2) & 7);
  p.back_heading = static_cast<std::uint8_t>(p.heading ^ 4);
}

}  // namespace

void set_shoot_phase(world::Person& p, world::goals::Goal* g, std::uint8_t k, std::uint8_t record_weapon,
                     people::goals::GoalCtx& ctx) {
  if (g != nullptr) {
    const std::uint8_t phase = g->u8(12);
    p.frame = 0;
    // A request for phase 1 skips to phase 2 when the record's weapon equals the person's look.
    if ((k == 1 && record_weapon == p.look) || (phase == 1 && k == 2)) {
      if (phase == 1) {
        // Turns 8 directions into 16: heading 5 becomes 10, with 2 as its reverse.
        p.heading = static_cast<std::uint8_t>((p.heading * 2) & 14);
        p.back_heading = static_cast<std::uint8_t>(p.heading ^ 8);
      }
      g->set_u8(12, 2);
      p.action = PHASE_ACTION[2];
    } else if (phase == 2 && k == 5) {
      halve_facing(p);
      g->set_u8(12, 5);
      p.action = PHASE_ACTION[5];
    } else {
      if (phase == 3 && (k == 4 || k == 5)) halve_facing(p);
      g->set_u8(12, k);
      if (k == 4) {
        g->set_u8(13, CLOSE_IN_TICKS);
        p.action = close_in_action(p.look);
      } else if (k < PHASE_ACTION.size()) {
        p.action = PHASE_ACTION[k];
      }
    }
    p.anim = static_cast<std::uint8_t>(ctx.anim_index(p.look, p.action));
  }
  const std::uint8_t dirs = ctx.dir_count(p.anim);
  if (p.heading >= dirs || p.back_heading >= dirs) halve_facing(p);
  // The facings are brought into range first because the frame counts are asked for by facing.
  if (p.frame >= ctx.frame_count(p.anim, p.heading) || p.frame >= ctx.frame_count(p.anim, p.back_heading)) p.frame = 0;
}

std::pair<std::uint8_t, std::uint8_t> fall_facing(std::uint8_t facing, std::uint8_t action) {
  std::uint8_t f = 0;
  if (action < 23)
    f = static_cast<std::uint8_t>(facing | 1);
  else
    f = static_cast<std::uint8_t>((facing & 0xFE) | (action > 26 ? 1 : 0));
  // Facing 4 with action 27 gives 5 and the reverse 1.
  return {f, static_cast<std::uint8_t>((f & 7) ^ 4)};
}

bool can_shoot(std::span<const std::vector<std::int32_t>> range, std::uint8_t weapon, std::int32_t distance, bool armed) {
  if (!armed) return false;
  const auto row = combat::rules::shot_row(weapon);
  if (!row || weapon == 6 || *row >= range.size()) return false;
  // A distance of 200 reads entry 2; an entry beyond the row means out of reach.
  const auto at = static_cast<std::size_t>((distance / 96) % 256);
  return at < range[*row].size() && range[*row][at] > 0;
}

std::uint32_t schedule(bool fbi, std::uint8_t kind, std::uint8_t c, std::uint8_t speed) {
  const std::uint8_t p = pace_period(speed);
  std::uint32_t bits = 0;
  switch (kind) {
    case 1:
    case 10:
      if (c % 32 == 0) bits |= LOOK;
      if (c % 16 == 8) bits |= MESSAGES;
      break;
    case 2:
      // At c = 48 and speed 3 the period is 6, so police get LOOK, MESSAGES and PACE, while the
      // FBI gets no MESSAGES since 48 is not a multiple of 18.
      if (c % 32 == 16) bits |= LOOK;
      if (fbi ? c % 18 == 0 : c % 16 == 0) bits |= MESSAGES;
      if (c % 64 == 0) bits |= TARGET;
      if (c % p == 0) bits |= PACE;
      break;
    case 6:
      if (c % 12 == 0) bits |= LOOK;
      if (c % 16 == 8) bits |= MESSAGES;
      if (c % p == 0) bits |= PACE;
      break;
    default: break;
  }
  return bits;
}

}  // namespace sim::law::patrol::engine
