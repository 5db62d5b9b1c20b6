/*
 * Checks the reader of the names file in its plain and its packed form. A plain file is a count of
 * groups, three name lists for each group (two of first names, one of last names), and a final
 * list of nicknames. A list is a 32-bit count followed by 32-byte records. The tests build these
 * bytes by hand and compare names, exact errors and the position that list leaves behind.
 */
#include "formats/names.hpp"

#include <gtest/gtest.h>

#include "formats/pack.hpp"
#include "formats/pack_write.hpp"
#include "support/bytes.hpp"

namespace {

using formats::Error;
using formats::names::parse;
using fx::LeBytes;

// A 32-byte name record.
std::vector<std::uint8_t> rec(std::string_view name) {
  // Zero bytes pad the name to 32; a longer name would be cut there.
  std::vector<std::uint8_t> r(name.begin(), name.end());
  r.resize(32, 0);
  return r;
}

TEST(Names, EmptyFileAndLeftOver) {
  LeBytes f;
  // No groups and no nicknames: two counts, 8 bytes.
  f.u32(0).u32(0);
  auto n = parse(f.b);
  ASSERT_TRUE(n) << n.error().display();
  EXPECT_TRUE(n->groups.empty());
  EXPECT_TRUE(n->nicknames.empty());

  f.u8(7);
  auto e = parse(f.b);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().display(), "invalid data: Names.dat: 1 bytes left over");
}

TEST(Names, GroupsKeepFileOrderAndDecodeLatin1) {
  LeBytes f;
  f.u32(2);
  f.u32(2).bytes(rec("Al")).bytes(rec("Bo"));  // group 0: first list
  f.u32(0);                                   // second list empty
  f.u32(1).bytes(rec("Caf\xE9"));             // last names
  f.u32(1).bytes(rec("Di"));                  // group 1
  // A record of zeros is still an entry: the list holds one empty string and is not itself empty.
  f.u32(1).bytes(rec(""));
  f.u32(1).bytes(std::vector<std::uint8_t>(32, 'x'));  // no zero byte: 32 characters
  f.u32(1).bytes(rec("Ace"));
  auto n = parse(f.b);
  ASSERT_TRUE(n) << n.error().display();
  ASSERT_EQ(n->groups.size(), 2u);
  EXPECT_EQ(n->groups[0].first_names.first, (std::vector<std::string>{"Al", "Bo"}));
  EXPECT_TRUE(n->groups[0].first_names.second.empty());
  EXPECT_EQ(n->groups[0].last_names, (std::vector<std::string>{"Caf\xC3\xA9"}));
  EXPECT_EQ(n->groups[1].first_names.first, (std::vector<std::string>{"Di"}));
  EXPECT_EQ(n->groups[1].first_names.second, (std::vector<std::string>{""}));
  EXPECT_EQ(n->groups[1].last_names, (std::vector<std::string>{std::string(32, 'x')}));
  EXPECT_EQ(n->nicknames, (std::vector<std::string>{"Ace"}));
}

// The installed file is packed: unpacked, then read; bytes that do not
// unpack give the unpacker's error.
TEST(Names, InstalledFileIsUnpackedFirst) {
  LeBytes f;
  f.u32(1).u32(1).bytes(rec("Al")).u32(0).u32(1).bytes(rec("Bo")).u32(1).bytes(rec("Ace"));
  auto packed = formats::pack_write::pack(f.b);
  ASSERT_TRUE(packed);
  auto n = formats::names::parse_file(*packed);
  ASSERT_TRUE(n) << n.error().display();
  EXPECT_EQ(*n, *parse(f.b));
  // The plain bytes start with 0x01, the low byte of the group count. A packed stream must open
  // with a tree node, 0x00 or 0x02, so unpacking fails at once.
  auto bad = formats::names::parse_file(f.b);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), formats::pack::unpack(f.b).error());
}

TEST(Names, ShortReads) {
  for (std::size_t len = 0; len < 4; ++len) {
    auto e = parse(std::vector<std::uint8_t>(len, 0));
    ASSERT_FALSE(e);
    EXPECT_EQ(e.error(), Error::short_read(4, len, "Names.dat"));
  }
  // The count promises three records; the second does not fit.
  LeBytes f;
  // The counts take 8 bytes and the first record 32, leaving 10 for the second, which would end at
  // 8 + 64 = 72.
  f.u32(0).u32(3).bytes(rec("a")).fill(10);
  auto e = parse(f.b);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error(), Error::short_read(8 + 64, f.size(), "Names.dat"));
  // A group cut after its first list fails at the second count.
  LeBytes g;
  // The 0 is the first list's count, at bytes 4 to 7; the second list's count would end at byte
  // 12.
  g.u32(1).u32(0);
  auto e2 = parse(g.b);
  ASSERT_FALSE(e2);
  EXPECT_EQ(e2.error(), Error::short_read(12, 8, "Names.dat"));
}

TEST(Names, ListAdvancesOnlyOnSuccess) {
  LeBytes f;
  // The first list takes 4 + 32 = 36 bytes. The second count, 5, can be read, but no records
  // follow it.
  f.u32(1).bytes(rec("Zed")).u32(5);
  std::size_t pos = 0;
  auto l = formats::names::list(f.b, pos);
  ASSERT_TRUE(l);
  EXPECT_EQ(*l, (std::vector<std::string>{"Zed"}));
  EXPECT_EQ(pos, 36u);
  EXPECT_FALSE(formats::names::list(f.b, pos));
  // The position stays before the count of the failed list, not after it.
  EXPECT_EQ(pos, 36u);
}

}  // namespace
