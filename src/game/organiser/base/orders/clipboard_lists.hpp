#pragma once
// The clipboard's raw lists: one list of order targets per category,
// indexed by list number (115 lists, 151 in a world of more than four gang
// slots).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/organiser/base/orders/knowledge.hpp"
#include "sim/orders/order_issue.hpp"

namespace game::session {
struct Session;
}

namespace game::organiser::orders {

using Target = sim::orders::order_issue::Target;
using Raw = std::vector<std::vector<Target>>;

inline constexpr std::size_t RAW_LISTS = 115, RAW_LISTS_WIDE = 151;

// The lists in scan order, for the player's gang slot.
Raw build_lists(const sim::world::World& w, std::uint32_t slot);
// The lists of the session's player, each sorted by name.
Raw build_raw(const session::Session& s);
// The people passes alone, appending to `lists` (at least 60 lists, 123 in
// a world of more than four gang slots).
void people_lists_people(const Ctx& ctx, Raw& lists);
void people_lists_owners(const Ctx& ctx, Raw& lists);
// The building lists 60 to 110 and, in a wide world, 123 to 150.
void building_lists(const Ctx& ctx, Raw& lists);
// The tiles of the known squads, lists 111 to 114.
void squad_lists(const Ctx& ctx, Raw& lists);
// Person `p` to list a and, when the gang bribed him, to list b; a list
// number beyond the lists stops the program.
void push_both(const Ctx& ctx, Raw& lists, std::size_t a, std::size_t b, Id p);
// Sorts every list by its entries' names.
void sort_lists(const Ctx& ctx, Raw& lists);
// The two byte keys a list is sorted by: a person's surname and first name
// (both empty without a name), else the entry text and an empty key.
std::pair<std::string, std::string> sort_keys(const Ctx& ctx, const Target& t);

// (surname, first name) of a person; none without a name.
std::optional<std::pair<std::string, std::string>> name_parts(const sim::world::World& w, Id id);
// A building's name, "Surname, First" (or "?") for a person, "" for a block.
std::string entry_text(const Ctx& ctx, const Target& t);
// One byte per character, its code cut to 8 bits.
std::string latin1(std::string_view text);
// The target naming tile (x, y): a part tile of a larger building has kind 3.
Target building_target(const sim::world::World& w, std::int32_t x, std::int32_t y);
// Whether the gang of the context knows the person.
bool knows(const Ctx& ctx, Id id);

}  // namespace game::organiser::orders
