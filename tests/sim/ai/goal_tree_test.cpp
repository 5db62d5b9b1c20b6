/*
 * Drives the goal tree with scripted handlers and checks which nodes are expanded, run, kept or
 * deleted. The tests build a root, often with children, script answers by serial and call expand,
 * make_child or win_game; the answers then decide what stays in the tree. Numbered nodes get their
 * serials in creation order, so the scripted tables and expected lists depend on the order in
 * which nodes are made. The later tests cover replacing the root, the bookkeeping per kind and the
 * saved form.
 */
#include "sim/ai/goal_tree.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace sim::ai::goal_tree;

// Answers each node's run from a table by serial (RUNNING when missing)
// and records the serials it expanded and ran.
struct Script : Handlers {
  std::map<std::int32_t, std::int32_t> status;
  bool ga13 = false;
  std::vector<std::int32_t> expanded, ran;
  std::int32_t run(GoalTree&, GoalNode& n) override {
    ran.push_back(n.serial);
    auto it = status.find(n.serial);
    // RUNNING removes neither the node nor its siblings, so a test has to script only the serials
    // that finish or fail.
    return it == status.end() ? RUNNING : it->second;
  }
  std::int32_t biz_orders(GoalNode&, std::vector<sim::ai::biz_order::BizOrder>&) override { return 0; }
  void swap_rng(sim::core::rng::GameRng&) override {}
  void on_expand(const GoalNode& n) override { expanded.push_back(n.serial); }
  bool fix_ga13() override { return ga13; }
};

// A root of kind 49 (serial 1) with children of kind 1 (serials 2, 3, ...).
GoalTree tree_with(std::size_t children) {
  GoalTree t;
  t.set_root(49);
  // new_node numbers and counts the node but runs no handler, so a script's lists start empty.
  for (std::size_t i = 0; i < children; ++i) t.root->children.push_back(t.new_node(1));
  return t;
}

TEST(GoalTree, LeafDecision) {
  struct Case {
    bool waiting, always_run;
    std::int32_t handler, want;
    bool runs;
  };
  // A waiting leaf without always_run is DONE without its handler being asked: the second case
  // scripts FAILED and still gets DONE. With always_run the wait is ignored, so the third case
  // does get FAILED.
  for (const Case& c : {Case{false, false, DONE, DONE, true}, Case{true, false, FAILED, DONE, false},
                        Case{true, true, FAILED, FAILED, true}, Case{false, true, RUNNING, RUNNING, true}}) {
    GoalTree t = tree_with(0);
    t.root->waiting = c.waiting;
    t.root->always_run = c.always_run;
    Script h;
    h.status[1] = c.handler;
    EXPECT_EQ(expand(t, *t.root, h), c.want) << c.waiting << c.always_run;
    EXPECT_EQ(h.ran.size(), c.runs ? 1u : 0u);
  }
}

TEST(GoalTree, FailedChildDropsEverySibling) {
  // Serials 2, 3, 4: the last one fails, after the others ran; with the
  // first done (serial 3 then skipped) the parent's handler does not run.
  struct Case {
    bool first_done;
    std::int32_t want;
    std::vector<std::int32_t> expanded, ran;
  };
  // In the second case serial 2 is done and removed, serial 3 slides into place 0, and the pass
  // goes on at place 1 with serial 4. Its failure then drops serial 3 too, though that was never
  // expanded.
  for (const Case& c : {Case{false, RUNNING, {1, 2, 3, 4}, {2, 3, 4, 1}}, Case{true, DONE, {1, 2, 4}, {2, 4}}}) {
    GoalTree t = tree_with(3);
    Script h;
    h.status[4] = FAILED;
    if (c.first_done) h.status[2] = DONE;
    EXPECT_EQ(expand(t, *t.root, h), c.want);
    EXPECT_TRUE(t.root->children.empty());
    EXPECT_EQ(t.counts[1], 0);
    EXPECT_EQ(h.expanded, c.expanded);
    EXPECT_EQ(h.ran, c.ran);
  }
}

