/*
 * Builds the real organiser behind the OrgWindow interface, owned by the caller.
 */
#include "game/loop/org_window.hpp"

#include "game/loop/wins/organiser.hpp"

namespace game::loop {

std::unique_ptr<OrgWindow> standard_organiser() { return std::make_unique<wins::OrganiserWin>(); }

}  // namespace game::loop
