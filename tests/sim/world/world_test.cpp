/*
 * Checks what a World does with links: the places on an object that name other objects or court
 * cases. Most tests store a gang's tree through store_tree, whose links are keyed by pre-order
 * node number, so changing the shape means renumbering links and moving raw payload words into
 * links. GangWorld supplies the gang, a few possible targets and two court cases. The others cover
 * lieutenant flags, reading and replacing named links, and the independence of a copied World.
 */
#include "sim/world/world.hpp"

#include <gtest/gtest.h>

#include "sim/law/court_week/linked.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/world/tree_links.hpp"
#include "world_fx.hpp"

namespace {

using namespace sim::world::object;
using formats::save::objects::person::TreeNode;
using sim::world::World;
using world_fx::link;
using world_fx::obj;
namespace tl = sim::world::tree_links;

// Builds one node with its two payload words. Kind 36 is used for bribe nodes, which name an
// object in word1, and 40 for court case nodes, which name a case position in word2.
TreeNode node(std::uint8_t kind, std::uint32_t w1, std::uint32_t w2, std::vector<TreeNode> children = {}) {
  TreeNode n;
  n.head.kind_word = kind;
  tl::set_word1(n.head.params, w1);
  tl::set_word2(n.head.params, w2);
  n.children = std::move(children);
  return n;
}

// The payloads come out in pre-order, so the index into the result is the node number, with the
// root at 0.
std::vector<tl::Payload> payloads(const TreeNode& root) {
  std::vector<tl::Payload> out;
  tl::data_bytes(root, out);
  return out;
}

TEST(TreeLinks, NodesAreNumberedInPreOrder) {
  // Kinds run in pre-order, so the expected numbers and kinds rise together: 1, 2, its child 3,
  // then 4.
  TreeNode t = node(1, 0, 0, {node(2, 10, 0, {node(3, 20, 0)}), node(4, 30, 0)});
  std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
  std::uint32_t counter = 5;
  tl::each_node_mut(t, counter, [&](std::uint32_t n, TreeNode& nd) {
    seen.emplace_back(n, tl::kind(nd));
    // A node is visited before its children are walked, so a child added during the visit still
    // gets the next number, 9 here.
    if (tl::kind(nd) == 4) nd.children.push_back(node(5, 0, 0));  // walked next
  });
  EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{5, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 5}}));
  // The counter is left one past the last number used: five nodes from 5 give 10, so a following
  // tree can continue from it.
  EXPECT_EQ(counter, 10u);
  auto p = payloads(t);
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(tl::word1(p[2]), 20u);
}

// A world with a gang (slot 0), objects 1 to 3 and two court cases with ids
// 400 and 500.
struct GangWorld {
  World w = world_fx::world_of({obj(Class::Gang, 1), obj(Class::Hood), obj(Class::Car), obj(Class::Hood)});
  GangWorld() {
    // Positions matter, because court case nodes carry a position and links carry the id: position
    // 0 is case 400 and position 1 is case 500.
    for (std::int32_t id : {400, 500}) {
      formats::save::misc::Chunk16Entry c;
      c.event = id;
      w.game.chunk16.cases.push_back(c);
    }
  }
  // Stores `tree` as the gang's tree as a load leaves it, with its links.
  void load(TreeNode tree, std::vector<Link> links) {
    // Puts the links in by hand instead of calling store_tree, so a test controls exactly which
    // links exist before the store.
    auto& g = w.obj_mut(0);
    g.data.get<Class::Gang>()->tree.root = std::move(tree);
    g.links = std::move(links);
  }
  const std::vector<Link>& links() const { return w.objects[0].links; }
  // Requires a stored tree; after storing none there is no root to dereference.
  const TreeNode& tree() const { return *w.objects[0].data.get<Class::Gang>()->tree.root; }
};

// A link outside the tree, put among the tree links to show that a store leaves it alone and in
// its place.
const Link OTHER = link("+0x74", To{2});

