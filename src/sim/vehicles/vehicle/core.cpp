/*
 * Loads a saved vehicle record into a compact working state, runs the first half of a road tick on
 * it and writes it back. A tick starts in road_start, which advances the part animation and says
 * whether the vehicle moves at all. Then road_on draws the distance, asks the Approach for a
 * decision and changes the speed by one step. The distance comes from the effective speed left by
 * the tick before, so a new speed counts from the next tick.
 */
#include "sim/vehicles/vehicle/core.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"

namespace sim::vehicles::vehicle {

namespace fb = flag_bytes;
using formats::save::objects::vehicle::Vehicle;

// Fills c in place. anim_set, has_plan, entity_kind, variant and heading are only read from the
// record; store does not write them back.
void VehicleCore::from_into(const Vehicle& v, VehicleCore& c) {
  // Four heading words are read through a raw pointer below, so a shorter course must not get past
  // this line.
  if (v.course.size() < 4) base::fatal(base::cat("vehicle record with ", v.course.size(), " heading words"));
  const std::size_t n = std::min(v.list_a.size(), v.list_b.size());
  c.parts.resize(n);
  const std::uint8_t* a = v.list_a.data();
  const std::uint8_t* b = v.list_b.data();
  for (std::size_t i = 0; i < n; ++i) c.parts[i] = {a[i], b[i]};
  // The bits change places, not just width: saved flags 0x80 becomes word bit 0, the tramway bit,
  // and saved bit 0 becomes word bit 7.
  c.b0_word = fb::widen(v.flags, fb::B0);
  c.b1_word = fb::widen(v.state_bits, fb::B1);
  c.b158_word = fb::widen(v.bits_158, fb::B158);
  const std::uint32_t* course = &v.course[0];
  for (std::size_t i = 0; i < 4; ++i) c.heading[i] = static_cast<std::int32_t>(course[i]);
  c.anim_set = v.base.sprite;
  c.has_plan = v.drive_plan.has_value();
  c.entity_kind = v.base.kind;
  c.variant = v.base.heading;
  c.sx = v.base.pos.sx;
  c.sy = v.base.pos.sy;
  c.wanted_speed = v.motion[0];
  c.speed = v.motion[1];
  c.eff_speed = v.motion[8];
  c.mode = v.motion[7];
}

VehicleCore VehicleCore::from(const Vehicle& v) {
  VehicleCore c;
  from_into(v, c);
  return c;
}

void VehicleCore::store(Vehicle& v) const {
  // Stops at the shortest of the three lists, so store never lengthens the record's lists. Entries
  // beyond that keep their old values.
  for (std::size_t i = 0; i < parts.size() && i < v.list_a.size() && i < v.list_b.size(); ++i) {
    v.list_a[i] = parts[i].first;
    v.list_b[i] = parts[i].second;
  }
  v.flags = fb::narrow(b0_word, fb::B0);
  v.state_bits = fb::narrow(b1_word, fb::B1);
  v.bits_158 = fb::narrow(b158_word, fb::B158);
  v.base.pos.sx = sx;
  v.base.pos.sy = sy;
  v.motion[0] = wanted_speed;
  v.motion[1] = speed;
  v.motion[8] = eff_speed;
  v.motion[7] = mode;
}

// Draws once even at speed 0, so each call moves the random stream by one. The braking distance is
// s plus the sum of 1 to s: s = 5 with g = 2 gives d = 10 or 11 and b = 5 + 15 = 20.
Stride stride(std::uint8_t s, std::uint8_t g, core::rng::GameRng& rng) {
  const std::uint32_t v = rng.next();
  const std::int32_t si = s;
  return Stride{g * si + (v % 32 == 0 ? 1 : 0), si + si * (si + 1) / 2};
}

void effect_step(EffectSlot& e, std::uint8_t g, std::uint8_t m) {
  if (!e.active) return;
  e.frame = static_cast<std::uint8_t>(e.frame + g);
  e.life = static_cast<std::int16_t>(e.life - g);
  // Overshoot is dropped, not carried: frame 5 with g = 4 and m = 8 reaches 9 and restarts at 0. A
  // life of exactly 0 still keeps the slot active.
  if (e.frame >= m) e.frame = 0;
  if (e.life < 0) e = EffectSlot{};
}

// The bit changes at the top stay even when the answer is false. A halted vehicle goes on only
// with its plan flag set, and kinds 9 and 10 end here in any case.
bool road_start(VehicleCore& c, const SpriteFrames& frames) {
  c.b0_word &= ~0x80u;
  const bool plan_flag = (c.b0_word & 4) != 0;
  if (!plan_flag) c.b158_word &= ~4u;
  if (c.entity_kind == 9 || c.entity_kind == 10) return false;
  if (!plan_flag && (c.b1_word & 0x80)) return false;

  const bool ghost_kind = c.entity_kind == 8;
  if (!ghost_kind) {
    for (std::size_t j = 0; j < c.parts.size(); ++j) {
      auto& [frame, step] = c.parts[j];
      const std::uint8_t m = frames.part_frames(static_cast<std::int16_t>(c.anim_set), static_cast<std::uint8_t>(j),
                                                c.variant);
      // Byte arithmetic lets a step of 255 count down: frame 3 becomes 2, and frame 0 becomes 255,
      // which is done. Counting up stops at m - 1. The step drops to 0 at both ends, so the part
      // rests there.
      frame = static_cast<std::uint8_t>(frame + step);
      if (frame >= 128) {
        frame = 255;
        step = 0;
      } else if (frame >= m) {
        frame = static_cast<std::uint8_t>(m - 1);
        step = 0;
      }
    }
  }
  if (ghost_kind) {
    c.mode = 4;
  } else {
    // The parts have already advanced, so the vehicle can move in the same tick in which its last
    // part reaches 255. An empty parts list passes.
    for (const auto& p : c.parts)
      if (p.first != 255) return false;
    if (!c.has_plan) return false;
  }
  return true;
}

RoadTick road_on(VehicleCore& c, const KindRecord& kind, std::uint8_t g, std::optional<std::uint8_t> leader,
                 FirstWaypoint* first, bool tile_on_map, std::uint32_t tile_flags2c, core::rng::GameRng& rng,
                 Approach& approach) {
  const std::uint8_t top = (c.b0_word & 1) ? kind[5] : kind[4];
  const bool ghost_kind = c.entity_kind == 8;
  const Stride st = stride(c.eff_speed, g, rng);
  std::int32_t d = st.d;
  std::uint8_t decision = approach.decide(c, d, st.b, top, leader);
  if (decision == UNDECIDED) {
    // A leader can only lower the wanted speed; without one it returns to the top speed, plus 1
    // with the speed bonus. Turning the answer into GO here still lets the waypoint test below
    // change it to HOLD.
    if (leader) {
      if (*leader < c.wanted_speed) c.wanted_speed = *leader;
    } else {
      c.wanted_speed = static_cast<std::uint8_t>(top + ((c.b158_word & 4) ? 1 : 0));
    }
    decision = GO;
  } else if (decision == STOPPED) {
    c.speed = 0;
    c.eff_speed = 0;
    return RoadTick{2, 0};
  }

  if (first && tile_on_map && first->kind == 4) {
    if (tile_flags2c & 0x10) first->b8 = 255;
    else decision = HOLD;
  }

  if (decision == GO) {
    if (c.wanted_speed < c.speed) --c.speed;
    else c.speed = static_cast<std::uint8_t>(std::min<std::uint32_t>(c.wanted_speed, c.speed + 1u));
  } else if (c.speed > 1) {
    // Holding slows by one each tick but does not stop a normal vehicle: it creeps on at 1, and
    // rises to 1 from 0. Only kind 8 drops to 0.
    --c.speed;
  } else {
    c.speed = ghost_kind ? 0 : 1;
  }
  // Equal x and y steps mean diagonal travel, which gets two thirds of the speed, rounded up: 5
  // gives 4, 4 gives 3 and 1 gives 1.
  c.eff_speed = c.heading[0] == c.heading[1] ? static_cast<std::uint8_t>((2 * c.speed + 2) / 3) : c.speed;
  return RoadTick{1, d};
}

RoadTick tick_road(VehicleCore& c, const KindRecord& kind, const SpriteFrames& frames, std::uint8_t g,
                   std::optional<std::uint8_t> leader, FirstWaypoint* first, bool tile_on_map,
                   std::uint32_t tile_flags2c, core::rng::GameRng& rng, Approach& approach) {
  if (!road_start(c, frames)) return {};
  return road_on(c, kind, g, leader, first, tile_on_map, tile_flags2c, rng, approach);
}

}  // namespace sim::vehicles::vehicle
