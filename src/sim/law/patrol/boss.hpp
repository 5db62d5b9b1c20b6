#pragma once
// The order step of a police squad's detective or an FBI leader, and the
// accessors of a squad's order. The order's flag word is `bits_0c` as
// stored: bit 6 done, bits 10 to 14 the phase.
#include <cstdint>
#include <optional>

#include "formats/save/objects/person.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/person.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::squad {

inline constexpr const char* NOTE_PATROL_NO_POINT = "Patrol_pick_point found no point (the original loops for ever)";
inline constexpr const char* NOTE_FBI_NO_POINT = "Fbi_pick_point found no point (the original loops for ever)";
inline constexpr std::uint32_t POINT_TRIES = 100000;

// Order kinds of the boss step.
namespace order {
inline constexpr std::uint8_t GO = 0, GUARD = 1, PATROL = 14, GO_TO = 16, RAID = 21, CHASE = 26, GATHER = 30,
                              ESCORT = 32, INVESTIGATE = 33, GO_AND_WAIT = 34, HOLD = 35;
}

using RouteHead = formats::save::objects::person::RouteHead;

std::uint16_t flags(const RouteHead& head);
void store_flags(RouteHead& head, std::uint16_t flags);
bool done(const world::Person& boss);
void set_done(world::Person& boss);
std::uint8_t phase(const world::Person& boss);
void set_phase(world::Person& boss, std::uint8_t phase);
world::Pos target(const world::Person& boss);
// The police station's position; none without a police head.
world::Pos station(const world::World& world);

// One tick of the boss's orders; clears `squad_steps` when his squad must
// not step this tick.
void boss_step(world::Person& boss, world::World& world, people::PeopleRun& run, std::uint8_t& scratch,
               std::uint32_t options, bool& squad_steps);

}  // namespace sim::law::patrol::squad
