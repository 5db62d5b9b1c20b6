/*
 * Turns the PNG's bytes into w * h pixels, row by row from the top, in three passes: the IDAT
 * payloads are joined, the stored blocks inside that zlib stream are copied out, and the scanlines
 * are packed into pixels. A length running past its buffer, a compressed block, a filtered row or
 * a size mismatch gives nullopt.
 */
#pragma once
// The pixels of a PNG file written by the program's own encoder (truecolour,
// stored deflate blocks, no filters), as 0x00RRGGBB.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace test_support {

inline std::optional<std::vector<std::uint32_t>> stored_png_pixels(std::span<const std::uint8_t> b,
                                                                   std::uint32_t w, std::uint32_t h) {
  auto be32 = [&](std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
  };
  std::vector<std::uint8_t> z;
  // Starts after the 8-byte signature; length, type and CRC add 12 bytes to each chunk, so 13 data
  // bytes advance `at` by 25.
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const std::uint32_t n = be32(at);
    if (at + 12 + n > b.size()) return std::nullopt;
    // Joined before any block is parsed, since a block may span two IDAT chunks.
    if (b[at + 4] == 'I' && b[at + 5] == 'D' && b[at + 6] == 'A' && b[at + 7] == 'T')
      z.insert(z.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 8), b.begin() + static_cast<std::ptrdiff_t>(at + 8 + n));
    at += 12 + n;
  }
  std::vector<std::uint8_t> raw;
  // Skips the 2-byte zlib header; a stored block has 5 bytes before its data: flags, length and
  // the length's complement.
  for (std::size_t at = 2; at + 5 <= z.size();) {
    if ((z[at] & 6) != 0) return std::nullopt;  // only stored blocks
    const std::size_t len = z[at + 1] | std::size_t(z[at + 2]) << 8;
    if (at + 5 + len > z.size()) return std::nullopt;
    raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
               z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
    const bool last = z[at] & 1;
    at += 5 + len;
    if (last) break;
  }
  // A filter byte precedes each row's RGB triples: w = 2, h = 2 needs 7 * 2 = 14 bytes.
  const std::size_t row = 1 + 3 * std::size_t{w};
  if (raw.size() != row * h) return std::nullopt;
  std::vector<std::uint32_t> px;
  px.reserve(std::size_t{w} * h);
  for (std::size_t y = 0; y < h; ++y) {
    if (raw[y * row] != 0) return std::nullopt;
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint8_t* p = &raw[y * row + 1 + 3 * x];
      px.push_back(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
    }
  }
  return px;
}

}  // namespace test_support
