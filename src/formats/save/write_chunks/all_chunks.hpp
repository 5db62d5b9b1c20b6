#pragma once
// Building the chunks of a saved game and laying them out in the order of
// the file that was loaded.
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/chunks.hpp"
#include "formats/save/game.hpp"
#include "formats/save/objects/object_chunks.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write_chunks/refs_w.hpp"
#include "formats/save/write_chunks/buffer.hpp"

namespace formats::save::write_chunks {

// The 14 world-level chunks in the order 24, 25, 0, 3, 11, 13, 16, 19, 20,
// 21, 23, 18, 1, 2, in the layout's gangs and position width and the game's
// record format.
ChunkBytes game_chunks(const formats::save::game::GameState& g, const Layout& layout);
// game_chunks, chunk 4, the object chunks, then chunk 12.
ChunkBytes all_chunks(const Save& s, const Layout& layout);

// The chunks in the order of `raw`, each with its loaded word; in Fan mode
// ids 0 and 2 become 0x80 and 0x82. The Fan gang chunks follow chunk 9 with
// its word. Built chunks the loaded file did not have follow the placed ones
// in id order, with word 0.
std::vector<chunks::Chunk> in_raw_order(const std::vector<chunks::Chunk>& raw, ChunkBytes built, bool fan);

// Whether a save is written in the Fan layout: a city larger than 40 x 32
// blocks or a gang count other than 4.
bool fan_layout(const Save& s);

// The layout a save is written in: its gang count, the Fan layout's wide
// positions and its record format.
Layout write_layout(const Save& s);

// Builds every chunk in the save's layout and orders it.
std::vector<chunks::Chunk> chunks(const Save& s);
std::vector<chunks::Chunk> chunks_owned(Save s);

}  // namespace formats::save::write_chunks
