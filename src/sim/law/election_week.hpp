#pragma once
// The election race of the week.
#include <array>
#include <cstdint>
#include <optional>

#include "sim/core/switch.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::election_week {

inline core::Switch FIX_GL4;
inline void set_fix_gl4(bool on) { FIX_GL4.set(on); }
inline bool fix_gl4() { return FIX_GL4.on(); }

// The race: six candidate slots with their scores, the phase (1 to 5 running,
// 6 the result week) and the number of candidates.
struct Race {
  std::array<std::optional<world::object::ObjId>, 6> candidates;
  std::array<std::int32_t, 6> scores{};
  std::uint8_t phase = 0;
  std::uint8_t count = 0;
  bool operator==(const Race&) const = default;
};

// The leading candidate's record; `keeps_office` is set when the sitting
// mayor stays.
struct Leader {
  bool keeps_office = false;
  bool operator==(const Leader&) const = default;
};

Race load(const world::World& w);
Leader leader_world(const world::World& w);

}  // namespace sim::law::election_week
