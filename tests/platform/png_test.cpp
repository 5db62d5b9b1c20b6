/*
 * Checks the PNG encoder by taking its output apart again and by comparing it with fixed bytes,
 * outside decoders and recorded digests. The structural tests encode a frame and pass the file to
 * chunks(), which verifies the CRCs, then look into the IDAT data: a zlib stream of stored blocks
 * that ends in an Adler-32. Chunk fields and the Adler-32 are big-endian and go through be32,
 * while stored-block lengths are little-endian. Seeds are fixed, so a failure repeats with the
 * same pixels.
 */
#include "platform/png.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

std::uint32_t be32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Length and CRC are not kept: the size of data gives the first, and chunks() has already checked
// the second.
struct Chunk {
  std::string type;
  Bytes data;
};

// Splits a file into its chunks, checking each CRC on the way.
std::vector<Chunk> chunks(const Bytes& file) {
  std::vector<Chunk> out;
  // The 8-byte signature is skipped unchecked here; the orange pixel test compares it.
  std::size_t at = 8;
  // A chunk takes at least 12 bytes: 4 each for length, type and CRC. IEND, with no data, is
  // exactly that long.
  while (at + 12 <= file.size()) {
    const std::uint32_t len = be32(file, at);
    Chunk c{std::string(file.begin() + at + 4, file.begin() + at + 8),
            Bytes(file.begin() + at + 8, file.begin() + at + 8 + len)};
    // The CRC covers type and data but not the length field, hence the start at + 4 and the 4 +
    // len bytes.
    EXPECT_EQ(be32(file, at + 8 + len),
              platform::png::crc32(std::span(file).subspan(at + 4, 4 + len)))
        << c.type;
    out.push_back(std::move(c));
    at += 12 + len;
  }
  // Trailing bytes too few to form a chunk end the loop early and show up here.
  EXPECT_EQ(at, file.size());
  return out;
}

// The top byte of each pixel is random too, so it must be ignored by the encoder for the pixel
// comparisons to hold. The standard fixes the mt19937 sequence, which the recorded digests rely
// on.
std::vector<std::uint32_t> random_frame(std::uint32_t w, std::uint32_t h, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> px(std::size_t{w} * h);
  for (auto& p : px) p = rng();
  return px;
}

// The stream is a temporary, so the file is flushed and closed before the path is returned and
// another program opens it. A file of the same name is overwritten.
fs::path write_temp(const std::string& name, const Bytes& bytes) {
  const fs::path dir = fs::path(TOLVANE_BINARY_DIR) / "test-output" / "png";
  fs::create_directories(dir);
  const fs::path p = dir / name;
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return p;
}

bool have(const std::string& probe) { return std::system((probe + " >/dev/null 2>&1").c_str()) == 0; }

TEST(Png, OneOrangePixelByteForByte) {
  const std::vector<std::uint32_t> px{0xABFF8000};  // top byte must not reach the file
  const Bytes file = platform::png::encode(px, 1, 1);
  // Signature, IHDR (12 + 13), IDAT and IEND. The IDAT holds 2 bytes of zlib header, 5 of block
  // header, 4 raw bytes (filter byte and RGB) and 4 of Adler-32: 72 bytes in all.
  ASSERT_EQ(file.size(), 8u + 25 + (12 + 2 + 5 + 4 + 4) + 12);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8),
            (Bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}));
  const auto cs = chunks(file);
  ASSERT_EQ(cs.size(), 3u);
  EXPECT_EQ(cs[0].type, "IHDR");
  EXPECT_EQ(cs[0].data, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}));
  EXPECT_EQ(cs[1].type, "IDAT");
  // By hand: the first sum goes 1, 1, 256, 384, 384 and the second adds up 1 + 256 + 384 + 384 =
  // 1025, giving 0x0401 above 0x0180.
  const std::uint32_t adler = platform::png::adler32(Bytes{0x00, 0xFF, 0x80, 0x00});
  EXPECT_EQ(adler, 0x04010180u);
  // After the zlib header 78 01 come the final-block flag 01, the length 4 and its complement
  // FFFB, both low byte first, then the raw row and the Adler-32, high byte first.
  EXPECT_EQ(cs[1].data, (Bytes{0x78, 0x01, 0x01, 0x04, 0x00, 0xFB, 0xFF, 0x00, 0xFF, 0x80, 0x00,
                               0x04, 0x01, 0x01, 0x80}));
  EXPECT_EQ(cs[2].type, "IEND");
  EXPECT_TRUE(cs[2].data.empty());
}