TEST(StoreTree, TheSameTreeKeepsEveryLinkAndRestoresTheWords) {
  GangWorld g;
  // 0 root, 1 bribe (old word1 5), 2 court case at position 0 (old word2 0).
  std::vector<Link> links = {OTHER, link("tree.node.+0x8", To{3}, {1, 0, 0}),
                             link("tree.node.+0xC", Unresolved{400, Lookup::CourtCase}, {2, 0, 0}),
                             link("tree.node.+0x10", To{1}, {2, 0, 0})};
  g.load(node(1, 0, 0, {node(36, 5, 0), node(40, 0, 0)}), links);
  // The planner hands the tree back with other words in the kept nodes.
  g.w.game.chunk16.cases.push_back(g.w.game.chunk16.cases[0]);  // a second case with id 400
  auto before = g.w.objects.write_count(0);
  // The last argument gives, for each new node in pre-order, the old node number plus one, or 0
  // for a node without an origin. Here 1, 2, 3 map the three nodes to themselves.
  g.w.store_tree(0, node(1, 0, 0, {node(36, 9, 7), node(40, 0, 2)}), std::vector<std::uint32_t>{1, 2, 3});
  EXPECT_EQ(g.links(), links);
  auto p = payloads(g.tree());
  // The link owns word1 of a bribe node, so the incoming 9 is dropped for the old 5. Word2 is not
  // a link word there, and the new 7 stands.
  EXPECT_EQ(tl::word1(p[1]), 5u);
  EXPECT_EQ(tl::word2(p[1]), 7u);
  EXPECT_EQ(tl::word2(p[2]), 0u);  // kept: restored from the old payload
  EXPECT_GT(g.w.objects.write_count(0), before);
}

TEST(StoreTree, ANewFirstChildShiftsTheNumbers) {
  GangWorld g;
  // Old numbers are 0 root, 1 bribe, 2 the inner node and 3 its bribe. The new first child pushes
  // 1, 2 and 3 to 2, 3 and 4.
  g.load(node(1, 0, 0, {node(36, 0, 0), node(2, 0, 0, {node(36, 0, 0)})}),
         {link("tree.node.+0x8", To{3}, {1, 0, 0}), OTHER, link("tree.node.+0x8", Null{}, {3, 0, 0}),
          link("tree.node.+0x20", To{2}, {2, 0, 0})});
  // New node 1 (origin 0) names object 2; a second new bribe node names 0.
  TreeNode t = node(1, 0, 0, {node(36, 2, 0), node(36, 0, 0), node(2, 0, 0, {node(36, 0, 0)}), node(36, 99, 0)});
  g.w.store_tree(0, std::move(t), std::vector<std::uint32_t>{1, 0, 2, 3, 4, 0});
  // Kept links hold their position in the vector and change only their node number; links made for
  // new nodes are appended in node order.
  EXPECT_EQ(g.links(), (std::vector<Link>{
                           link("tree.node.+0x8", To{3}, {2, 0, 0}),
                           OTHER,
                           link("tree.node.+0x8", Null{}, {4, 0, 0}),
                           link("tree.node.+0x20", To{2}, {3, 0, 0}),
                           link("tree.node.+0x8", To{2}, {1, 0, 0}),
                           link("tree.node.+0x8", Null{}, {5, 0, 0}),  // 99 is beyond the store
                       }));
  auto p = payloads(g.tree());
  // Once a new node's target has become a link, the raw word is cleared, so the link is the only
  // record of it.
  EXPECT_EQ(tl::word1(p[1]), 0u);
  EXPECT_EQ(tl::word1(p[5]), 0u);
  // The tag is read back from the link, since the payload word is 0 by now. A Null link and a node
  // number without a link both give 0.
  EXPECT_EQ(g.w.bribe_node_tag(0, 1), 2u);
  EXPECT_EQ(g.w.bribe_node_tag(0, 5), 0u);
  EXPECT_EQ(g.w.bribe_node_tag(0, 7), 0u);
}

