#pragma once
// The gangs page's tab column and member names: which tab value each
// position shows, the positions' states, and the chosen group's members by
// name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim::world {
struct World;
}

namespace game::organiser::people {

using Id = std::uint32_t;

// Tab values: 0 to 3 gangs 0 to 3, 4 the free hoods, 5 to 8 gangs 4 to 7.
// The group of a tab value: 8 for the free hoods, else the gang slot.
std::uint8_t tab_group(std::uint8_t value);
// The number of tab positions: one per gang slot (at least four) and the
// free hoods'.
std::size_t tab_positions(const sim::world::World& w);
// The tab value that position p of `count` positions shows: the free hoods
// last once there are more than four gangs.
std::uint8_t tab_value(std::size_t count, std::size_t p);
// The positions' states (0 normal, 1 selected, 2 disabled): gangs beyond
// the count or out of the game disabled; the clamped selection's position
// selected unless an informer is chosen.
std::vector<std::uint8_t> tab_states(const sim::world::World& w, std::uint8_t selection, bool informer_chosen);
// The group's gang people (kinds 20 to 25) in walk order, sorted stably by
// last then first name (bytes; no name sorts as two empty names), with
// repeats removed.
std::vector<Id> gang_members(const sim::world::World& w, std::uint8_t group);

}  // namespace game::organiser::people
