/*
 * Runs the people pages' roster actions on a small hand-made gang and compares the outcome with
 * what the simulation then reports. A test picks the chosen person, sends an action through act or
 * act_on, and reads back the status line, the person's place, the wage or the plans. The tests of
 * sacking and demoting also follow which lieutenant's card and panel come up next. The later ones
 * cover the questions put before a kill, a promotion or a hire, where the action waits in a box or
 * a question text is returned.
 */
#include "game/organiser/people/roster.hpp"

#include <gtest/gtest.h>

#include "formats/game_dir.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/shell/names.hpp"
#include "people_fx.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/plans/store.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using people_fx::ObjId;
using K = Act::Kind;
using Place = sim::gangs::actions::SquadPlace;

// Two lieutenants, the first with one squad hood; a pool hood.
struct World : people_fx::Gang {
  // Both hoods go into a list called "hoods_a"; the owner, lieutenant or gang, is what makes one a
  // squad member and the other a pool hood.
  ObjId member = 0, pooled = 0;
  World() : Gang(2) {
    member = add(Class::Hood, lts[0], "hoods_a");
    pooled = add(Class::Hood, gang, "hoods_a");
  }
  // Asks the simulation anew on each call, so after an action it gives the new place and not a
  // remembered one.
  Place place(ObjId p) const { return sim::gangs::actions::squad_of(s.world, gang, p); }
  std::string name(ObjId p) const { return short_name(s.world, p); }
  // Dereferences the wage state unchecked, so pass only a person who has one, such as a hood.
  std::int32_t wage_of(ObjId p) const { return sim::people::hoods::wage_state(s.world, p)->wage_paid; }
};

