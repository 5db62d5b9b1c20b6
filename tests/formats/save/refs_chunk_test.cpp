// Chunk 12 as a whole: list order, tile order, positions kept with the
// records, the markers' people search and its bound, and the writer giving
// the bytes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/save/layout.hpp"
#include "formats/save/refs.hpp"
#include "formats/save/write_chunks/refs_w.hpp"
#include "refs_fixtures.hpp"

namespace {

namespace refs = formats::save::refs;
namespace city = formats::save::city;
namespace report = formats::save::report;
namespace ch = formats::save::objects::chunks;
using formats::save::write_chunks::W;
using formats::save::write_chunks::refs_w::R;
using fx::LeBytes;
using fx::Bytes;
using fx::refs::Gen;

// Four gangs, one-byte positions; the record format follows the game state.
const formats::save::Layout STANDARD;

// The world-level inputs of one chunk, owned by the test.
struct World {
  bool scenario = false;
  bool wide = false;
  std::vector<city::Block> blocks;
  std::vector<std::optional<city::Slot>> slots;
  std::size_t pairs = 0;
  std::vector<report::Entry> entries;
  std::size_t marker_entries = 0;

  formats::save::Layout layout() const {
    return formats::save::Layout::of(4, wide, scenario ? formats::save::Format::Scenario : formats::save::Format::Save);
  }
  refs::RefsInput input() const {
    refs::RefsInput in;
    in.save_layout = !scenario;
    in.blocks = blocks;
    in.slots = slots;
    in.value_pairs = pairs;
    in.report = entries;
    in.marker_entries = marker_entries;
    return in;
  }
};

// Objects with nothing in any list: chunk 12 holds only the two gangs that
// every save has, the train, g_1e4, g_2554 and the players.
ch::Objects bare() {
  ch::Objects o;
  o.chunk5.mixed_b = std::vector<ch::MixedHood>{};
  return o;
}

formats::Result<refs::WithMarkers> read(const Bytes& b, const World& w, const ch::Objects& o) {
  return refs::parse_with_markers(b, w.input(), o, w.layout());
}

Bytes write(const refs::WithMarkers& r, const World& w) {
  W out(w.layout());
  R::all(out, r.first, w.entries, r.second);
  return out.bytes;
}

// Reads b, checks that the writer gives b back, and returns what was read.
refs::WithMarkers round_trip(const Bytes& b, const World& w, const ch::Objects& o) {
  auto r = read(b, w, o);
  EXPECT_TRUE(r) << r.error().display();
  if (!r) return {};
  EXPECT_EQ(write(*r, w), b);
  return std::move(*r);
}

std::string error(const Bytes& b, const World& w, const ch::Objects& o) {
  auto r = read(b, w, o);
  EXPECT_FALSE(r);
  return r ? std::string() : r.error().display();
}

// Two empty gangs (hood base 21 bytes, five tile counts, the tree's f_4,
// the statistics' f_88), the train and g_1e4: 118 zero bytes.
constexpr std::size_t HEAD = 2 * 49 + 16 + 4;

// The empty tail: six absent g_2554 ids and four players of empty lists.
LeBytes& empty_tail(LeBytes& b) { return b.zeros(6 * 4 + 16 * 4); }

TEST(RefsChunk, EmptyListsHoldOnlyTheFixedParts) {
  World w;
  LeBytes b;
  b.zeros(HEAD);
  empty_tail(b);
  auto r = round_trip(b, w, bare());
  EXPECT_TRUE(r.second.empty());
  EXPECT_EQ(r.first.players.size(), 4u);
  EXPECT_FALSE(r.first.t21 || r.first.t22 || r.first.t20);

  // One byte too many is left over.
  LeBytes more = b;
  more.u8(0);
  EXPECT_EQ(error(more, w, bare()),
            "invalid data: save chunk 12: parsed " + std::to_string(b.size()) + " of " +
                std::to_string(more.size()) + " bytes");
}

TEST(RefsChunk, EveryCountlessListReadsAndWritesBack) {
  for (bool scenario : {false, true})
    for (bool wide : {false, true}) {
      SCOPED_TRACE(std::string(scenario ? "scenario" : "save") + (wide ? "/wide" : ""));
      World w;
      w.scenario = scenario;
      w.wide = wide;
      w.blocks = {fx::refs::block({{1, city::body::Kind1{}}, {5, city::body::Kind10{}}, {7, city::body::Kind0{}}}),
                  fx::refs::block({{24, city::body::Kind3{}}, {3, city::body::Kind0B{}}})};
      w.slots = {city::Slot{}, std::nullopt, city::Slot{}, city::Slot{}};
      w.pairs = wide ? 3 : 0;
      if (!scenario)
        w.entries = {fx::refs::entry(19), fx::refs::entry(3), fx::refs::kind2(true), fx::refs::kind2(false),
                     fx::refs::entry(0),  fx::refs::entry(9), fx::refs::entry(11)};
      w.marker_entries = 2;
      ch::Objects o = fx::refs::full_objects(scenario, wide ? 3 : 0);

      Gen g;
      g.scenario = scenario;
      g.wide = wide;
      g.lists(w.blocks, o, w.entries);
      g.b.u32(7).u32(9);  // markers' people
      g.tail(o.chunk5.t7219.size(), w.slots, 4 + w.pairs);

      auto r = round_trip(g.b, w, o);
      const auto& refs = r.first;
      EXPECT_EQ(r.second, (std::vector<std::uint32_t>{7, 9}));
      // Tile 5 comes before tile 1, and a block's tiles before the next block's.
      ASSERT_EQ(refs.tiles.size(), 3u);
      EXPECT_EQ(refs.tiles[0].tile, 5);
      EXPECT_EQ(refs.tiles[1].tile, 1);
      EXPECT_EQ(refs.tiles[2].block, 1u);
      EXPECT_EQ(refs.tiles[2].tile, 24);
      // Objects keep their list positions; the first seven kinds have none.
      ASSERT_FALSE(refs.objects.empty());
      EXPECT_EQ(refs.objects.front().index, 7u);
      EXPECT_EQ(refs.objects.size(), o.chunk15.objects.size() - 7);
      EXPECT_EQ(refs.gangs.size(), 4u + (wide ? 3u : 0u));
      ASSERT_EQ(refs.slots.size(), 3u);
      EXPECT_EQ(refs.slots[1].slot, 2u);
      EXPECT_EQ(refs.players.size(), wide ? 7u : 4u);
      EXPECT_EQ(refs.mixed_b.size(), scenario ? 0u : 1u);
      ASSERT_TRUE(refs.t21);
      EXPECT_EQ(refs.t21->type12.size(), scenario ? 4u : 5u);
      EXPECT_EQ(refs.t21->type12[0].size(), 2u);
      EXPECT_EQ(refs.t21->items.size(), 24u);
      EXPECT_EQ(refs.t21->items[7].size(), 3u);
      ASSERT_EQ(refs.gangs[0].stats.deliveries.size(), 3u);

      EXPECT_EQ(formats::save::objects::debug(refs).rfind("Refs { tiles: [TileRefs { block: 0, tile: 5, f_2c: ", 0), 0u);

      // The whole record survives a second read of its own bytes.
      auto again = read(write(r, w), w, o);
      ASSERT_TRUE(again);
      EXPECT_EQ(again->first, refs) << formats::save::objects::first_difference(again->first, refs).value_or("");
    }
}

// Markers' people search.

struct Search {
  World w;
  ch::Objects o = bare();
  Search() {
    w.slots = {city::Slot{}};
    w.marker_entries = 1;
    o.chunk5.t7219.resize(1);
  }
  static LeBytes head() { return LeBytes().zeros(HEAD); }
};

TEST(RefsChunk, MarkersSearchTakesTheShortestFit) {
  Search s;
  // The tail alone fits: no people ids even though chunk 20 has entries.
  LeBytes b = Search::head();
  b.u32(1).u32(5).zeros(24).u32(0).u32(0).zeros(64);
  auto r = round_trip(b, s.w, s.o);
  EXPECT_TRUE(r.second.empty());
  ASSERT_EQ(r.first.t7219.size(), 1u);
  EXPECT_EQ(r.first.t7219[0], 5u);

  // Two people ids 7 and 9 before the tail.
  LeBytes two = Search::head();
  two.u32(7).u32(9).u32(1).u32(5).zeros(24).u32(1).u32(3).u32(0).zeros(64);
  r = round_trip(two, s.w, s.o);
  EXPECT_EQ(r.second, (std::vector<std::uint32_t>{7, 9}));
  EXPECT_EQ(r.first.slots.at(0).first, 3u);
}

TEST(RefsChunk, MarkersSearchPassesOverPresentZeroIds) {
  Search s;
  // With k = 0 the tail would fit exactly but read t7219 as present id 0
  // (words 1, 0); with k = 1 the id 1 is taken as a person.
  LeBytes b = Search::head();
  b.u32(1).zeros(4 + 24 + 8 + 64);
  auto r = read(b, s.w, s.o);
  ASSERT_TRUE(r) << r.error().display();
  EXPECT_EQ(r->second, (std::vector<std::uint32_t>{1}));
  EXPECT_FALSE(r->first.t7219.at(0));
}

TEST(RefsChunk, GameStateEntryPoints) {
  Search s;
  formats::save::game::GameState g;
  g.city.slots = s.w.slots;
  g.chunk20.entries.resize(1);
  LeBytes b = Search::head();
  b.u32(7).u32(9).u32(1).u32(5).zeros(24).u32(1).u32(3).u32(0).zeros(64);
  auto r = refs::parse_with_markers(b.b, g, s.o, STANDARD);
  ASSERT_TRUE(r) << r.error().display();
  g.chunk20.markers = r->second;
  EXPECT_EQ(formats::save::write_chunks::refs(r->first, g, STANDARD), b.b);
  EXPECT_EQ(refs::parse(b.b, g, s.o, STANDARD).value(), r->first);
}

TEST(RefsChunk, ShapedRecordsFitTheirObjects) {
  for (bool scenario : {false, true}) {
    formats::save::game::GameState g;
    g.save_layout = !scenario;
    g.city.blocks = city::Blocks::from({fx::refs::block({{2, city::body::Kind4{}}})});
    g.city.slots = {city::Slot{}, std::nullopt};
    if (!scenario) g.report.entries = {fx::refs::entry(19), fx::refs::kind2(true), fx::refs::entry(9)};
    g.chunk20.entries.resize(1);
    auto o = fx::refs::full_objects(scenario);
    auto shaped = refs::shaped_for(g, o, STANDARD);
    ASSERT_TRUE(shaped) << shaped.error().display();
    EXPECT_EQ(shaped->tiles.size(), 1u);
    EXPECT_EQ(shaped->report.size(), g.report.entries.size());
    auto b = formats::save::write_chunks::refs(*shaped, g, STANDARD);
    auto back = refs::parse_with_markers(b, g, o, STANDARD);
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_TRUE(back->second.empty());
    EXPECT_EQ(back->first, *shaped) << formats::save::objects::first_difference(back->first, *shaped).value_or("");
  }
  formats::save::game::GameState g;
  g.save_layout = false;
  g.report.entries = {fx::refs::entry(3)};
  EXPECT_FALSE(refs::shaped_for(g, bare(), STANDARD));
}

TEST(RefsChunk, MarkersSearchFailsWhenNoLengthFits) {
  Search s;
  LeBytes b = Search::head();
  b.zeros(3);  // no tail fits three bytes
  EXPECT_EQ(error(b, s.w, s.o), "invalid data: save chunk 12: the markers' people at byte 118: no length fits the rest");
  // Without marker entries the tail is read in place and runs short.
  s.w.marker_entries = 0;
  EXPECT_EQ(error(b, s.w, s.o), "save chunk 12: need 122 bytes, have 121");
}

TEST(RefsChunk, MarkersSearchIsBounded) {
  Search s;
  std::size_t people = refs::MAX_MARKER_PEOPLE + 1;
  auto make = [&](std::size_t n) {
    LeBytes b = Search::head();
    for (std::size_t i = 0; i < n; ++i) b.u32(0xFFFFFFFF);
    b.zeros(4 + 24 + 8 + 64);
    return b;
  };
  // At the bound the ids are still found.
  auto r = read(make(refs::MAX_MARKER_PEOPLE), s.w, s.o);
  ASSERT_TRUE(r) << r.error().display();
  EXPECT_EQ(r->second.size(), refs::MAX_MARKER_PEOPLE);
  // Past it the search stops with its own message.
  auto e = error(make(people), s.w, s.o);
  EXPECT_NE(e.find("the markers' people at byte 118: no length up to 4096 fits the rest"), std::string::npos) << e;

  // A large tail narrows the search so that the bytes read stay bounded.
  std::size_t big = refs::MARKER_SEARCH_BYTES / 64;
  LeBytes huge = Search::head();
  huge.zeros(big);
  e = error(huge, s.w, s.o);
  EXPECT_NE(e.find("no length up to 64 fits the rest"), std::string::npos) << e;
}

}  // namespace
