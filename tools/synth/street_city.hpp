#pragma once
// The synthetic street city: a grid of streets with lanes, junctions and
// crossings, a river with bridges in the avenue columns, a railway column,
// parks and tram blocks, buildings, and a street population of civilians,
// cars, trucks, trams and the train.
#include <cstddef>
#include <cstdint>

#include "formats/error.hpp"
#include "formats/save/save.hpp"
#include "synth/save.hpp"

namespace synth {

// How many of each the street population holds.
struct StreetPopulation {
  std::size_t civilians = 0;
  std::size_t cars = 0;
  std::size_t trucks = 0;
  std::size_t trams = 0;
  bool train = true;
  bool operator==(const StreetPopulation&) const = default;
};

// The plan of the grid, by block.
struct StreetPlan {
  std::uint32_t width = 0;   // blocks
  std::uint32_t height = 0;
  std::uint32_t railway = 0;  // block column of the railway
  std::uint32_t river = 0;    // block row of the river
  std::uint32_t tram_row = 0;

  static StreetPlan of(std::uint32_t width, std::uint32_t height);
  bool avenue_column(std::uint32_t bx) const { return bx % 8 == 3; }
  bool park(std::uint32_t bx, std::uint32_t by) const { return bx % 7 == 5 && by % 6 == 1 && !special(bx, by); }
  bool crossing_block(std::uint32_t bx, std::uint32_t by) const { return (bx + by) % 5 == 0; }
  // River or railway blocks carry no buildings.
  bool special(std::uint32_t bx, std::uint32_t by) const { return by == river || bx == railway; }
  // Whether the tile is a street that people and vehicles use.
  bool street(std::int32_t x, std::int32_t y) const;
};

// Lane street kinds: 0 to 3 along x, 8 to 11 along y; junctions 54;
// crossings 20, 37 and 38.
inline constexpr std::uint8_t JUNCTION_KIND = 54;

// A synthetic save laid out as the street city, with its population in
// place of the one record of every kind.
struct StreetSpec {
  SaveSpec save{4, 40, 32, true, 1};
  StreetPopulation population;
};
formats::Result<formats::save::Save> make_street_save(const StreetSpec& spec);

// Lays the grid over the save's city and its tables (pavement, junction
// slots, river bands, railway column, vehicle kinds).
void street_grid(formats::save::Save& save);
// Replaces the save's people and vehicles by the street population; gangs
// stay, without members.
void street_population(formats::save::Save& save, const StreetPopulation& people, std::uint32_t seed);

}  // namespace synth
