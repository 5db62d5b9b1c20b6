#pragma once
// The city's most-wanted list: the world links "g_1e4", chosen each week
// from the gangs' people and the free hoods by their suspicion; and the
// weekly clean-up of short-lived objects.
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::week::most_wanted {

// The people on the list, in its order.
std::vector<world::object::ObjId> most_wanted(const world::World& w);
// Replaces the list.
void set_most_wanted(world::World& w, const std::vector<world::object::ObjId>& ids);
void clear_most_wanted(world::World& w);
// The gangs' people in slot order (staff, the gang, lieutenants with their
// hoods and squads), then the free hoods; the dead left out.
std::vector<world::object::ObjId> most_wanted_candidates(const world::World& w);
// Chooses the week's six, stores them and makes them known to every gang.
std::vector<world::object::ObjId> most_wanted_week(world::World& w);

// What the weekly clean-up did.
struct CleanupReport {
  std::uint32_t projectiles = 0;     // the projectile list's objects removed
  std::uint32_t removed = 0;         // objects of the objects list removed (the aged ones too)
  std::uint32_t dropped = 0;         // living kind-35 people dropped from the list only
  std::uint32_t skipped = 0;         // neither people nor with an age
  std::uint32_t aged = 0;            // people a week older
  std::uint32_t aged_removed = 0;    // people too old, removed
  std::uint32_t building_tiles = 0;  // building tiles whose bits_38_b were cut to 0x1C0
  bool operator==(const CleanupReport&) const = default;
};

// Empties the smoke puffs and the projectiles, removes, ages or drops the
// objects list's short-lived objects and cuts the building tiles' weekly
// bits.
CleanupReport world_cleanup_week(world::World& w);
// The low two bits of looks entry 9; nothing without an actor part or with
// fewer than ten looks entries.
std::optional<std::uint8_t> age_bits(const world::World& w, world::object::ObjId id);

}  // namespace sim::week::most_wanted
