#pragma once
// The lawyer's job card: opening a new card of a job kind and the card's
// buttons.
#include <cstdint>
#include <string_view>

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
// The card's line for a refusal code of the lawyer's check.
std::string_view law_refusal(std::int32_t code);
// Gives the card's job: refused (the job taken back, the line and the
// lawyer's complaint), asked again when an equal job was queued, or given
// and shown; the going-straight job ends the game.
void law_confirm(Organiser& o, session::Session& s);
// The job card's buttons (while the repeat box shows, only its yes and no).
void law_card_btn(Organiser& o, session::Session& s, accountant::AccBtn b, std::int64_t value);

}  // namespace game::organiser::money
