#pragma once
// The suspicion an illegal business draws, from its kind and the legal
// building that fronts it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace formats::tables {
struct Tables;
}
namespace sim::world {
struct World;
}

namespace sim::law::illegal_suspicion {

// Illegal type 0..14 to its crime type, one character a type.
inline constexpr std::string_view CRIME_OF_TYPE = "-./0234516,89,7";
// 44 for a type past the table.
std::uint8_t crime_of(std::uint8_t illegal_type);

// m: 0 off the map, 1 no business, 2 a legal business on a kind-3 tile,
// 3 a business on a kind-9 tile; h its tested byte (or the tile kind for
// m = 1), l the business type.
struct Front {
  std::uint8_t m = 0, h = 0, l = 0;
  bool operator==(const Front&) const = default;
};

std::pair<std::int32_t, std::int32_t> front_anchor_xy(const world::World& w, std::int32_t x, std::int32_t y);
Front front_of(const world::World& w, std::int32_t x, std::int32_t y);
std::optional<std::uint8_t> reset_value(const formats::tables::Tables& t, std::uint8_t illegal_type, const Front& f);
// Moves the business's anchor to its front's and writes its suspicion;
// true when written.
bool reset_tile_now(world::World& w, std::size_t block, std::size_t tile);
// As reset_tile_now, but a business that keeps its suspicion (flag bit
// value 2) on a tile whose controller is an object is left alone.
bool reset_tile(world::World& w, std::size_t block, std::size_t tile);
// Every business of the city that reset_tile handles, blocks and tiles in
// order; how many were written.
std::size_t reset_all(world::World& w);

}  // namespace sim::law::illegal_suspicion
