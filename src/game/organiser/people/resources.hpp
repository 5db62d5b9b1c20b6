#pragma once
// The resources page: what one holder of the player's gang carries beside
// the gang's stock or the outside market, with the market's trade panel.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/commands/command.hpp"

namespace sim::world {
struct World;
}
namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::people {

struct State;

using Id = std::uint32_t;

using game::commands::VEHICLE_NAMES;
using game::commands::WEAPON_NAMES;
// A holder or the stock with this many of a weapon kind is full.
inline constexpr std::uint32_t FULL = 200;

// The player's gang's holders: "t1f_a", "t1f_b", "t1a", then "t1b".
std::vector<Id> holders(const sim::world::World& w);
// 0 a lieutenant, 1 the accountant, 2 the lawyer; none for anyone else.
std::optional<std::uint8_t> holder_kind(const sim::world::World& w, Id person);
// Weapons are shown for a lieutenant outside the vehicles mode; vehicles
// otherwise.
bool weapons_shown(const State& st, const sim::world::World& w);
// The player's gang's money, 0 without a gang.
std::int32_t gang_money(const sim::world::World& w);
// A kind's market price in the weapons' or the vehicles' table; none
// beyond the table.
std::optional<std::int32_t> price(bool weapons, std::size_t kind);

// Keeps the shown holder while he is one, else the first holder or none;
// a pending item that the shown kinds do not have is dropped.
void sync_holder(Organiser& o, const sim::world::World& w);
// Whether the holder's card and the lists are drawn from layout records.
bool records_top(const Organiser& o);
bool records_lists(const Organiser& o);
// The records lists on the left, on the right, and the market flag.
std::array<bool, 3> res_layout(const Organiser& o);

// The whole page, with its buttons.
void resources(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

}  // namespace game::organiser::people
