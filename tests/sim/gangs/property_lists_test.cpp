#include "sim/gangs/property_lists.hpp"

#include <gtest/gtest.h>

#include "sim/gangs/roster_fx.hpp"

namespace {

using namespace roster_fx;
namespace pl = sim::gangs::property_lists;
namespace city = formats::save::city;
using Tile = sim::world::GangTiles::Tile;
using Tiles = std::vector<Tile>;

constexpr ObjId OWNER = OFFERED;  // a free hood: neither gang nor gangster

// The roster gang in a 4 x 4-block city, its gangster linked to it.
World lists_world() {
  World w = city_gang();
  w.obj_mut(GANGSTER).links.push_back(Link{"+0x74", {0, 0, 0}, To{GANG}});
  return w;
}

struct Building {
  std::uint8_t state = 0;
  std::uint16_t bits_38_b = 0;
  std::uint8_t b_34 = 0;
};

// A building of the kind on (x, y), controlled by c and held by h.
void put(World& w, std::uint32_t x, std::uint32_t y, std::uint8_t kind, Ref c, Ref h = Null{}, Building bld = {},
         std::int8_t a = -1) {
  auto& t = city_fx::tile(w, x, y);
  t.kind = kind;
  t.a = a;
  if (kind == 2) t.body = city::body::Kind2{};
  else if (kind == 3 || kind == 9) t.body = city::body::Kind3{};
  else t.body = city::body::Kind1{};
  std::visit([&](auto& v) {
    if constexpr (requires { v.building; }) {
      v.building.bits_38_a = bld.state;
      v.building.bits_38_b = bld.bits_38_b;
      v.building.pause = bld.b_34;
    }
  }, t.body);
  const std::uint32_t block = y / 5 * w.game.city.width + x / 5;
  w.tile_links.push_link(sim::world::TileLink{block, static_cast<std::uint8_t>(y % 5 * 5 + x % 5), c, h});
}

TEST(PropertyLists, WhichTilesGoToWhichList) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    Ref controller, holder;
    Building building;
    std::int8_t a;
    int list;  // 1 to 5, 0: not listed
  };
  const Case cases[] = {
      {"headquarters", 2, To{GANG}, Null{}, {}, -1, 2},
      {"anchor of a business", 3, To{GANG}, Null{}, {}, -1, 1},
      {"anchor of kind 9", 9, To{GANG}, Null{}, {}, -1, 1},
      {"part tile", 3, To{GANG}, Null{}, {}, 2, 0},
      {"kind 6", 6, To{GANG}, Null{}, {}, -1, 4},
      {"kind 7", 7, To{GANG}, Null{}, {}, -1, 5},
      {"kind 1 never", 1, To{GANG}, Null{}, {}, -1, 0},
      {"state 1", 2, To{GANG}, Null{}, {1}, -1, 2},
      {"state 3", 2, To{GANG}, Null{}, {3}, -1, 0},
      {"state bits above the low three", 2, To{GANG}, Null{}, {0x0B}, -1, 0},
      {"bits_38_b bit 7", 2, To{GANG}, Null{}, {0, 0x80}, -1, 0},
      {"b_34 set", 2, To{GANG}, Null{}, {0, 0, 1}, -1, 0},
      {"the gang's gangster", 2, To{GANGSTER}, Null{}, {}, -1, 2},
      {"a lieutenant does not count", 2, To{LT}, Null{}, {}, -1, 0},
      {"no controller", 2, Null{}, Null{}, {}, -1, 0},
      {"held shop", 3, To{OWNER}, To{GANG}, {}, -1, 3},
      {"held shop in state 1", 3, To{OWNER}, To{GANG}, {1}, -1, 0},
      {"held single-tile shop", 2, To{OWNER}, To{GANG}, {}, -1, 0},
      {"held and controlled by the gang's gangster", 3, To{GANGSTER}, To{GANG}, {}, -1, 1},
  };
  for (const Case& c : cases) {
    World w = lists_world();
    put(w, 7, 2, c.kind, c.controller, c.holder, c.building, c.a);
    const auto counts = pl::rebuild_property_lists(w, 0);
    const auto& t = w.gang_slots[0].tiles;
    const Tiles* lists[] = {&t.tiles_1dc, &t.tiles_1fc, &t.tiles_21c, &t.tiles_23c, &t.tiles_25c};
    for (int l = 1; l <= 5; ++l) {
      const Tiles want = l == c.list ? Tiles{{7, 2}} : Tiles{};
      EXPECT_EQ(*lists[l - 1], want) << c.name << " list " << l;
      EXPECT_EQ(counts[static_cast<std::size_t>(l - 1)], l == c.list ? 1u : 0u) << c.name << " list " << l;
    }
  }
}

