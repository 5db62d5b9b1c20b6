/*
 * Checks how a gang's saved goal tree is turned into a working tree, run for one turn and stored
 * again. Trees are built by hand with saved() and chain() and put on a fixture gang, together with
 * links that name a node by its place in the tree. Loading resolves those links, a turn runs the
 * nodes and adds links for the serials it spends, and storing cuts a tree that is too deep. The
 * last test carries such a tree through a written save and back.
 */
#include "sim/ai/tree_turn.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "formats/save/write.hpp"
#include "sim/core/divergence.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "synth/cities.hpp"
#include "synth/saved_games.hpp"

namespace {

namespace tt = sim::ai::tree_turn;
namespace ps = formats::save::objects::person;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using ai_fx::ObjId;
using sim::world::object::Link;
using sim::world::object::Lookup;
using sim::world::object::To;
using sim::world::object::Unresolved;

// Sets just the kind and the children; the other head fields keep their defaults, so a test
// assigns whatever else it needs afterwards. The children are taken by value and moved in, which
// lets calls be nested to write out a tree.
ps::TreeNode saved(std::uint8_t kind, std::vector<ps::TreeNode> children = {}) {
  ps::TreeNode n;
  n.head.kind_word = kind;
  n.children = std::move(children);
  return n;
}

TEST(TreeLoad, NumbersAndResolvesTheLinkedWords) {
  ai_fx::Gangs g;
  auto& cases = g.w.game.chunk16.cases;
  cases.resize(2);
  cases[0].event = 71;
  cases[1].event = 72;
  // Root (0), a case node with a link to case 72 (1), one to a case that
  // is missing (2), one without a link (3), a bribe with a resolved (4) and
  // an unresolved (5) target.
  g.gang().tree.root = saved(2, {saved(40), saved(40), saved(40), saved(36), saved(36)});
  auto& links = g.w.obj_mut(g.ids.gang).links;
  // The first number of a link's place is the node it belongs to, with the root as 0. The field
  // name gives the word to fill: +0x8 is word 0 and +0xC is word 1.
  links.push_back(Link{"tree.node.+0xC", {1, 0, 0}, Unresolved{72, Lookup::CourtCase}});
  links.push_back(Link{"tree.node.+0xC", {2, 0, 0}, Unresolved{99, Lookup::CourtCase}});
  links.push_back(Link{"tree.node.+0x8", {4, 0, 0}, To{g.pool[3]}});
  links.push_back(Link{"tree.node.+0x8", {5, 0, 0}, Unresolved{903, Lookup::ById}});
  const GoalTree t = tt::goal_tree(g.w, 0);
  ASSERT_TRUE(t.root);
  const auto& c = t.root->children;
  // Keys are the saved place plus one: the root at 0 gets 1 and the last child at 5 gets 6.
  EXPECT_EQ(t.root->key, 1);
  EXPECT_EQ(c[0].key, 2);
  EXPECT_EQ(c[4].key, 6);
  // A case word becomes the index in the case list, and 72 is the second event there. A missing
  // case and a missing link both give -1, since 0 would point at the first case.
  EXPECT_EQ(c[0].word(1), 1);
  EXPECT_EQ(c[1].word(1), -1);
  EXPECT_EQ(c[2].word(1), -1);
  // A resolved target is stored as its object id, an unresolved one as 0.
  EXPECT_EQ(c[3].word(0), static_cast<std::int32_t>(g.pool[3]));
  EXPECT_EQ(c[4].word(0), 0);
}

TEST(TreeLoad, ConversionsKeepTheHeads) {
  ps::TreeNode n = saved(29, {saved(1)});
  n.head.params = {1, 2, 3, 4, 5, 6, 7, 8};
  n.head.number = 44;
  n.head.f_18 = 9;
  n.head.waiting = 3;
  n.head.always_run = 1;
  n.head.job_tag = 0xFE;
  n.head.kind_word = 0x1D | 0x100;  // only the low byte is the kind
  const GoalNode g = tt::goal_node(n);
  EXPECT_EQ(g.kind, 29);
  // The saved waiting value 3 is read as a flag, so it is written back as 1 below. The parameters
  // return unchanged, while f_18 does not survive the trip and comes back as 0.
  EXPECT_TRUE(g.waiting);
  // A node converted on its own has no place in a tree yet and so keeps key 0.
  EXPECT_EQ(g.key, 0);
  const ps::TreeNode back = tt::tree_node(g);
  EXPECT_EQ(back.head.params, n.head.params);
  EXPECT_EQ(back.head.f_18, 0u);
  EXPECT_EQ(back.head.waiting, 1);
  EXPECT_EQ(back.head.kind_word, 29u);
  EXPECT_EQ(back.children.size(), 1u);
}

TEST(TreeTurn, MarkGrids) {
  // Five tiles per block with a floor of 200 x 160: 41 blocks give 205 tiles, but 4 x 4 blocks
  // still get the full floor. There is one bit per tile, so 200 x 160 takes 4000 bytes.
  for (const auto& [w, h, tw, th] : {std::array<std::uint32_t, 4>{40, 32, 200, 160}, {41, 32, 205, 160},
                                     {4, 4, 200, 160}, {80, 64, 400, 320}}) {
    sim::world::World world;
    world.game.city.width = w;
    world.game.city.height = h;
    const auto g = tt::tile_marks(world);
    EXPECT_EQ(g.w, tw);
    EXPECT_EQ(g.h, th);
    EXPECT_EQ(g.data.size(), std::size_t{tw} * th / 8);
  }
}

TEST(TreeTurn, SerialLinksFollowTheHighestPlace) {
  // A property of the gang at (7, 2) whose two bits of attack_marks read 01.
  ai_fx::Gangs g;
  auto& property = plans_fx::tile(g.w, 7, 2);
  std::get<formats::save::city::body::Kind1>(property.body).building.attack_marks = 0x01;
  g.w.gang_slots[0].tiles.tiles_1fc.push_back({7, 2});
  // Root 0 (unhandled kind 2, always run) and children 1 to 3; node 3
  // consolidates (a block job for the home, a guard for the property) and
  // keeps running.
  auto root = saved(2, {saved(2), saved(2), saved(24)});
  root.head.always_run = 1;
  g.gang().tree.root = root;
  auto& links = g.w.obj_mut(g.ids.gang).links;
  // The places 0, 1 and 4 leave a gap. New links go after the highest one, at 5 and 6, and the gap
  // at 2 and 3 stays open, as the list of places below shows.
  for (const std::uint32_t at : {0u, 1u, 4u}) links.push_back(Link{"tree.node.+0x20", {3, at, 0}, Unresolved{7, Lookup::Ignored}});
  const std::uint16_t start = g.w.order_serial;
  const auto turn = tt::tree_turn(g.w, 0);
  EXPECT_FALSE(turn.no_tree);
  EXPECT_EQ(turn.root_status, 1);
  // The three children run in order and the root, which is set to run regardless, comes last.
  EXPECT_EQ(turn.ran, (std::vector<std::uint8_t>{2, 2, 24, 2}));
  EXPECT_EQ(turn.unhandled, (std::vector<std::uint8_t>{2, 2, 2}));
  ASSERT_EQ(turn.jobs.size(), 2u);
  std::vector<std::array<std::uint32_t, 3>> places;
  std::vector<std::uint32_t> serials;
  for (const auto& l : g.w.obj(g.ids.gang).links)
    if (l.field == "tree.node.+0x20") {
      places.push_back(l.at);
      serials.push_back(l.target.unresolved() ? l.target.unresolved()->id : 0);
    }
  EXPECT_EQ(places, (std::vector<std::array<std::uint32_t, 3>>{{3, 0, 0}, {3, 1, 0}, {3, 4, 0}, {3, 5, 0}, {3, 6, 0}}));
  // The two jobs take consecutive serials, and the new links hold them in the order in which they
  // were spent.
  EXPECT_EQ(serials[3], start);
  EXPECT_EQ(serials[4], static_cast<std::uint32_t>(start + 1));
  EXPECT_FALSE(tt::goal_tree(g.w, 0).ga14);
}

// A new city's gangs take the goal tree of the base scene's first gang. The
// tree a gang is made with (a root of the winning goal) keeps its two
// standing goals and plans; a root of kind 0, which the synthetic base scene
// held before, fails every turn and plans nothing.
TEST(TreeTurn, TheBaseScenesTreePlansAndARootOfKindZeroDoesNot) {
  auto scene = synth::base_scene();
  ASSERT_TRUE(scene);
  const ps::GangTree made = scene->objects.chunk6.gang.gang.tree;
  ASSERT_TRUE(made.root);
  EXPECT_EQ(made.root->head.kind_word, 49u);
  EXPECT_EQ(made.root->head.number, 1u);
  EXPECT_EQ(made.kind_flags[49], 1);
  {
    ai_fx::Gangs g;
    g.gang().tree = made;
    const auto turn = tt::tree_turn(g.w, 0);
    // The made tree stays alive with status 1, and running its root leads on to kinds 50 and 25.
    // Only these first three are pinned; what runs after them is left open.
    EXPECT_EQ(turn.root_status, 1);
    ASSERT_GE(turn.ran.size(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(turn.ran.begin(), turn.ran.begin() + 3), (std::vector<std::uint8_t>{49, 50, 25}));
    EXPECT_FALSE(turn.jobs.empty());
  }
  ai_fx::Gangs g;
  g.gang().tree.root = saved(0, {saved(0), saved(0)});
  const auto turn = tt::tree_turn(g.w, 0);
  EXPECT_EQ(turn.root_status, 0);
  // Three nodes are stored, but the turn runs only two before it ends with status 0.
  EXPECT_EQ(turn.ran, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_TRUE(turn.jobs.empty());
}

TEST(TreeTurn, NoTreeChangesNothingAndGa14IsPutBack) {
  ai_fx::Gangs g;
  // Copied before the turn so that the gang object can be compared whole: a turn without a tree
  // must not touch it.
  const auto before = g.w.obj(g.ids.gang);
  sim::ai::TurnOptions o;
  o.ga14 = true;
  const auto turn = tt::tree_turn_with(g.w, 0, o);
  EXPECT_TRUE(turn.no_tree);
  EXPECT_EQ(turn.root_status, 0);
  EXPECT_EQ(g.w.obj(g.ids.gang), before);
  EXPECT_FALSE(tt::goal_tree(g.w, 0).ga14);  // the rule is the turn's own
}

TEST(TreeTurn, ProbesOnOrOffDrawAlike) {
  std::vector<std::uint32_t> states;
  for (const bool probes : {false, true}) {
    ai_fx::Gangs g;
    g.gang().tree.root = saved(1);  // money for nothing: done at once
    g.gang().tree.root->head.params = {0x10, 0x27, 0, 0, 0, 0, 0, 0};
    if (probes) sim::core::draw_probe::start_notes();
    (void)tt::tree_turn(g.w, 0);
    const auto notes = sim::core::draw_probe::take_notes();
    if (probes) {
      ASSERT_TRUE(notes);
      ASSERT_FALSE(notes->empty());
      // The data bytes are printed in hex with the trailing zeros left off, so the eight
      // parameters show as 10 and 27.
      EXPECT_EQ(notes->front().rfind("E kind=1 id=0 data=[10, 27] seed=", 0), 0u);
      EXPECT_NE(std::ranges::find_if(*notes, [](const std::string& s) { return s.starts_with("N kind="); }),
                notes->end());
    }
    states.push_back(g.w.rng.state);
  }
  // Both rounds start from the same fixture, so an equal end state means that writing notes takes
  // nothing from the world's generator.
  EXPECT_EQ(states[0], states[1]);
}

// A chain of `n` nodes of kind 2.
ps::TreeNode chain(std::size_t n) {
  // n counts the root, so chain(1) is a single node. The pointer moves down to the newest child;
  // it stays valid because a node gets one child and its list does not grow again.
  ps::TreeNode root = saved(2);
  ps::TreeNode* at = &root;
  for (std::size_t i = 1; i < n; ++i) {
    at->children.push_back(saved(2));
    at = &at->children.back();
  }
  return root;
}

TEST(TreeStore, ATooDeepTreeIsCutSoThatItsSaveLoads) {
  auto save = synth::make_city({synth::CityLevel::Bare, synth::CitySize::S40x32});
  ASSERT_TRUE(save);
  // Copied before the save is moved into the loader, because both writes further down need the raw
  // data.
  auto raw = save->raw;
  auto loaded = sim::lifecycle::from_save(std::move(*save), {});
  ASSERT_TRUE(loaded);
  sim::world::World w = std::move(*loaded);
  GoalTree tree;
  tree.root = tt::goal_node(chain(70));
  tree.counts[2] = 70;
  tree.present[2] = 1;
  // The note counter runs on across calls, so the test compares the difference and not the total.
  const auto before = sim::core::divergence::count(tt::NOTE_TOO_DEEP);
  tt::store_goal_tree(w, 2, tree);
  EXPECT_EQ(sim::core::divergence::count(tt::NOTE_TOO_DEEP) - before, 1u);
  // Storing cuts the caller's tree in place and lowers its counts with it: 70 nodes of kind 2
  // become as many as the greatest depth allows.
  EXPECT_EQ(tt::depth_of(*tree.root), tt::max_tree_depth());
  EXPECT_EQ(tree.counts[2], static_cast<std::int32_t>(tt::max_tree_depth()));
  auto bytes = formats::save::write::save_file(sim::lifecycle::save_out::to_save(w, raw), std::nullopt);
  ASSERT_TRUE(bytes);
  auto parsed = formats::save::parse_fan(*bytes);
  ASSERT_TRUE(parsed) << parsed.error().display();
  auto again = sim::lifecycle::from_save(std::move(parsed->first), {});
  ASSERT_TRUE(again) << again.error().display();
  const GoalTree back = tt::goal_tree(*again, 2);
  ASSERT_TRUE(back.root);
  EXPECT_EQ(tt::depth_of(*back.root), tt::max_tree_depth());
  EXPECT_EQ(back.counts, tree.counts);
  // One level more and no loadable file comes of it: the limit is the reader's own.
  GoalTree deeper;
  deeper.root = tt::goal_node(chain(tt::max_tree_depth() + 1));
  sim::world::World w2 = std::move(*again);
  // Goes through the world's own store_tree, which does not cut, so that a tree one level too deep
  // reaches the writer.
  w2.store_tree(w2.gang_slots[2].gang, tt::tree_node(*deeper.root), {});
  auto bytes2 = formats::save::write::save_file(sim::lifecycle::save_out::to_save(w2, raw), std::nullopt);
  // Stays false whichever stage refuses the tree: the writer, the parser or the loader.
  bool loads = false;
  if (bytes2)
    if (auto parsed2 = formats::save::parse_fan(*bytes2))
      loads = sim::lifecycle::from_save(std::move(parsed2->first), {}).has_value();
  EXPECT_FALSE(loads);
}

}  // namespace
