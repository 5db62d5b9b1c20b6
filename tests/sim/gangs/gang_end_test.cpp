/*
 * Checks what happens when a gang ends: its people, vehicles and captives are released, its goal
 * tree is taken down and the news is reported. The tests build on a shared roster world and look
 * at both the object lists and the links between objects, since the two have to agree afterwards.
 * Ending the gang, retiring it and reporting it are separate calls, tested one by one.
 */
#include "sim/gangs/gang_end.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/roster_fx.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace roster_fx;
namespace ge = sim::gangs::gang_end;

roster_fx::rec::Gang& gang(World& w) { return *w.obj_mut(GANG).data.get<Class::Gang>(); }

// Reads the k-th counter from four bytes, low byte first. The top byte is widened to unsigned
// before the shift, because a value of 128 or more shifted by 24 would not fit in an int.
std::int32_t count(const roster_fx::rec::Gang& g, std::size_t k) {
  return static_cast<std::int32_t>(g.node_counts[4 * k] | g.node_counts[4 * k + 1] << 8 | g.node_counts[4 * k + 2] << 16 |
                                   static_cast<std::uint32_t>(g.node_counts[4 * k + 3]) << 24);
}

// The roster's small gang with a car, two offered people (the free hood,
// held captive through path 1, and another) and a slot with tile lists.
constexpr ObjId OTHER = FREE + 2;

World ended_gang() {
  Builder b = gang_builder();
  const ObjId car = b.add(world_fx::obj(Class::Car, 1011));
  b.own(GANG, "vehicles", car);
  const ObjId other = b.add(Class::Hood, 1012);
  hood_part(b[other]).flags = 15 | 1u << 7;
  b.own(GANG, "any", FREE);
  b.own(GANG, "any", other);
  hood_part(b[FREE]).flags = 15 | 1u << 7 | 1u << 19 | 1u << 8;
  // The first index of the link is the path number, which is why the gang gets two paths below.
  b.link(GANG, "paths.+0x4", To{FREE}, {1, 0, 0});
  b.link(GANG, "paths.+0x4", To{other}, {1, 0, 0});  // not the first: left alone
  b.link(GANG, "paths.+0x8", To{GANG});
  b[GANG].data.get<Class::Gang>()->paths.resize(2);
  World w = in_city(b);
  w.gang_slots[0].tiles.tiles_21c = {{3, 4}};
  w.reindex();
  return w;
}

TEST(GangEnd, MembersVehiclesCaptivesAndSlot) {
  for (const bool clear : {false, true}) {
    World w = ended_gang();
    const auto n = ge::gang_end(w, GANG, clear, 0);
    // The accountant, the lieutenant, then the pool with the lieutenant's
    // squad and his gangster turned hood.
    EXPECT_EQ(n, (ge::Counters{8, 1, 2}));
    for (const char* l : {"t1a", "t1f_a", "hoods_a", "hoods_b", "vehicles"}) EXPECT_TRUE(list(w, GANG, l).empty()) << l;
    // Members swap one link for another: the squad hood loses +0x74 and now refers to the gang
    // through +0x78.
    EXPECT_EQ(targets(w, SQUAD_A, "+0x78"), std::vector<ObjId>{GANG});
    EXPECT_TRUE(named(w, SQUAD_A, "+0x74").empty());
    EXPECT_TRUE(named(w, LT, "+0x78").empty());
    EXPECT_TRUE(w.obj(GANG).child_list("any").empty());
    // Release clears bits 7 and 19 of the captive and keeps bit 8 and the low bits. The second
    // person on the path keeps bit 7.
    EXPECT_EQ(hood_part(w, FREE).flags, 15u | 1u << 8);
    EXPECT_EQ(hood_part(w, OTHER).flags, 15u | 1u << 7);
    EXPECT_TRUE(gang(w).paths.empty());
    EXPECT_TRUE(named(w, GANG, "paths.+0x8").empty());
    // The flag decides about the tile lists alone; the slot refers to the gang either way.
    EXPECT_EQ(w.gang_slots[0].tiles.tiles_21c.empty(), clear);
    EXPECT_EQ(w.gang_slots[0].gang, GANG);
  }
  // Nobody, nothing: zeros.
  Builder b;
  b.add(Class::Gang, 1000);
  World w = city_fx::city_of(4, 4);
  w.objects = b.world().objects;
  w.gang_slots.resize(1);
  w.gang_slots[0].gang = 1;
  w.reindex();
  EXPECT_EQ(ge::gang_end(w, 1, true, 0), (ge::Counters{0, 0, 0}));
}

TEST(GangEnd, TreeRetirementAndReports) {
  World w = ended_gang();
  auto& g = gang(w);
  roster_fx::rec::TreeNode root;
  root.head.kind_word = 49;
  root.children.resize(2);
  root.children[0].head.kind_word = 1;
  root.children[1].head.kind_word = 70;
  root.children[0].children.resize(1);
  root.children[0].children[0].head.kind_word = 1;
  g.tree.root = root;
  g.tree.next_number = 9;
  g.tree.kind_flags.fill(1);
  g.node_counts[4 * 49] = 1;
  g.node_counts[4 * 1] = 5;
  // Parents come before their children, and a child's whole subtree before its next sibling, so
  // the nested 1 precedes 70.
  EXPECT_EQ(ge::node_kinds(root), (std::vector<std::uint32_t>{49, 1, 1, 70}));
  w.lists.rows[8] = {2, GANG, GANG};
  w.obj_mut(GANG).links.push_back({"tree.+0x4", {0, 0, 0}, To{GANG}});
  ge::retire_gang(w, GANG);
  EXPECT_FALSE(gang(w).tree.root);
  EXPECT_EQ(gang(w).tree.next_number, 0u);
  EXPECT_EQ(gang(w).tree.kind_flags[3], 0);
  EXPECT_EQ(count(gang(w), 49), 0);
  // Each node in the tree takes one off the counter of its kind. Two nodes have kind 1, so 5
  // becomes 3.
  EXPECT_EQ(count(gang(w), 1), 3);
  // One entry for the gang is removed, not both, and row 11 gains the gang.
  EXPECT_EQ(w.lists.rows[8], (std::vector<ObjId>{2, GANG}));
  EXPECT_EQ(w.lists.rows[11], std::vector<ObjId>{GANG});
  EXPECT_TRUE(named(w, GANG, "tree.+0x4").empty());
  EXPECT_EQ(gang(w).base.base.base.base.bits_24b, 3);

  ge::news_entry(w, ge::REPORT_BROKE, {false, GANG, 0});
  ge::news_entry(w, ge::REPORT_SUCCEEDED, {true, GANG, LT});
  const auto& e = w.game.report.entries;
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].kind, 20u);
  EXPECT_EQ(e[1].kind, 19u);
  // The first index is the entry's position in the report. An entry made with false gets a single
  // link, and one made with true gets a pair, numbered 0 and 1 by the second index.
  const std::vector<Link> links = {{"report.+8", {0, 0, 0}, To{GANG}},
                                   {"report.pair", {1, 0, 0}, To{GANG}},
                                   {"report.pair", {1, 1, 0}, To{LT}}};
  EXPECT_EQ(w.game_links.links(), links);
}

}  // namespace
