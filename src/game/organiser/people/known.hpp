#pragma once
// The known members of the gangs page's chosen group: who the player's gang
// knows of, sorted by a skill column, the four shown, and the cache that
// spares sorting again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace sim::world {
struct World;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::people {

struct State;

using Id = std::uint32_t;
using Keyed = std::vector<std::pair<std::uint8_t, Id>>;

// The skill byte of each skill column 1 to 10: the skill bars, the hood
// list's and the gangs page's sort columns read the same order.
inline constexpr std::array<std::size_t, 10> SKILL_OF_COLUMN = {9, 3, 7, 1, 8, 0, 5, 6, 2, 4};

// The gangs page's tab value as the gang count allows it: at most 4 with
// four gangs or fewer, else at most the gang count; 0 without a tab.
std::uint8_t clamped_tab(const sim::world::World& w, std::optional<std::uint8_t> tab);
// A person's key in sort column `column` (0 intelligence, 1 to 10 the
// skills in the bars' order; above 10 as 10); 0 without abilities.
std::uint8_t sort_key(const sim::world::World& w, Id person, std::uint8_t column);
// The members of a group (gang slot 0 to 7, or 8 the free hoods) that gang
// slot `gang` knows, in walk order, with their keys.
Keyed gangs_keys(const sim::world::World& w, std::uint8_t group, std::uint8_t column, std::size_t gang);
// Greater keys first: each pair appended, then an exchange pass over the
// whole list.
std::vector<Id> known_order(const Keyed& keyed);
// The chosen group's known members, sorted; kept in the organiser's cache
// while the keyed list is unchanged.
std::vector<Id> gangs_ids(State& st, const sim::world::World& w);
// The four of them from the scroll position; none beyond the list.
std::vector<Id> gangs_shown(State& st, const sim::world::World& w);

}  // namespace game::organiser::people
