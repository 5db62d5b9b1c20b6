#pragma once
// Plain-text lines about what is selected on the city plan: an object with
// its kind, position, life state, owner, cash and children, or a place with
// its block, its tile, the tile's controller and owner and the people there.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/views/plan/coords.hpp"
#include "game/views/plan/markers.hpp"

namespace sim::world {
struct World;
}

namespace game::views::plan {

// "Class (0xNN) #id" and, for an object of a gang, ", gang ..." or ", boss
// of gang ..." for the gang object itself.
std::string describe(const sim::world::World& w, std::uint32_t id);
// "gang N (First Second)", the two names trimmed.
std::string gang_name(const sim::world::World& w, std::uint32_t slot);
// The lines of an object or place selection; none for nothing selected.
std::vector<std::string> lines(const sim::world::World& w, const PlanFocus& focus, std::span<const Marker> markers);

}  // namespace game::views::plan
