#pragma once
// Civilians wander the city: each picks a random building, walks there
// along a street path, pauses and picks again, playing idle and walk
// animations on the way. Also the planning of street paths into walk goals
// for every kind of walker.
#include <cstdint>
#include <optional>

#include "sim/world/pos.hpp"
#include "sim/world/goal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::world {
struct Person;
}

namespace sim::people {

struct PeopleRun;
struct Stubs;
class WorldCtx;

inline constexpr std::uint32_t NEW_WALK_ATTEMPTS = 20000;
// A walker who finds no destination stands this many ticks and up to twice
// as many before searching again.
inline constexpr std::uint32_t NO_DESTINATION_WAIT = 64;
inline constexpr std::uint32_t STREET_POS_ATTEMPTS = 100000;
// Street kinds a person gets off the street.
inline constexpr std::uint8_t ON_LOT = 41, OFF_MAP = 54;
// The mode field of a civilian's order flags (bits 10 to 14).
inline constexpr std::uint16_t MODE_SHIFT = 10, MODE_MASK = 31;
enum Mode : std::uint8_t { IDLE = 0, WALKING = 1, ARRIVED = 2, RELOCATE = 3 };

inline constexpr const char* NOTE_NO_DESTINATION =
    "Pos_random_destination found nothing (BUGS.md GB1: the original never returns)";
inline constexpr const char* NOTE_MERGE = "bug GS2 in GoalList_merge_walks 0x5633F0 (list corrupted in the original)";
inline constexpr const char* NOTE_NO_STREET_POS = "random_street_pos: no street position in 100000 attempts";

// The facing clamp every person tick starts with: a facing or reverse
// facing outside the animation's directions becomes 0 and 4.
void clamp_facing(world::Person& p, const PeopleRun& run);
// The per-kind tick of civilians and of the kinds that tick like them.
void civilian_tick(world::Person& p, world::World& w, PeopleRun& run);
// civilian_tick after its facing clamp, for a caller that has just clamped.
void civilian_tick_clamped(world::Person& p, world::World& w, PeopleRun& run);
void civilian_behave(world::Person& p, world::World& w, PeopleRun& run);
// Replaces the goals by a walk to a new random destination.
void new_walk(world::Person& p, world::World& w, PeopleRun& run, WorldCtx& ctx);
// Whether the map has a tile that pick_destination can give (drawing nothing).
bool any_destination(const world::map::Map& map);
// A random building destination (tile centre); a kept fallback is given at
// the first attempt whose low byte is 100 or more.
std::optional<world::Pos> pick_destination(const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& from,
                                               std::uint32_t attempts);
// A random pavement position; after the attempts run out the last drawn
// tile's centre, counted in `notes`.
world::Pos random_street_pos(const world::map::Map& map, core::rng::GameRng& rng, Stubs* notes);
// Moves the person and sets its street kind; nothing for a person held in place.
void civilian_set_pos(world::Person& p, const world::map::Map& map, const world::Pos& pos);
// The mark of the person's animation frame (0 past the table).
std::int8_t step_length(const PeopleRun& run, const world::Person& p);
// The street kind of a person standing at the tile.
std::uint8_t street_kind_at(const world::map::Map& map, std::int32_t x, std::int32_t y);
// Plans a street path and puts its runs in front of the goals as walks
// (plan_path does so for a person's goals).
bool plan_path_into(const world::map::Map& map, core::rng::GameRng& rng, world::goals::GoalList& goals, const world::Pos& from,
               const world::Pos& to, std::uint8_t a, std::uint8_t b, bool gm2);

}  // namespace sim::people
