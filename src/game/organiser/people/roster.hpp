#pragma once
// The roster actions of the people pages: one operation performs each on a
// person and brings the pages in line, and the questions asked before
// sacking, killing, a costly promotion and some hires.
#include <cstdint>
#include <optional>
#include <string>

#include "game/organiser/base/buttons.hpp"
#include "game/organiser/base/update.hpp"

namespace sim::world {
struct World;
}
namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
namespace confirm {
struct Ask;
struct Placement;
}  // namespace confirm
}  // namespace game::organiser

namespace game::organiser::people {

using Id = std::uint32_t;

// Performs the action on the chosen person (`HireAll` on nobody).
OrgOutcome act(Organiser& o, session::Session& s, Act a);
// The same on `person`; the recruit page keeps its chosen candidate.
OrgOutcome act_on(Organiser& o, session::Session& s, Act a, Id person);
// A confirmation box's yes to a person action.
void box_yes(Organiser& o, session::Session& s, const confirm::Ask& ask);

// Opens the question before a sack or a kill; nothing without a person.
void ask_sack_kill(Organiser& o, session::Session& s, Act a, std::optional<Id> person, const confirm::Placement& at,
                   std::int32_t value);
// Promotes a hood at once, or asks first when he would cost more.
void promote_hood_ask(Organiser& o, session::Session& s, Id person);
// The question to ask before hiring the person with hire kind `kind` (0 pool,
// 1 team, 2 lieutenant), or none.
std::optional<std::string> hire_ask(const sim::world::World& w, std::optional<Id> person, std::uint8_t kind);

}  // namespace game::organiser::people