TEST(StoreTree, TwoNodesNamingOneOldNode) {
  GangWorld g;
  g.load(node(1, 0, 0, {node(36, 0, 0)}), {link("tree.node.+0x8", To{3}, {1, 0, 0})});
  // Both bribes claim old node 1. The first takes over its link to 3; the second is treated as
  // new, so its word1 of 1 becomes a link to object 1.
  g.w.store_tree(0, node(1, 0, 0, {node(36, 0, 0), node(36, 1, 0)}), std::vector<std::uint32_t>{1, 2, 2});
  EXPECT_EQ(g.links(), (std::vector<Link>{link("tree.node.+0x8", To{3}, {1, 0, 0}),
                                          link("tree.node.+0x8", To{1}, {2, 0, 0})}));
}

TEST(StoreTree, CourtCaseNodesKeepOrReplaceTheirLink) {
  // One row: the position the planner writes, and the link before and after the store.
  struct Case {
    std::uint32_t word2;
    std::optional<Ref> old;  // the node's link before, if any
    std::optional<Ref> now;  // the link after
  };
  const Unresolved c400{400, Lookup::CourtCase}, c500{500, Lookup::CourtCase};
  // The rows follow one rule: compare the case the old link resolves to with the case at the new
  // position, and touch the link only if they differ. Stale id 999 and position 5 both mean no
  // case, so that link stays.
  const Case cases[] = {
      {0, c400, c400},                               // same case: kept
      {1, c400, c500},                               // another case: replaced
      {2, c400, Ref(Null{})},                        // outside the list: replaced by Null
      {1, std::nullopt, c500},                       // no link, a case: made
      {5, std::nullopt, std::nullopt},               // no link, no case: nothing
      {5, Ref(Unresolved{999, Lookup::CourtCase}), Ref(Unresolved{999, Lookup::CourtCase})},  // stale, kept
      {0, Ref(Null{}), c400},                        // not valid, a case: replaced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word2);
    GangWorld g;
    std::vector<Link> links = {OTHER};
    if (c.old) links.push_back(link("tree.node.+0xC", *c.old, {1, 0, 0}));
    g.load(node(1, 0, 0, {node(40, 0, 0)}), links);
    // Both nodes name their old selves, so any change of the link comes from word2 alone.
    g.w.store_tree(0, node(1, 0, 0, {node(40, 0, c.word2)}), std::vector<std::uint32_t>{1, 2});
    std::vector<Link> want = {OTHER};
    if (c.now) want.push_back(link("tree.node.+0xC", *c.now, {1, 0, 0}));
    EXPECT_EQ(g.links(), want);
  }
}

TEST(StoreTree, StoringNoneClearsTheTreeAndItsLinks) {
  GangWorld g;
  // The last link is named tree.nodes, without the dot after node, so it tells a match on the full
  // prefix from a looser one.
  g.load(node(1, 0, 0, {node(36, 0, 0)}),
         {link("tree.node.+0x8", To{3}, {1, 0, 0}), OTHER, link("tree.node.+0xC", Null{}, {0, 0, 0}),
          link("tree.nodes", To{1})});
  g.w.store_tree(0, std::nullopt, {});
  EXPECT_EQ(g.links(), (std::vector<Link>{OTHER, link("tree.nodes", To{1})}));
  EXPECT_FALSE(g.w.objects[0].data.get<Class::Gang>()->tree.root.has_value());

  // A tree handed to an object that is no gang is dropped.
  auto before = g.w.objects[1];
  // Object 1 is a hood; neither its record nor its links may change, although the node handed over
  // names object 3.
  g.w.store_tree(1, node(36, 3, 0), std::vector<std::uint32_t>{0});
  EXPECT_EQ(g.w.objects[1], before);
}

