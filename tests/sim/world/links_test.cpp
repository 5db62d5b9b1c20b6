#include "sim/world/links.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

namespace {

using namespace sim::world;
using object::Link;
using object::Null;
using object::Ref;
using object::To;

TileLink tl(std::uint32_t block, std::uint8_t tile, Ref c, Ref o = Null{}) { return TileLink{block, tile, c, o}; }

TEST(TileLinks, FindTakesTheFirstLinkAndTheMapTheLast) {
  TileLinks t({tl(3, 0, To{10}), tl(3, 24, To{11}), tl(3, 24, To{12}, To{13}), tl(4, 1, Null{})});
  ASSERT_NE(t.find(3, 24), nullptr);
  EXPECT_EQ(t.find(3, 24)->controller, Ref(To{11}));
  EXPECT_EQ(t.find(3, 25), nullptr);
  EXPECT_EQ(t.find(3, 300), nullptr);
  EXPECT_EQ(t.find(std::size_t{1} << 32 | 3, 0), nullptr);
  auto map = t.link_map();
  EXPECT_EQ(map->at({3, 24}), (std::pair<Ref, Ref>{To{12}, To{13}}));
  EXPECT_EQ(map->size(), 3u);
  EXPECT_EQ(t.link_map(), map);  // one snapshot until the links change
}

// The last link of a tile, the one the link map holds, whether the key
// lies in the table by block or in the hash part, has one, two or three
// links, or got its later links once the index was built.
TEST(TileLinks, FindLastGivesTheNewestLinkOfATile) {
  TileLinks t({tl(3, 4, To{1}), tl(3, 4, To{2}, To{20}), tl(9, 0, To{3}), tl(20000, 2, To{4}), tl(3, 4, To{5}),
               tl(20000, 2, To{6}, To{60})});
  (void)t.find(3, 4);  // the index is built before the later links come
  t.push_link(tl(9, 0, To{7}, To{70}));
  t.push_link(tl(30000, 1, To{8}));
  const std::vector<std::tuple<std::size_t, std::size_t, Ref, Ref>> cases = {
      {3, 4, To{5}, Null{}}, {9, 0, To{7}, To{70}}, {20000, 2, To{6}, To{60}}, {30000, 1, To{8}, Null{}}};
  for (const auto& [block, tile, controller, owner] : cases) {
    const TileLink* l = t.find_last(block, tile);
    ASSERT_NE(l, nullptr) << block << " " << tile;
    EXPECT_EQ(l->controller, controller) << block << " " << tile;
    EXPECT_EQ(l->owner, owner) << block << " " << tile;
    EXPECT_EQ(t.link_map()->at({static_cast<std::uint32_t>(block), static_cast<std::uint8_t>(tile)}),
              (std::pair<Ref, Ref>{controller, owner}));
  }
  EXPECT_EQ(t.find_last(3, 5), nullptr);
  EXPECT_EQ(t.find_last(3, 300), nullptr);
}

// Keys near and past the edges of the table by block: tiles of 25 and up,
// blocks far off, a key given twice, links added once the index is built.
TEST(TileLinks, FindReachesEveryKind) {
  TileLinks t({tl(0, 0, To{1}), tl(16383, 24, To{2}), tl(16384, 0, To{3}), tl(3, 30, To{4}), tl(4000000000u, 7, To{5}),
               tl(3, 30, To{6}), tl(16384, 0, To{7})});
  const std::vector<std::tuple<std::size_t, std::size_t, std::optional<std::uint32_t>>> cases = {
      {0, 0, 1}, {16383, 24, 2}, {16384, 0, 3}, {3, 30, 4}, {4000000000u, 7, 5},
      {0, 1, {}}, {3, 5, {}}, {16383, 23, {}}, {16385, 0, {}}, {4000000000u, 6, {}}, {20000, 0, {}}};
  for (const auto& [block, tile, controller] : cases) {
    const TileLink* l = t.find(block, tile);
    ASSERT_EQ(l != nullptr, controller.has_value()) << block << " " << tile;
    if (l) {
      EXPECT_EQ(l->controller, Ref(To{*controller})) << block << " " << tile;
    }
  }
  t.push_link(tl(900, 3, To{8}));
  t.push_link(tl(16383, 24, To{9}));
  t.push_link(tl(20000, 0, To{10}));
  EXPECT_EQ(t.find(900, 3)->controller, Ref(To{8}));
  EXPECT_EQ(t.find(16383, 24)->controller, Ref(To{2}));
  EXPECT_EQ(t.find(20000, 0)->controller, Ref(To{10}));
  EXPECT_EQ(t.find(900, 4), nullptr);
}

TEST(TileLinks, ChangesRebuildTheSetAndLeaveOldSnapshots) {
  TileLinks t({tl(0, 5, To{1}), tl(1, 5, To{2})});
  EXPECT_TRUE(t.names_2c(1));
  auto before = t.link_map();
  t.find_mut(0, 5)->controller = To{7};
  EXPECT_TRUE(t.names_2c(7));
  EXPECT_FALSE(t.names_2c(1));
  EXPECT_EQ(before->at({0, 5}).first, Ref(To{1}));
  EXPECT_EQ(t.link_map()->at({0, 5}).first, Ref(To{7}));

  // push_link keeps a built find index: new keys find the new link, old keys the old one.
  ASSERT_NE(t.find(1, 5), nullptr);
  t.push_link(tl(2, 0, To{9}));
  t.push_link(tl(1, 5, To{8}));
  EXPECT_EQ(t.find(2, 0)->controller, Ref(To{9}));
  EXPECT_EQ(t.find(1, 5)->controller, Ref(To{2}));
  EXPECT_TRUE(t.names_2c(8));
  EXPECT_EQ(t.link_map()->at({1, 5}).first, Ref(To{8}));

  // Bulk change drops every index.
  t.links_mut()[0].tile = 6;
  EXPECT_EQ(t.find(0, 5), nullptr);
  EXPECT_NE(t.find(0, 6), nullptr);

  // A copy answers from its own links.
  TileLinks c = t;
  c.find_mut(0, 6)->controller = To{20};
  EXPECT_TRUE(c.names_2c(20));
  EXPECT_FALSE(t.names_2c(20));
}

// The map kept up to date in place answers as one built afresh from the
// links, through changes and new links, changes made through a pointer
// held across another change, snapshots held across changes (left as they
// were) and a key given a second link.
TEST(TileLinks, TheUpdatedMapEqualsAFreshOne) {
  std::vector<TileLink> start;
  for (std::uint32_t b = 0; b < 40; ++b) start.push_back(tl(b, static_cast<std::uint8_t>(b % 25), To{b}));
  TileLinks t(start);
  std::vector<std::pair<std::shared_ptr<const fast_hash::LinkMap>, fast_hash::LinkMap>> held;
  for (std::uint32_t n = 0; n < 300; ++n) {
    const std::uint32_t b = n * 7 % 40;
    switch (n % 6) {
      case 0: case 1: t.find_mut(b, b % 25)->controller = To{100 + n}; break;
      case 2: t.find_mut(b, b % 25)->owner = To{n}; break;
      case 3: t.push_link(tl(1000 + n, 3, To{n})); break;
      case 4: {
        TileLink* early = t.find_mut(b, b % 25);
        t.find_mut((b + 1) % 40, (b + 1) % 25)->owner = To{n};
        early->controller = To{500 + n};
        break;
      }
      default: break;
    }
    const auto map = t.link_map();
    EXPECT_EQ(*map, *fast_hash::link_map(t.links())) << n;
    if (n % 50 == 10) held.emplace_back(map, *map);
    if (n == 200) t.push_link(tl(5, 5, To{77}));  // a second link of a key: the map takes the last
  }
  EXPECT_EQ(t.link_map()->at({5, 5}).first, Ref(To{77}));
  for (const auto& [snapshot, then] : held) EXPECT_EQ(*snapshot, then);
}

// Every link of the tile loses both references and no other link changes:
// keys in the table by block and in the hash part, a key given twice when
// the list is made, by push_link once the index is built and again after a
// bulk change rebuilt the index.
TEST(TileLinks, ClearRefsReachesEveryLinkOfTheTile) {
  TileLinks t({tl(2, 6, To{1}, To{2}), tl(20000, 6, To{3}), tl(2, 6, To{4}), tl(2, 7, To{5}), tl(20000, 6, To{6})});
  (void)t.find(2, 6);
  t.push_link(tl(2, 7, To{7}, To{8}));
  t.push_link(tl(3, 7, To{9}));
  const auto walk = [](std::vector<TileLink> links, std::uint32_t block, std::uint8_t tile) {
    for (auto& l : links)
      if (l.block == block && l.tile == tile) l.controller = l.owner = Ref();
    return links;
  };
  const std::vector<std::pair<std::uint32_t, std::uint8_t>> keys = {{2, 6}, {2, 7}, {20000, 6}, {3, 8}};
  for (const auto& [block, tile] : keys) {
    const auto want = walk(t.links(), block, tile);
    t.clear_refs(block, tile);
    EXPECT_EQ(t.links(), want) << block << " " << int{tile};
    EXPECT_EQ(*t.link_map(), *fast_hash::link_map(t.links()));
  }
  t.links_mut()[6].controller = To{10};
  t.push_link(tl(3, 7, To{11}));
  auto want = walk(t.links(), 3, 7);
  t.clear_refs(3, 7);
  EXPECT_EQ(t.links(), want);
  want = t.links();
  t.clear_refs(3, 256 + 7);
  t.clear_refs(std::size_t{1} << 32 | 3, 7);
  EXPECT_EQ(t.links(), want);
}

Link slot_link(std::uint8_t slot, std::uint32_t junction, Ref target) {
  return Link{JUNCTION_SLOTS[slot], {junction, 0, 0}, target};
}

TEST(GameLinks, JunctionSlots) {
  sim::core::EnvCell::Force verify(GLINKS_VERIFY, true);
  GameLinks g({Link{"g_1e4", {0, 0, 0}, To{1}}, slot_link(0, 7, To{4}), slot_link(0, 7, To{5}),
               Link{"slots.+0x18", {7, 1, 0}, To{6}}, slot_link(1, 8, Null{})});
  EXPECT_EQ(g.junction_pos(0, 7), 1u);
  EXPECT_EQ(g.junction_get(0, 7), 4u);
  EXPECT_EQ(g.junction_pos(1, 8), 4u);
  EXPECT_EQ(g.junction_get(1, 8), std::nullopt);
  EXPECT_EQ(g.junction_pos(1, 7), std::nullopt);

  g.junction_set(1, 7, std::nullopt);
  EXPECT_EQ(g.size(), 5u);
  g.junction_set(1, 7, 9);
  ASSERT_EQ(g.size(), 6u);
  EXPECT_EQ(g.links().back(), slot_link(1, 7, To{9}));
  EXPECT_EQ(g.junction_get(1, 7), 9u);
  g.junction_set(0, 7, std::nullopt);
  EXPECT_EQ(g.links()[1].target, Ref(Null{}));
  EXPECT_EQ(g.size(), 6u);

  // A junction set before the index exists.
  GameLinks fresh;
  fresh.junction_set(0, 3, 2);
  EXPECT_EQ(fresh.junction_get(0, 3), 2u);

  // push records the first link of a slot only.
  g.push(slot_link(0, 8, To{11}));
  g.push(slot_link(0, 8, To{12}));
  EXPECT_EQ(g.junction_get(0, 8), 11u);

  // Removing a link before the slot links lowers their positions.
  g.remove(0);
  EXPECT_EQ(g.junction_pos(0, 7), 0u);
  EXPECT_EQ(g.junction_pos(1, 7), 4u);
  // Removing a slot link drops the index: the next query rebuilds it.
  g.remove(0);
  EXPECT_EQ(g.junction_pos(0, 7), 0u);
  EXPECT_EQ(g.junction_get(0, 7), 5u);
}

// A link changed behind the find index's back: the index still answers as
// before, and the self-check's walk of the list stops it.
TEST(TileLinksDeathTest, SelfCheckCatchesAFindIndexThatDiffersFromTheList) {
  sim::core::EnvCell::Force verify(LINK_MAP_VERIFY, true);
  TileLinks t({tl(3, 4, To{1}), tl(3, 4, To{2}), tl(20000, 1, To{3})});
  ASSERT_EQ(t.find_last(3, 4), &t.links()[1]);
  auto& behind = const_cast<std::vector<TileLink>&>(t.links());
  behind[1].tile = 5;
  EXPECT_DEATH((void)t.find_last(3, 4), "QZ_LINK_MAP_VERIFY: the find index gives another last link of block 3 tile 4");
  behind[1].tile = 4;
  behind[0].block = 20000;
  behind[0].tile = 1;
  EXPECT_DEATH((void)t.find(20000, 1), "QZ_LINK_MAP_VERIFY: the find index gives another first link of block 20000");
}

// The kept map written over behind the list's back, at a key of a link and
// at one of none: it is brought up to date only at the keys touched since,
// so the written-over entry stays, and the self-check's walk of the list
// stops.
TEST(TileLinksDeathTest, SelfCheckCatchesAKeptMapThatDiffersFromTheList) {
  sim::core::EnvCell::Force verify(LINK_MAP_VERIFY, true);
  struct Case {
    const char* name;
    std::pair<std::uint32_t, std::uint8_t> key;
    const char* message;
  };
  const Case cases[] = {
      {"a link's tile", {3, 4}, "QZ_LINK_MAP_VERIFY: the kept link map differs from the list at block 3 tile 4"},
      {"a tile of no link", {7, 1}, "QZ_LINK_MAP_VERIFY: the kept link map holds 3 tiles, the list 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileLinks t({tl(3, 4, To{1}), tl(3, 5, To{2})});
    {
      const auto map = t.link_map();
      const_cast<fast_hash::LinkMap&>(*map)[c.key].first = To{9};
    }
    ASSERT_TRUE(t.find_mut(3, 5));  // touches another key and drops the shared map
    EXPECT_DEATH((void)t.link_map(), c.message);
  }
}

TEST(GameLinksDeathTest, SelfCheckCatchesACorruptedIndex) {
  sim::core::EnvCell::Force verify(GLINKS_VERIFY, true);
  GameLinks g({slot_link(0, 7, To{4})});
  ASSERT_EQ(g.junction_pos(0, 7), 0u);
  const_cast<std::vector<Link>&>(g.links())[0].at[0] = 99;  // behind the index's back
  EXPECT_DEATH(g.junction_pos(0, 7), "QZ_GLINKS_VERIFY: junction 7 slots\\.\\+0x18: index Some\\(0\\), list None");
  EXPECT_DEATH(g.remove(3), "removal index \\(is 3\\) should be < len \\(is 1\\)");
}

}  // namespace
