#include "platform/png.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/fatal.hpp"
#include "base/text.hpp"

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

inline std::uint8_t* be32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
  return p + 4;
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
  const std::size_t at = out.size();
  out.resize(at + 12 + data.size());
  std::uint8_t* p = be32(out.data() + at, static_cast<std::uint32_t>(data.size()));
  std::memcpy(p, type.data(), 4);
  if (!data.empty()) std::memcpy(p + 4, data.data(), data.size());
  be32(p + 4 + data.size(), crc32(std::span(out).subspan(at + 4, 4 + data.size())));
}

std::vector<std::uint8_t> encode(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                 std::uint32_t height) {
  if (width != 0 && pixels.size() / width < height) {
    base::fatal(base::cat("PNG of ", width, " x ", height, " from ", pixels.size(), " pixels"));
  }
  const std::size_t row_bytes = 1 + 3 * std::size_t{width};
  const std::size_t raw_len = row_bytes * height;
  const std::size_t blocks = std::max<std::size_t>(1, (raw_len + BLOCK - 1) / BLOCK);
  const std::size_t z_len = 2 + 5 * blocks + raw_len + 4;

  constexpr std::uint8_t SIGNATURE[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> out(std::begin(SIGNATURE), std::end(SIGNATURE));
  out.reserve(8 + 25 + 12 + z_len + 12);
  // Bit depth 8, truecolour, deflate, no filter method, no interlace.
  std::uint8_t ihdr[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};
  be32(be32(ihdr, width), height);
  chunk(out, "IHDR", ihdr);

  // The IDAT chunk is written in place: the zlib stream of stored blocks
  // holding the scanlines, each a filter byte 0 and the pixels' RGB bytes.
  const std::size_t idat = out.size();
  out.resize(idat + 12 + z_len);
  std::uint8_t* p = be32(out.data() + idat, static_cast<std::uint32_t>(z_len));
  std::memcpy(p, "IDAT", 4);
  std::uint8_t* z = p + 4;
  z[0] = 0x78;
  z[1] = 0x01;
  std::uint8_t* w = z + 2;
  std::size_t left = 0;  // bytes left in the current block
  std::size_t done = 0;  // raw bytes written
  std::uint32_t a = 1, b = 0, since_mod = 0;
  auto put = [&](std::uint8_t v) {
    if (left == 0) {
      const std::size_t len = std::min(BLOCK, raw_len - done);
      w[0] = done + len == raw_len ? 1 : 0;
      w[1] = static_cast<std::uint8_t>(len);
      w[2] = static_cast<std::uint8_t>(len >> 8);
      w[3] = static_cast<std::uint8_t>(~len);
      w[4] = static_cast<std::uint8_t>(~len >> 8);
      w += 5;
      left = len;
    }
    *w++ = v;
    --left;
    ++done;
    a += v;
    b += a;
    if (++since_mod == 5552) {  // longest run whose sums cannot overflow
      a %= 65521;
      b %= 65521;
      since_mod = 0;
    }
  };
  for (std::size_t y = 0; y < height; ++y) {
    put(0);
    for (std::uint32_t px : pixels.subspan(y * width, width)) {
      put(static_cast<std::uint8_t>(px >> 16));
      put(static_cast<std::uint8_t>(px >> 8));
      put(static_cast<std::uint8_t>(px));
    }
  }
  w = be32(w, ((b % 65521) << 16) | (a % 65521));
  be32(w, crc32(std::span(out).subspan(idat + 4, 4 + z_len)));
  chunk(out, "IEND", {});
  return out;
}

}  // namespace platform::png
