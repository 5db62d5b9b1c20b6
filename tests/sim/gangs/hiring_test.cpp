/*
 * Runs the roster's hire calls against a small city gang and checks the lists a person moves
 * between: the gang's "any" list of offers, the free people in row 5, and the pool, squad or staff
 * list he ends in. Each case builds its own world, so nothing carries over from one to the next. A
 * refused hire must leave those lists as they were; an accepted one must also set slot, place,
 * wage, weapon and links without drawing from the generator.
 */
#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/gangs/roster_fx.hpp"

namespace {

using namespace roster_fx;
namespace roster = sim::gangs::roster;
using sim::gangs::actions::ActionError;
using Hire = roster::Hire;
namespace person = formats::save::objects::person;
using Pos = formats::save::objects::Pos;

// Touches only the gang's "any" list: the person is not added to row 5, so a test that offers
// someone this way must not expect him among the free people. Without an "any" list the call does
// nothing.
void offer(World& w, ObjId id) {
  for (auto& c : w.obj_mut(GANG).children)
    if (c.field == "any") c.ids.push_back(id);
}

TEST(Hiring, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    ObjId candidate;
    Hire kind;
    ActionError error;
  };
  const Case cases[] = {
      {"not offered", POOL_A, {}, ActionError::NotFound},
      {"a lieutenant into the pool", LT, {}, ActionError::WrongClass},
      {"a lieutenant into a squad", LT, {Hire::Kind::Team, LT}, ActionError::WrongClass},
      {"into the squad of no lieutenant", FREE, {Hire::Kind::Team, SQUAD_A}, ActionError::NotFound},
      {"a gang", GANG, {}, ActionError::WrongClass},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w = city_gang();
    // These two are put on offer so that only their class is left to refuse them; POOL_A stays off
    // the list and gets NotFound.
    if (c.candidate == LT || c.candidate == GANG) offer(w, c.candidate);
    const World before = city_gang();
    // Taken after the offer, so it holds the added person; the other lists are compared with an
    // untouched city.
    const auto any = list(w, GANG, "any");
    const auto r = roster::hire(w, GANG, c.candidate, c.kind);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(list(w, GANG, "any"), any);
    EXPECT_EQ(list(w, GANG, "hoods_a"), list(before, GANG, "hoods_a"));
    EXPECT_EQ(list(w, LT, "hoods_a"), list(before, LT, "hoods_a"));
    EXPECT_EQ(w.lists.rows[5], before.lists.rows[5]);
  }
}

// The headquarters tile decides the outcome. On the map the hood moves there and takes the tile's
// ground kind; off it he keeps {1, 1, 0, 0} and gets kind 54. The home spot is written either way
// as a byte, so x = -1 reads back as 255 and x = 20 stays 20.
TEST(Hiring, JoinSetsSlotHomeWageAndWeapon) {
  struct Case {
    const char* what;
    formats::save::objects::Pos hq;
    std::uint8_t weapon;
    std::uint8_t street_kind;
    bool moved;
    std::uint16_t home_x, home_y;
    std::uint32_t stock1, stock9;
  };
  const Case cases[] = {
      {"street tile", {3, 4, 10, 20}, 1, 0, true, 3, 4, 1, 0},
      {"building tile", {7, 2, 1, 2}, 9, 41, true, 7, 2, 0, 1},
      {"off the map", {-1, 4, 0, 0}, 4, 54, false, 255, 4, 0, 0},
      {"beyond the map", {20, 0, 0, 0}, 0, 54, false, 20, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w = city_gang();
    w.obj_mut(GANG).data.get<Class::Gang>()->pos_2d0 = c.hq;
    auto& hood = *w.obj_mut(FREE).data.part<person::Hood>();
    hood.weapon = c.weapon;
    hood.skills.fill(30);
    // 99 is no expected kind and the route is filled below, so both checks fail if the hire leaves
    // them alone.
    hood.base.base.street_kind = 99;
    hood.base.base.base.base.base.pos = {1, 1, 0, 0};
    hood.base.base.base.route.emplace();
    const auto state = w.rng.state;
    const auto drawn = w.rng.drawn;
    const auto r = roster::hire(w, GANG, FREE, {});
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, FREE);
    // Unlisted, freed, and appended to the pool.
    EXPECT_EQ(list(w, GANG, "any"), std::vector<ObjId>{OFFERED});
    EXPECT_EQ(w.lists.rows[5], std::vector<ObjId>{OFFERED});
    EXPECT_EQ(list(w, GANG, "hoods_a"), (std::vector<ObjId>{POOL_A, POOL_B, FREE}));
    const auto& joined = *w.obj(FREE).data.part<person::Hood>();
    EXPECT_EQ(joined.base.flags, 1u << 8);  // slot 0, known to gang 0
    EXPECT_EQ(joined.base.base.street_kind, c.street_kind);
    const auto& a = *w.obj(FREE).data.actor();
    const Pos start{1, 1, 0, 0};
    EXPECT_EQ(a.base.pos, c.moved ? c.hq : start);
    EXPECT_EQ(std::uint16_t{a.spot_x}, c.home_x);
    EXPECT_EQ(std::uint16_t{a.spot_y}, c.home_y);
    const auto in = roster::wage_inputs(w, FREE, 0);
    ASSERT_TRUE(in);
    // Worked out again from the joined hood, so the test follows the formula instead of a fixed
    // wage. The check above zero keeps an unset wage from passing.
    const auto demand = static_cast<std::uint16_t>(roster::demand_formula(*in));
    EXPECT_GT(demand, 0);
    EXPECT_EQ(joined.base.wage_paid, demand);
    EXPECT_EQ(joined.base.wage_demanded, demand);
    EXPECT_EQ(joined.base.time_served, 100);
    EXPECT_EQ(joined.weapon, 0);
    EXPECT_FALSE(joined.base.base.base.route);
    EXPECT_EQ(fix_fx::targets(w, FREE, "+0x74"), std::vector<ObjId>{GANG});
    const auto& g = *w.obj(GANG).data.get<Class::Gang>();
    // The hood hands his weapon in: kind 1 or 9 adds one to its own stock, while kind 4 or none
    // leaves both at 0.
    EXPECT_EQ(g.stock_weapon1, c.stock1);
    EXPECT_EQ(g.stock_weapon9, c.stock9);
    EXPECT_EQ(w.rng.state, state);  // no draws
    EXPECT_EQ(w.rng.drawn, drawn);
  }
}

