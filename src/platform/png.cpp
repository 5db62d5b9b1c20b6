#include "platform/png.hpp"

#include <algorithm>
#include <array>

namespace platform::png {

namespace {

constexpr std::array<std::uint32_t, 256> CRC_TABLE = [] {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[n] = c;
  }
  return t;
}();

constexpr std::size_t BLOCK = 65535;

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void put_le16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = CRC_TABLE[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t MOD = 65521;
  std::uint32_t a = 1, b = 0;
  // 5552 bytes is the longest run whose sums cannot overflow 32 bits.
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t end = std::min(bytes.size(), i + 5552);
    for (; i < end; ++i) {
      a += bytes[i];
      b += a;
    }
    a %= MOD;
    b %= MOD;
  }
  return (b << 16) | a;
}

void chunk(std::vector<std::uint8_t>& out, std::string_view type,
           std::span<const std::uint8_t> data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  for (char c : type) out.push_back(static_cast<std::uint8_t>(c));
  out.insert(out.end(), data.begin(), data.end());
  put_be32(out, crc32(std::span(out).subspan(type_at)));
}

std::vector<std::uint8_t> encode(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                 std::uint32_t height) {
  const std::size_t row_bytes = 1 + 3 * std::size_t{width};
  std::vector<std::uint8_t> raw(row_bytes * height);
  std::uint8_t* r = raw.data();
  for (std::size_t y = 0; y < height; ++y) {
    *r++ = 0;
    for (std::uint32_t p : pixels.subspan(y * width, width)) {
      r[0] = static_cast<std::uint8_t>(p >> 16);
      r[1] = static_cast<std::uint8_t>(p >> 8);
      r[2] = static_cast<std::uint8_t>(p);
      r += 3;
    }
  }

  const std::size_t blocks = std::max<std::size_t>(1, (raw.size() + BLOCK - 1) / BLOCK);
  std::vector<std::uint8_t> z;
  z.reserve(2 + 5 * blocks + raw.size() + 4);
  z.push_back(0x78);
  z.push_back(0x01);
  for (std::size_t at = 0, n = 0; n < blocks; ++n, at += BLOCK) {
    const std::size_t len = std::min(BLOCK, raw.size() - at);
    z.push_back(n + 1 == blocks ? 1 : 0);
    put_le16(z, static_cast<std::uint16_t>(len));
    put_le16(z, static_cast<std::uint16_t>(~len));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + len));
  }
  put_be32(z, adler32(raw));

  std::vector<std::uint8_t> out;
  out.reserve(8 + 25 + 12 + z.size() + 12);
  out.insert(out.end(), {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A});
  std::vector<std::uint8_t> ihdr;
  put_be32(ihdr, width);
  put_be32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

}  // namespace platform::png
