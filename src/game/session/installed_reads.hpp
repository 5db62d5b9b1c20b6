#pragma once
// What a saved game's load reads of the installed game besides the save:
// its tables, its media and the vehicle sprites. Per thread through
// base::thread_table; a caller that loads many saves over one unchanged
// installation swaps in reads that hand out what it read once.
#include <expected>
#include <optional>
#include <string>

#include "base/thread_table.hpp"
#include "formats/game_dir.hpp"
#include "formats/tables/tables.hpp"
#include "formats/vehicles.hpp"
#include "game/session/session_assets.hpp"

namespace game::session {

std::optional<formats::vehicles::VehicleSprites> vehicle_sprites(const formats::GameDir& dir);

struct InstalledReads {
  formats::Result<formats::tables::Tables> (*tables)(const formats::GameDir&) = &formats::tables::Tables::load;
  std::expected<LoadedAssets, std::string> (*assets)(const formats::GameDir&) = &load_assets;
  std::optional<formats::vehicles::VehicleSprites> (*vehicles)(const formats::GameDir&) = &vehicle_sprites;
  static InstalledReads standard() { return {}; }
};

inline const InstalledReads& installed_reads() { return base::thread_table<InstalledReads>(); }

}  // namespace game::session