TEST(Hiring, IntoSquadsStaffAndLieutenants) {
  {
    World w = city_gang();
    ASSERT_TRUE(roster::hire(w, GANG, OFFERED, {Hire::Kind::Team, LT}));
    EXPECT_EQ(list(w, LT, "hoods_a"), (std::vector<ObjId>{SQUAD_A, SQUAD_B, OFFERED}));
    EXPECT_EQ(list(w, GANG, "any"), std::vector<ObjId>{FREE});
  }
  {
    // A second accountant: the first is sacked and the new one stands alone.
    World w = city_gang();
    // Object ids are positions in the object list, so the size before the add is the new id.
    const ObjId second = static_cast<ObjId>(w.objects.size());
    w.add_object(Class::Accountant, world_fx::obj(Class::Accountant, 1011).data);
    w.obj_mut(second).data.part<person::HoodBase>()->flags = 15;
    w.obj_mut(second).data.get<Class::Accountant>()->tax_cut_history.fill(7);
    w.obj_mut(second).data.get<Class::Accountant>()->tax_cut_index = 3;
    offer(w, second);
    // Team and LT are asked for, yet an accountant goes to the gang's staff list, not to the
    // squad.
    ASSERT_EQ(roster::hire(w, GANG, second, {Hire::Kind::Team, LT}), second);
    EXPECT_EQ(list(w, GANG, "t1a"), std::vector<ObjId>{second});
    // The sacked accountant is appended. The new one is missing because he was only offered, never
    // listed here.
    EXPECT_EQ(w.lists.rows[5], (std::vector<ObjId>{FREE, OFFERED, ACCOUNTANT}));
    EXPECT_EQ(w.obj(second).data.get<Class::Accountant>()->tax_cut_history, (std::array<std::uint8_t, 64>{}));
    EXPECT_EQ(w.obj(second).data.get<Class::Accountant>()->tax_cut_index, 0);
  }
  {
    // A new lieutenant in place of the hood, after the old one.
    World w = city_gang();
    const ObjId next = static_cast<ObjId>(w.objects.size());
    // The promotion makes a new object and returns its id, not the hood's; the old hood object is
    // left in life state 3.
    ASSERT_EQ(roster::hire(w, GANG, FREE, {Hire::Kind::Lieutenant, 0}), next);
    EXPECT_EQ(list(w, GANG, "t1f_a"), (std::vector<ObjId>{LT, next}));
    EXPECT_EQ(w.obj(FREE).data.life_state(), 3);
    EXPECT_EQ(w.obj(next).data.part<person::HoodBase>()->flags & 31, 0u);
    EXPECT_EQ(fix_fx::targets(w, next, "+0x74"), std::vector<ObjId>{GANG});
  }
}

TEST(Hiring, HireAllLeavesStaffOffered) {
  World w = city_gang();
  const ObjId lawyer = static_cast<ObjId>(w.objects.size());
  w.add_object(Class::Lawyer, world_fx::obj(Class::Lawyer, 1011).data);
  offer(w, lawyer);
  offer(w, LT);  // refused: a lieutenant cannot join the pool
  for (ObjId id : {ObjId{FREE}, OFFERED}) w.obj_mut(id).links.push_back(Link{"+0xBC", {0, 0, 0}, To{LT}});
  // Only the two hoods count. The lawyer is passed over and the lieutenant refused, and both stay
  // on offer.
  EXPECT_EQ(roster::hire_all(w, GANG), 2u);
  EXPECT_EQ(list(w, GANG, "any"), (std::vector<ObjId>{lawyer, LT}));
  EXPECT_EQ(list(w, GANG, "hoods_a"), (std::vector<ObjId>{POOL_A, POOL_B, FREE, OFFERED}));
  EXPECT_TRUE(fix_fx::targets(w, OFFERED, "+0xBC").empty());
}

}  // namespace
