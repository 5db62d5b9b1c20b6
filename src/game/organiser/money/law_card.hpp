#pragma once
// The lawyer's job card: opening a new card of a job kind and the card's
// buttons.
#include <cstdint>

#include "game/organiser/buttons.hpp"

namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::money {

// A new card of `kind` (25 to 30) for `lawyer`, replacing any open card;
// the campaign card (28) starts at the campaign's cost.
void law_card_open(Organiser& o, session::Session& s, std::uint32_t lawyer, std::uint8_t kind);
// The job card's buttons (while the repeat box shows, only its yes and no).
void law_card_btn(Organiser& o, session::Session& s, accountant::AccBtn b, std::int64_t value);

}  // namespace game::organiser::money