TEST(PropertyLists, AGangsterOfAnotherGangOrAtOtherPlacesDoesNotCount) {
  World w = lists_world();
  auto& links = w.obj_mut(GANGSTER).links;
  links.clear();
  links.push_back(Link{"+0x74", {0, 0, 0}, To{FREE}});
  links.push_back(Link{"+0x74", {1, 0, 0}, To{GANG}});
  put(w, 7, 2, 2, To{GANGSTER});
  EXPECT_EQ(pl::rebuild_property_lists(w, 0), (pl::RebuildCounts{}));
}

TEST(PropertyLists, ColumnOrderListThreeGrowsAndOldListsAreReplaced) {
  World w = lists_world();
  w.gang_slots[0].tiles.tiles_1fc = {{19, 19}};   // gone since last week
  w.gang_slots[0].tiles.tiles_21c = {{15, 15}};   // kept
  put(w, 4, 0, 2, To{GANG});
  put(w, 3, 10, 2, To{GANG});
  put(w, 12, 12, 3, To{OWNER}, To{GANG});
  put(w, 15, 15, 3, To{OWNER}, To{GANG});  // already in list 3: not counted
  EXPECT_EQ(pl::rebuild_property_lists(w, 0), (pl::RebuildCounts{0, 2, 1, 0, 0}));
  EXPECT_EQ(w.gang_slots[0].tiles.tiles_1fc, (Tiles{{3, 10}, {4, 0}}));
  EXPECT_EQ(w.gang_slots[0].tiles.tiles_21c, (Tiles{{15, 15}, {12, 12}}));
  // A second rebuild adds nothing to list 3.
  EXPECT_EQ(pl::rebuild_property_lists(w, 0), (pl::RebuildCounts{0, 2, 0, 0, 0}));
  EXPECT_EQ(w.gang_slots[0].tiles.tiles_21c.size(), 2u);
}

// Wider than 40 blocks the walk covers the city's own columns; the lists
// keep column order across blocks and block rows (the kept walk reads
// block by block, the verify switch walks the columns).
TEST(PropertyLists, ColumnOrderOnACityWiderThanTheStandardOne) {
  const sim::core::EnvCell::Force verify(pl::PROPERTY_WALK_VERIFY, true);
  World w = lists_world();
  World wide = city_fx::city_of(45, 2);
  w.game.city = std::move(wide.game.city);
  for (const Tile t : {Tile{220, 1}, Tile{3, 9}, Tile{100, 0}, Tile{3, 2}, Tile{224, 9}}) put(w, t.x, t.y, 2, To{GANG});
  EXPECT_EQ(pl::rebuild_property_lists(w, 0), (pl::RebuildCounts{0, 5, 0, 0, 0}));
  EXPECT_EQ(w.gang_slots[0].tiles.tiles_1fc, (Tiles{{3, 2}, {3, 9}, {100, 0}, {220, 1}, {224, 9}}));
}

