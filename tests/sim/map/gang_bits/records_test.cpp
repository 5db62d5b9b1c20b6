/*
 * Checks the byte form of the tables for gangs beyond the first four, in both directions. The
 * helpers build records by hand, so the expected bytes do not depend on the writer under test.
 * Loading turns the game ids of people into object ids and writing turns them back, which is why
 * people who cannot be named drop out. A damaged record must leave the world's tables as they
 * were.
 */
#include "sim/map/gang_bits/records.hpp"

#include <gtest/gtest.h>

#include "sim/gangs/roster_fx.hpp"

namespace {

using namespace roster_fx;
namespace gb = sim::map::gang_bits;
using Bytes = std::vector<std::uint8_t>;

void u32(Bytes& b, std::uint32_t v) {
  // Lowest byte first: 0x0501 becomes 01 05 00 00.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A '!' record from its nine sections, each a list of (key, value) with
// the value's width.
Bytes record(const std::vector<std::vector<std::pair<std::uint32_t, std::uint16_t>>>& sections) {
  Bytes p;
  for (std::size_t s = 0; s < 9; ++s) {
    // Sections left out by the caller still get a count of 0, so record({}) has a payload of 9 * 4
    // = 36 bytes.
    const auto& entries = s < sections.size() ? sections[s] : std::vector<std::pair<std::uint32_t, std::uint16_t>>{};
    u32(p, static_cast<std::uint32_t>(entries.size()));
    for (auto [k, v] : entries) {
      u32(p, k);
      p.push_back(static_cast<std::uint8_t>(v));
      // The third and eighth sections have two-byte values, making their entries 6 bytes instead
      // of 5.
      if (s == 2 || s == 7) p.push_back(static_cast<std::uint8_t>(v >> 8));
    }
  }
  Bytes r = {0x21};
  // The length covers the payload only, not the tag and length field, which take 5 bytes.
  u32(r, static_cast<std::uint32_t>(p.size()));
  r.insert(r.end(), p.begin(), p.end());
  return r;
}

TEST(WideGangRecord, HandMadeBytesLoadAndWriteBackEqual) {
  World w = gang_world();
  // Game ids: LT 1001, FREE 1009; 4242 names nobody and is dropped.
  const Bytes rec = record({{{0x0501, 3}}, {{7, 2}}, {{9, 0x1234}}, {{1001, 1}, {4242, 1}}, {}, {{1009, 2}},
                            {}, {{1001, 0xBEEF}}, {}});
  ASSERT_TRUE(gb::load_fan_records(w, rec));
  EXPECT_EQ(w.wide_bits.tile_known_bits, (std::map<std::uint32_t, std::uint8_t>{{0x0501, 3}}));
  EXPECT_EQ(w.wide_bits.tile_business_states, (std::map<std::uint32_t, std::uint16_t>{{9, 0x1234}}));
  EXPECT_EQ(w.wide_bits.person_known_bits, (std::map<std::uint32_t, std::uint8_t>{{LT, 1}}));
  EXPECT_EQ(w.wide_bits.payroll_this_week, (std::map<std::uint32_t, std::uint8_t>{{FREE, 2}}));
  EXPECT_EQ(w.wide_bits.fbi_counters, (std::map<std::uint32_t, std::uint16_t>{{LT, 0xBEEF}}));
  // The same record without 4242: its entry was dropped at loading and so cannot be written back.
  const Bytes again = record({{{0x0501, 3}}, {{7, 2}}, {{9, 0x1234}}, {{1001, 1}}, {}, {{1009, 2}}, {}, {{1001, 0xBEEF}}, {}});
  EXPECT_EQ(gb::fan_records(w), again);
}

TEST(WideGangRecord, NothingToWriteAndDeadObjects) {
  World w = gang_world();
  // This table has no section in the record, so filling it alone gives nothing to write.
  w.wide_bits.seen_tags_high[LT] = 1;
  EXPECT_FALSE(gb::fan_records(w));
  w.wide_bits.person_attack_marks[LT] = 2;
  w.dead.insert(LT);
  // The mark of a removed person is left out, but the table was not empty, so the result is a
  // record with nine zero counts and not the absence of one.
  EXPECT_EQ(gb::fan_records(w), record({}));
  // A person whose game id is 0 cannot be named again: left out.
  World z = gang_world();
  z.obj_mut(FREE).data.actor()->game_id = 0;
  z.wide_bits.person_attack_marks[FREE] = 2;
  z.wide_bits.person_attack_marks[LT] = 1;
  const auto got = gb::fan_records(z);
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, record({{}, {}, {}, {}, {{1001, 1}}}));
}

TEST(WideGangRecord, LaterRecordsWinAndDamagedOnesAreRefused) {
  World w = gang_world();
  Bytes two = record({{{1, 1}}});
  const Bytes second = record({{{2, 2}}});
  // The second record replaces the first instead of merging with it, so key 1 is gone afterwards.
  two.insert(two.end(), second.begin(), second.end());
  ASSERT_TRUE(gb::load_fan_records(w, two));
  EXPECT_EQ(w.wide_bits.tile_known_bits, (std::map<std::uint32_t, std::uint8_t>{{2, 2}}));

  struct Case {
    const char* name;
    Bytes area;
    std::string error;
  };
  Bytes cut = record({{{1, 1}}});
  cut.resize(cut.size() - 8);  // sections 8 and 9 lost
  // The length is corrected to 38 - 5 = 33 so that the length check passes. Section 1 takes 9
  // bytes and sections 2 to 7 take 24, which uses up all 33 just where the count of section 8
  // should begin.
  cut[1] = static_cast<std::uint8_t>(cut.size() - 5);
  Bytes huge = record({});
  huge[5] = 0xFF;  // a first count of 255 with no entries
  Bytes past = {0x21, 0x10, 0, 0, 0, 0};
  const Case cases[] = {
      {"payload ends in section 8", cut, "wide-gang record at byte 0: section 8 has no count"},
      {"a count that cannot fit", huge, "wide-gang record at byte 0: section 1 counts 255 entries of 5 bytes in 32"},
      {"a length past the area", past, "wide-gang record at byte 0: 16 bytes, only 1 left"},
  };
  for (const Case& c : cases) {
    World v = gang_world();
    // An entry present beforehand shows that a refused load neither clears nor partly fills the
    // tables.
    v.wide_bits.tile_known_bits[5] = 5;
    const auto r = gb::load_fan_records(v, c.area);
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error(), c.error) << c.name;
    EXPECT_EQ(v.wide_bits.tile_known_bits, (std::map<std::uint32_t, std::uint8_t>{{5, 5}})) << c.name;
  }
}

}  // namespace
