#pragma once
// The installed game's media that the running simulation needs.
#include <expected>
#include <string>

#include "formats/game_dir.hpp"
#include "formats/people.hpp"
#include "sim/world/assets.hpp"

namespace game::session {

struct LoadedAssets {
  sim::world::assets::GameAssets assets;
  formats::people::PeopleSprites people;  // also handed to the tick state
};

// Map locations, portrait heads, people sprites and names are required;
// damage looks and vehicle part counts are added when they read.
std::expected<LoadedAssets, std::string> load_assets(const formats::GameDir& dir);

}  // namespace game::session
