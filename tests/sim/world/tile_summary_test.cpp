/*
 * Checks that the one-entry-per-tile summary kept beside a city grid agrees with the tiles it was
 * made from. The first tests build single tiles and pin how a tile packs into an Entry: kind, body
 * index with its bits, state flags and business number. The later ones follow a grid: writes stamp
 * their block, and the next request for the summary must take those stamps in. Between requests a
 * caller can peek at a tile or note its own write. The order of stamp, write and request matters,
 * and the last test shows the self-check stopping when a write lands after its stamp was already
 * used.
 */
#include "sim/world/tile_summary.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace city = formats::save::city;
namespace ts = sim::world::tile_summary;
using ts::Entry;

// An a of -1 marks a main or stand-alone tile, while 0 or more gives the entry its PART bit. Kind
// and body are passed separately, so a test can pair a kind with a body that does not match it.
city::Tile tile_of(std::uint8_t kind, std::int32_t a, city::TileBody body, std::uint8_t hot = 0) {
  city::Tile t;
  t.kind = kind;
  t.a = a;
  t.body = std::move(body);
  t.base.hot_spots = hot;
  return t;
}

constexpr std::size_t index_of_kind3 = city::body_index_of<city::body::Kind3>();

TEST(TileSummary, EntryHoldsWhatTheWalksTest) {
  struct Case {
    const char* name;
    city::Tile tile;
    Entry want;
  };
  // Body index and flags share one byte, so this holds only while no index reaches into the flag
  // bits. The cast brings the size_t result of the OR back to that byte.
  const auto bits = [](std::size_t body, std::uint8_t flags) { return static_cast<std::uint8_t>(body | flags); };
  // The first three rows write the body index as a plain 0, 1 or 2, so moving those alternatives
  // within the variant fails here. The wanted entries leave flags and number at their defaults,
  // which the comparison covers too.
  const std::vector<Case> cases = {
      {"street", tile_of(0, -1, city::body::Kind0{}), {0, bits(0, 0)}},
      {"street with junction bits", tile_of(0, 0, city::body::Kind0B{}), {0, bits(1, Entry::PART)}},
      {"lot", tile_of(1, -1, city::body::Kind1{}), {1, bits(2, Entry::BUILDING)}},
      {"main tile of kind 3", tile_of(3, -1, city::body::Kind3{}), {3, bits(index_of_kind3, Entry::BUILDING)}},
      {"part of kind 3", tile_of(3, 0, city::body::Kind3{}), {3, bits(index_of_kind3, Entry::BUILDING | Entry::PART)}},
      {"part of kind 9, hot", tile_of(9, 7, city::body::Kind9{}, 4),
       {9, bits(city::body_index_of<city::body::Kind9>(), Entry::BUILDING | Entry::PART | Entry::HOT)}},
      {"plain ground", tile_of(12, -1, city::body::Plain{}), {12, bits(city::body_index_of<city::body::Plain>(), 0)}},
      {"a kind its body does not match", tile_of(200, -1, city::body::Kind8{}),
       {200, bits(city::body_index_of<city::body::Kind8>(), Entry::BUILDING)}},
  };
  for (const auto& c : cases) EXPECT_EQ(ts::entry_of(c.tile), c.want) << c.name;
  // Only kinds 3 and 9 name a main tile by a.
  EXPECT_TRUE(ts::entry_of(cases[4].tile).part_tile());
  EXPECT_FALSE(ts::entry_of(cases[3].tile).part_tile());
  // An a of 2 is not enough by itself: kind 5 still does not count as a part tile.
  EXPECT_FALSE(ts::entry_of(tile_of(5, 2, city::body::Kind5{})).part_tile());
}