TEST(Png, ChecksumsMatchKnownValues) {
  const std::string s = "123456789";
  const Bytes b(s.begin(), s.end());
  EXPECT_EQ(platform::png::crc32(b), 0xCBF43926u);
  EXPECT_EQ(platform::png::adler32(b), 0x091E01DEu);
  EXPECT_EQ(platform::png::adler32({}), 1u);
  // Long runs of 0xFF exercise the modulus of both sums.
  EXPECT_EQ(platform::png::adler32(Bytes(100000, 0xFF)), 0x149A302Cu);
}

// 3 x 2 needs 6 pixels and gets 5. The encoder has to end the process with this message;
// EXPECT_DEATH runs the call in a child process.
TEST(PngDeathTest, TooFewPixelsIsAnInternalError) {
  const std::vector<std::uint32_t> px(5);
  EXPECT_DEATH(platform::png::encode(px, 3, 2), "PNG of 3 x 2 from 5 pixels");
}

// Stored blocks around the 65535-byte limit of one block.
TEST(Png, BlockSplitAtRawLengthLimit) {
  struct Case {
    std::uint32_t w, h;
    std::size_t raw;
    std::vector<std::pair<std::uint8_t, std::uint16_t>> blocks;  // header byte, length
  };
  // A row is 1 + 3 * w bytes, so 28 x 771 gives 85 * 771 = 65535, exactly one full block, and 85 x
  // 256 gives 65536, which spills one byte into a second block.
  const Case cases[] = {
      {28, 771, 65535, {{1, 65535}}},
      {85, 256, 65536, {{0, 65535}, {1, 1}}},
      {85, 512, 131072, {{0, 65535}, {0, 65535}, {1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    // Guards the table itself: a mistyped size would otherwise look like an encoder failure.
    ASSERT_EQ(std::size_t{c.h} * (1 + 3 * c.w), c.raw);
    const Bytes file = platform::png::encode(random_frame(c.w, c.h, c.w), c.w, c.h);
    EXPECT_EQ(file.size(), 8 + 25 + (12 + 2 + 5 * c.blocks.size() + c.raw + 4) + 12);
    const Bytes z = chunks(file).at(1).data;
    std::size_t at = 2;
    for (auto [head, len] : c.blocks) {
      ASSERT_LT(at + 5, z.size());
      EXPECT_EQ(z[at], head);
      EXPECT_EQ(z[at + 1] | z[at + 2] << 8, len);
      // The second length field is the one's complement of the first.
      EXPECT_EQ(z[at + 3] | z[at + 4] << 8, 0xFFFF ^ len);
      at += 5 + len;
    }
    // Only the 4-byte Adler-32 may follow the final block.
    EXPECT_EQ(at + 4, z.size());
  }
}

// Independent decoders: pngcheck for the structure, Python's zlib and PIL for
// the pixels.
TEST(Png, IndependentDecodersReadTheSamePixels) {
  if (!have("command -v pngcheck")) GTEST_SKIP() << "pngcheck is not installed";
  if (!have("/usr/bin/python3 -c 'import zlib, PIL.Image'"))
    GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";

  struct Case {
    const char* name;
    std::uint32_t w, h;
  };
  const Case cases[] = {{"orange", 1, 1}, {"raw65535", 28, 771}, {"raw65536", 85, 256},
                        {"frame1080p", 1920, 1080}};
  // The script walks the chunks on its own, joins the IDAT data and exits with an error if a
  // filter byte is not 0 or the pixels differ from the .rgb file.
  const fs::path script = write_temp("decode.py", [] {
    const std::string s =
        "import sys, zlib, struct\n"
        "from PIL import Image\n"
        "png, rgb, w, h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])\n"
        "want = open(rgb, 'rb').read()\n"
        "data = open(png, 'rb').read()\n"
        "at, idat = 8, b''\n"
        "while at < len(data):\n"
        "    n, t = struct.unpack('>I4s', data[at:at + 8])\n"
        "    if t == b'IDAT': idat += data[at + 8:at + 8 + n]\n"
        "    at += 12 + n\n"
        "raw = zlib.decompress(idat)\n"
        "rows = b''.join(raw[y * (1 + 3 * w) + 1:(y + 1) * (1 + 3 * w)] for y in range(h))\n"
        "assert all(raw[y * (1 + 3 * w)] == 0 for y in range(h)), 'filter byte'\n"
        "assert rows == want, 'zlib pixels differ'\n"
        "im = Image.open(png)\n"
        "assert im.size == (w, h) and im.mode == 'RGB', (im.size, im.mode)\n"
        "assert im.tobytes() == want, 'PIL pixels differ'\n";
    return Bytes(s.begin(), s.end());
  }());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto px = c.w == 1 ? std::vector<std::uint32_t>{0x00FF8000} : random_frame(c.w, c.h, 7);
    Bytes rgb;
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, matching the RGB order of the
    // file.
    for (std::uint32_t p : px) rgb.insert(rgb.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    const fs::path png = write_temp(std::string(c.name) + ".png", platform::png::encode(px, c.w, c.h));
    const fs::path raw = write_temp(std::string(c.name) + ".rgb", rgb);
    EXPECT_EQ(std::system(("pngcheck -q '" + png.string() + "'").c_str()), 0);
    EXPECT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + png.string() + "' '" +
                           raw.string() + "' " + std::to_string(c.w) + " " + std::to_string(c.h))
                              .c_str()),
              0);
  }
}

}  // namespace

