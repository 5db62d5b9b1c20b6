#pragma once
// What a click on a newspaper, graphs, maps or options page button does.
#include "game/organiser/base/pages/buttons.hpp"
#include "game/organiser/base/update.hpp"

namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::pages {

// Every page button but the maps page's plan; always `Stay`. A payload
// outside the buttons' ranges does nothing and counts the payload note.
OrgOutcome page_click(Organiser& o, session::Session& s, PgBtn b);

}  // namespace game::organiser::pages
