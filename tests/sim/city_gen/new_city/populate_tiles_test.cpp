/*
 * Checks two steps that finish a new city's tiles: place_furniture, which turns per-block
 * furniture lists into tile sub-objects, and join_tiles_in_creation_order, which orders the
 * objects standing on a tile. Furniture lists run column by column while tile records run row by
 * row, so the index has to be transposed on the way. The join tests put every object on tile (1,
 * 1), so one tile's list shows the whole order. They read it through order_on, which reverses the
 * stored list.
 */
#include <gtest/gtest.h>

#include "sim/city_gen/new_city/plan/finish.hpp"
#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/populate_fx.hpp"

namespace {

namespace pop = sim::city_gen::new_city::populate;
namespace fcity = formats::save::city;
using namespace populate_fx;
using sim::city_gen::new_city::plan::finish::Furn;

Furn furn(std::int32_t frame, std::uint16_t type) { return Furn{frame, type, 0x66, 0x17, 0x18}; }

TEST(PlaceFurniture, ItemsFramesAndPlaces) {
  std::vector<fcity::Block> blocks(4);  // 2 x 2 blocks
  std::vector<pop::BlockFurniture> furniture(3);
  // Block 3 (column 1, row 1) is beyond the furniture lists.
  furniture[1][1] = {furn(5, 2), furn(-2, 2), furn(5, 9)};
  furniture[2][24] = {furn(9, 2)};
  blocks[3].tiles[0].base.sub_count = 0;
  const std::vector<std::uint8_t> frames{0, 0, 4, 0};
  pop::place_furniture(blocks, 2, furniture, frames);
  // List 1 (column 0, row 1) of block 1 (column 1, row 0): record 5.
  const auto& t = blocks[1].tiles[5].base;
  ASSERT_EQ(t.subs.size(), 3u);
  EXPECT_EQ(t.sub_count, 3);
  struct Want {
    std::uint16_t type;
    std::uint8_t g, h;
  };
  // The last piece first.
  const Want want[] = {{9, 0, 0}, {2, 0xFE, 0xFF}, {2, 1, 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& s = t.subs[i];
    EXPECT_EQ(s.sprite, want[i].type);
    // Positions count tiles over the whole map: block column 1 times 5 plus column 0 is 5, and
    // block row 0 times 5 plus row 1 is 1.
    EXPECT_EQ(s.pos.a, 5);
    EXPECT_EQ(s.pos.b, 1);
    EXPECT_EQ(s.pos.c, 0x17);
    EXPECT_EQ(s.pos.d, 0x18);
    EXPECT_EQ(s.heading, want[i].g);
    EXPECT_EQ(s.back_heading, want[i].h);
    EXPECT_EQ(s.kind, 0x66);
  }
  // List 24 (column 4, row 4) of block 2 (column 0, row 1): record 24.
  ASSERT_EQ(blocks[2].tiles[24].base.subs.size(), 1u);
  EXPECT_EQ(blocks[2].tiles[24].base.subs[0].pos.a, 4);
  EXPECT_EQ(blocks[2].tiles[24].base.subs[0].pos.b, 9);
  EXPECT_EQ(blocks[2].tiles[24].base.subs[0].heading, 1);
  EXPECT_EQ(blocks[0].tiles[5].base.subs.size(), 0u);
}

TEST(PlaceFurniture, ARecordBeyondTheBlocksTilesIsSkipped) {
  std::vector<fcity::Block> blocks(1);
  blocks[0].tiles.v.resize(5);
  std::vector<pop::BlockFurniture> furniture(1);
  furniture[0][1] = {furn(1, 0)};  // record 5
  furniture[0][5] = {furn(1, 0)};  // record 1
  // The frames table is empty here, so frame 1 falls back to heading 0.
  pop::place_furniture(blocks, 1, furniture, {});
  EXPECT_EQ(blocks[0].tiles[1].base.subs.size(), 1u);
  EXPECT_EQ(blocks[0].tiles[1].base.subs[0].heading, 0);
}

rec::Civilian stamped(std::uint32_t id) {
  auto c = civilian();
  // The game id acts as the creation stamp that the join sorts by.
  c.base.base.game_id = id;
  c.base.base.base.pos = o::Pos{1, 1, 48, 48};
  return c;
}

// The tile's objects in the order they were joined (a join puts an object
// at the head of its tile's list).
std::vector<ObjId> order_on(const sim::world::World& w, std::int16_t x, std::int16_t y) {
  const auto s = w.tile_people.at(x, y);
  return {s.rbegin(), s.rend()};
}

TEST(JoinTilesInCreationOrder, KeysByStampJunctionsBeforeRowZero) {
  auto w = city(2, 2);
  rec::Junction j;
  j.base.pos = o::Pos{1, 1, 48, 48};
  const ObjId late = w.add_object(Class::Civilian, stamped(30));
  const ObjId junction = w.add_object(Class::Junction, j);
  const ObjId early = w.add_object(Class::Civilian, stamped(20));
  rec::Tram t;
  t.base.course.v.assign(8, 0);
  // A tram carries its stamp in course word 7, not in a game id.
  t.base.course[7] = 25;
  t.base.base.pos = o::Pos{1, 1, 48, 48};
  const ObjId tram = w.add_object(Class::Tram, t);
  const ObjId other = w.add_object(Class::Civilian, stamped(5));  // not in row 0
  // The row lists the later person first, so list order alone would give the wrong result. The
  // stamp 5 outside the row must not lower f, which is 20 here.
  w.lists.rows[0] = {late, early};
  w.rng.state = 4;
  pop::join_tiles_in_creation_order(w);
  // f = 20: the junction's key 39 sits just before the person of stamp 20.
  EXPECT_EQ(order_on(w, 1, 1), (std::vector<ObjId>{other, junction, early, tram, late}));
  EXPECT_EQ(w.rng.state, 4u);
}

TEST(JoinTilesInCreationOrder, WithoutStampsInRowZeroJunctionsComeFirst) {
  auto w = city(2, 2);
  rec::Junction j;
  j.base.pos = o::Pos{1, 1, 48, 48};
  const ObjId person = w.add_object(Class::Civilian, stamped(1));
  const ObjId junction = w.add_object(Class::Junction, j);
  // Row 0 is empty, so there is no stamp to place the junction by. It still goes ahead of the
  // person, although it was added later.
  pop::join_tiles_in_creation_order(w);
  EXPECT_EQ(order_on(w, 1, 1), (std::vector<ObjId>{junction, person}));
}

TEST(JoinTilesInCreationOrder, TheSquadsKeepTheirListOrder) {
  for (const bool police : {true, false}) {
    SCOPED_TRACE(police);
    auto w = city(2, 2);
    const ObjId p = w.add_object(Class::Civilian, stamped(1));
    const ObjId a = w.add_object(Class::Civilian, stamped(10));
    const ObjId b = w.add_object(Class::Civilian, stamped(20));
    const ObjId c = w.add_object(Class::Civilian, stamped(15));
    if (police) {
      const ObjId office = w.add_object(Class::PoliceHead, rec::Type21{});
      // The squad lists b before a, against their stamps 20 and 10. Id 99 has no object and must
      // be passed over.
      w.obj_mut(office).children.push_back({"type12.1", {b, a, 99}});
      w.lists.police = office;
    }
    pop::join_tiles_in_creation_order(w);
    if (police)
      EXPECT_EQ(order_on(w, 1, 1), (std::vector<ObjId>{p, b, c, a}));
    else
      EXPECT_EQ(order_on(w, 1, 1), (std::vector<ObjId>{p, a, c, b}));
  }
}

}  // namespace
