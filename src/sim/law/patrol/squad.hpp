#pragma once
// The police and FBI squads in the street: the pass over every squad boss
// and the steps of one squad's members.
#include <cstdint>
#include <vector>

#include "sim/people/people_run.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::law::lod {
struct Lod;
}

namespace sim::law::patrol::squad {

// A boss's status bit that lets his squad step after him.
inline constexpr std::uint32_t SQUAD_STEPS = 0x80000;
// Options bit: squad cursors are taken but not followed.
inline constexpr std::uint32_t OPT_NO_CURSOR = 0x10000;

// The probe tags of the pass's lists, in pass order.
inline constexpr std::uint32_t POLICE_TAGS[5] = {0x56CDF2, 0x56CE0E, 0x56CE2A, 0x56CE46, 0x56CE62};
inline constexpr std::uint32_t FBI_TAG = 0x4F3CCC;

// Steps every police and FBI squad boss, each followed by his squad; the
// level of detail thins idle squads in quiet blocks when its stride is 2 or
// more.
void police_fbi_tick_lod(world::World& world, people::PeopleRun& run, std::uint32_t options, sim::law::lod::Lod* lod);
// The same pass without level of detail.
void police_fbi_tick(world::World& world, people::PeopleRun& run, std::uint32_t options);
// One boss's turn: his order step, then his squad when his status word has
// SQUAD_STEPS and the step left the continue flag set. Nothing for a dead
// slot or an object that does not load as a person.
void boss_tick(world::World& world, people::PeopleRun& run, std::uint8_t& scratch, std::uint32_t options,
               world::object::ObjId boss);
// Steps the members of one squad in list order: a dead member leaves the
// list for the graveyard row; a member's step may leave a cursor that
// continues after a named member or stops.
void squad_tick(world::World& world, people::PeopleRun& run, std::uint8_t& scratch, world::object::ObjId boss,
                std::uint32_t options);

// The members of the squad a police or FBI leader leads: a copy of its
// "members" list.
std::vector<world::object::ObjId> members(const world::World& world, world::object::ObjId leader);

}  // namespace sim::law::patrol::squad