// The flags copy the building's state word; a tile without a building
// record has none, whatever its kind.
TEST(TileSummary, FlagsCopyTheBuildingStateWord) {
  struct Case {
    std::uint16_t word;
    std::uint8_t flags;
    bool settled;
  };
  // Settled takes exactly one of 0x40 (closed) and 0x100 (open), with 0x200 (for sale) clear. So
  // 0x140 fails with both set and 0x240 fails on the sale bit, while 0x101 passes, since a stray
  // low bit only adds OUTSIDE_WEEK.
  const std::vector<Case> cases = {
      {0x000, 0, false},  // neither open nor closed
      {0x040, Entry::CLOSED, true},
      {0x100, Entry::OPEN, true},
      {0x140, Entry::CLOSED | Entry::OPEN, false},
      {0x180, Entry::SHUT | Entry::OPEN, true},
      {0x240, Entry::CLOSED | Entry::FOR_SALE | Entry::OUTSIDE_WEEK, false},
      {0x101, Entry::OPEN | Entry::OUTSIDE_WEEK, true},
      {0x8100, Entry::OPEN | Entry::OUTSIDE_WEEK, true},
      {0x420, Entry::OUTSIDE_WEEK, false},
  };
  for (const auto& c : cases) {
    city::body::Kind7 body;
    body.building.bits_38_b = c.word;
    const Entry e = ts::entry_of(tile_of(7, -1, body));
    EXPECT_EQ(e.flags, c.flags) << std::hex << c.word;
    EXPECT_EQ(e.settled(), c.settled) << std::hex << c.word;
  }
  EXPECT_EQ(ts::entry_of(tile_of(3, -1, city::body::Kind0{})).flags, 0);
}

// The business number of the bodies that carry one where the tally reads it.
TEST(TileSummary, NumberOfEachBody) {
  city::body::Kind2 k2;
  k2.k2.business = 4;
  city::body::Kind3 k3;
  k3.k3.business = 7;
  city::body::Kind4 k4;
  k4.k2.business = 9;
  city::body::Kind5 k5;
  k5.k3.business = 11;
  city::body::Kind7 k7;
  k7.v_44[0] = 255;
  city::body::Kind7 wide;
  // One above what the entry's byte can hold. The number is left 0 and WIDE_NUMBER is set, which
  // tells this apart from a tile whose number really is 0.
  wide.v_44[0] = 256;
  city::body::Kind8 k8;
  k8.business = 13;
  city::body::Kind9 k9;
  k9.k3.business = 5;  // houses take a fixed place: not copied
  struct Case {
    const char* name;
    city::TileBody body;
    std::uint8_t number;
    bool wide;
  };
  const std::vector<Case> cases = {
      {"kind 2", k2, 4, false},  {"kind 3", k3, 7, false},   {"kind 4", k4, 9, false},
      {"kind 5", k5, 11, false}, {"kind 7", k7, 255, false}, {"kind 7 above a byte", wide, 0, true},
      {"kind 8", k8, 13, false}, {"kind 9", k9, 0, false},   {"street", city::body::Kind0{}, 0, false},
  };
  for (const auto& c : cases) {
    // The kind stays 3 for all bodies, so the number can only have been chosen by the body.
    const Entry e = ts::entry_of(tile_of(3, -1, c.body));
    EXPECT_EQ(e.number, c.number) << c.name;
    EXPECT_EQ((e.flags & Entry::WIDE_NUMBER) != 0, c.wide) << c.name;
  }
}

