#pragma once
// The lieutenant panel below the card: a lieutenant's squad rows, the member
// card, the switches between the squad list, a member and the skills view,
// the mode buttons, swap mode's move button and the plan recheck after a
// roster change.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/organiser/base/buttons.hpp"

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

// The lieutenant's squad rows, at most nine: his "hoods_a" hoods, then each
// squad of "type1c" followed by its "hoods".
std::vector<Id> squad_rows(const sim::world::World& w, Id lt);
// The member whose card the lieutenant's panel shows, while he lives.
std::optional<Id> shown_hood(const State& st, const sim::world::World& w, std::optional<Id> lt);

// The card lieutenant's panel switched to his squad list, a member's card
// or the skills view.
void show_squad(Organiser& o, const session::Session& s);
void show_member(Organiser& o, const session::Session& s);
void show_skills(Organiser& o, const session::Session& s);

// The squad list of the lieutenant and the card of a squad member.
void squad_list(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Id lt);
void member_card(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Id member);

// The pool, vehicles and weapons buttons, and their answer.
void mode_group(Organiser& o, gfx::Frame& f, session::Session& s);
void mode_click(Organiser& o, session::Session& s, std::uint8_t mode);

// Swap mode's "Move to" button for the shown lieutenant's selected hood.
std::optional<Btn> move_btn(const Organiser& o, const sim::world::World& w);

// Rechecks the lieutenant's plans; a refusal leaves its note. Gives the
// lieutenant's sex bit when the plans were refused.
bool recheck(State& st, sim::world::World& w, Id lt);

}  // namespace game::organiser::people
