#include "formats/bmp.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include "support/bytes.hpp"

namespace {

using formats::Error;
using formats::bmp::parse;
using formats::pal::Rgb;
using fx::LeBytes;

// An 8-bit bitmap with a 40-byte info header; `rows` are the stored rows
// in file order, each padded to `stride`.
std::vector<std::uint8_t> make(std::int32_t width, std::int32_t height, const std::vector<std::vector<std::uint8_t>>& rows,
                               std::uint32_t used = 2, std::uint16_t bpp = 8, std::uint32_t compression = 0) {
  const std::uint32_t colours = used == 0 ? 256 : used;
  const std::uint32_t offset = 14 + 40 + 4 * colours;
  LeBytes f;
  f.text("BM").u32(0).u32(0).u32(offset);
  f.u32(40).i32(width).i32(height).u16(1).u16(bpp).u32(compression).u32(0).u32(0).u32(0).u32(used).u32(0);
  for (std::uint32_t i = 0; i < colours; ++i) f.u8(i).u8(i + 1).u8(i + 2).u8(0);  // blue, green, red
  const std::size_t stride = (static_cast<std::size_t>(width > 0 ? width : 1) + 3) / 4 * 4;
  for (auto r : rows) {
    r.resize(stride, 0xEE);
    f.bytes(r);
  }
  return f.b;
}

TEST(Bmp, RowOrderAndPadding) {
  // 3 x 2 at stride 4: the bottom-up file's second stored row is the top row.
  auto up = parse(make(3, 2, {{1, 2, 3}, {4, 5, 6}}));
  ASSERT_TRUE(up) << up.error().display();
  EXPECT_EQ(up->width, 3u);
  EXPECT_EQ(up->height, 2u);
  EXPECT_EQ(up->pixels, (std::vector<std::uint8_t>{4, 5, 6, 1, 2, 3}));
  EXPECT_EQ(up->palette, (std::vector<Rgb>{{2, 1, 0}, {3, 2, 1}}));

  auto down = parse(make(3, -2, {{1, 2, 3}, {4, 5, 6}}));
  ASSERT_TRUE(down) << down.error().display();
  EXPECT_EQ(down->height, 2u);
  EXPECT_EQ(down->pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));

  // A width that is a multiple of 4 has no padding.
  auto four = parse(make(4, 1, {{9, 8, 7, 6}}));
  ASSERT_TRUE(four);
  EXPECT_EQ(four->pixels, (std::vector<std::uint8_t>{9, 8, 7, 6}));
}

TEST(Bmp, ColoursUsed) {
  auto all = parse(make(1, 1, {{0}}, 0));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->palette.size(), 256u);
  EXPECT_EQ(all->palette[255], (Rgb{1, 0, 255}));
  auto some = parse(make(1, 1, {{0}}, 16));
  ASSERT_TRUE(some);
  EXPECT_EQ(some->palette.size(), 16u);
}

TEST(Bmp, Refusals) {
  EXPECT_EQ(parse(make(3, 2, {}, 2, 24)).error(), Error::invalid("bmp: unsupported 3x2, 24 bpp, compression 0"));
  EXPECT_EQ(parse(make(3, 0, {})).error(), Error::invalid("bmp: unsupported 3x0, 8 bpp, compression 0"));
  EXPECT_EQ(parse(make(-1, 2, {})).error(), Error::invalid("bmp: unsupported -1x2, 8 bpp, compression 0"));
  EXPECT_EQ(parse(make(2, 2, {}, 2, 8, 1)).error(), Error::invalid("bmp: unsupported 2x2, 8 bpp, compression 1"));
  auto bad = make(1, 1, {{0}});
  bad[1] = 'A';
  EXPECT_EQ(parse(bad).error(), Error::invalid("not a bitmap file"));
}