TEST(StoreTree, CaseTagIsTheFirstPositionOfTheCaseId) {
  GangWorld g;
  g.w.game.chunk16.cases.push_back(g.w.game.chunk16.cases[1]);  // 400, 500, 500
  // The first link carries another lookup kind and is still found, so the id decides. The second
  // names an object and the third an unknown id; neither is a case in the list.
  g.load(node(1, 0, 0), {link("tree.node.+0xC", Unresolved{500, Lookup::ById}, {3, 0, 0}),
                         link("tree.node.+0xC", To{1}, {4, 0, 0}),
                         link("tree.node.+0xC", Unresolved{7, Lookup::CourtCase}, {5, 0, 0})});
  // Id 500 stands at positions 1 and 2, and the first one counts.
  EXPECT_EQ(g.w.a_case_node_tag(0, 3), 1u);
  EXPECT_EQ(g.w.a_case_node_tag(0, 4), 0xFFFFFFFFu);
  EXPECT_EQ(g.w.a_case_node_tag(0, 5), 0xFFFFFFFFu);
  EXPECT_EQ(g.w.a_case_node_tag(0, 6), 0xFFFFFFFFu);
  // The answers for nothing differ: 0 for a bribe, 0xFFFFFFFF for a court case, where 0 is a valid
  // position.
  EXPECT_EQ(World::bribe_tag(std::nullopt), 0u);
  EXPECT_EQ(World::bribe_tag(12), 12u);
}

TEST(LieutenantFlags, SetTestAndClear) {
  World w = world_fx::world_of({obj(Class::Lieutenant)});
  // Runs through the eight single-bit masks. Shifting 128 gives 256, which the cast turns into 0
  // and so ends the loop.
  for (std::uint8_t m = 1; m != 0; m = static_cast<std::uint8_t>(m << 1)) EXPECT_FALSE(w.lt_flag(0, m));
  w.lt_flag_set(0, 2);
  EXPECT_FALSE(w.lt_flag(0, 1));
  // A mask of several bits is true if one of them is set: 3 covers the flag 2 although 1 is clear.
  EXPECT_TRUE(w.lt_flag(0, 3));
  w.lt_flag_set(0, 4);
  EXPECT_EQ(w.lt_flags.at(0), 6u);
  w.lt_flags_clear(0);
  EXPECT_FALSE(w.lt_flag(0, 255));
  // Clearing erases the entry instead of leaving a zero behind, and a second clear of the missing
  // entry does nothing.
  EXPECT_TRUE(w.lt_flags.empty());
  w.lt_flags_clear(0);
}