// A listed tile made a lot behind the blocks' stamps: the walk kept from the
// last rebuild still lists it, and the self-check's walk of the columns,
// reading the tiles, stops.
TEST(PropertyListsDeathTest, TheSelfCheckStopsOnAKeptWalkTheStampsLeftBehind) {
  World w = lists_world();
  put(w, 3, 2, 2, To{GANG});
  EXPECT_EQ(pl::rebuild_property_lists(w, 0), (pl::RebuildCounts{0, 1, 0, 0, 0}));
  const_cast<city::Tile&>(w.game.city.blocks[0].tiles[2 * 5 + 3]).kind = 1;  // (3, 2)
  const sim::core::EnvCell::Force verify(pl::PROPERTY_WALK_VERIFY, true);
  EXPECT_DEATH((void)pl::rebuild_property_lists(w, 0),
               "QZ_PROPERTY_WALK_VERIFY: the kept tile walk differs from one walked afresh");
}

// One pass sorts the tiles out for every slot: a gangster of two gangs
// (linked twice to one of them) lists his tile for both, once each, and
// each slot keeps to its own gang's tiles; the verify switch checks every
// slot's lists against the whole walk's.
TEST(PropertyLists, OnePassServesEverySlotAsItsOwnRebuild) {
  const sim::core::EnvCell::Force verify(pl::PROPERTY_WALK_VERIFY, true);
  World w = lists_world();
  w.gang_slots.resize(2);
  w.gang_slots[1].gang = FREE;
  w.gang_slots[1].tiles.tiles_21c = {{12, 12}};  // kept
  auto& links = w.obj_mut(GANGSTER).links;
  links.push_back(Link{"+0x74", {0, 0, 0}, To{FREE}});
  links.push_back(Link{"+0x74", {0, 0, 0}, To{GANG}});
  put(w, 7, 2, 2, To{GANGSTER});
  put(w, 1, 1, 6, To{GANG});
  put(w, 12, 12, 3, To{OWNER}, To{FREE});
  put(w, 13, 12, 9, To{OWNER}, To{FREE});
  put(w, 14, 12, 3, To{OWNER}, To{GANG});
  World alone = w;
  const pl::SlotPass pass(w);
  EXPECT_EQ(pass.rebuild(w, 0), (pl::RebuildCounts{0, 1, 1, 1, 0}));
  EXPECT_EQ(pass.rebuild(w, 1), (pl::RebuildCounts{0, 1, 1, 0, 0}));
  EXPECT_EQ(pass.rebuild(w, 2), (pl::RebuildCounts{}));
  EXPECT_EQ(w.gang_slots[0].tiles.tiles_1fc, (Tiles{{7, 2}}));
  EXPECT_EQ(w.gang_slots[0].tiles.tiles_23c, (Tiles{{1, 1}}));
  EXPECT_EQ(w.gang_slots[0].tiles.tiles_21c, (Tiles{{14, 12}}));
  EXPECT_EQ(w.gang_slots[1].tiles.tiles_1fc, (Tiles{{7, 2}}));
  EXPECT_EQ(w.gang_slots[1].tiles.tiles_21c, (Tiles{{12, 12}, {13, 12}}));
  EXPECT_TRUE(w.gang_slots[1].tiles.tiles_23c.empty());
  for (std::uint32_t slot : {0u, 1u}) (void)pl::rebuild_property_lists(alone, slot);
  EXPECT_EQ(alone.gang_slots, w.gang_slots);
}

TEST(PropertyLists, ASlotPastTheListAndAnEmptyLinkMapChangeNothing) {
  World w = lists_world();
  w.gang_slots[0].tiles.tiles_1fc = {{1, 1}};
  const auto before = w.gang_slots;
  EXPECT_EQ(pl::rebuild_property_lists(w, 1), (pl::RebuildCounts{}));
  EXPECT_EQ(w.gang_slots, before);
  // No tile links at all: lists 1, 2, 4 and 5 come out empty.
  EXPECT_EQ(pl::rebuild_property_lists(w, 0), (pl::RebuildCounts{}));
  EXPECT_TRUE(w.gang_slots[0].tiles.tiles_1fc.empty());
}

}  // namespace