TEST(GoalTree, DoneChildAndTheOneMovingIntoItsPlace) {
  // Serials 2, 3, 4; serial 2 is done. Without the fix serial 3 moves into
  // place 0 and is skipped in this pass.
  for (const bool ga13 : {false, true}) {
    GoalTree t = tree_with(3);
    // Set so that the check after the pass shows a finished child ending the parent's wait.
    t.root->waiting = true;
    Script h;
    h.ga13 = ga13;
    h.status[2] = DONE;
    EXPECT_EQ(expand(t, *t.root, h), RUNNING);
    // With the fix the freed place is looked at again, so serial 3 gets its turn in the same pass.
    EXPECT_EQ(h.expanded, ga13 ? (std::vector<std::int32_t>{1, 2, 3, 4}) : (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_FALSE(t.root->waiting);
    ASSERT_EQ(t.root->children.size(), 2u);
    EXPECT_EQ(t.root->children[0].serial, 3);
    EXPECT_EQ(h.ran.back(), 4);  // the parent's handler does not run
  }
}

TEST(GoalTree, MakeChildKeepsWhatItShould) {
  struct Case {
    bool keep;
    std::int32_t status;
    std::size_t kept;
  };
  for (const Case& c : {Case{false, DONE, 0}, Case{true, DONE, 1}, Case{false, RUNNING, 1}, Case{true, FAILED, 0}}) {
    GoalTree t = tree_with(0);
    Script h;
    // The root took serial 1, so the child made below is serial 2.
    h.status[2] = c.status;
    const auto init = [](GoalNode& n) { n.job_tag = 7; };
    // The two calls differ on DONE alone: a failed child goes even with keep, and a running one
    // stays even without it.
    const std::int32_t st = c.keep ? make_child_keep(t, *t.root, 1, init, h) : make_child(t, *t.root, 1, init, h);
    EXPECT_EQ(st, c.status);
    ASSERT_EQ(t.root->children.size(), c.kept);
    EXPECT_EQ(t.counts[1], static_cast<std::int32_t>(c.kept));
    if (c.kept) {
      EXPECT_EQ(t.root->children[0].job_tag, 7);
      EXPECT_EQ(t.root->children[0].word(0), 0);  // kind 1 through make_child
    }
  }
  // A 21st child runs and is deleted.
  GoalTree t = tree_with(20);
  Script h;
  // Twenty children are the limit. The caller still gets the child's RUNNING, so that status does
  // not prove that the child is in the tree.
  EXPECT_EQ(make_child(t, *t.root, 30, {}, h), RUNNING);
  EXPECT_EQ(h.ran.size(), 1u);
  EXPECT_EQ(t.root->children.size(), 20u);
  EXPECT_EQ(t.counts[30], 0);
}

TEST(GoalTree, DeletionRuleOfTheKindMarks) {
  for (const bool fix : {false, true}) {
    GoalTree t = tree_with(2);
    t.ga14 = fix;
    t.delete_node(std::move(t.root->children[0]));
    // delete_node does the bookkeeping but leaves the moved-from element in the list, so the
    // caller must erase it.
    t.root->children.erase(t.root->children.begin());
    EXPECT_EQ(t.counts[1], 1);
    // One node of kind 1 remains. Without the fix a single deletion clears the mark, so present
    // can read 0 while counts reads 1.
    EXPECT_EQ(t.present[1], fix ? 1 : 0);
  }
}

TEST(GoalTree, SetRootReplacesTheTree) {
  GoalTree t = tree_with(0);
  t.root->children.push_back(t.new_node(26));
  t.root->children.push_back(t.new_node(40));
  // Raised above the one real node, so that the 2 expected below shows deletion subtracting one
  // and not resetting the count.
  t.counts[26] = 3;
  EXPECT_EQ(t.root->children[0].data[0], 15);
  t.set_root(1);
  EXPECT_EQ(t.counts[49], 0);
  EXPECT_EQ(t.counts[26], 2);
  EXPECT_EQ(t.counts[40], 0);
  EXPECT_EQ(t.counts[1], 1);
  // The mark of kind 26 is cleared as well, although its count still stands at 2.
  for (std::size_t k = 0; k < KINDS; ++k) EXPECT_EQ(t.present[k], k == 1 ? 1 : 0) << k;
  EXPECT_TRUE(t.root->children.empty());
  // set_root gives kind 1 this starting word; a child of the same kind from make_child starts with
  // 0.
  EXPECT_EQ(t.root->word(0), 1000000);
  // Serials: 49 -> 1, 26 -> 1 (not numbered), 40 -> 2, the new root -> 3.
  EXPECT_EQ(t.root->serial, 3);
  EXPECT_EQ(t.serial, 3);
}

TEST(GoalTree, WinGameKeepsItsTwoChildren) {
  GoalTree t = tree_with(0);
  Script h;
  t.root->waiting = true;
  // Nothing is scripted, so both new children answer RUNNING and are kept.
  EXPECT_TRUE(win_game(t, *t.root, h));
  ASSERT_EQ(t.root->children.size(), 2u);
  EXPECT_EQ(t.root->children[0].kind, 50);
  EXPECT_EQ(t.root->children[1].kind, 25);
  EXPECT_TRUE(t.root->always_run);
  EXPECT_FALSE(t.root->waiting);
  // Both there: nothing new, but it has children.
  EXPECT_TRUE(win_game(t, *t.root, h));
  EXPECT_EQ(t.root->children.size(), 2u);
  // Children that finish at once count as made but are not kept.
  GoalTree u = tree_with(0);
  Script done;
  done.status[1] = DONE;  // kinds 50 and 25 take serial 1 unchanged
  EXPECT_TRUE(win_game(u, *u.root, done));
  EXPECT_TRUE(u.root->children.empty());
  EXPECT_TRUE(subtree_has(*t.root, 25));
  // The search covers the nodes below the given one and not the node itself: the root is of kind
  // 49.
  EXPECT_FALSE(subtree_has(*t.root, 49));
}

TEST(GoalTree, NoteNamesAndSavedForm) {
  GoalTree t = tree_with(1);
  t.root->data[0] = 0xA;
  t.root->data[1] = 0xFF;
  // The data bytes are written as two hex digits each, and the zero bytes after the second are
  // left out.
  EXPECT_EQ(expand_note(*t.root, 0x1234abcd), "E kind=49 id=1 data=[0a, ff] seed=1234abcd");
  const auto names = goal_names();
  ASSERT_EQ(names.size(), KINDS);
  EXPECT_EQ(names[57], "(Attack LBusiness)");
  EXPECT_EQ(names[60], "(Hit Boss)");
  t.root->waiting = true;
  t.root->job_tag = 4;
  const auto s = saved(t);
  ASSERT_TRUE(s.root);
  EXPECT_EQ(s.root->head.kind_word, 49u);
  EXPECT_EQ(s.root->head.number, 1u);
  EXPECT_EQ(s.root->head.waiting, 1);
  EXPECT_EQ(s.root->head.job_tag, 4);
  EXPECT_EQ(s.root->head.params[1], 0xFF);
  ASSERT_EQ(s.root->children.size(), 1u);
  EXPECT_EQ(s.root->children[0].head.number, 2u);
  // This holds the last serial given out, here the child's 2, not the one after it.
  EXPECT_EQ(s.next_number, 2u);
  EXPECT_EQ(s.kind_flags[1], 1);
  const auto c = saved_counts(t);
  // A kind's count starts at index 4 x kind, so kind 49 is read at 196.
  EXPECT_EQ(c[4 * 49], 1);
  EXPECT_EQ(c[4 * 1], 1);
}

}  // namespace
