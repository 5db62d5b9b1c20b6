/*
 * Checks the text that describes plan objects and places, by comparing exact strings. The fixture
 * builds a 2 x 2-block world with one gang whose raw names carry stray spaces, and the tests then
 * change that record and ask for the text again. A focus starting with 1 names an object by id,
 * one starting with 0 names a block and a tile, and a default focus gives no lines.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/views/plan/info.hpp"
#include "plan_fx.hpp"

namespace {

using namespace game::views::plan;
using plan_fx::Class;
using plan_fx::ObjId;
using Lines = std::vector<std::string>;

// Clears the whole array first, so a short name ends in zero bytes and nothing of an earlier,
// longer name survives. A source longer than the array is cut at 14 bytes and leaves no
// terminator.
void name(formats::save::objects::person::Name14& n, const char* s) {
  n = {};
  std::memcpy(n.data(), s, std::min<std::size_t>(std::strlen(s), n.size()));
}

struct Info : ::testing::Test {
  sim::world::World w = test_support::tile_world(2, 2);
  ObjId gang = 0;
  void SetUp() override {
    gang = plan_fx::add_gang(w, 0);
    w.obj_mut(gang).game_id = 123;
    auto& g = *w.obj_mut(gang).data.get<Class::Gang>();
    name(g.first_name, "  Ace");
    name(g.second_name, "Bee ");
  }
  formats::save::objects::person::Gang& record() { return *w.obj_mut(gang).data.get<Class::Gang>(); }
};

TEST_F(Info, DescriptionsAndGangNames) {
  EXPECT_EQ(describe(w, gang), "Gang (0x1E) #123, boss of gang 0 (Ace Bee)");
  const ObjId hood = plan_fx::member(w, Class::Hood, gang, "t1c", 1, 1);
  EXPECT_EQ(describe(w, hood), "Hood (0x1D) #" + std::to_string(*w.objects[hood].game_id) + ", gang 0 (Ace Bee)");
  // Without a game id the "#" part is dropped, while the class code and the gang stay.
  w.obj_mut(hood).game_id.reset();
  EXPECT_EQ(describe(w, hood), "Hood (0x1D), gang 0 (Ace Bee)");
  const ObjId junction = w.add_object(Class::Junction, world_fx::obj(Class::Junction).data);
  w.obj_mut(junction).game_id.reset();
  EXPECT_EQ(describe(w, junction), "Junction");
  // An empty second name must not leave a space before the closing bracket.
  name(record().second_name, "");
  EXPECT_EQ(gang_name(w, 0), "gang 0 (Ace)");
  name(record().first_name, "");
  EXPECT_EQ(gang_name(w, 0), "gang 0 ()");
  // Fourteen bytes without a terminator are read in full.
  name(record().first_name, "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(gang_name(w, 0), "gang 0 (ABCDEFGHIJKLMN)");
}

TEST_F(Info, LinesOfAnObject) {
  const ObjId hood = plan_fx::member(w, Class::Hood, gang, "t1c", 3, 4, 10, 20);
  const Lines l = lines(w, PlanFocus{1, std::int32_t(hood), 0, 0, 0}, {});
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[1], "  at tile 3,4 (sub 10,20)");
  EXPECT_EQ(l[2], "  life state 0");
  EXPECT_EQ(l[3], "  in t1c of " + describe(w, gang));
  // The field is unsigned but shown as signed: 0xFFFFFFF6 is -10 in 32-bit two's complement.
  record().cash = 0xFFFFFFF6;
  const Lines g = lines(w, PlanFocus{1, std::int32_t(gang), 0, 0, 0}, {});
  EXPECT_NE(std::find(g.begin(), g.end(), "  cash $-10"), g.end());
  EXPECT_NE(std::find(g.begin(), g.end(), "  owns 1 objects"), g.end());
  EXPECT_TRUE(lines(w, PlanFocus{}, {}).empty());
}

TEST_F(Info, LinesOfAPlace) {
  auto& b = *w.game.city.blocks.get_mut(3);  // block (1, 1)
  b.block_type = 10, b.density = 7;
  b.presence[5] = 1;  // slots above 3 are not listed
  const ObjId hood = plan_fx::member(w, Class::Hood, gang, "t1c", 6, 6);
  const ObjId civ = test_support::put(w, Class::Civilian, 0, 6, 6, 0, 0, false);
  std::vector<Marker> ms(3);
  ms[0].id = hood, ms[0].gang = 0, ms[0].x = 40, ms[0].y = 40;
  // Blocks are 32 plan pixels wide, so (63, 63) is the last pixel of block (1, 1). This civilian
  // has no gang: he counts among the people but gets no line of his own. The vehicle below is not
  // counted.
  ms[1].id = civ, ms[1].x = 63, ms[1].y = 63;
  ms[2].id = civ, ms[2].x = 40, ms[2].y = 40, ms[2].vehicle = true;
  EXPECT_EQ(lines(w, PlanFocus{0, 1, 1, 5, 6}, ms),
            (Lines{"Block 1,1", "  type 0x0A  density 7", "Tile 5,6: kind 0 (street)", "People in the block: 2",
                   "  " + describe(w, hood)}));
  // A building tile with its link; gangs 0 and 2 present; no people.
  b.presence[0] = 1, b.presence[2] = 1, b.block_type = 0x1A3;
  test_support::tile_at(w, 7, 8).kind = 9;
  test_support::tile_at(w, 7, 8).base.path_c = 300;
  // The link is keyed by block and tile within the block. Block (1, 1) of a city two blocks wide
  // is 1 + 1 * 2 = 3, and tile (7, 8) is (2, 3) inside it, so 2 + 5 * 3 = 17.
  w.tile_links.push_link(sim::world::TileLink{3, 2 + 5 * 3, sim::world::object::To{gang},
                                              sim::world::object::Unresolved{77}});
  EXPECT_EQ(lines(w, PlanFocus{0, 1, 1, 7, 8}, {}),
            (Lines{"Block 1,1", "  type 0x1A3  density 7", "  gangs present: 0, 2", "Tile 7,8: kind 9 (home)",
                   "  building type 300 (locations.dat record)", "  controller: " + describe(w, gang),
                   "  owner: id 77 (not found)", "People in the block: 0"}));
  // A tile of another block gets no tile lines.
  EXPECT_EQ(lines(w, PlanFocus{0, 1, 1, 2, 8}, {}).size(), 4u);
}

}  // namespace
