#pragma once
// The new city's tile map, built from the street plan and the lot layer,
// and its road junctions: which street tiles form a junction, each tile's
// junction bits (the junction's index and where on it the tile lies) and
// each junction's kind with its exit bits.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/world/map.hpp"

namespace sim::city_gen::new_city::plan {
struct CityPlan;
}
namespace sim::city_gen::new_city::lots {
struct StreetTiles;
}

namespace sim::city_gen::new_city::world_map {

// One junction slot.
struct Junction {
  std::uint16_t set = 0;
  std::array<std::uint16_t, 4> words{};
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint8_t kind = 0;
  std::uint8_t exits = 0;
  bool operator==(const Junction&) const = default;
};

// The exit byte of each of the 16 junction kinds.
inline constexpr std::array<std::uint8_t, 16> EXIT_BYTES = {0xB4, 0xA8, 0xA4, 0xA4, 0x54, 0x34, 0x34, 0x48,
                                                            0x28, 0x28, 0x44, 0x44, 0x24, 0x24, 0x24, 0x24};

struct CityMap {
  world::map::Map map;
  std::vector<Junction> junctions;
  std::uint32_t river_row = 0;  // the plan's river row, which the map does not keep
};

// The map and the junction slots of the plan and its lot layer; the lot
// layer must hold one entry per plan block (else fatal).
CityMap map_and_junctions(const plan::CityPlan& plan, const lots::StreetTiles& layer);
world::map::Map map_from_plan(const plan::CityPlan& plan, const lots::StreetTiles& layer);

// A tile's junction bits (`map::junction_bits`) in a city of 40 by 32 blocks.
std::uint32_t junction_bits(std::int32_t x, std::int32_t y, std::span<const std::int32_t> cols,
                            std::span<const std::int32_t> rows);
// The junction record of the slot that tile (x, y) reaches first; a kind
// that the place code does not give is an all-zero record.
Junction junction_object(std::int32_t x, std::int32_t y, std::uint32_t bits, bool avenue_col, bool avenue_row,
                         std::int32_t w5, std::int32_t h5);

// The pavement value a ground kind without a pavement entry gets.
std::uint8_t pavement_default(std::uint8_t kind);

}  // namespace sim::city_gen::new_city::world_map
