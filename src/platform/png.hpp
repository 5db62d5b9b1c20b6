#pragma once
// PNG files of 32-bit frames, written with stored deflate blocks (no
// compression library needed).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace platform::png {

// The bytes of a PNG file of the frame: truecolour RGB, 8 bits a channel.
// Pixels are 0x??RRGGBB, row-major; the top byte is ignored. The caller
// passes width, height >= 1 and exactly width * height pixels.
std::vector<std::uint8_t> encode(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                 std::uint32_t height);

// Appends one chunk: length, type letters, data, CRC-32 of type and data.
void chunk(std::vector<std::uint8_t>& out, std::string_view type,
           std::span<const std::uint8_t> data);

// The CRC-32 of PNG and zlib (reflected polynomial 0xEDB88320).
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// The zlib Adler-32 checksum.
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

}  // namespace platform::png
