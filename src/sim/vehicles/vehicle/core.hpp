#pragma once
// The road state of a truck, car or tram for one tick and the first half of
// its tick: the parts' animation, whether it moves at all, the distance with
// its one random extra unit, the junction approach decision and one step of
// speed change.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "formats/save/objects/vehicle.hpp"
#include "sim/vehicles/vehicle/sprite_frames.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::vehicles::vehicle {

// One entry of the city's vehicle kind table.
using KindRecord = std::array<std::uint8_t, 11>;

struct VehicleCore {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> parts;  // (frame, step); frame 255: done
  std::uint32_t b0_word = 0;    // bit 0 tramway, 2 plan flag, 3-6 gap, 7 cleared each tick
  std::uint32_t b1_word = 0;    // bit 6 go-to-plan pending, 7 halted
  std::uint32_t b158_word = 0;  // bit 2 speed bonus
  std::array<std::int32_t, 4> heading{};  // step_x, step_y, sign_x, sign_y
  std::uint16_t anim_set = 0;
  bool has_plan = false;
  std::uint8_t entity_kind = 0;
  std::uint8_t variant = 0;
  std::uint8_t sx = 0, sy = 0;
  std::uint8_t wanted_speed = 0;
  std::uint8_t speed = 0;
  std::uint8_t eff_speed = 0;
  std::uint8_t mode = 0;

  // From the record; a course of fewer than four words is a fault.
  static VehicleCore from(const formats::save::objects::vehicle::Vehicle& v);
  // Writes the fields this state owns back (flag bytes narrowed, parts entry
  // by entry); the heading words belong to the mover and are not written.
  void store(formats::save::objects::vehicle::Vehicle& v) const;
  // Reuses the parts buffer of `into`.
  static void from_into(const formats::save::objects::vehicle::Vehicle& v, VehicleCore& into);

  bool operator==(const VehicleCore&) const = default;
};

// The answer of the junction approach: 0 hold, 1 go, 2 nothing decided, 4 stopped at a line.
inline constexpr std::uint8_t HOLD = 0, GO = 1, UNDECIDED = 2, STOPPED = 4;

class Approach {
 public:
  virtual ~Approach() = default;
  // d (which it may lower) and the braking distance b for this tick; the
  // top speed and the leader's speed cap, when there is a leader.
  virtual std::uint8_t decide(VehicleCore& core, std::int32_t& d, std::int32_t b, std::uint8_t top,
                              std::optional<std::uint8_t> leader) = 0;
};

// An approach that never decides (a ghost's).
class NoApproach final : public Approach {
 public:
  std::uint8_t decide(VehicleCore&, std::int32_t&, std::int32_t, std::uint8_t, std::optional<std::uint8_t>) override {
    return UNDECIDED;
  }
};

struct Stride {
  std::int32_t d = 0;  // fine units this tick
  std::int32_t b = 0;  // braking distance
  bool operator==(const Stride&) const = default;
};
// Effective speed s over g steps; one draw, which adds 1 one time in 32.
Stride stride(std::uint8_t s, std::uint8_t g, core::rng::GameRng& rng);

struct EffectSlot {
  std::uint8_t active = 0;
  std::uint8_t frame = 0;
  std::int16_t life = 0;
  bool operator==(const EffectSlot&) const = default;
};
// An active slot advances g frames (wrapping at m) and loses g of life;
// it is cleared once its life falls below 0.
void effect_step(EffectSlot& slot, std::uint8_t g, std::uint8_t m);

// The saved path's first waypoint as the road tick sees it.
struct FirstWaypoint {
  std::uint8_t kind = 0;
  std::uint8_t b8 = 0;
};

struct RoadTick {
  std::uint8_t code = 0;  // 0 no move, 1 move by d, 2 stopped at a line
  std::int32_t d = 0;
  bool operator==(const RoadTick&) const = default;
};

// The road tick's first half: the bits every tick clears, the parts'
// animation; false when the tick ends there (no move, nothing drawn).
bool road_start(VehicleCore& core, const SpriteFrames& frames);
// The road tick's second half, after a road_start that answered true.
RoadTick road_on(VehicleCore& core, const KindRecord& kind, std::uint8_t g, std::optional<std::uint8_t> leader,
                 FirstWaypoint* first, bool tile_on_map, std::uint32_t tile_flags2c, core::rng::GameRng& rng,
                 Approach& approach);
// Both halves.
RoadTick tick_road(VehicleCore& core, const KindRecord& kind, const SpriteFrames& frames, std::uint8_t g,
                   std::optional<std::uint8_t> leader, FirstWaypoint* first, bool tile_on_map,
                   std::uint32_t tile_flags2c, core::rng::GameRng& rng, Approach& approach);

}  // namespace sim::vehicles::vehicle
