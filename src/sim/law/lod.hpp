#pragma once
// The level of detail of the tick: on large cities far civilians, free
// road vehicles and idle police squads are stepped only every stride-th
// tick, at stride times the speed. Grids are one byte per block.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/core/env_switch.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::law::lod {

using world::object::ObjId;

inline constinit core::EnvCell FAR_VEHICLES{"QZ_LOD_FAR_VEHICLES", core::EnvRule::OnUnlessZero};
inline constinit core::EnvCell PARKED{"QZ_LOD_PARKED", core::EnvRule::OnUnlessZero};
inline constinit core::EnvCell FAR_RIVER{"QZ_LOD_FAR_RIVER", core::EnvRule::OnUnlessZero};

inline constexpr std::int32_t OFF_MAP = -2;

// How one object is stepped this tick.
struct Step {
  enum Kind : std::uint8_t { Tick, Skip, Speed };
  Kind kind = Tick;
  std::uint8_t speed = 0;  // for Speed
  bool operator==(const Step&) const = default;
};

struct Lod {
  std::vector<std::uint8_t> grid_a;        // 1 = near
  std::vector<std::int32_t> person_cells;  // block of a civilian after its tick, or -1
  std::vector<std::int32_t> vehicle_cells;  // block of a free road vehicle, -1 none, -2 off the map
  std::vector<ObjId> anchors;
  std::vector<std::uint8_t> grid_b;
  std::vector<std::int32_t> police_cells;
  std::vector<std::pair<std::int32_t, std::int32_t>> event_blocks;
  std::vector<std::pair<std::int32_t, std::int32_t>> anchor_blocks;
  // The blocks as begin last found them, unsorted, and what else shaped
  // the grids: begin keeps the grids while these stay the same.
  std::vector<std::pair<std::int32_t, std::int32_t>> found_events, found_anchors;
  std::vector<std::pair<std::int32_t, std::int32_t>> finding_events, finding_anchors;
  std::array<std::int32_t, 5> grid_key{-1, -1, -1, 0, 0};
  std::vector<std::uint8_t> ghost;            // 1 while a far vehicle moves as a ghost
  std::vector<std::uint8_t> vehicle_strides;  // the stride of each vehicle
  std::uint8_t view_set = 0;
  std::int32_t view_x = 0;
  std::int32_t view_y = 0;
  std::uint32_t counter = 0;  // begin calls with a stride above 1
  std::uint32_t width = 0;    // blocks
  std::uint32_t height = 0;
  std::uint8_t far_now = 0;  // the vehicle being ticked is thinned
  std::uint8_t far_vehicles = 1;
  std::uint8_t parked = 1;
  std::uint8_t far_river = 1;
  std::uint8_t ghost_change = 0;  // 0 none, 1 ghost on, 2 just turned off
  std::uint8_t stride = 1;        // 1 on cities below 41 x 33 blocks, else 8

  // For a city of that many blocks, the switches read from the environment.
  static Lod for_city(std::int32_t width, std::int32_t height);

  void begin(const world::World& world);
  void note(const world::World& world, ObjId id);
  Step resident(const world::World& world, ObjId id) const;
  std::optional<std::int32_t> free_vehicle_block(std::int32_t width, std::int32_t height, const world::World& world,
                                                 ObjId id) const;
  void note_vehicle(const world::World& world, ObjId id);
  // After a police or FBI squad's tick: the leader's block while its whole
  // squad stands or walks idle, else -1.
  void note_police(const world::World& world, ObjId leader);
  // Inline: the police pass asks it of every boss each tick.
  Step police(const world::World& world, ObjId id) const {
    if (stride < 2 || grid_b.empty() || id >= police_cells.size()) return {};
    const std::int32_t cell = police_cells[id];
    if (cell < 0 || static_cast<std::size_t>(cell) >= grid_b.size() || grid_b[static_cast<std::size_t>(cell)] != 0) return {};
    if ((id + counter) % stride != 0) return {Step::Skip};
    return thinned(world);
  }
  // The step at stride times the world's speed.
  Step thinned(const world::World& world) const;
  // Whether the vehicle may be left out of this tick from what was noted;
  // `ticks` is the tick state's tick counter.
  // Inline: the tick asks it of every vehicle.
  bool vehicle_skip_known(ObjId id, std::uint64_t ticks) const {
    if (stride < 2 || grid_a.empty() || id >= vehicle_cells.size()) return false;
    const std::int32_t cell = vehicle_cells[id];
    const bool far =
        cell == OFF_MAP || (cell >= 0 && static_cast<std::size_t>(cell) < grid_a.size() && grid_a[static_cast<std::size_t>(cell)] == 0);
    if (!far) return false;
    const std::uint32_t own = id < vehicle_strides.size() ? std::max<std::uint8_t>(vehicle_strides[id], 1) : stride;
    return (id + ticks) % own != 0;
  }
  // The stride of a far vehicle: 16 for trams, trucks and cars with the
  // far-vehicles switch, else the city's.
  std::uint32_t vehicle_stride(const world::World& world, ObjId id) const;
  Step vehicle(const world::World& world, ObjId id, std::uint64_t ticks) const;
  // Sets the vehicle's ghost flag: 1 ghost on, 2 just turned off, else 0.
  std::uint8_t ghost_mode(ObjId id, bool on);
  // Whether a far truck or car may drive as a ghost: on the map, queued at
  // no junction (`junction` -1), neither halted nor waiting for a go-to plan
  // (`state_bits` bits 0 and 1), its status byte `f_24` not negative, and not
  // following a kind-2 plan.
  bool ghost_eligible(const world::World& world, ObjId id) const;
  // A far truck or car parked under a kind-2 plan (both plan bytes 1) on a
  // parking tile (`flags2c` bit 7) with at least `speed` ticks of wait
  // (`wait`) left: the wait goes down by `speed` and the tick is spared.
  bool parked_wait(world::World& world, const world::map::Map& map, ObjId id, std::uint8_t speed);

  bool operator==(const Lod&) const = default;
};

}  // namespace sim::law::lod
