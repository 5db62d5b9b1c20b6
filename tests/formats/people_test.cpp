#include "formats/people.hpp"

#include <gtest/gtest.h>

#include "support/bytes.hpp"

namespace {

using formats::Error;
using formats::people::parse;
using fx::LeBytes;

LeBytes& sprite(LeBytes& f, unsigned w, unsigned h, std::uint8_t fill_with) {
  f.u16(w).u16(h).i16(-1).i16(2).u16(0).u16(3).u32(0xDEADBEEF);
  return f.fill(static_cast<std::size_t>(w) * h, fill_with);
}

// Two looks, one look group, one animation of two directions, four sprites;
// bases give slot 0 variants at 0 and 2, slot 3 one variant at 1.
LeBytes sample() {
  LeBytes f;
  f.u16(2);
  std::vector<std::uint8_t> look0(25, 0), look1(25, 0);
  look0[3] = 0;
  look1[0] = 1;
  look1[3] = 5;  // no such variant: skipped
  f.bytes(look0).bytes(look1);
  f.u16(1).u32(2).u16(10).u16(11).u32(1).u16(12);
  f.u8(1);      // animations
  f.u8(2);      // directions
  f.u8(2);      // direction 0: two frames
  f.u8(4).u16(0).u16(1).u16(0).u16(0).u8(0).u8(0).u8(3).u8(30).u8(0xFE);  // parts, mark -2
  f.u8(0).u8(7);                                                         // no parts
  f.u8(0);                                                               // direction 1: no frames
  f.u32(4);
  sprite(f, 1, 1, 1);
  sprite(f, 2, 1, 2);
  sprite(f, 0, 0, 0);
  sprite(f, 1, 2, 4);
  f.u8(2).u32(0).u32(2);
  for (int s = 1; s < 25; ++s) {
    if (s == 3)
      f.u8(1).u32(1);
    else
      f.u8(0);
  }
  return f;
}

TEST(PeopleSprites, ParsesAllSections) {
  auto p = parse(sample().b);
  ASSERT_TRUE(p) << p.error().display();
  ASSERT_EQ(p->looks.size(), 2u);
  EXPECT_EQ(p->looks[1][3], 5);
  ASSERT_EQ(p->look_groups.size(), 1u);
  EXPECT_EQ(p->look_groups[0].first, (std::vector<std::uint16_t>{10, 11}));
  EXPECT_EQ(p->look_groups[0].second, (std::vector<std::uint16_t>{12}));
  ASSERT_EQ(p->anims.size(), 1u);
  ASSERT_EQ(p->anims[0].directions.size(), 2u);
  ASSERT_EQ(p->anims[0].directions[0].size(), 2u);
  EXPECT_TRUE(p->anims[0].directions[1].empty());
  const auto& f0 = p->anims[0].directions[0][0];
  ASSERT_EQ(f0.parts.size(), 4u);
  EXPECT_EQ(f0.parts[1], (formats::people::Part{1, 0}));
  EXPECT_EQ(f0.parts[2], (formats::people::Part{0, 3}));
  EXPECT_EQ(f0.parts[3], (formats::people::Part{0, 30}));
  EXPECT_EQ(f0.mark, -2);
  EXPECT_EQ(p->anims[0].directions[0][1].mark, 7);
  ASSERT_EQ(p->sprites.size(), 4u);
  EXPECT_EQ(p->sprites[3].pixels, (std::vector<std::uint8_t>{4, 4}));
  EXPECT_EQ(p->sprites[1].x_offset, -1);
  EXPECT_EQ(p->sprites[1].lift, 3);
  EXPECT_EQ(p->bases[0], (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(p->bases[3], (std::vector<std::uint32_t>{1}));
  EXPECT_TRUE(p->bases[24].empty());
}

TEST(PeopleSprites, Compose) {
  auto p = parse(sample().b);
  ASSERT_TRUE(p);
  const auto* s = p->sprites.data();
  using List = std::vector<const formats::spr::Sprite*>;
  // Look 0: slot 0 variant 0 -> sprites 0 and 1, slot 3 -> sprite 1; slot 30 skipped.
  EXPECT_EQ(p->compose(0, 0, 0, 0), (List{s + 0, s + 1, s + 1}));
  // Look 1: slot 0 variant 1 -> sprites 2 and 3 (offset 1); slot 3 variant 5 is missing.
  EXPECT_EQ(p->compose(1, 0, 0, 0), (List{s + 2, s + 3}));
  EXPECT_TRUE(p->compose(0, 0, 0, 1).empty());
  // Out of range anywhere: empty.
  EXPECT_TRUE(p->compose(2, 0, 0, 0).empty());
  EXPECT_TRUE(p->compose(0, 1, 0, 0).empty());
  EXPECT_TRUE(p->compose(0, 0, 1, 0).empty());
  EXPECT_TRUE(p->compose(0, 0, 0, 2).empty());
  // A sprite number past the sprite list is skipped.
  p->bases[3] = {9};
  EXPECT_EQ(p->compose(0, 0, 0, 0), (List{s + 0, s + 1}));
}

TEST(PeopleSprites, Errors) {
  EXPECT_EQ(parse(std::vector<std::uint8_t>(1)).error(), Error::short_read(2, 1, "PeopleSprites"));
  EXPECT_EQ(parse(std::vector<std::uint8_t>(2)).error(), Error::short_read(4, 2, "PeopleSprites"));
  // A look group count field larger than the bytes after it.
  LeBytes counted;
  counted.u16(0).u16(1).u32(1000).fill(999);
  EXPECT_EQ(parse(counted.b).error(),
            Error::invalid("PeopleSprites: count 1000 at byte 4 is larger than the file"));
  LeBytes shorter;
  shorter.u16(0).u16(1).u32(1000).fill(1500);
  EXPECT_EQ(parse(shorter.b).error(), Error::short_read(1510, 1508, "PeopleSprites"));
  auto extra = sample();
  extra.u8(0);
  EXPECT_EQ(parse(extra.b).error(), Error::invalid("PeopleSprites: 1 bytes left over"));
  // Cutting the sample anywhere fails cleanly.
  auto whole = sample().b;
  for (std::size_t len = 0; len < whole.size(); ++len) {
    auto e = parse(std::span(whole).first(len));
    ASSERT_FALSE(e) << len;
  }
  // A sprite of 32,768 or more pixels across.
  LeBytes big;
  big.u16(0).u16(0).u8(0).u32(1).u16(0x8000).u16(1).fill(12);
  EXPECT_EQ(parse(big.b).error(), Error::invalid("PeopleSprites: sprite 0 has size -32768x1"));
}

}  // namespace
