/*
 * Checks who appears in the hood lists, in what order, and with which buttons, drag zones and
 * inks. The tests add people directly under the gang object, which puts them in the pool, set the
 * view state in `g.o.people`, and then either ask `pool_list` for the order or draw with
 * `hood_list_rec` and read back what the draw left behind. Drawing also changes state: it steps a
 * scroll that is too far back and can switch the pool view off. A test that draws twice must
 * therefore set up its state again where it matters.
 */
#include "game/organiser/people/hoods.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/gfx/frame.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/hoodlist.hpp"
#include "people_fx.hpp"

namespace game::organiser::people {
namespace {

using people_fx::Class;
using people_fx::Gang;
using people_fx::ObjId;
using K = Btn::Kind;
namespace rec = formats::save::objects::person;

// The parent is the gang itself, not a lieutenant, and that is what makes him a pool hood.
// Intelligence is the key of sort column 0, so the tests choose the expected order through it.
ObjId pool_hood(Gang& g, std::uint8_t intelligence) {
  const ObjId p = g.add(Class::Hood, g.gang, "hoods_a");
  g.s.world.obj_mut(p).data.part<rec::HoodBase>()->intelligence = intelligence;
  return p;
}

bool has(const std::vector<std::string>& v, const Btn& b) {
  return std::find(v.begin(), v.end(), debug_form(b)) != v.end();
}

// The three lists are accountants, lawyers and everyone else, here a hood and a lieutenant. Within
// a list the order of adding stays: `l1` comes before `l2` although an accountant was added
// between them.
TEST(RecLists, SplitByClassInListOrder) {
  Gang g(0);
  // With no people at all the first category falls back to 2. Once an accountant exists it is 0.
  EXPECT_EQ(rec_first_cat(g.s.world), 2);
  const ObjId h = g.add(Class::Hood, g.gang, "any");
  const ObjId l1 = g.add(Class::Lawyer, g.gang, "any");
  const ObjId a = g.add(Class::Accountant, g.gang, "any");
  const ObjId l2 = g.add(Class::Lawyer, g.gang, "any");
  const ObjId t = g.add(Class::Lieutenant, g.gang, "any");
  const auto l = rec_lists(g.s.world);
  EXPECT_EQ(l[0], (std::vector<ObjId>{a}));
  EXPECT_EQ(l[1], (std::vector<ObjId>{l1, l2}));
  EXPECT_EQ(l[2], (std::vector<ObjId>{h, t}));
  EXPECT_EQ(rec_first_cat(g.s.world), 0);
}

// Equal keys may end up reversed, because the sort swaps distant entries. Before the last step the
// list is b7, a5, c5, d7; a5 then changes places with d7 and lands behind c5, giving b, d, c, a. A
// stable sort would give b, d, a, c and fail here.
TEST(PoolList, ExchangeSortKeepsItsOrderOfTies) {
  Gang g(0);
  const ObjId a = pool_hood(g, 5), b = pool_hood(g, 7), c = pool_hood(g, 5), d = pool_hood(g, 7);
  EXPECT_EQ(pool_list(g.s.world, 0), (std::vector<ObjId>{b, d, c, a}));
}

// The list holds 96 entries. The 97th hood ties at 10 and is turned away, the hood with 11 takes
// the place of the last entry and sorts to the front, and the hood with 3 changes nothing.
TEST(PoolList, FullListTakesOnlyAStrictlyHigherKey) {
  Gang g(0);
  std::vector<ObjId> first;
  for (int i = 0; i < 96; ++i) first.push_back(pool_hood(g, 10));
  const ObjId same = pool_hood(g, 10);
  const ObjId higher = pool_hood(g, 11);
  pool_hood(g, 3);
  const std::vector<ObjId> l = pool_list(g.s.world, 0);
  ASSERT_EQ(l.size(), 96u);
  EXPECT_EQ(l.front(), higher);
  EXPECT_EQ(std::count(l.begin(), l.end(), same), 0);
  EXPECT_EQ(std::count(l.begin(), l.end(), first.back()), 0);  // the one it replaced
}

TEST(PoolList, SkillSortLeavesOutHoodsWithoutSkills) {
  Gang g(0);
  for (int i = 0; i < 96; ++i) pool_hood(g, 1);
  // An accountant in the pool has abilities but no skills part.
  const ObjId staff = g.add(Class::Accountant, g.gang, "hoods_b");
  // A missing skills part gives no key at all, which differs from a key of zero. Column 0 still
  // gives him one, since it does not need that part.
  EXPECT_FALSE(pool_key(g.s.world, staff, 3));
  EXPECT_TRUE(pool_key(g.s.world, staff, 0));
  const std::vector<ObjId> l = pool_list(g.s.world, 3);
  EXPECT_EQ(std::count(l.begin(), l.end(), staff), 0);
}

TEST(HoodList, ScrollButtons) {
  struct Case {
    int people, scroll;
    bool up, down;
  };
  // Four people are shown at a time. Up needs a scroll above 0, and down needs people past the
  // four shown: 12 people at scroll 4 show the fifth to the eighth, so both appear. With 5 people
  // at scroll 4 only one is left to show.
  for (const Case& c : std::vector<Case>{{4, 0, false, false}, {5, 0, false, true}, {5, 4, true, false}, {12, 4, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.people << " " << c.scroll);
    Gang g(0);
    g.with_art();
    std::vector<ObjId> ids;
    for (int i = 0; i < c.people; ++i) ids.push_back(pool_hood(g, 1));
    g.o.people.member_scroll = c.scroll;
    ASSERT_TRUE(hood_list_rec(g.o, g.f, g.art, g.s, ids, true));
    const auto b = g.buttons();
    EXPECT_EQ(has(b, Btn::of(K::GangScroll, -4)), c.up);
    EXPECT_EQ(has(b, Btn::of(K::GangScroll, 4)), c.down);
    EXPECT_EQ(std::count_if(b.begin(), b.end(), [](const std::string& s) { return s.starts_with("Person"); }),
              std::min(c.people - c.scroll, 4));
  }
}

TEST(HoodList, ScrollStepsBackAFramePerStep) {
  Gang g(0);
  g.with_art();
  const std::vector<ObjId> ids = {pool_hood(g, 1), pool_hood(g, 1)};
  g.o.people.member_scroll = 11;
  // Two people cannot fill a scroll of 11, and each draw takes back one step of 4, stopping at 0:
  // 11, 7, 3, 0. The list thus needs several frames to come back into range, not one.
  for (const int want : {7, 3, 0, 0}) {
    hood_list_rec(g.o, g.f, g.art, g.s, ids, true);
    EXPECT_EQ(g.o.people.member_scroll, want);
  }
}

TEST(HoodList, ActionButtonsOfTheSelectedHood) {
  const Btn sack = Btn::act({Act::Kind::Sack, 0}), kill = Btn::act({Act::Kind::Kill, 0}),
            promote = Btn::of(K::PromoteHood), pay = Btn::of(K::PayEdit);
  struct Case {
    const char* name;
    std::uint32_t flags;
    bool pool;
    std::size_t lts;
    std::vector<bool> want;  // sack, kill, promote, pay, send
    bool drag;
  };
  // Either held bit takes away kill, promote, send and the drag zone but leaves sack and pay.
  // Eight lieutenants block only promotion, and having no lieutenant blocks only sending. A list
  // that is not the pool's offers none of the five.
  const std::vector<Case> cases = {
      {"free hood", 0, true, 1, {true, true, true, true, true}, true},
      {"held hood", 0x80, true, 1, {true, false, false, true, false}, false},
      {"held in custody", 0x80000, true, 1, {true, false, false, true, false}, false},
      {"eight lieutenants", 0, true, 8, {true, true, false, true, true}, true},
      {"no card lieutenant", 0, true, 0, {true, true, true, true, false}, true},
      {"another gang's list", 0, false, 1, {false, false, false, false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gang g(c.lts);
    g.with_art();
    const ObjId p = pool_hood(g, 1);
    g.s.world.obj_mut(p).data.part<rec::HoodBase>()->flags = c.flags;
    g.o.people.chosen = p;
    const std::vector<ObjId> ids = {p};
    ASSERT_TRUE(hood_list_rec(g.o, g.f, g.art, g.s, ids, c.pool));
    const auto b = g.buttons();
    // The send button carries the lieutenant's id. Without a lieutenant `lts[0]` must not be read,
    // so 0 stands in for a button that is expected to be absent.
    const Btn send = Btn::of(K::Send, c.lts ? g.lts[0] : 0);
    const std::vector<bool> got = {has(b, sack), has(b, kill), has(b, promote), has(b, pay), has(b, send)};
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(g.o.people_zones.size(), c.drag ? 1u : 0u);
    EXPECT_TRUE(has(b, c.pool ? Btn::of(K::Mode, 0) : Btn::of(K::GangsMap)));
  }
}

// Finds each button by where its picture is drawn, not by its value, so plus and minus being
// swapped between picture and action would fail here.
TEST(HoodList, TheWageEditorsPlusRaisesAndItsMinusLowers) {
  Gang g(1);
  g.with_art();
  const ObjId p = pool_hood(g, 1);
  g.wage(p, 50, 50);
  g.o.people.chosen = p;
  g.o.people.pay = PayEditor{p, 50, false};
  const std::vector<ObjId> ids = {p};
  ASSERT_TRUE(hood_list_rec(g.o, g.f, g.art, g.s, ids, true));
  const org_rec::HoodListPage* r = g.o.installed.records().hoodlist_page();
  ASSERT_NE(r, nullptr);
  struct Case {
    const char* name;
    const org_rec::BtnPair& rec;
    std::int32_t wage;
  };
  for (const Case& c : {Case{"plus", r->pay_up, 51}, Case{"minus", r->pay_down, 49}}) {
    SCOPED_TRACE(c.name);
    // Where the button's picture lies; a point the hit test gives to it.
    gfx::Frame scratch(g.f.width, g.f.height);
    const gfx::Rect at =
        org_rec::draw_btn(scratch, people_fx::art800(), c.rec, 0, g.o.origin.first, g.o.origin.second);
    ASSERT_GT(at.w, 0);
    const std::int32_t x = at.x + at.w / 2, y = at.y + at.h / 2;
    const std::optional<Btn> b = g.o.hit(x, y);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->kind, K::PayStep) << debug_form(*b);
    // Put back to 50 before each press, so that both cases count from the same wage: 51 after
    // plus, 49 after minus.
    g.o.people.pay->wage = 50;
    g.o.fire_btn(g.s, *b, x, y);
    EXPECT_EQ(g.o.people.pay->wage, c.wage);
  }
}

TEST(HoodList, AlertInkOnlyOnTheOwnList) {
  // The two pictures of a pair differ only in the second wage figure, 100 against 10, so any
  // differing pixel comes from it. The tab is a rival's in all of them, which shows that the
  // `pool` argument decides whether this is the own list.
  auto draw = [](bool discontent, bool pool) {
    Gang g(0);
    g.with_art();
    g.with_font();
    const ObjId p = pool_hood(g, 1);
    g.wage(p, 10, discontent ? 100 : 10);
    g.o.people.gangs_tab = 3;  // a rival's tab: not the player's list
    const std::vector<ObjId> ids = {p};
    hood_list_rec(g.o, g.f, g.art, g.s, ids, pool);
    return g.f.pixels;
  };
  EXPECT_NE(draw(true, true), draw(false, true));
  EXPECT_EQ(draw(true, false), draw(false, false));  // no money texts either
}

TEST(HoodsRight, EmptyPoolSwitchesTheViewOff) {
  Gang g(0);
  g.with_art();
  g.o.people.pool = true;
  EXPECT_FALSE(hoods_right_rec(g.o, g.f, g.art, g.s));
  EXPECT_FALSE(g.o.people.pool);
  pool_hood(g, 1);
  // The call on the empty pool cleared the flag, so it has to be set again before the pool with
  // one hood is tried.
  g.o.people.pool = true;
  EXPECT_TRUE(hoods_right_rec(g.o, g.f, g.art, g.s));
  Gang bare(0);
  pool_hood(bare, 1);
  EXPECT_FALSE(hoods_right_rec(bare.o, bare.f, bare.art, bare.s));  // no art
}

}  // namespace
}  // namespace game::organiser::people
