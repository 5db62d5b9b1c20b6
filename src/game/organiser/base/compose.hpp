#pragma once
// Helpers shared by the page compositions.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/views/plan/coords.hpp"
#include "sim/world/object.hpp"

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

namespace game::organiser::compose {

using Id = sim::world::object::ObjId;

// The accountant page's thirteen money lines of the player's gang; none
// without a gang.
std::vector<std::string> money_lines(const sim::world::World& w);

// The maps page's plan view around a centre (fine units) on a plan of that
// size in pixels.
views::plan::View maps_view(std::pair<std::int32_t, std::int32_t> centre, std::int32_t plan_w, std::int32_t plan_h);

// The drag picture of a dragged resources item code; none outside the table.
std::optional<std::size_t> res_picture(std::uint8_t code);

// The end of the lieutenants and recruit pages: this frame's team-name
// field and the portrait of a dragged person.
void shared_end(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s);

// The player's gang slot: the player's slot, at most the last gang slot.
std::uint32_t player_slot(const sim::world::World& w);
// The player's gang object, when its slot holds one.
std::optional<Id> gang_object(const sim::world::World& w);
// Whether the slot holds a gang object, so that its gang record may be read.
bool holds_gang(const sim::world::World& w, std::uint32_t slot);
// The object's child list of that name; empty for a missing object.
std::span<const Id> list_of(const sim::world::World& w, std::optional<Id> obj, std::string_view name);
// The player's lieutenants: "t1f_a", then "t1f_b".
std::vector<Id> lieutenants(const sim::world::World& w);
// The members counted as a lieutenant's people.
std::size_t squad_count(const sim::world::World& w, Id lt);
// The lieutenant's squad ("hoods", "hoods_a", "hoods_b", "type1c").
std::vector<Id> squad(const sim::world::World& w, Id lt);
// The gang's pool ("hoods_a", "hoods_b").
std::vector<Id> pool(const sim::world::World& w);
// "$wage/demanded Lloyalty", empty without a wage state.
std::string wage_text(const sim::world::World& w, Id person);
// (5v + 3) / 4 rounded down; gfx::scale_up rounds down.
std::int32_t from640_up(std::int32_t v);

}  // namespace game::organiser::compose
