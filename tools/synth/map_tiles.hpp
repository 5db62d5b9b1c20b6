#pragma once
// The synthetic installation's tile sets of the city plan and the rooftop
// view: one 32 x 32 plan picture per block kind (the plan's map tiles, and
// the same pieces without their ground for the tinted overlay), and a
// 20 x 20 roof with its keyed copy per roof of the street pictures.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth::map_tiles {

// Block kinds 0 to 71: every kind a new city's plan can give a block.
inline constexpr std::size_t PLAN_KINDS = 72;

// The pixels of every plan tile in order; `overlay` gives the overlay set,
// whose ground is transparent (palette index 0).
std::vector<std::uint8_t> plan_tiles(bool overlay);
// A border set of `count` tiles of `side` pixels: the frame round the map.
std::vector<std::uint8_t> border_tiles(std::size_t side, std::size_t count);
// The rooftop's roof set: roof k and its keyed copy, tiles 2k and 2k + 1.
std::vector<std::uint8_t> roof_tiles();

}  // namespace synth::map_tiles
