#pragma once
// What the organiser's buttons act on: the player's gang's people and staff,
// and the pay editor's closing rule.
#include <cstddef>
#include <cstdint>
#include <optional>

#include <span>

#include "game/organiser/base/page_types.hpp"
#include "game/organiser/base/update.hpp"

namespace game::session {
struct Session;
}

namespace game::organiser {

struct Organiser;
struct Btn;

// Counted when a button carries a payload the pages never push.
inline constexpr const char* PAYLOAD_NOTE = "organiser: button payload out of range";

// The frame's own buttons: the page tabs and navigation, the street
// button, help, people and their actions, the pay editor, and the areas
// that only register.
std::span<const ButtonRow> frame_buttons();

// A payload outside the ranges the pages push does nothing: counted, and
// the organiser stays.
OrgOutcome out_of_range();
// The value clamped into 32 bits.
std::int32_t clamp32(std::int64_t v);

// p * 4 / 5, rounded down: a point of the 640 layout's scaled frame.
std::int32_t unscale(std::int32_t p);
// A staff page's pay button: closes the page's open editor, else opens one
// on the staff member.
void staff_pay(Organiser& o, session::Session& s, bool& open, std::optional<std::uint32_t> who);

bool is_lieutenant(const session::Session& s, std::uint32_t person);
// Alive and in the player's gang's "any" list.
bool is_candidate(const session::Session& s, std::uint32_t person);
std::optional<std::uint32_t> accountant_of(const session::Session& s);
std::optional<std::uint32_t> lawyer_of(const session::Session& s);
// The player's gang's lieutenants in both lists.
std::size_t lieutenant_count(const session::Session& s);
// Whether the button closes the open pay editor before it acts.
bool pay_closes(Organiser& o, session::Session& s, const Btn& b);

}  // namespace game::organiser
