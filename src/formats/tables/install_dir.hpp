#pragma once
// The process-wide installation folder, registered once at start-up.
#include "formats/game_dir.hpp"

namespace formats::tables::exe {

// Stores a copy if nothing is registered yet; later calls do nothing.
void register_install(const GameDir& dir);
// The registered folder, else what the environment and configuration give.
Result<GameDir> install_dir();

}  // namespace formats::tables::exe
