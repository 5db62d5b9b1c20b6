#pragma once
// What the organiser's buttons act on: the player's gang's people and staff,
// and the pay editor's closing rule.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace game::session {
struct Session;
}

namespace game::organiser {

struct Organiser;
struct Btn;

// Counted when a button carries a payload the pages never push.
inline constexpr const char* PAYLOAD_NOTE = "organiser: button payload out of range";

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
