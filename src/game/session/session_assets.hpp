#pragma once
// The installed game's media that the running simulation needs.
#include <expected>
#include <string>
#include <string_view>

#include "formats/game_dir.hpp"
#include "formats/people.hpp"
#include "sim/world/assets.hpp"

namespace game::session {

struct LoadedAssets {
  sim::world::assets::GameAssets assets;
  formats::people::PeopleSprites people;  // also handed to the tick state
};

// The heads file the game assets take their faces from, whatever the screen
// size: a game plays the same at every size.
inline constexpr std::string_view ASSET_HEADS = "Graphics/Interface/640/Heads.dat";

// Map locations, portrait heads, people sprites and names are required;
// damage looks and vehicle part counts are added when they read (a damaged
// one is named once in a warning line).
std::expected<LoadedAssets, std::string> load_assets(const formats::GameDir& dir);

}  // namespace game::session
