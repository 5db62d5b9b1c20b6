#pragma once
// The orders panel's and the job card's commands: the form's steps, giving
// and cancelling an order, and the refusals' texts and voices.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "game/commands/command.hpp"
#include "game/organiser/base/boxes.hpp"
#include "game/organiser/base/buttons.hpp"
#include "game/organiser/base/confirm.hpp"
#include "sim/plans/model.hpp"
#include "sim/plans/store.hpp"

namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace sim::world {
struct World;
}

namespace game::organiser::orders {

struct State;

// The refusal text of each check error kind, in the kinds' order.
using game::commands::REFUSALS;
// The speech samples of the voice codes -12 to -1; empty: none.
inline constexpr std::array<std::string_view, 12> REFUSAL_VOICES = {
    "NotEnoughGuns",  "CrimesPending", "OnlyThisMuch", "",
    "NotEnoughLand",  "NotEnoughMoney", "NotEnoughBombs", "NotEnoughCars",
    "",               "NotEnoughCars", "NotEnoughPeople", "NotEnoughTime"};

using game::commands::refusal_text;
// The sample of a voice code; none for a code without one.
std::optional<std::string_view> refusal_voice(std::int32_t code);

// The blocks of the form's area grids: 40 by 32 on a city no larger, else the city's.
std::pair<std::uint32_t, std::uint32_t> form_grid(const sim::world::World& w);
// Asks for the refusal voice of `code` in the lieutenant's sex; his sex flag.
bool give_voice(State& st, const session::Session& s, std::uint32_t lt, std::int32_t code);
// One button of the orders panel or the job card.
void ord_click(Organiser& o, session::Session& s, OrdBtn b, std::int64_t value);
// Closes the orders panel with its card, and the staff pages' open cards.
void placement_close(Organiser& o, session::Session& s);

// Gives the job card's order for the gang by lieutenant `lt` in confirm
// mode `mode`; `entry` is the report entry it is retried from.
void card_give_bomb(Organiser& o, session::Session& s, std::uint32_t gang, std::uint32_t lt,
                    sim::plans::store::OrderCard card, std::uint8_t mode, std::optional<std::size_t> entry);
// Gives the open job card's order, ready and not a viewed one, for the
// selected lieutenant as retried from report entry `entry`; false when there
// was none to give.
bool card_retry(Organiser& o, session::Session& s, std::size_t entry);
// After a card's order went in as plan `plan` (the command started the
// lieutenant's week): the report entry marked retried, or the card closed on
// the new plan.
void card_added(Organiser& o, session::Session& s, std::uint32_t lt, std::int32_t plan, bool changing,
                std::optional<std::size_t> entry);
// The give-order box confirmed: the card it waited with is given.
void give_asked(Organiser& o, session::Session& s, const confirm::Ask& ask);
// The give-again box answered: the filed plan confirmed again (`yes`) or
// cancelled.
void order_again(Organiser& o, session::Session& s, const confirm::Ask& ask, bool yes);
// What the warning about who holds a card's target reads of the card: a
// place on the map when it names a tile and no person.
confirm::OrderTarget warn_target(const sim::plans::store::OrderCard& card);

}  // namespace game::organiser::orders
