#pragma once
// The synthetic street city: a grid of streets with lanes, junctions and
// crossings, a river with bridges in the avenue columns, a railway column,
// parks and tram blocks, houses and shops, and a street population of civilians,
// cars, trucks, trams and the train.
#include <cstddef>
#include <cstdint>

#include "formats/error.hpp"
#include "formats/save/objects/person_route.hpp"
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
  // Cars and trucks written under way rather than standing.
  bool running = false;
  bool operator==(const StreetPopulation&) const = default;
};

// The plan of the grid, by block. Every block is ringed by street tiles
// (its edge rows and columns), so that two neighbouring blocks make a
// two-lane street with right-hand traffic: street kinds 0 south on the west
// lane, 1 north on the east lane, 2 west on the north lane, 3 east on the
// south lane. Where four blocks meet, the 2 x 2 corner tiles are junction
// tiles. An avenue column is a block column of lanes (kinds 8 south and 9
// north inside, a median between), whose streets alone cross the river.
struct StreetPlan {
  std::uint32_t width = 0;   // blocks
  std::uint32_t height = 0;
  std::uint32_t railway = 0;  // block column of the railway
  std::uint32_t river = 0;    // block row of the river
  std::uint32_t tram_row = 0;

  static StreetPlan of(std::uint32_t width, std::uint32_t height);
  // At most four, as the city record's avenue table holds.
  bool avenue_column(std::uint32_t bx) const { return bx % 8 == 3 && bx < 32; }
  bool park(std::uint32_t bx, std::uint32_t by) const { return bx % 7 == 5 && by % 6 == 1 && !special(bx, by); }
  // Crossings sit in the middle of the streets along the corner lines of
  // these (corner column, block row) and (block column, corner row) pairs.
  bool crossing_block(std::uint32_t bx, std::uint32_t by) const { return (bx + by) % 5 == 0; }
  // Blocks of shops (kind 2, the places people walk to) among the blocks of
  // houses (kind 1).
  bool shops(std::uint32_t bx, std::uint32_t by) const { return (bx + by) % 2 == 1; }
  // River or railway blocks carry no buildings.
  bool special(std::uint32_t bx, std::uint32_t by) const { return by == river || bx == railway; }
  // Whether the tile is a street that people and vehicles use.
  bool street(std::int32_t x, std::int32_t y) const;
  // The street kind of a street tile.
  std::uint8_t street_kind(std::int32_t x, std::int32_t y) const;
  // The junction bits of a junction tile: the index of its corner's slot
  // (rows of `stride` corners) from bit 5, and from bit 2 the side from which
  // the tile's incoming lane enters (0 west, 1 north, 2 east, 3 south).
  static std::uint32_t junction_bits(std::int32_t x, std::int32_t y, std::uint32_t stride);
};

inline constexpr std::uint8_t SOUTH = 0, NORTH = 1, WEST = 2, EAST = 3, AVENUE_SOUTH = 8, AVENUE_NORTH = 9;
inline constexpr std::uint8_t JUNCTION_KIND = 54;
// Crossings of the streets along y and along x.
inline constexpr std::uint8_t CROSSING_NS = 37, CROSSING_EW = 38;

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

// A person's current-route head with serial `n`: no order yet, no target.
formats::save::objects::person::RouteHead route_head(std::uint16_t n);

}  // namespace synth