// The summary equals the tiles after every kind of write, on the grid it
// follows and on another one asked for in between.
TEST(TileSummary, FollowsEveryStampedWrite) {
  const auto expect_fresh = [](const city::Blocks& blocks, const std::string& name) {
    // The result is flat: tile k of block j sits at j * TILES_PER_BLOCK + k, and a block with
    // fewer tiles is filled up with default entries. A failed ASSERT leaves only this lambda, so
    // the calling loop goes on.
    const auto got = ts::of(blocks);
    ASSERT_EQ(got.size(), blocks.size() * city::TILES_PER_BLOCK) << name;
    for (std::size_t j = 0; j < blocks.size(); ++j)
      for (std::size_t k = 0; k < city::TILES_PER_BLOCK; ++k) {
        const Entry want = k < blocks[j].tiles.size() ? ts::entry_of(blocks[j].tiles[k]) : Entry{};
        ASSERT_EQ(got[j * city::TILES_PER_BLOCK + k], want) << name << ": block " << j << " tile " << k;
      }
  };
  struct Case {
    const char* name;
    std::function<void(city::Blocks&)> write;
  };
  const std::vector<Case> cases = {
      {"a kind", [](city::Blocks& b) { b.get_mut(3)->tiles[7].kind = 6; }},
      {"a part's a", [](city::Blocks& b) { b.get_mut(0)->tiles[24].a = 2; }},
      {"a body", [](city::Blocks& b) { b.get_mut(5)->tiles[0].body = city::body::Kind3{}; }},
      {"a building's state word", [](city::Blocks& b) {
         // The body has to become a Kind6 first, because std::get throws when the variant holds
         // another alternative.
         b.get_mut(4)->tiles[3].body = city::body::Kind6{};
         std::get<city::body::Kind6>(b.get_mut(4)->tiles[3].body).building.bits_38_b = 0x240;
       }},
      {"a business number", [](city::Blocks& b) {
         b.get_mut(2)->tiles[5].body = city::body::Kind3{};
         std::get<city::body::Kind3>(b.get_mut(2)->tiles[5].body).k3.business = 6;
       }},
      {"a hot spot set and cleared", [](city::Blocks& b) {
         b.get_mut(1)->tiles[1].base.hot_spots = 3;
         b.get_mut(1)->tiles[1].base.hot_spots = 0;
         b.get_mut(2)->tiles[4].base.hot_spots = 1;
       }},
      {"tile writes of one block, then the whole block", [](city::Blocks& b) {
         // Tile 12 of block 3 is reached only through the whole-block access at the end.
         // Refreshing just the listed tiles 7 and 24 would leave its kind stale.
         b.tile_mut(3, 7)->kind = 6;
         b.tile_mut(3, 24)->a = 2;
         b.tile_mut(1, 0)->base.hot_spots = 1;
         b.get_mut(3)->tiles[12].kind = 5;
       }},
      {"tile writes past the list's length", [](city::Blocks& b) {
         // For example, r = 30 writes kind 8 to tile 5 of block 0.
         for (std::size_t r = 0; r < city::Blocks::STAMP_LOG + 10; ++r) b.tile_mut(r % 6, r % 25)->kind = static_cast<std::uint8_t>(r % 11);
       }},
      {"every block at once", [](city::Blocks& b) {
         for (auto& blk : b.iter_mut()) blk.tiles[12] = tile_of(9, -1, city::body::Kind9{});
       }},
      {"more stamps than the grid lists", [](city::Blocks& b) {
         for (std::size_t r = 0; r < city::Blocks::STAMP_LOG + 10; ++r)
           b.get_mut(r % 6)->tiles[r % 25].kind = static_cast<std::uint8_t>(r % 11);
       }},
      {"a block added", [](city::Blocks& b) { b.push(city::Block{}); }},
      {"a whole new grid moved in", [](city::Blocks& b) {
         // Four blocks replace six, so the summary must shrink as well as take the new tiles.
         std::vector<city::Block> v(4);
         v[2].tiles[3] = tile_of(2, -1, city::body::Kind2{});
         b = city::Blocks::from(std::move(v));
       }},
  };
  for (const auto& c : cases) {
    auto blocks = city::Blocks::from(std::vector<city::Block>(6));
    // Fills the summary before the write, so that the next check tests following a change and not
    // a first build.
    expect_fresh(blocks, c.name);
    c.write(blocks);
    expect_fresh(blocks, c.name);
    // A copy is another grid: asked for in turn, each answers for itself.
    city::Blocks copy(blocks);
    copy.get_mut(0)->tiles[0].kind = 10;
    expect_fresh(copy, c.name);
    expect_fresh(blocks, c.name);
    // Taken from size() because the cases leave different lengths: 7 blocks after the push, 4
    // after the move, otherwise 6.
    blocks.get_mut(blocks.size() - 1)->tiles[24].kind = 4;
    expect_fresh(blocks, c.name);
  }
}

