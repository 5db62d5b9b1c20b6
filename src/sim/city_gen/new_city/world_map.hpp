#pragma once
// The new city's tile map and its road junctions.
#include <cstdint>
#include <span>

namespace sim::city_gen::new_city::world_map {

// Junction bits of a street crossing at tile (x, y) of a city of w by h
// blocks: which of its sides carry street. `cols` and `rows` list the
// special block columns and rows (-1: none).
std::uint32_t junction_bits_in(std::uint32_t w, std::uint32_t h, std::int32_t x, std::int32_t y,
                               std::span<const std::int32_t> cols, std::span<const std::int32_t> rows);

}  // namespace sim::city_gen::new_city::world_map
