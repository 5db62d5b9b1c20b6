#pragma once
// The clipboard's raw lists: one list of order targets per category,
// indexed by list number (115 lists, 151 in a world of more than four gang
// slots).
#include <cstdint>
#include <vector>

#include "game/organiser/orders/knowledge.hpp"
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
// The people passes alone, appending to `lists`.
void people_lists_people(const Ctx& ctx, Raw& lists);
void people_lists_owners(const Ctx& ctx, Raw& lists);

}  // namespace game::organiser::orders
