#pragma once
// Packing in the played game's form: run-length coding, then Huffman coding
// with the code tree stored in front of the bits.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.hpp"

namespace formats::pack_write {

using Bytes = std::span<const std::uint8_t>;

// rle, then huff.
Result<std::vector<std::uint8_t>> pack(Bytes data);
// As pack; the input is released before the Huffman step.
Result<std::vector<std::uint8_t>> pack_owned(std::vector<std::uint8_t> data);

// Greedy run-length coder: runs of 2 to 126 bytes, literals of 1 to 125.
std::vector<std::uint8_t> rle(Bytes data);

// Huffman coder; needs at least two distinct byte values.
Result<std::vector<std::uint8_t>> huff(Bytes data);

}  // namespace formats::pack_write