TEST(Bmp, ShortReads) {
  auto good = make(3, 2, {{1, 2, 3}, {4, 5, 6}});
  // Each header field needs the file to reach its end.
  const std::pair<std::size_t, std::size_t> cuts[] = {{0, 2}, {1, 2}, {2, 14}, {13, 14}, {17, 18}, {21, 22},
                                                      {25, 26}, {29, 30}, {33, 34}, {49, 50}};
  for (auto [len, need] : cuts) {
    auto e = parse(std::span(good).first(len));
    ASSERT_FALSE(e) << len;
    EXPECT_EQ(e.error(), Error::short_read(need, len, "bmp")) << len;
  }
  // Colour table: 14 + 40 + 2 x 4 = 62.
  EXPECT_EQ(parse(std::span(good).first(61)).error(), Error::short_read(62, 61, "bmp"));
  // Bottom-up: the last stored row is read first (ends at 62 + 4 + 3).
  EXPECT_EQ(parse(std::span(good).first(68)).error(), Error::short_read(69, 68, "bmp"));
  // Top-down: the first row that does not fit.
  auto down = make(3, -3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  EXPECT_EQ(parse(std::span(down).first(64)).error(), Error::short_read(65, 64, "bmp"));
  EXPECT_EQ(parse(std::span(down).first(70)).error(), Error::short_read(73, 70, "bmp"));
  // Sizes far beyond the file fail before anything is allocated.
  auto huge = make(0x7FFFFFFF, -0x7FFFFFFF, {});
  auto e = parse(huge);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().kind, Error::Kind::Short);
  EXPECT_EQ(e.error().need, 62u + 0x7FFFFFFFu);
  auto huge_up = parse(make(0x7FFFFFFF, 0x7FFFFFFF, {}));
  ASSERT_FALSE(huge_up);
  EXPECT_EQ(huge_up.error().need, 62u + 0x80000000ull * 0x7FFFFFFEull + 0x7FFFFFFFull);
  // A colour table past the end, with an absurd info header size.
  auto far = make(1, 1, {{0}});
  far[14] = far[15] = far[16] = far[17] = 0xFF;
  EXPECT_EQ(parse(far).error(), Error::short_read(14ull + 0xFFFFFFFFull + 8, far.size(), "bmp"));
}

// Cross-check against an independent BMP implementation (Python's PIL).
const char* const kPython = "/usr/bin/python3";

bool have_pil() {
  if (!std::filesystem::exists(kPython)) return false;
  return std::system("/usr/bin/python3 -c 'import PIL.Image' >/dev/null 2>&1") == 0;
}

std::vector<std::uint8_t> read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Bmp, MatchesPil) {
  if (!have_pil()) GTEST_SKIP() << "needs /usr/bin/python3 with PIL (Debian package python3-pil)";
  auto dir = std::filesystem::temp_directory_path() / ("tvn_bmp_pil_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // PIL writes the bottom-up file itself. The top-down file is written by
  // hand from the same picture, and PIL must read it back to the same
  // indices. Each picture's indices and palette go to a text file.
  const std::string script = R"(
import struct, sys
from PIL import Image
d = sys.argv[1]
w, h = 5, 3
idx = [(x * 7 + y * 31) % 256 for y in range(h) for x in range(w)]
pal = [(i * 3 % 256, 255 - i, i * 5 % 256) for i in range(256)]
img = Image.new('P', (w, h))
img.putdata(idx)
img.putpalette([c for rgb in pal for c in rgb])
img.save(d + '/up.bmp')
stride = (w + 3) // 4 * 4
rows = b''.join(bytes(idx[y * w:(y + 1) * w]) + bytes(stride - w) for y in range(h))
table = b''.join(bytes((b, g, r, 0)) for r, g, b in pal)
off = 14 + 40 + len(table)
info = struct.pack('<IiiHHIIiiII', 40, w, -h, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
open(d + '/down.bmp', 'wb').write(b'BM' + struct.pack('<IHHI', off + len(rows), 0, 0, off) + info + table + rows)
for name in ('up', 'down'):
    im = Image.open(d + '/' + name + '.bmp')
    assert im.mode == 'P', im.mode
    p = im.getpalette()
    with open(d + '/' + name + '.txt', 'w') as out:
        out.write('%d %d\n' % im.size)
        out.write(' '.join(map(str, im.getdata())) + '\n')
        out.write(' '.join(map(str, p[:768])) + '\n')
)";
  {
    std::ofstream(dir / "make.py") << script;
  }
  auto quote = [](const std::filesystem::path& p) { return "'" + p.string() + "'"; };
  std::string cmd = std::string(kPython) + " " + quote(dir / "make.py") + " " + quote(dir);
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (const char* name : {"up", "down"}) {
    SCOPED_TRACE(name);
    auto bytes = read_all(dir / (std::string(name) + ".bmp"));
    auto bmp = parse(bytes);
    ASSERT_TRUE(bmp) << bmp.error().display();
    std::ifstream txt(dir / (std::string(name) + ".txt"));
    std::uint32_t w = 0, h = 0;
    txt >> w >> h;
    EXPECT_EQ(bmp->width, w);
    EXPECT_EQ(bmp->height, h);
    std::vector<std::uint8_t> want(w * h);
    for (auto& v : want) {
      unsigned x;
      txt >> x;
      v = static_cast<std::uint8_t>(x);
    }
    EXPECT_EQ(bmp->pixels, want);
    ASSERT_EQ(bmp->palette.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
      unsigned r, g, b;
      txt >> r >> g >> b;
      EXPECT_EQ(bmp->palette[i], (Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)}))
          << i;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