TEST(LieutenantFlags, FromAHoodThatAsksForIt) {
  struct Case {
    Class cls;
    std::uint8_t bits_b8;
    Ref lt;
    bool marked;
  };
  // A mark needs all three: a class with a hood part, bit 0 of bits_b8 (3 has it, 2 does not) and
  // a resolved link. Unresolved 9 does not count although the number matches.
  const Case cases[] = {
      {Class::Hood, 1, To{9}, true},   {Class::Gangster, 3, To{9}, true},    {Class::Lieutenant, 1, To{9}, true},
      {Class::Hood, 2, To{9}, false},  {Class::Hood, 1, Null{}, false}, {Class::Hood, 1, Unresolved{9}, false},
      {Class::Car, 1, To{9}, false},   {Class::Civilian, 1, To{9}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(class_name(c.cls));
    Object o = obj(c.cls);
    // Classes without a hood part give null here, so their bits stay unset and the part has to be
    // tested before the write.
    if (auto* h = o.data.part<rec::Hood>()) h->bits_b8 = c.bits_b8;
    o.links = {link("+0xC0", c.lt)};
    World w = world_fx::world_of({o});
    w.lt_flag_from_hood(0);
    // The flag is kept under the lieutenant's id taken from the link. That id need not exist in
    // the store, which holds only object 0 here.
    EXPECT_EQ(w.lt_flag(9, 1), c.marked);
    EXPECT_EQ(w.lt_flags.size(), c.marked ? 1u : 0u);
  }
}

TEST(NamedLinks, LinkObjLooksAtTheFirstLinkOnly) {
  using sim::law::patrol::officer::link_obj;
  Object o = obj(Class::Hood);
  o.links = {link("+0x2C", Null{}), link("+0x2C", To{1}), link("+0x74", To{1}, {2, 0, 0}), link("+0x154", To{2}),
             link("+0xC0", To{7})};
  World w = world_fx::world_of({o, obj(Class::Gang), obj(Class::Car)});
  // The first +0x2C link is Null and ends the search; the second one, to object 1, is not tried.
  EXPECT_EQ(link_obj(w, 0, "+0x2C"), std::nullopt);
  // The place numbers do not matter to link_obj: this link sits at {2, 0, 0} and is found by name.
  EXPECT_EQ(link_obj(w, 0, "+0x74"), 1u);
  EXPECT_EQ(link_obj(w, 0, "+0x154"), 2u);
  EXPECT_EQ(link_obj(w, 0, "+0xC0"), std::nullopt);  // beyond the store
  EXPECT_EQ(link_obj(w, 0, "+0x48"), std::nullopt);
  w.dead.insert(2);
  // A link to a dead object reads as no link, though the link itself is still stored.
  EXPECT_EQ(link_obj(w, 0, "+0x154"), std::nullopt);
}

TEST(NamedLinks, SetLinkReplacesThePlainPlaceOnly) {
  using sim::law::patrol::officer::set_link;
  Object o = obj(Class::Hood);
  const Link lt = link("+0xC0", To{1});
  // Two plain +0x74 links, one of them Null, and one at a numbered place. Only the plain ones
  // belong to set_link.
  o.links = {link("+0x74", To{1}), lt, link("+0x74", To{3}, {1, 0, 0}), link("+0x74", Null{})};
  World w = world_fx::world_of({o, obj(Class::Gang)});
  auto writes = w.objects.write_count(0);
  set_link(w, 0, "+0x74", std::nullopt);
  EXPECT_EQ(w.objects[0].links, (std::vector<Link>{lt, link("+0x74", To{3}, {1, 0, 0})}));
  // Dropping both plain links counts as a single write to the object.
  EXPECT_EQ(w.objects.write_count(0), writes + 1);
  set_link(w, 0, "+0x74", 1);
  // The new link goes to the end instead of back to the place of the old one.
  EXPECT_EQ(w.objects[0].links.back(), link("+0x74", To{1}));
  EXPECT_EQ(w.objects[0].links.size(), 3u);
}

TEST(NamedLinks, LinkedOrdersByTheFirstPlace) {
  Object o = obj(Class::FbiHead);
  // By place: 6 at {0,0,0} and 4 at {0,3,0}, then 7 at {1,0,0} and 5 at {2,0,0}. The Null link and
  // the +0x14 link drop out.
  o.links = {link("+0x10", To{5}, {2, 0, 0}), link("+0x10", To{6}, {0, 0, 0}), link("+0x10", Null{}, {0, 1, 0}),
             link("+0x14", To{8}, {0, 0, 0}), link("+0x10", To{7}, {1, 0, 0}), link("+0x10", To{4}, {0, 3, 0})};
  World w = world_fx::world_of({o});
  // The targets lie beyond this store of one object and are returned all the same, unlike with
  // link_obj.
  EXPECT_EQ(sim::law::court_week::linked(w, 0, "+0x10"), (std::vector<ObjId>{6, 4, 7, 5}));
  EXPECT_TRUE(sim::law::court_week::linked(w, 0, "+0x18").empty());
}

}  // namespace

namespace {

TEST(World, ACopyIsWholeWithANewStoreEpoch) {
  World w = world_fx::world_of({obj(Class::Gang, 3), obj(Class::Hood)});
  w.tile_links.push_link({1, 2, To{0}, Null{}});
  ASSERT_TRUE(w.tile_links.names_2c(0));
  w.rng.state = 99;
  w.lt_flag_set(1, 1);
  World c = w;
  EXPECT_NE(c.objects.epoch(), w.objects.epoch());
  EXPECT_TRUE(c.objects == w.objects);
  EXPECT_TRUE(c.tile_links.names_2c(0));
  EXPECT_EQ(c.rng.state, 99u);
  EXPECT_TRUE(c.lt_flag(1, 1));
  // Writes through the copy, to show that the records are not shared: the original hood must still
  // read 0.
  c.obj_mut(1).data.actor()->game_id = 8;
  EXPECT_EQ(w.objects[1].data.game_id(), 0u);
}

}  // namespace
