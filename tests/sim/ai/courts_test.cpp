/*
 * Checks how a gang's AI answers court cases, attacks an enemy and works on the police chief.
 * court_cases reads its cases through an interface, so Courts can feed it hand-made views and
 * record what it asks and marks, while CourtWorld builds cases, people and detectives as linked
 * objects for the functions that read the world. Seen gives each child goal its status: goals that
 * run are kept under the node, finished or failed ones are not. A result of 1 means that something
 * is kept, and 2 or 0 that nothing is.
 */
#include "sim/ai/courts.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "ai_fx.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace ct = sim::ai::courts;
using ai_fx::Class;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using ai_fx::ObjData;
using ai_fx::ObjId;
using ai_fx::Owner;
using sim::ai::routines::AttackInput;
using sim::ai::routines::CaseView;
using sim::world::object::Link;
using sim::world::object::Ref;
using sim::world::object::To;

using Seen = ai_fx::StatusSeen;
using ai_fx::children;

// Cases given as views, verdicts and the handled marks written.
struct Courts : ct::CourtCasesWorld {
  std::vector<CaseView> cases;
  std::vector<std::uint8_t> verdicts;
  std::vector<ObjId> targets;
  // Case numbers in the order of the calls, so that a test can show which cases were passed over
  // before a verdict was asked for.
  std::vector<std::size_t> asked, handled;
  CaseView court_case(std::size_t i) override { return cases[i]; }
  std::size_t court_case_count() override { return cases.size(); }
  std::uint8_t court_case_verdict(std::size_t i) override {
    asked.push_back(i);
    return verdicts[i];
  }
  std::vector<ObjId> court_bribe_targets() override { return targets; }
  void court_case_handled(std::size_t i) override { handled.push_back(i); }
};

// An open case, not handled and at stage 1. Each pair is an accused's type code and skill.
CaseView accused(std::vector<std::pair<std::uint8_t, std::int32_t>> a) { return CaseView{std::move(a), false, 1}; }

