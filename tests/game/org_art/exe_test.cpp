#include "game/org_art/exe.hpp"

#include <gtest/gtest.h>

#include "support/bytes.hpp"

namespace game::org_art {
namespace {

struct Sec {
  std::uint32_t rva, raw_size, raw_off;
};

// A PE file by hand: headers at 0x40 with an optional header of `opt` bytes,
// the section table, then zeros up to `size`; byte i of the file is i % 251
// from 0x200 on, so mapped bytes tell where they came from.
fx::Bytes pe(std::vector<Sec> secs, std::size_t size, std::uint32_t base = 0x400000, std::uint16_t opt = 0x60,
             std::uint16_t count = 0xFFFF) {
  fx::LeBytes b;
  b.text("MZ").zeros(58).u32(0x40);
  b.text("PE").zeros(2).u16(0x14C).u16(count == 0xFFFF ? static_cast<std::uint16_t>(secs.size()) : count);
  b.zeros(12).u16(opt).u16(0x102);
  b.u16(0x10B).zeros(26).u32(base).zeros(opt - 32);
  for (const Sec& s : secs) b.text(".sec").zeros(4).u32(s.raw_size).u32(s.rva).u32(s.raw_size).u32(s.raw_off).zeros(16);
  fx::Bytes out = b;
  if (out.size() < size) out.resize(size, 0);
  for (std::size_t i = 0x200; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i % 251);
  return out;
}

// The file offset a mapping came from, or -1.
std::int64_t where(const fx::Bytes& f, std::uint32_t va, std::uint32_t n) {
  auto s = pe_slice(f, va, n);
  if (!s) return -1;
  EXPECT_EQ(s->size(), n);
  return s->data() - f.data();
}

TEST(PeSlice, MapsThroughTheSectionTable) {
  const fx::Bytes f = pe({{0x1000, 0x100, 0x400}, {0x1100, 0x100, 0x600}, {0x3000, 0x100, 0x900}}, 0x800);
  EXPECT_EQ(where(f, 0x401000, 16), 0x400);
  EXPECT_EQ(where(f, 0x4010F0, 16), 0x4F0);
  EXPECT_EQ(where(f, 0x401100, 0x100), 0x600);
  EXPECT_EQ(where(f, 0x4010F8, 16), -1);   // runs past the first section's raw data into the next
  EXPECT_EQ(where(f, 0x400FFF, 1), -1);    // below every section
  EXPECT_EQ(where(f, 0x403000, 16), -1);   // its raw data lies past the end of the file
  EXPECT_EQ(where(f, 0x401000, 0), 0x400);
  const fx::Bytes other_base = pe({{0x1000, 0x100, 0x400}}, 0x800, 0x10000000, 0xE0);
  EXPECT_EQ(where(other_base, 0x10001010, 4), 0x410);
  EXPECT_EQ(where(other_base, 0x401010, 4), -1);
}

TEST(PeSlice, ATruncatedFileStopsTheWalk) {
  // Both sections hold the address; the first one's bytes are past the end.
  const fx::Bytes f = pe({{0x1000, 0x100, 0x7F0}, {0x1000, 0x100, 0x400}}, 0x800);
  EXPECT_EQ(where(f, 0x401000, 0x10), 0x7F0);
  EXPECT_EQ(where(f, 0x401000, 0x11), -1);
  EXPECT_EQ(where(f, 0x401020, 0x10), -1);
}

TEST(PeSlice, BadHeadersMapNothing) {
  const fx::Bytes good = pe({{0x1000, 0x100, 0x400}}, 0x800);
  fx::Bytes tiny(good.begin(), good.begin() + 63);
  EXPECT_EQ(where(tiny, 0x401000, 1), -1);
  fx::Bytes far = good;
  far[60] = 0xF0, far[61] = 0x07;  // the PE header would end past the file
  EXPECT_EQ(where(far, 0x401000, 1), -1);
  fx::Bytes huge = good;
  huge[63] = 0xFF;  // H near 4 GiB: the bound must not wrap
  EXPECT_EQ(where(huge, 0x401000, 1), -1);
  EXPECT_EQ(where(pe({{0x1000, 0x100, 0x400}}, 0x800, 0x400000, 0x60, 0), 0x401000, 1), -1);
  // More sections counted than the file holds headers for.
  fx::Bytes cut = pe({{0x2000, 0x100, 0x400}}, 0, 0x400000, 0x60, 400);
  EXPECT_EQ(where(cut, 0x401000, 1), -1);
  // A huge optional-header size puts the section table past the end.
  EXPECT_EQ(where(pe({{0x1000, 0x100, 0x400}}, 0x800, 0x400000, 0xFFF0), 0x401000, 1), -1);
}

TEST(PeSlice, VirtualAddressesWrapIn32Bits) {
  // A section at the top of the address space: its range wraps past zero.
  const fx::Bytes f = pe({{0xFFBFFF00, 0x200, 0x400}}, 0x800);
  EXPECT_EQ(where(f, 0xFFFFFFF0, 0x20), 0x4F0);
  EXPECT_EQ(where(f, 0xFFFFFFF0, 0x200), -1);
  const fx::Bytes g = pe({{0x1000, 0x100, 0xFFFFFF00}}, 0x800);  // offset + delta beyond 32 bits
  EXPECT_EQ(where(g, 0x401080, 0x10), -1);
}

fx::Bytes with_text(std::string_view bytes, std::uint32_t at = 0x400) {
  fx::Bytes f = pe({{0x1000, 0x100, 0x400}}, 0x800);
  std::copy(bytes.begin(), bytes.end(), f.begin() + at);
  return f;
}

TEST(PeTextAt, PrintableNulEndedTextsWithinTheMaximum) {
  struct Case {
    std::string bytes;
    std::uint64_t max;
    std::optional<std::string> text;
  };
  for (const Case& c : std::vector<Case>{
           {std::string("123456789\0", 10), 10, "123456789"},
           {"0123456789", 10, std::nullopt},  // no zero within ten bytes
           {std::string("\0", 1), 10, std::nullopt},
           {std::string("a\tb\0", 4), 10, std::nullopt},
           {std::string("a\nb\0", 4), 10, std::nullopt},
           {std::string("a\x7F\0", 3), 10, std::nullopt},
           {std::string("a\x80\0", 3), 10, std::nullopt},
           {std::string(" ~\0", 3), 10, " ~"},
           {std::string("ab\0", 3), 0, std::nullopt},
           {std::string("ab\0", 3), 3, "ab"},
           {std::string("ab\0", 3), 2, std::nullopt},
       }) {
    EXPECT_EQ(pe_text_at(with_text(c.bytes), 0x401000, c.max), c.text) << c.bytes;
  }
  // The text runs off the end of its section.
  fx::Bytes f = with_text(std::string(0x100, 'x'));
  EXPECT_EQ(pe_text_at(f, 0x4010F0, 1000), std::nullopt);
  EXPECT_EQ(pe_text_at(f, 0xFFFFFFFF, 1000), std::nullopt);
}

TEST(TextCache, StoresAbsentAnswersLikeFoundOnes) {
  TextCache cache;
  auto exe = std::make_shared<const base::ByteBuf>(base::to_byte_buf(with_text(std::string("Hood\0Boss\0", 10))));
  EXPECT_EQ(cache.get(nullptr, 0x401005, 10), std::nullopt);
  EXPECT_EQ(cache.get(exe, 0x401005, 10), std::nullopt);  // kept from the first ask
  auto hood = cache.get(exe, 0x401000, 10);
  ASSERT_TRUE(hood);
  EXPECT_EQ(*hood, "Hood");
  EXPECT_EQ(cache.get(nullptr, 0x401000, 10)->data(), hood->data());  // the same stored text
  EXPECT_EQ(cache.get(exe, 0x401000, 4), std::nullopt);  // another maximum is another key
  EXPECT_EQ(cache.get(exe, 0x401005, 11), "Boss");   // asked afresh under its own key
}

TEST(MapEdges, ReadsBothRectangles) {
  // One section from 0x7A7000 to 0x7AD000 holding both records.
  fx::Bytes f = pe({{0x3A7000, 0x6000, 0x1000}}, 0x7000);
  auto put = [&](std::uint32_t va, std::vector<std::int16_t> v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      f[0x1000 + va - 0x7A7000 + 2 * i] = static_cast<std::uint8_t>(v[i]);
      f[0x1000 + va - 0x7A7000 + 2 * i + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v[i]) >> 8);
    }
  };
  put(MAP_EDGE_800, {100, 50, 600, -2});
  put(MAP_EDGE_640, {81, 41, 480, 300});
  auto e = map_records(f);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->r800, (Rect16{100, 50, 600, -2}));
  EXPECT_EQ(e->r640, (Rect16{81, 41, 480, 300}));
  const fx::Bytes half = pe({{0x3A7000, 0x1000, 0x1000}}, 0x7000);  // the 800 record is unmapped
  EXPECT_EQ(map_records(half), std::nullopt);
}

TEST(MapEdges, EdgesLandOnThe640PanelsEdges) {
  const std::optional<MapEdges> none;
  EXPECT_EQ(map_edge_640(none, 0, -1), -1);
  EXPECT_EQ(map_edge_640(none, 0, 800), 640);
  EXPECT_EQ(map_edge_640(none, 1, 799), 639);
  const std::optional<MapEdges> e = MapEdges{{100, 50, 600, 0}, {81, 41, 480, 300}};
  EXPECT_EQ(map_edge_640(e, 0, 100), 81);
  EXPECT_EQ(map_edge_640(e, 0, 700), 561);
  EXPECT_EQ(map_edge_640(e, 1, 50), 41);  // height 0: the position rule comes first
  EXPECT_EQ(map_edge_640(e, 0, 50), 40);
  EXPECT_EQ(map_edge_640(e, 1, 700), 560);
  const std::optional<MapEdges> wrap = MapEdges{{32767, 0, 1, 0}, {10, 0, 5, 0}};
  EXPECT_EQ(map_edge_640(wrap, 0, -32768), 15);  // the far edge wraps in 16 bits
}

}  // namespace
}  // namespace game::org_art
