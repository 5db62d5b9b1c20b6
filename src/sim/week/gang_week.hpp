#pragma once
// The weekly update of one gang slot: its services in order and the
// bookkeeping between them.
#include <cstdint>

#include "sim/gangs/books.hpp"
#include "sim/week/report.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

struct WeekServices;

// The note of a gang with nobody left for whom no new hood could be made.
inline constexpr char NOTE_NO_RECRUIT[] =
    "sim::gang_week_update; the new Hood of a gang with nobody left (0x6F1AC0 into +0x27C): no assets";
// Counted when the mayor campaign's cost is divided by 0.
inline constexpr const char* NOTE_CAMPAIGN_DIVISOR = gangs::books::NOTE_DIVISOR;

// The gang's week: Done, Partial with the note above, or Skipped for a gang
// whose life state is set.
Outcome gang_week_update(world::World& world, std::uint32_t slot, Figures& figures, bool g8, bool gw6,
                         const WeekServices& services);
// The reduced week of a gang out of the game.
Outcome gang_week_out_of_game(world::World& world, std::uint32_t slot, bool g8, bool gw6);
// Clears the area bits of the slot's lieutenants over blocks where the gang
// is not present; the number of bits cleared.
std::uint32_t trim_lieutenant_areas(world::World& world, std::uint32_t slot);

}  // namespace sim::week