// A walk that writes as it goes sees its own writes without a request.
TEST(TileSummary, PeekAnswersABlockStampedSinceFromItsTiles) {
  auto blocks = city::Blocks::from(std::vector<city::Block>(4));
  auto& summary = ts::kept();
  (void)summary.of(blocks);
  blocks.get_mut(2)->tiles[9] = tile_of(3, 1, city::body::Kind3{});
  EXPECT_EQ(summary.peek(blocks, 2, 9), ts::entry_of(blocks[2].tiles[9]));
  std::array<ts::Summary::KindPart, city::TILES_PER_BLOCK> block;
  summary.peek_kinds(blocks, 2, block);
  EXPECT_EQ(block[9].kind, 3);
  EXPECT_TRUE(block[9].part);
  // Reusing the array shows that the call overwrites old slots: slot 9 goes from 3 back to 0.
  summary.peek_kinds(blocks, 1, block);  // unstamped: the kept entries
  EXPECT_EQ(block[9].kind, 0);
  EXPECT_EQ(summary.peek(blocks, 1, 9), ts::entry_of(city::Tile{}));  // unstamped: the kept entry
  // Another grid asked for meanwhile: every block answers from its tiles.
  city::Blocks other(blocks);
  (void)summary.of(other);
  blocks.get_mut(0)->tiles[0].kind = 7;
  EXPECT_EQ(summary.peek(blocks, 0, 0).kind, 7);
  EXPECT_EQ(summary.peek(blocks, 2, 9).kind, 3);
  summary.catch_up(blocks);
  EXPECT_EQ(summary.of(blocks)[0].kind, 7);
}

// A walk's noted write keeps the block followed; a block written before
// without a note is left to its tiles.
TEST(TileSummary, NoteWriteKeepsOnlyABlockItFollowed) {
  sim::core::EnvCell::Force on(ts::VERIFY, true);
  auto blocks = city::Blocks::from(std::vector<city::Block>(4));
  auto& summary = ts::kept();
  (void)summary.of(blocks);
  // Must be read before get_mut, which changes the stamp. The earlier value lets note_write tell
  // whether the summary was up to date with the block just before this write.
  std::uint64_t stamp = blocks.stamps()[2];
  blocks.get_mut(2)->tiles[4] = tile_of(6, -1, city::body::Kind6{});
  summary.note_write(blocks, 2, 4, stamp);
  EXPECT_EQ(summary.peek(blocks, 2, 4).kind, 6);
  EXPECT_EQ(summary.of(blocks)[2 * city::TILES_PER_BLOCK + 4].kind, 6);  // the self-check compares the grid

  blocks.get_mut(1)->tiles[0].kind = 3;  // not noted
  // This stamp already includes the write to tile 0 that was not noted. If the note for tile 9
  // marked the block as followed, tile 0 would still answer kind 0 instead of 3.
  stamp = blocks.stamps()[1];
  blocks.get_mut(1)->tiles[9].kind = 5;
  summary.note_write(blocks, 1, 9, stamp);
  EXPECT_EQ(summary.peek(blocks, 1, 0).kind, 3);
  EXPECT_EQ(summary.peek(blocks, 1, 9).kind, 5);
  const auto got = summary.of(blocks);
  EXPECT_EQ(got[city::TILES_PER_BLOCK].kind, 3);
  EXPECT_EQ(got[city::TILES_PER_BLOCK + 9].kind, 5);
}

// A pointer from get_mut is good for writing only until the next request for the summary. Here the
// request uses up block 1's stamp while tile 6 is still kind 0; the later write of 2 adds no
// stamp, so the kept entry stays behind until the check compares it.
TEST(TileSummaryDeathTest, TheSelfCheckStopsOnAWriteThatWasNotStamped) {
  sim::core::EnvCell::Force on(ts::VERIFY, true);
  // The block runs in a child process, so the abort and its changes to the kept summary do not
  // reach the other tests. The text is matched as a pattern against the child's error output.
  EXPECT_DEATH(
      {
        auto blocks = city::Blocks::from(std::vector<city::Block>(3));
        (void)ts::of(blocks);
        auto* b = blocks.get_mut(1);
        (void)ts::of(blocks);  // summarised before the write lands
        b->tiles[6].kind = 2;
        b = blocks.get_mut(0);  // the next stamp triggers the check
        (void)ts::of(blocks);
      },
      "QZ_TILESUM_VERIFY: the kept summary of block 1 tile 6");
}

}  // namespace
