#pragma once
// A gang's five per-tile lists, kept with its gang slot as the saved
// references hold them.
#include <vector>

#include "formats/save/refs_report.hpp"

namespace sim::world {

struct GangTiles {
  using Tile = formats::save::refs::TilePos;
  std::vector<Tile> tiles_1dc;
  std::vector<Tile> tiles_1fc;
  std::vector<Tile> tiles_21c;
  std::vector<Tile> tiles_23c;
  std::vector<Tile> tiles_25c;
  bool operator==(const GangTiles&) const = default;
};

}  // namespace sim::world
