/*
 * Checks the index reader, which turns bytes into offset and length entries, and the lookup that
 * uses such entries to cut decoded text out of a data block.
 */
#include "formats/help.hpp"

#include <gtest/gtest.h>

namespace {

using formats::help::Entry;

TEST(HelpIndex, CountAnnouncesOneMoreEntry) {
  // A stored count of 0 still means one entry: 2 bytes of count and 4 of entry make 6.
  std::vector<std::uint8_t> two = {0, 0};
  auto r = formats::help::parse_index(two);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "help idx: need 6 bytes, have 2");
  EXPECT_EQ(formats::help::parse_index(std::vector<std::uint8_t>{1}).error().display(),
            "help idx: need 2 bytes, have 1");

  std::vector<std::uint8_t> idx(18, 0);
  idx[0] = 3;
  idx[2] = 5;   // entry 0 offset 5
  idx[4] = 7;   // entry 0 length 7
  // Entry 3 starts at byte 2 + 3 * 4 = 14, so byte 15 is its offset's high byte.
  idx[15] = 1;  // entry 3 offset 256
  auto four = formats::help::parse_index(idx);
  ASSERT_TRUE(four);
  ASSERT_EQ(four->size(), 4u);
  EXPECT_EQ((*four)[0], (Entry{5, 7}));
  EXPECT_EQ((*four)[3], (Entry{256, 0}));
  idx.pop_back();
  EXPECT_EQ(formats::help::parse_index(idx).error().display(), "help idx: need 18 bytes, have 17");
}

TEST(HelpText, EntriesAndDecoding) {
  std::vector<std::uint8_t> data = {'a', 'b', '~', 'c', 0xE9};
  // Entry 1 has length 0 and entry 3 would end at 1 + 5 = 6, past the 5 bytes: neither gives text.
  std::vector<Entry> e = {{0, 5}, {3, 0}, {1, 4}, {1, 5}};
  EXPECT_EQ(formats::help::text(e, data, 0), "ab\ncé");
  EXPECT_EQ(formats::help::text(e, data, 1), std::nullopt);
  EXPECT_EQ(formats::help::text(e, data, 2), "b\ncé");  // ends exactly at the end
  EXPECT_EQ(formats::help::text(e, data, 3), std::nullopt);
  EXPECT_EQ(formats::help::text(e, data, 4), std::nullopt);
}

}  // namespace