namespace {

// Files as the writer first wrote them: a faster writer keeps every byte.
TEST(Png, GoldenFiles) {
  struct Case {
    std::uint32_t w, h;
    unsigned seed;
    std::size_t size;
    std::uint64_t digest;
  };
  // The sizes can be derived: 333 x 211 has 211 * 1000 raw bytes in 4 blocks, so 211000 + 4 * 5 +
  // 63 fixed bytes = 211083.
  const Case cases[] = {
      {333, 211, 9, 211083, 4978302626073019330ull},
      {1920, 1080, 3, 6222418, 1603833218682811020ull},
      {1, 70000, 5, 280088, 17765257791897597819ull},
  };
  for (const Case& c : cases) {
    const Bytes file = platform::png::encode(random_frame(c.w, c.h, c.seed), c.w, c.h);
    std::uint64_t d = 1469598103934665603ull;
    for (std::uint8_t b : file) d = (d ^ b) * 1099511628211ull;
    EXPECT_EQ(file.size(), c.size) << c.w << "x" << c.h;
    EXPECT_EQ(d, c.digest) << c.w << "x" << c.h;
  }
}

// The checksums against their definitions, bit by bit and byte by byte, over
// lengths and starting points that leave every kind of remainder.
TEST(Png, ChecksumsMatchTheirDefinitions) {
  // Works on the lowest bit first, with the polynomial in reflected form; an empty input gives 0.
  auto crc_bits = [](std::span<const std::uint8_t> b) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t v : b) {
      c ^= v;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
  };
  // Reduces after every byte, so neither sum can overflow whatever the length.
  auto adler_bytes = [](std::span<const std::uint8_t> b) {
    std::uint64_t a = 1, s = 0;
    for (std::uint8_t v : b) {
      a = (a + v) % 65521;
      s = (s + a) % 65521;
    }
    return static_cast<std::uint32_t>(s << 16 | a);
  };
  // Whole files: the chunks' CRCs (checked by chunks()) and the stream's
  // Adler-32 over white and random rows of widths around the writer's steps
  // (rows shorter than a step, whole steps, rows across stored blocks).
  for (const std::uint32_t w : {1u, 42u, 43u, 85u, 333u, 1835u, 1836u, 1920u, 5000u, 21845u, 21846u}) {
    // White pixels make the sums grow fastest, so a reduction that comes too late shows here
    // first.
    for (const bool white : {true, false}) {
      const std::uint32_t h = 70;
      auto px = random_frame(w, h, w);
      if (white) std::fill(px.begin(), px.end(), 0xFFFFFFFFu);
      const Bytes z = chunks(platform::png::encode(px, w, h)).at(1).data;
      Bytes raw;
      // Starts behind the zlib header and stops when only the Adler-32 is left, joining the block
      // contents into the raw rows.
      for (std::size_t at = 2; at + 4 < z.size();) {
        const std::size_t len = z[at + 1] | z[at + 2] << 8;
        raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
        at += 5 + len;
      }
      ASSERT_EQ(raw.size(), std::size_t{h} * (1 + 3 * std::size_t{w})) << w;
      EXPECT_EQ(be32(z, z.size() - 4), adler_bytes(raw)) << w << (white ? " white" : " random");
    }
  }

  std::mt19937 rng(17);
  // Long enough for the largest part below: 9 + 139990 = 139999.
  Bytes random(140000);
  for (auto& b : random) b = static_cast<std::uint8_t>(rng());
  const Bytes& data = random;
  const Bytes ones(140000, 0xFF);
  for (const Bytes* src : {&data, &ones}) {
    for (std::size_t n : {0, 1, 7, 8, 15, 16, 31, 32, 63, 64, 65, 127, 128, 129, 255, 256, 271, 383, 384, 1000, 5551, 5552, 5553, 11104,
                          70000, 139990}) {
      for (std::size_t from : {0, 1, 3, 9}) {
        const auto part = std::span(*src).subspan(from, n);
        // ASSERT rather than EXPECT, so that one broken checksum reports its first failing length
        // and offset and then stops.
        ASSERT_EQ(platform::png::crc32(part), crc_bits(part)) << n << " from " << from;
        ASSERT_EQ(platform::png::adler32(part), adler_bytes(part)) << n << " from " << from;
      }
    }
  }
}

}  // namespace
