#pragma once
// The event log: the newest lines of the player's message log; a click on a line jumps the view to its place.
#include <memory>

#include "mods/mod.hpp"

namespace mods::panels::eventlog {

std::unique_ptr<Mod> make();

}  // namespace mods::panels::eventlog
