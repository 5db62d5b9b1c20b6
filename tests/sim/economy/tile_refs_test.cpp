#include "sim/economy/tile_refs.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/support/city_fx.hpp"
#include "sim/world/links.hpp"
#include "sim/world/world.hpp"

namespace {

using sim::world::TileLink;
using sim::world::object::Null;
using sim::world::object::Ref;
using sim::world::object::To;

TileLink tl(std::uint32_t block, std::uint8_t tile, Ref c, Ref o) { return TileLink{block, tile, c, o}; }

// Only the named tiles of the block lose both references, every link of a
// tile with two included (given at the start or pushed once the index is
// built); the map kept up to date in place answers as one built afresh from
// the links. Run with and without the self-check.
TEST(TileRefs, ClearsTheNamedTilesOfTheBlockOnly) {
  struct Case {
    const char* name;
    std::vector<TileLink> links;
    std::vector<TileLink> pushed;  // after the index is built
    std::vector<bool> cleared;     // per link, the pushed ones last
  };
  const std::vector<Case> cases = {
      {"one link a tile",
       {tl(2, 6, To{1}, To{2}), tl(2, 7, To{3}, Null{}), tl(2, 9, To{4}, To{5}), tl(3, 6, To{6}, To{7})},
       {},
       {true, true, false, false}},
      {"a tile of two links",
       {tl(2, 6, To{1}, To{2}), tl(3, 7, To{3}, Null{}), tl(2, 6, To{4}, To{5}), tl(2, 7, To{8}, To{9})},
       {},
       {true, false, true, true}},
      {"a second link pushed",
       {tl(2, 6, To{1}, To{2}), tl(2, 9, To{3}, To{4})},
       {tl(2, 6, To{5}, To{6}), tl(2, 7, To{7}, Null{}), tl(5, 7, To{8}, To{9})},
       {true, false, true, true, false}},
      {"no tile listed", {tl(2, 8, To{1}, To{2}), tl(4, 6, To{3}, To{4})}, {}, {false, false}},
  };
  const std::uint32_t tiles[] = {6, 7, 6, 300};
  for (const bool verify : {false, true}) {
    sim::core::EnvCell::Force check(sim::economy::tile_refs::TILE_REFS_VERIFY, verify);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      auto w = city_fx::city_of(4, 4);
      w.tile_links = sim::world::TileLinks(c.links);
      (void)w.tile_links.link_map();
      for (const TileLink& l : c.pushed) w.tile_links.push_link(l);
      std::vector<TileLink> before = c.links;
      before.insert(before.end(), c.pushed.begin(), c.pushed.end());
      sim::economy::tile_refs::clear(w, 2, tiles);
      ASSERT_EQ(w.tile_links.size(), before.size());
      for (std::size_t i = 0; i < before.size(); ++i) {
        const TileLink& now = w.tile_links.links()[i];
        const TileLink want = c.cleared[i] ? tl(before[i].block, before[i].tile, Ref(), Ref()) : before[i];
        EXPECT_EQ(now, want) << "link " << i;
      }
      EXPECT_EQ(*w.tile_links.link_map(), *sim::world::fast_hash::link_map(w.tile_links.links()));
    }
  }
}

// A link moved to another tile behind the links' index: the clear through the
// index clears it as the tile it no longer names, and the self-check's walk
// of the list stops.
TEST(TileRefsDeathTest, TheSelfCheckStopsOnAClearThroughAStaleIndex) {
  const sim::core::EnvCell::Force check(sim::economy::tile_refs::TILE_REFS_VERIFY, true);
  auto w = city_fx::city_of(4, 4);
  w.tile_links = sim::world::TileLinks({tl(2, 6, To{1}, To{2}), tl(2, 9, To{3}, To{4})});
  const std::uint32_t tiles[] = {6};
  ASSERT_EQ(w.tile_links.find(2, 6), &w.tile_links.links()[0]);  // the index is built
  const_cast<std::vector<TileLink>&>(w.tile_links.links())[0].tile = 8;
  EXPECT_DEATH(sim::economy::tile_refs::clear(w, 2, tiles),
               "QZ_TILE_REFS_VERIFY: block 2: the links cleared through the index differ from a walk");
}

}  // namespace
