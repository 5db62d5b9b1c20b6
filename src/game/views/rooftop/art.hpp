#pragma once
// The rooftop view's art: roofs at 20 pixels a tile (plain and keyed), the
// frame pieces around the map, the sheet of marks and icons, the small
// vehicles, and per location the roof it shows. Read once per process.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/spr.hpp"

namespace game::views::rooftop {

using Pixels = std::vector<std::uint8_t>;  // 20 x 20

struct RoofArt {
  std::vector<Pixels> roofs;        // tiles 0, 2, 4, ... of the roof set
  std::vector<Pixels> keyed_roofs;  // tiles 1, 3, 5, ...
  std::vector<Pixels> borders;      // the eight frame pieces
  std::vector<formats::spr::Sprite> hq_sprites;
  std::vector<formats::spr::Sprite> vehicle_sprites;
  std::vector<std::uint8_t> location_roof;  // per location record
  std::vector<std::int16_t> piece_locations;
};

// Reads the five files; none when the roof set, the frame pieces or the
// locations are missing or malformed. A missing sprite sheet is empty.
std::optional<RoofArt> load(const formats::GameDir& game);
// Fills the holder on the first call only, also when that load found nothing.
void init(const formats::GameDir& game);
// The loaded art; none before init or when it found nothing.
const RoofArt* art();

}  // namespace game::views::rooftop