TEST(CourtCases, DefenceLevelOfTheLastAccused) {
  struct Row {
    const char* name;
    CaseView view;
    std::int32_t level;
  };
  // The last accused alone sets the level: a boss listed before a hood of skill 32 still gives 1,
  // and a lawyer after a hood of skill 50 gives 3, not the hood's 2. For a hood the step lies
  // between 32 and 33. A case with no accused of the gang still gets its goal, at level 0.
  const std::vector<Row> rows = {
      {"a hood of skill 32", accused({{30, 9}, {29, 32}}), 1},
      {"a hood of skill 33", accused({{29, 33}}), 2},
      {"a squad gangster of skill 40", accused({{28, 40}}), 2},
      {"the lawyer last", accused({{29, 50}, {27, 1}}), 3},
      {"an accountant", accused({{26, 0}}), 3},
      {"a lieutenant", accused({{31, 0}}), 3},
      {"the boss", accused({{29, 50}, {30, 0}}), 4},
      {"no accused of the gang", accused({}), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Courts cw;
    cw.cases = {row.view};
    // Verdict 2 is the one that calls for a defence; a case with verdict 1 in the next test gets
    // none.
    cw.verdicts = {2};
    Seen seen;
    GoalTree tree;
    GoalNode node = tree.new_node(34);
    EXPECT_EQ(ct::court_cases(tree, node, cw, seen), 1);
    ASSERT_EQ(node.children.size(), 1u);
    EXPECT_EQ(node.children[0].kind, 40);
    // Word 0 of a defence goal is its level and word 1 the number of the case it is for.
    EXPECT_EQ(node.children[0].word(0), row.level);
    EXPECT_EQ(node.children[0].word(1), 0);
    EXPECT_EQ(cw.handled, std::vector<std::size_t>{0});
  }
}

TEST(CourtCases, OnlyOpenCasesHeadedForConviction) {
  Courts cw;
  CaseView handled = accused({{29, 40}});
  handled.handled = true;
  CaseView decided = accused({{29, 40}});
  decided.stage = 3;
  // Cases 0 and 1 drop out before the verdict and case 2 after it, which leaves the boss in case 3
  // with level 4 and the lawyer in case 4 with level 3.
  cw.cases = {handled, decided, accused({{29, 40}}), accused({{30, 0}}), accused({{27, 0}})};
  cw.verdicts = {2, 2, 1, 2, 2};
  cw.targets = {71, 72};
  Seen seen;
  // Bribes that finish at once take no place under the node, so the children checked below are
  // defences alone.
  seen.status[36] = 2;
  GoalTree tree;
  GoalNode node = tree.new_node(34);
  EXPECT_EQ(ct::court_cases(tree, node, cw, seen), 1);
  // No verdict drawn for a handled or decided case.
  EXPECT_EQ(cw.asked, (std::vector<std::size_t>{2, 3, 4}));
  EXPECT_EQ(children(node), (std::vector<std::pair<std::uint8_t, std::int32_t>>{{40, 4}, {40, 3}}));
  EXPECT_EQ(node.children[0].word(1), 3);
  EXPECT_EQ(cw.handled, (std::vector<std::size_t>{3, 4}));
  // Both bribes ran first, and were done.
  EXPECT_EQ(seen.ran[0], (std::pair<std::uint8_t, std::int32_t>{36, 71}));
  EXPECT_EQ(seen.ran[1], (std::pair<std::uint8_t, std::int32_t>{36, 72}));
  EXPECT_EQ(tree.counts[36], 0);
  EXPECT_EQ(tree.counts[40], 2);

  // Nothing kept: 2.
  Courts none;
  GoalNode empty = tree.new_node(34);
  EXPECT_EQ(ct::court_cases(tree, empty, none, seen), 2);
}

TEST(CourtCases, AFullNodeReplacesOnlyAWeakerDefence) {
  for (const std::int32_t weakest : {2, 1}) {
    SCOPED_TRACE(weakest);
    Seen seen;
    GoalTree tree;
    GoalNode node = tree.new_node(34);
    // Twenty children fill the node. Number 7 is the weakest, and word 1 carries 100 + i so that
    // an old child can be told from a new one in its place.
    for (std::int32_t i = 0; i < 20; ++i) {
      GoalNode c = tree.new_node(40);
      c.set_word(0, i == 7 ? weakest : 3);
      c.set_word(1, 100 + i);
      node.children.push_back(std::move(c));
    }
    Courts cw;
    cw.cases = {accused({{29, 33}})};  // level 2
    cw.verdicts = {2};
    EXPECT_EQ(ct::court_cases(tree, node, cw, seen), 1);
    ASSERT_EQ(node.children.size(), 20u);
    // The count stays at 20 either way, so a replacement has to take the old goal out of the count
    // as it adds the new one.
    EXPECT_EQ(tree.counts[40], 20);
    if (weakest == 2) {
      EXPECT_EQ(node.children[7].word(1), 107);  // equal levels stay
      // A case that finds no place stays unmarked and its goal is not run. A mark would make later
      // passes skip it.
      EXPECT_TRUE(cw.handled.empty());
      EXPECT_TRUE(seen.ran.empty());
    } else {
      // Level 2 beats level 1, so the new defence takes over the same place in the list, now for
      // case 0.
      EXPECT_EQ(node.children[7].word(0), 2);
      EXPECT_EQ(node.children[7].word(1), 0);
      EXPECT_EQ(cw.handled, std::vector<std::size_t>{0});
    }
  }
}

// The gang of slot 0 with a police chief, a crime event (id 77, listed in
// the chief's "events") and its perpetrators.
struct CourtWorld : ai_fx::Gangs {
  ObjId chief = 0, event = 0, hood = 0, other = 0, lawyer = 0;
  CourtWorld() {
    chief = w.add_object(Class::PoliceHead, world_fx::blank(Class::PoliceHead));
    w.lists.police = chief;
    ObjData e = world_fx::blank(Class::CrimeEvent);
    e.get<Class::CrimeEvent>()->event_id = 77;
    event = w.add_object(Class::CrimeEvent, std::move(e), Owner{chief, "events"});
    ai_fx::p::Hood h;
    h.base.intelligence = 44;  // 11 of it counts
    h.skills = {10, 10, 10, 10, 10, 10, 10, 10, 10, 0};
    hood = w.add_object(Class::Hood, ObjData(h));
    // The same hood again, now in slot 1. Nothing else differs, so both come out at skill 9.
    h.base.flags = 1;  // slot 1
    other = w.add_object(Class::Hood, ObjData(h));
    lawyer = w.add_object(Class::Lawyer, ObjData(ai_fx::p::Type1B{}));
    // A quarter of 30, rounded down, is the 7 expected for the lawyer.
    w.obj_mut(lawyer).data.part<ai_fx::p::HoodBase>()->intelligence = 30;
    // Listed out of order: the places give the order.
    for (const auto& [place, who] : std::vector<std::pair<std::uint32_t, ObjId>>{{2, lawyer}, {0, hood}, {1, other}})
      w.obj_mut(event).links.push_back(Link{"+0x10", {place}, Ref{To{who}}});
    formats::save::misc::Chunk16Entry c;
    c.event = 77;
    c.police = 1;
    c.state = 2;
    w.game.chunk16.cases.push_back(c);
    c.event = 78;  // no such event
    // c still holds police 1 and state 2 from the first case, so the view of this one has stage 2
    // and the handled mark, but no accused.
    c.b_4 = 1;
    w.game.chunk16.cases.push_back(c);
    w.reindex();
  }
  ObjId detective(std::optional<ObjId> on) {
    const ObjId d = w.add_object(Class::PoliceSquad, world_fx::blank(Class::PoliceSquad), Owner{chief, "type12.2"});
    // This link names the event that the squad works on; with nullopt the squad has none.
    if (on) w.obj_mut(d).links.push_back(Link{"+0xC0", {}, Ref{To{*on}}});
    return d;
  }
};

TEST(CourtFacts, AccusedTargetsAndSkill) {
  CourtWorld f;
  using Skills = std::array<std::uint8_t, 10>;
  // A quarter of the intelligence joins the ten skills and the sum is divided by 11, each time
  // rounding down. 3 / 4 adds nothing to the 363, and 255 / 4 = 63 alone gives 5.
  EXPECT_EQ(ct::hood_skill_average(44, Skills{10, 10, 10, 10, 10, 10, 10, 10, 10, 0}), 9);     // 101 / 11
  EXPECT_EQ(ct::hood_skill_average(3, Skills{33, 33, 33, 33, 33, 33, 33, 33, 33, 66}), 33);    // 363 / 11
  EXPECT_EQ(ct::hood_skill_average(255, Skills{}), 5);
  using Pairs = std::vector<std::pair<std::uint8_t, std::int32_t>>;
  // The lawyer was linked first, yet the hood in place 0 leads and the lawyer in place 2 follows.
  // The order matters because the last accused sets the defence level. Place 1 is left out, being
  // a hood of slot 1.
  EXPECT_EQ(ct::event_people_of(f.w, f.event, 0), (Pairs{{29, 9}, {27, 7}}));
  EXPECT_EQ(ct::event_people_of(f.w, f.event, 1), (Pairs{{29, 9}}));
  EXPECT_EQ(ct::case_view(f.w, 0, 0), (CaseView{Pairs{{29, 9}, {27, 7}}, false, 2}));
  EXPECT_EQ(ct::case_view(f.w, 1, 0), (CaseView{{}, true, 2}));
  // There are two cases, so number 2 is past the end and gives the default view.
  EXPECT_EQ(ct::case_view(f.w, 2, 0), CaseView{});

  ai_fx::ObjData e = world_fx::blank(Class::CrimeEvent);
  const ObjId elsewhere = f.w.add_object(Class::CrimeEvent, std::move(e));
  const ObjId on_case = f.detective(f.event);
  (void)f.detective(elsewhere);
  (void)f.detective(std::nullopt);
  const ObjId dead = f.detective(f.event);
  f.w.dead.insert(dead);
  // One of the four squads remains. The others are on an event outside the chief's list, on no
  // event, or dead.
  EXPECT_EQ(ct::bribe_targets(f.w, 0), std::vector<ObjId>{on_case});
  EXPECT_EQ(ct::bribe_targets(f.w, 2), std::vector<ObjId>{});
  // Without a chief there is no list to search: no targets, and the tag is 0.
  f.w.lists.police.reset();
  EXPECT_TRUE(ct::bribe_targets(f.w, 0).empty());
  EXPECT_EQ(ct::police_chief_tag(f.w), 0u);
}

TEST(CourtFacts, CourtCasesOnTheWorld) {
  CourtWorld f;
  (void)f.detective(f.event);
  auto ctx = f.context();
  GoalTree tree;
  GoalNode node = tree.new_node(34);
  const auto before = f.w.rng;
  // The bribe goal for the detective runs through the dispatch: the gang
  // has no lawyer to carry it, asks for one and finds none (done, not
  // kept); case 0 has no jurors, so its verdict is no conviction without a
  // draw, and case 1 is handled already.
  EXPECT_EQ(ct::court_cases_world(tree, node, ctx), 2);
  EXPECT_TRUE(node.children.empty());
  EXPECT_EQ(f.w.rng, before);
  // Case 0 got no defence, so it must not be marked as handled.
  EXPECT_EQ(f.w.game.chunk16.cases[0].b_4, 0);
  EXPECT_EQ(f.w.game.chunk16.cases[1].b_4, 1);
  EXPECT_EQ(ctx.ran, (std::vector<std::uint8_t>{36, 39}));
}

TEST(AttackEnemy, StanceAndActiveMark) {
  struct Row {
    const char* name;
    AttackInput in;
    std::vector<std::uint8_t> have;  // grandchildren already under a child
    std::int32_t result;
    std::vector<std::uint8_t> kinds;
  };
  // Stances 2, 3 and 4 attack and raise 60, the strategy kind from the input, 58 and 59, in that
  // order. A kind already held is not raised again, and the search goes below the children: a 58
  // under the held 41 is enough. Stance 1 or a target out of play drops the children and ends with
  // 2.
  const std::vector<Row> rows = {
      {"hostile", {56, 3, true}, {}, 1, {60, 56, 58, 59}},
      {"stance 2, one held deeper", {55, 2, true}, {58}, 1, {41, 60, 55, 59}},
      {"a strategy past the kinds", {70, 4, true}, {}, 1, {60, 70, 58, 59}},
      {"stance 1", {56, 1, true}, {}, 2, {}},
      {"the target out", {56, 3, false}, {}, 2, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Seen seen;
    GoalTree tree;
    GoalNode node = tree.new_node(26);
    node.set_word(0, 2);
    // Set beforehand, so that the rows with result 1 can show the attack clearing it.
    node.waiting = true;
    GoalNode held = tree.new_node(41);
    for (const std::uint8_t k : row.have) held.children.push_back(tree.new_node(k));
    node.children.push_back(std::move(held));
    EXPECT_EQ(ct::attack_enemy(tree, node, row.in, seen), row.result);
    std::vector<std::uint8_t> kinds;
    for (const auto& c : node.children) {
      kinds.push_back(c.kind);
      if (c.kind != 41) {
        EXPECT_EQ(c.word(0), 2);
      }
    }
    if (row.result == 1 && row.have.empty()) kinds.erase(kinds.begin());  // the child held before
    EXPECT_EQ(kinds, row.kinds);
    EXPECT_EQ(node.waiting, row.result == 2);
    EXPECT_EQ(node.always_run, row.result != 2);
    if (row.result == 2) {
      EXPECT_EQ(tree.counts[41], 0);
    }
  }
  // New children that do not run are not kept: 0.
  Seen done;
  // All four goals are run and none is kept, which gives 0 and not the 2 of an attack called off.
  for (std::uint8_t k : {60, 56, 58, 59}) done.status[k] = 2;
  GoalTree tree;
  GoalNode node = tree.new_node(26);
  EXPECT_EQ(ct::attack_enemy(tree, node, {56, 3, true}, done), 0);
  EXPECT_EQ(done.ran.size(), 4u);
}

TEST(AttackEnemy, InputFromTheWorld) {
  ai_fx::Gangs f;
  // Pair values lie in rows of eight: the own slot times 8, plus the other gang's slot.
  f.w.gang_pair_values[0 * 8 + 2] = 57;
  f.gang().stance.v[2] = 3;
  EXPECT_EQ(ct::attack_enemy_input(f.w, 0, 2), (AttackInput{57, 3, true}));
  // A gang out of play loses just the last flag here, while its value and stance are still read.
  // hit_boss_input goes back to the default in the same case.
  f.w.week_state.alive[2] = 0;
  EXPECT_EQ(ct::attack_enemy_input(f.w, 0, 2), (AttackInput{57, 3, false}));
  EXPECT_EQ(ct::attack_enemy_input(f.w, 0, 3), AttackInput{});  // three gang columns
}

TEST(PoliceChief, BribeThenDonation) {
  struct Row {
    const char* name;
    std::int32_t bribe, donate;
    std::int32_t result;
    std::vector<std::pair<std::uint8_t, std::int32_t>> ran, kept;
    bool acted;
  };
  // The donation is run only when the bribe returns 0, and then its status is the result. A bribe
  // that runs or is done settles the matter, and goal 37 is not touched.
  const std::vector<Row> rows = {
      {"bribe runs", 1, 1, 1, {{36, 0}}, {{36, 0}}, true},
      {"bribe done", 2, 1, 2, {{36, 0}}, {}, true},
      {"donation runs", 0, 1, 1, {{36, 0}, {37, 0}}, {{37, 0}}, true},
      {"donation done", 0, 2, 2, {{36, 0}, {37, 0}}, {}, true},
      {"neither", 0, 0, 0, {{36, 0}, {37, 0}}, {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Seen seen;
    seen.status = {{36, row.bribe}, {37, row.donate}};
    GoalTree tree;
    GoalNode node = tree.new_node(38);
    EXPECT_EQ(ct::police_chief(tree, node, 0, seen), row.result);
    EXPECT_EQ(seen.ran, row.ran);
    EXPECT_EQ(children(node), row.kept);
    EXPECT_EQ(node.waiting, row.acted);
  }
}

}  // namespace
