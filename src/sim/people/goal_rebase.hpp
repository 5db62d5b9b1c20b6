#pragma once
// Re-planning a goal list made for somebody else so that it suits the
// person who follows it: a fresh path to the first walk, the corner cuts
// undone, every axis walk moved onto the person's own line with a small
// random spread, diagonal walks planned again, then smoothed.
#include <cstdint>

#include "sim/world/pos.hpp"
#include "sim/map/path/path.hpp"
#include "sim/world/goal.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::core::rng {
struct GameRng;
}
namespace sim::people {
struct Stubs;
}

namespace sim::people::goal_rebase {

// Candidates outside the tile dropped for one walk before it is left alone.
inline constexpr std::uint32_t DROP_BOUND = 1000;
inline constexpr const char* NOTE_NO_CANDIDATE = "rebase: no candidate inside the tile";

// The path's runs, in order, as walk goals.
world::goals::GoalList to_goals(const map::path::PathSteps& path);
// A path from `start` to the first walk (nested lists of compound goals
// searched too), put in front of the list.
void plan_to_first_walk(world::goals::GoalList& list, const world::Pos& start, const world::map::Map& map, core::rng::GameRng& rng, bool gm2);
// Takes the diagonals out of the list; the extra passes it needed.
std::uint32_t unsmooth(world::goals::GoalList& list, const world::Pos& start);
// Moves an axis walk onto p's line with an offset drawn around its own
// (two draws a try); the new current point.
world::Pos onto_line(world::goals::Goal& walk, const world::Pos& p, const world::map::Map& map, core::rng::GameRng& rng,
                         people::Stubs* notes);
// The whole re-planning; always true. A walk whose offset lies outside the
// tile is left alone after DROP_BOUND dropped candidates, counted in `notes`;
// `gm2` is handed to the route search.
bool rebase(world::goals::GoalList& list, const world::Pos& start, const world::map::Map& map, core::rng::GameRng& rng,
            bool gm2, people::Stubs* notes = nullptr);

}  // namespace sim::people::goal_rebase
