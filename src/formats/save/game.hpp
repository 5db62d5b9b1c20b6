#pragma once
// The world-level part of a parsed saved game.
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/economy.hpp"
#include "formats/save/header.hpp"
#include "formats/save/misc.hpp"
#include "formats/save/misc_markers.hpp"
#include "formats/save/report.hpp"

namespace formats::save::game {

struct GameState {
  header::Version version;
  header::Settings settings;
  bool save_layout = true;  // false for the scenario layout ("V1.0b1...")
  misc::Chunk0 chunk0;
  misc::Chunk11 chunk11;
  economy::Economy economy;
  city::City city;
  misc::Chunk23 chunk23;
  std::vector<misc::Chunk21Entry> chunk21;
  report::LastWeekReport report;
  misc::Chunk20 chunk20;  // its markers come from chunk 12
  misc::BlockMaps block_maps;
  misc::Chunk19 chunk19;
  misc::Chunk16 chunk16;
  misc::StreetNames street_names;
  TVN_FIELDS(GameState, version, settings, save_layout, chunk0, chunk11, economy, city, chunk23, chunk21, report,
             chunk20, block_maps, chunk19, chunk16, street_names)
};

}  // namespace formats::save::game
