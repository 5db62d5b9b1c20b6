#pragma once
// The emu map text: a line-oriented dump of a city's map ("size", "river",
// "river_row", "B" block and "T" tile lines), read into the members of
// the map that a saved city fills.
#include <cstdint>
#include <optional>
#include <string_view>

#include "sim/world/map.hpp"

namespace sim::city_gen::new_city::emu_map {

// The largest map the reader accepts, in blocks: the largest city.
inline constexpr std::int32_t MAX_WIDTH = 80, MAX_HEIGHT = 64;

struct EmuMap {
  world::map::Map map;  // size, block cells, tiles, river bands, misplaced tiles
  std::int32_t river_row = 0;
  bool operator==(const EmuMap&) const = default;
};

// The map of the text, or nothing when a line is malformed (a field not in
// its form, too few tokens, a position off the size, a size that is
// negative or larger than the largest city), a tile line comes before any
// block line, or no size of width above 0 was given.
std::optional<EmuMap> parse(std::string_view text);

}  // namespace sim::city_gen::new_city::emu_map