TEST(Act, RosterActionsTable) {
  struct Case {
    const char* name;
    Act act;
    int who;  // 0 the squad member, 1 the pool hood, 2 the gang object, 3 a civilian
    // A function and not a string, because the names and ids in the text exist only once the row's
    // World is built.
    std::function<std::string(World&)> status;
    std::function<void(World&)> check;
  };
  const std::vector<Case> cases = {
      {"to the pool", {K::ToPool, 0}, 0, [](World& t) { return base::cat(t.name(t.member), " sent to the pool."); },
       [](World& t) { EXPECT_EQ(t.place(t.member).kind, Place::Kind::Pool); }},
      {"to the pool from the pool", {K::ToPool, 0}, 1, [](World&) { return std::string("NotFound"); },
       [](World& t) { EXPECT_EQ(t.place(t.pooled).kind, Place::Kind::Pool); }},
      {"give", {K::Give, 0}, 1,
       [](World& t) { return base::cat(t.name(t.pooled), " joins ", t.name(t.lts[1]), "."); },
       [](World& t) {
         // Compares the lieutenant as well as the kind, so landing in the wrong squad fails too.
         EXPECT_EQ(t.place(t.pooled), (Place{Place::Kind::Team, t.lts[1]}));
       }},
      {"sack", {K::Sack, 0}, 1, [](World& t) { return base::cat(t.name(t.pooled), " sacked."); },
       [](World& t) {
         // A sacked hood must be in neither a squad nor the pool, and the page must drop its
         // choice of him.
         EXPECT_EQ(t.place(t.pooled).kind, Place::Kind::Nowhere);
         EXPECT_FALSE(t.o.people.chosen);
       }},
      {"sack someone outside", {K::Sack, 0}, 2, [](World& t) { return base::cat(t.name(t.gang), " is not in the gang."); },
       [](World&) {}},
      {"kill", {K::Kill, 0}, 1, [](World& t) { return base::cat(t.name(t.pooled), " killed."); },
       [](World& t) {
         EXPECT_EQ(t.o.people.death_sample, "Samples/Male/NoPlease1.wav");
         EXPECT_FALSE(t.o.people.chosen);
       }},
      {"kill refused", {K::Kill, 0}, 2, [](World& t) { return base::cat(t.name(t.gang), " cannot be killed from here."); },
       [](World& t) { EXPECT_EQ(t.o.people.death_sample, ""); }},
      {"evade tax on a hood", {K::EvadeTax, 0}, 1, [](World&) { return std::string("WrongClass"); }, [](World&) {}},
      {"pay refused", {K::Pay, 5}, 3, [](World&) { return std::string("WrongClass"); }, [](World&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh World for each row keeps a sack or a kill from reaching the next one.
    World t;
    const ObjId civ = t.add(Class::Civilian, t.gang, "any");
    const ObjId who = c.who == 0 ? t.member : c.who == 1 ? t.pooled : c.who == 2 ? t.gang : civ;
    t.o.people.chosen = who;
    // The new lieutenant's id is unknown when the table is written, so the 0 in the "give" row is
    // replaced here.
    const Act a = c.act.kind == K::Give ? Act{K::Give, t.lts[1]} : c.act;
    const std::string want = c.status(t);  // the names as they were
    act(t.o, t.s, a);
    EXPECT_EQ(t.o.status, want);
    c.check(t);
  }
}

// Giving a hood away rechecks the plans of the lieutenant he leaves, or, for
// a pool hood, of the one he joins: a lieutenant whose recheck fails loses
// his newest plan. Each lieutenant holds a plan that wants nine men.
TEST(Act, GivingRechecksTheFormerLieutenantOrTheNewOneOfAPoolHood) {
  struct Case {
    const char* name;
    bool squad_member;
    std::vector<std::size_t> plans;  // of lieutenants 0 and 1 after the move
  };
  // The squad member leaves lieutenant 0, whose plan goes, while lieutenant 1 keeps his: {0, 1}.
  // The pool hood leaves no lieutenant, so the one he joins is rechecked: {1, 0}.
  for (const Case& c : {Case{"a squad member", true, {0, 1}}, Case{"a pool hood", false, {1, 0}}}) {
    SCOPED_TRACE(c.name);
    World t;
    for (const ObjId lt : t.lts) {
      sim::plans::store::OrderCard card;
      card.kind = 0;
      // Nine is far beyond the single squad hood either lieutenant can have here, so a recheck
      // must fail, and a surviving plan shows that its lieutenant was not rechecked.
      card.men = 9;
      card.target_pos = sim::world::Pos::at(6, 6, 48, 48);
      std::uint16_t serial = 0;
      (void)sim::plans::store::add_plan(t.s.world, lt, card, serial);
    }
    t.o.people.chosen = c.squad_member ? t.member : t.pooled;
    act(t.o, t.s, Act{K::Give, t.lts[1]});
    EXPECT_EQ(t.place(c.squad_member ? t.member : t.pooled), (Place{Place::Kind::Team, t.lts[1]}));
    const std::vector<std::size_t> left = {sim::plans::store::t1f(t.s.world, t.lts[0]).plans_a.size(),
                                           sim::plans::store::t1f(t.s.world, t.lts[1]).plans_a.size()};
    EXPECT_EQ(left, c.plans);
  }
}

// A kill leaves the plea its caller plays.
TEST(Act, AKillLeavesTheStandardDeathSample) {
  World t;
  t.o.people.chosen = t.pooled;
  act(t.o, t.s, Act{K::Kill, 0});
  EXPECT_EQ(t.o.people.death_sample, "Samples/Male/NoPlease1.wav");
}

TEST(Act, PaySteps) {
  struct Case {
    std::int16_t wage, step, want;
  };
  // 995 + 10 would be 1005 and stops at 999; 4 - 10 would be -6 and stops at 0. A wage already
  // above the limit is not cut down to it: a raise leaves 1200 as it is.
  for (const Case& c : std::vector<Case>{{995, 10, 999}, {4, -10, 0}, {1200, 1, 1200}, {50, -1, 49}}) {
    World t;
    t.wage(t.pooled, c.wage, 100);
    t.o.people.chosen = t.pooled;
    act(t.o, t.s, Act{K::Pay, c.step});
    EXPECT_EQ(t.wage_of(t.pooled), c.want) << c.wage << " " << c.step;
    // The status gives the wage reached, not the step asked for.
    EXPECT_EQ(t.o.status, base::cat(t.name(t.pooled), ": pay $", c.want));
  }
}

TEST(Act, NobodyChosenDoesNothing) {
  World t;
  t.o.status = "before";
  act(t.o, t.s, Act{K::Sack, 0});
  EXPECT_EQ(t.o.status, "before");
  // Hiring all needs no chosen person, so it still reports, here with a count of zero.
  act(t.o, t.s, Act{K::HireAll, 0});
  EXPECT_EQ(t.o.status, "0 recruits join the pool.");
}

TEST(Act, EvadeTaxSwitchesBackAndForth) {
  World t;
  const ObjId acc = t.add(Class::Accountant, t.gang, "t1a");
  t.o.people.chosen = acc;
  act(t.o, t.s, Act{K::EvadeTax, 0});
  EXPECT_EQ(t.o.status, "Evade tax: on");
  act(t.o, t.s, Act{K::EvadeTax, 0});
  EXPECT_EQ(t.o.status, "Evade tax: off");
}

TEST(Act, SackingTheCardLieutenantShowsTheNextOnesSkills) {
  World t;
  t.o.people.card_lt = t.lts[0];
  t.o.people.chosen = t.lts[0];
  // Set beforehand so that the checks below prove the sack itself switched the panels.
  t.o.people.tabs[0].panel2 = true;
  act(t.o, t.s, Act{K::Sack, 0});
  ASSERT_EQ(card_lt(t.o.people, t.s.world), t.lts[1]);
  const TabView& v = t.o.people.tabs[0];
  EXPECT_TRUE(v.panel1);
  EXPECT_FALSE(v.panel2);
  EXPECT_EQ(t.o.people.skills, 1);
}

TEST(Act, DemotingTheCardLieutenantShowsTheSquadList) {
  World t;
  t.o.people.card_lt = t.lts[0];
  t.o.people.chosen = t.lts[0];
  t.o.people.tabs[0].panel1 = true;
  // Taken before the act, since demotion puts a new hood object in the lieutenant's place and the
  // old id may no longer give his name.
  const std::string lt = t.name(t.lts[0]);
  act(t.o, t.s, Act{K::Demote, 0});
  EXPECT_EQ(t.o.status, base::cat(lt, " demoted; his squad joins the pool."));
  ASSERT_EQ(card_lt(t.o.people, t.s.world), t.lts[1]);
  const TabView& v = t.o.people.tabs[0];
  EXPECT_TRUE(v.panel2);
  EXPECT_FALSE(v.panel1);
  ASSERT_TRUE(t.o.people.chosen);
  EXPECT_EQ(t.s.world.obj(*t.o.people.chosen).cls, Class::Hood);  // the new hood object
  EXPECT_FALSE(t.o.people.shown);
}

TEST(Act, HireOfALieutenantClassCandidateDoesNothing) {
  World t;
  // The "any" list makes him a candidate and not one of the gang's serving lieutenants.
  const ObjId c = t.add(Class::Lieutenant, t.gang, "any");
  t.o.people.chosen = c;
  t.o.status = "before";
  act(t.o, t.s, Act{K::Hire, hire_value(0, std::nullopt)});
  EXPECT_EQ(t.o.status, "before");
  EXPECT_EQ(t.o.people.chosen, c);
}

TEST(ActOn, RecruitPageKeepsItsCandidate) {
  World t;
  const ObjId cand = t.add(Class::Hood, t.gang, "any");
  t.o.page = Page::Recruit;
  t.o.people.chosen = cand;
  // The person acted on is passed in and differs from the chosen one; on the recruit page the
  // choice must stay with the candidate.
  act_on(t.o, t.s, Act{K::ToPool, 0}, t.member);
  EXPECT_EQ(t.o.people.chosen, cand);
  EXPECT_EQ(t.place(t.member).kind, Place::Kind::Pool);
  t.o.page = Page::Lieutenants;
  act_on(t.o, t.s, Act{K::Pay, 1}, t.pooled);
  // On another page the person acted on becomes the chosen one.
  EXPECT_EQ(t.o.people.chosen, t.pooled);
}

TEST(AskSackKill, OpensTheBoxWithTheNames) {
  World t;
  // With nobody to ask about, no box may open.
  ask_sack_kill(t.o, t.s, Act{K::Kill, 0}, std::nullopt, confirm::Placement{}, 260);
  EXPECT_TRUE(t.o.boxes.empty());
  ask_sack_kill(t.o, t.s, Act{K::Kill, 0}, t.pooled, confirm::Placement{1, false, 492, 198, 393, 159}, 258);
  ASSERT_EQ(t.o.boxes.size(), 1u);
  EXPECT_EQ(t.o.asked_act.kind, 5);
  const auto n = shell::names::parts(t.s.world, t.pooled);
  // Without name parts the nickname's quotes stay, empty, and the short name follows them.
  const std::string want = n ? base::cat("Do you really want to kill \"", n->nickname, "\" ", n->last, "?")
                             : base::cat("Do you really want to kill \"\" ", t.name(t.pooled), "?");
  const std::vector<std::string> texts = t.o.box_texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.front().find(want), std::string::npos) << texts.front();
}

TEST(PromoteHoodAsk, AtOnceUnlessHeCostsMore) {
  // His wage does not count, only his current demand against the demand he
  // keeps as a lieutenant.
  for (const std::int16_t demand : {0, 900}) {
    SCOPED_TRACE(demand);
    World t;
    t.wage(t.pooled, 999, demand);
    // Taken from the simulation and not written as a number, so the test follows the rule for the
    // kept demand.
    const std::int16_t kept = sim::gangs::roster::demand_kept(t.s.world, t.pooled, 5);
    const bool costly = kept - demand >= 1;
    // Makes sure the two demands reach both branches: 0 must cost more and 900 must not.
    EXPECT_EQ(costly, demand == 0) << kept;
    promote_hood_ask(t.o, t.s, t.pooled);
    EXPECT_EQ(t.o.boxes.size(), costly ? 1u : 0u);
    // The outcomes exclude each other: either a box opens and nobody is promoted yet, or the
    // promotion is reported with no box.
    EXPECT_EQ(t.o.status.find("promoted to lieutenant.") != std::string::npos, !costly) << t.o.status;
    if (costly) {
      // The extra is the difference of the demands: if 40 were kept against a demand of 0, the box
      // would say $40.
      EXPECT_NE(t.o.box_texts().front().find(base::cat("will cost an extra $", kept - demand, " each week.")),
                std::string::npos);
    }
  }
}

TEST(HireAsk, StaffReplacementsAndLieutenantHires) {
  World t;  // first: its fixture starts with no installation in force
  // An installation whose executable asks each hire's question in words of
  // its own.
  test_support::TempDir dir;
  synth::Install in;
  in.root = dir.path();
  synth::write_art(in);
  synth::write_org_records(in);
  // The texts change the executable's bytes in memory, so they must be put in before the write
  // below, and that before the directory is opened.
  ASSERT_TRUE(in.exe.put_text(0x7A55C0, "Replace your accountant?"));
  ASSERT_TRUE(in.exe.put_text(0x7A55F8, "Replace your lawyer?"));
  ASSERT_TRUE(in.exe.put_text(0x7A557C, "Make him a lieutenant?"));
  in.write(in.exe_name, in.exe.bytes);
  ASSERT_TRUE(in.ok()) << in.error;
  // Declared after the directory, so it is destroyed first and the installation is out of force
  // before its files go.
  const game::org_art::ScopedInstall scope(formats::GameDir::from_root(dir.path()));
  // Candidates sit in "any"; only staff in "t1a" or "t1b" count as already employed, so nothing is
  // asked about a replacement yet.
  const ObjId acc = t.add(Class::Accountant, t.gang, "any");
  const ObjId law = t.add(Class::Lawyer, t.gang, "any");
  const ObjId hood = t.add(Class::Hood, t.gang, "any");
  const sim::world::World& w = t.s.world;
  EXPECT_FALSE(hire_ask(w, std::nullopt, 0));
  EXPECT_FALSE(hire_ask(w, acc, 0));
  EXPECT_FALSE(hire_ask(w, law, 0));
  EXPECT_FALSE(hire_ask(w, hood, 0));
  EXPECT_FALSE(hire_ask(w, hood, 1));
  // For the same hood the values 0 and 1 ask nothing; only 2, the hire as lieutenant, has a
  // question.
  EXPECT_EQ(hire_ask(w, hood, 2), "Make him a lieutenant?");
  t.add(Class::Accountant, t.gang, "t1a");
  EXPECT_EQ(hire_ask(w, acc, 0), "Replace your accountant?");
  EXPECT_FALSE(hire_ask(w, law, 0));  // an accountant is no lawyer
  t.add(Class::Lawyer, t.gang, "t1b");
  EXPECT_EQ(hire_ask(w, law, 0), "Replace your lawyer?");
}

TEST(CardTarget, TheLatestRowUnderThePoint) {
  World t;
  // The rows are x, y, width, height and person, and they overlap from 5 to 10. Point (7, 7) is in
  // both, so the later row's 6 wins; (20, 20) is past the second row's end at 15.
  t.o.people.act_rows = {{0, 0, 10, 10, 5}, {5, 5, 10, 10, 6}};
  EXPECT_EQ(orders::card_target(t.o.people.act_rows, 2, 2), 5u);
  EXPECT_EQ(orders::card_target(t.o.people.act_rows, 7, 7), 6u);
  EXPECT_EQ(orders::card_target(t.o.people.act_rows, 20, 20), std::nullopt);
}

}  // namespace
}  // namespace game::organiser::people
