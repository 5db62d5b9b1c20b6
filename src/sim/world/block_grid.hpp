#pragma once
// The city's block grid: a block is 5 x 5 tiles. Tile coordinates to block
// coordinates and back, a tile's place inside its block, and a block's index
// in the row-by-row block list. Each works in the type its arguments give,
// as the written-out arithmetic does (division truncates toward zero).
#include <concepts>

namespace sim::world {

inline constexpr int BLOCK_SIDE = 5;
inline constexpr int BLOCK_TILES = BLOCK_SIDE * BLOCK_SIDE;

// The block column (row) a tile column (row) lies in.
constexpr auto block_of(std::integral auto tile) { return tile / BLOCK_SIDE; }
// The first tile column (row) of a block column (row).
constexpr auto block_start(std::integral auto block) { return block * BLOCK_SIDE; }
// The tiles across `blocks` blocks: a map's width (height) in tiles.
constexpr auto tiles_across(std::integral auto blocks) { return blocks * BLOCK_SIDE; }
// A tile column (row) within its block, 0 to 4.
constexpr auto in_block(std::integral auto tile) { return tile % BLOCK_SIDE; }
// The first tile column (row) of the block a tile lies in.
constexpr auto block_corner(std::integral auto tile) { return tile / BLOCK_SIDE * BLOCK_SIDE; }
// A tile's index among its block's 25 tiles (row by row).
constexpr auto tile_in_block(std::integral auto x, std::integral auto y) {
  return x % BLOCK_SIDE + y % BLOCK_SIDE * BLOCK_SIDE;
}
// The index of the block that holds tile (x, y) on a map `width` blocks wide.
constexpr auto block_index(std::integral auto x, std::integral auto y, std::integral auto width) {
  return y / BLOCK_SIDE * width + x / BLOCK_SIDE;
}

}  // namespace sim::world
