/*
 * Checks the roster's changes to people: attitudes, loyalty, fear, wages, moves between pool and
 * squad, demotion, promotion and team names. Each test builds a fresh gang_world, sets the few
 * fields it needs, calls the roster and reads the world back. Demotion and promotion do not change
 * a person in place: they append a new object with the old game id, put it in the gang's lists and
 * leave the old one behind with life state 3. Those tests therefore note the object count before
 * the call and work out the new ids from it.
 */
#include "sim/gangs/roster.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/roster_fx.hpp"

namespace {

using namespace roster_fx;
namespace roster = sim::gangs::roster;

// A column is 50 plus hostility, minus fear, plus 20 where the territory term applies, stored in a
// byte. Column 0 is 250 + 50 = 300, which wraps to 44; column 1 is 3 - 1 + 50 + 20 = 72; columns 2
// and 3 are 70.
TEST(Roster, AttitudesFromHostilityFearAndTerritory) {
  World w = gang_world();
  w.tables.constants.items[69] = 30;
  auto& g = *w.obj_mut(GANG).data.get<Class::Gang>();
  g.grid_b.w = 4;
  g.grid_b.h = 4;
  // Bits are read from the highest down, so block 1 of row 0 is 0x80 >> 1 = 0x40.
  g.grid_b.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0x40, 0});  // block (1, 0)
  auto& a = *w.obj_mut(GANGSTER).data.actor();
  a.hostility[0] = 250;
  a.hostility[1] = 3;
  a.fear[1] = 1;
  // 99 marks the columns that refresh_attitudes leaves unwritten.
  a.attitude.v.fill(99);
  a.base.pos.x = 7;  // block (1, 0)
  roster::refresh_attitudes(w, GANGSTER);
  // One slot: columns 0 to 3 are written, 1 to 3 with the territory term 20.
  EXPECT_EQ(w.obj(GANGSTER).data.actor()->attitude.v, (std::array<std::uint8_t, 8>{44, 72, 70, 70, 99, 99, 99, 99}));
  // At x = -1 there is no block to look up, and the gangster then gets the 20 in column 0 too. The
  // squad hood below does not: his column 0 is the plain 50.
  w.obj_mut(GANGSTER).data.actor()->base.pos.x = -1;
  roster::refresh_attitudes(w, GANGSTER);
  EXPECT_EQ(w.obj(GANGSTER).data.actor()->attitude[0], 64);  // (250 + 50 + 20) mod 256
  w.obj_mut(SQUAD_A).data.actor()->base.pos.x = -1;
  roster::refresh_attitudes(w, SQUAD_A);
  EXPECT_EQ(w.obj(SQUAD_A).data.actor()->attitude[0], 50);
  // Two slots: only columns 0 and 1.
  w.gang_slots.push_back(w.gang_slots[0]);
  // Columns 2 and 3 still hold values from the calls above, so the marker is set again before the
  // narrower refresh.
  w.obj_mut(GANGSTER).data.actor()->attitude.v.fill(99);
  roster::refresh_attitudes(w, GANGSTER);
  EXPECT_EQ(w.obj(GANGSTER).data.actor()->attitude[2], 99);
}

// Loyalty and fear are bytes that stop at their ends, where attitudes wrap: 200 - 300 gives 0 and
// 200 + 100 gives 255.
TEST(Roster, ClampedChanges) {
  World w = gang_world();
  hood_part(w.obj_mut(POOL_A).data).loyalty = 200;
  roster::change_loyalty(w, POOL_A, -300);
  EXPECT_EQ(hood_part(w, POOL_A).loyalty, 0);
  hood_part(w.obj_mut(POOL_A).data).loyalty = 200;
  roster::change_loyalty(w, POOL_A, 100);
  EXPECT_EQ(hood_part(w, POOL_A).loyalty, 255);
  roster::change_fear(w, POOL_A, 4, 10);  // beyond the gang width of 4
  roster::change_hostility(w, POOL_A, 1, -10);
  roster::change_fear(w, POOL_A, 1, 300);
  // The full array shows three things at once: column 4 was ignored, the hostility change left
  // fear alone, and 300 stopped at 255.
  EXPECT_EQ(w.obj(POOL_A).data.actor()->fear.v, (std::array<std::uint8_t, 8>{0, 255, 0, 0, 0, 0, 0, 0}));
}

TEST(Roster, LoyaltyMembersAndTeamFear) {
  World w = gang_world();
  // The order is checked as well: the accountant, then the lieutenant, his squad, his gangster and
  // the hood that one leads, and the pool last.
  EXPECT_EQ(roster::loyalty_members(w, GANG),
            (std::vector<ObjId>{ACCOUNTANT, LT, SQUAD_A, SQUAD_B, GANGSTER, LED, POOL_A, POOL_B}));
  w.obj_mut(LT).children.push_back(ChildList{"hoods", {GANGSTER}});  // listed twice in the team
  w.obj_mut(LED).data.actor()->fear[0] = 230;
  roster::fear_team(w, LT, 0);
  // Members are not made unique: each visit adds 16, so the gangster gets 32 and a squad hood 16.
  // The gangster's own hood is reached twice as well: 230 + 32 stops at 255, where a single visit
  // would give 246.
  EXPECT_EQ(w.obj(GANGSTER).data.actor()->fear[0], 32);
  EXPECT_EQ(w.obj(SQUAD_B).data.actor()->fear[0], 16);
  EXPECT_EQ(w.obj(LED).data.actor()->fear[0], 255);
  EXPECT_EQ(w.obj(POOL_A).data.actor()->fear[0], 0);
}

// A moved hood goes to the end of his new list and the rest keep their order. The two calls differ
// on a hood who is already there: assign accepts him and changes nothing, send_to_pool refuses
// him.
TEST(Roster, PoolMovesKeepListOrder) {
  struct Case {
    const char* what;
    bool to_pool;
    ObjId hood;
    bool ok;
    std::vector<ObjId> pool, squad;
  };
  const Case cases[] = {
      {"pool hood into the squad", false, POOL_A, true, {POOL_B}, {SQUAD_A, SQUAD_B, POOL_A}},
      {"squad hood stays", false, SQUAD_A, true, {POOL_A, POOL_B}, {SQUAD_A, SQUAD_B}},
      {"free hood refused", false, FREE, false, {POOL_A, POOL_B}, {SQUAD_A, SQUAD_B}},
      {"squad hood to the pool's end", true, SQUAD_A, true, {POOL_A, POOL_B, SQUAD_A}, {SQUAD_B}},
      {"pool hood refused", true, POOL_A, false, {POOL_A, POOL_B}, {SQUAD_A, SQUAD_B}},
  };
  for (const auto& c : cases) {
    World w = gang_world();
    const auto r = c.to_pool ? roster::send_to_pool(w, GANG, c.hood) : roster::assign(w, GANG, c.hood, LT);
    EXPECT_EQ(r.has_value(), c.ok) << c.what;
    if (!r) {
      EXPECT_EQ(r.error(), sim::gangs::actions::ActionError::NotFound) << c.what;
    }
    // Both lists are compared after refusals too, which would reveal a hood taken out of one list
    // and not added to the other.
    EXPECT_EQ(list(w, GANG, "hoods_a"), c.pool) << c.what;
    EXPECT_EQ(list(w, LT, "hoods_a"), c.squad) << c.what;
  }
  World w = gang_world();
  // The table above assigns POOL_A without trouble, so it is the target that is refused here.
  EXPECT_FALSE(roster::assign(w, GANG, POOL_A, SQUAD_A));  // not a lieutenant
}

TEST(Roster, WageOperations) {
  struct Step {
    std::int16_t v, n, out;
  };
  // The limits 0 and 999 apply only in the direction of the step: 998 + 5 stops at 999, but 1200
  // raised by 3 stays 1200 and -3 lowered by 1 stays -3.
  for (const Step s : {Step{998, 5, 999}, Step{1200, 3, 1200}, Step{2, -5, 0}, Step{-3, -1, -3}, Step{7, 0, 7}})
    EXPECT_EQ(roster::pay_step(s.v, s.n), s.out) << s.v << " " << s.n;
  World w = gang_world();
  // A hood with skills 40 asked as a lieutenant keeps a demand within 20 of the formula.
  auto* hood = w.obj_mut(POOL_A).data.part<formats::save::objects::person::Hood>();
  hood->skills.fill(40);
  const auto fresh = roster::wage_inputs(w, POOL_A, 0);
  ASSERT_TRUE(fresh);
  const std::int32_t d = sim::people::hoods::wage_demand({fresh->abilities, 5, 0, 0});
  // This is the edge of the band: if the formula gave 300, a stored 280 would be kept and 279
  // replaced by 300.
  hood->base.wage_demanded = static_cast<std::uint16_t>(d - 20);
  EXPECT_EQ(roster::demand_kept(w, POOL_A, 5), d - 20);
  hood->base.wage_demanded = static_cast<std::uint16_t>(d - 21);
  EXPECT_EQ(roster::demand_kept(w, POOL_A, 5), d);
  // Asked with 4 in place of 5, the same hood demands 0; the stored demand is not carried over.
  EXPECT_EQ(roster::demand_kept(w, POOL_A, 4), 0);
  EXPECT_EQ(roster::demand_now(w, GANG), 0);
  // Hostility and fear only below the gang width.
  w.obj_mut(POOL_A).data.actor()->hostility[5] = 9;
  EXPECT_EQ(roster::wage_inputs(w, POOL_A, 5)->hostility, 0);
  EXPECT_FALSE(roster::wage_inputs(w, 0, 0));
  // set_wage does not clamp as pay_step does. The field is read back through a signed cast because
  // -5 is held as 65531 in 16 unsigned bits.
  EXPECT_TRUE(roster::set_wage(w, POOL_A, -5));
  EXPECT_EQ(static_cast<std::int16_t>(hood_part(w, POOL_A).wage_paid), -5);
  EXPECT_TRUE(roster::set_evade_tax(w, ACCOUNTANT, true));
  EXPECT_FALSE(roster::set_evade_tax(w, POOL_A, true));
  // Column 4 lies past the gang width and is dropped, so only column 2 ends up as 7.
  roster::set_offer(w, GANG, 4, 7);
  roster::set_offer(w, GANG, 2, 7);
  EXPECT_EQ(w.obj(GANG).data.get<Class::Gang>()->diplomacy_offer.v, (std::array<std::uint8_t, 8>{0, 0, 7, 0, 0, 0, 0, 0}));
}

TEST(Roster, DemotionReleasesTheSquadInOrder) {
  World w = gang_world();
  auto& lt = *w.obj_mut(LT).data.get<Class::Lieutenant>();
  lt.stock_weapon10 = 2;
  lt.stock_explosives = 3;
  w.obj_mut(LT).children.push_back(ChildList{"hoods_b", {FREE}});
  // The child list and the hood's owner state the same fact, so the test has to set both.
  w.obj_mut(FREE).owner = Owner{LT, "hoods_b"};
  w.obj_mut(SQUAD_A).links.push_back(Link{"+0xC0", {0, 0, 0}, To{LT}});
  auto& route_owner = hood_part(w.obj_mut(LT).data);
  route_owner.routes.resize(3);
  w.obj_mut(LT).data.part<formats::save::objects::person::Person>()->route.emplace();
  w.order_serial = 10;
  const std::size_t before = w.objects.size();
  const auto h = roster::demote(w, GANG, LT);
  ASSERT_TRUE(h);
  // The gangster became a hood (first new object), then the lieutenant.
  const ObjId new_gangster = static_cast<ObjId>(before), new_lt = static_cast<ObjId>(before + 1);
  EXPECT_EQ(*h, new_lt);
  // The squad comes first, then the gangster's hood, then the gangster and the lieutenant under
  // their new ids, all behind the two already in the pool.
  EXPECT_EQ(list(w, GANG, "hoods_a"), (std::vector<ObjId>{POOL_A, POOL_B, SQUAD_A, SQUAD_B, LED, new_gangster, new_lt}));
  // The second list keeps its name: hoods_b of the lieutenant becomes hoods_b of the gang.
  EXPECT_EQ(list(w, GANG, "hoods_b"), std::vector<ObjId>{FREE});
  EXPECT_TRUE(list(w, GANG, "t1f_a").empty());
  EXPECT_TRUE(fix_fx::named(w, SQUAD_A, "+0xC0").empty());
  const auto& g = *w.obj(GANG).data.get<Class::Gang>();
  EXPECT_EQ(g.stock_weapon10, 2u);
  EXPECT_EQ(g.stock_explosives, 3u);
  EXPECT_EQ(w.obj(new_lt).cls, Class::Hood);
  EXPECT_EQ(w.obj(new_lt).data.actor()->game_id, 1001u);
  EXPECT_EQ(w.obj(new_lt).data.entity()->kind, 29);
  EXPECT_EQ(w.obj(LT).data.life_state(), 3);
  // Both replaced objects stay in the world and are entered in row 11 in the order they were
  // replaced.
  EXPECT_EQ(w.lists.rows[11], (std::vector<ObjId>{GANGSTER, LT}));
  EXPECT_EQ(w.order_serial, 14);  // three queued routes and the current one
  World v = gang_world();
  EXPECT_EQ(roster::demote(v, GANG, POOL_A).error(), sim::gangs::actions::ActionError::NotFound);
}

TEST(Roster, PromotionReplacesTheHood) {
  World w = gang_world();
  auto& old_grid = w.obj_mut(LT).data.get<Class::Lieutenant>()->grid;
  old_grid.w = 4;
  old_grid.h = 2;
  // A set byte lets the check below tell a cleared grid from a copied one. 4 x 2 blocks need 8
  // bits, hence a single zero byte there.
  old_grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0xFF});
  w.obj_mut(LT).data.get<Class::Lieutenant>()->g_79be28 = 5;
  w.obj_mut(POOL_A).links.push_back(Link{"+0x74", {0, 0, 0}, To{GANG}});
  w.obj_mut(POOL_A).links.push_back(Link{"+0xBC", {0, 0, 0}, To{GANGSTER}});
  const std::size_t before = w.objects.size();
  const auto rng = w.rng.state;
  const auto drawn = w.rng.drawn;
  const auto lt = roster::promote(w, GANG, POOL_A);
  EXPECT_EQ(w.rng.state, rng);  // no draws
  EXPECT_EQ(w.rng.drawn, drawn);
  ASSERT_TRUE(lt);
  EXPECT_EQ(*lt, static_cast<ObjId>(before));
  EXPECT_EQ(list(w, GANG, "t1f_a"), (std::vector<ObjId>{LT, *lt}));
  EXPECT_EQ(list(w, GANG, "hoods_a"), std::vector<ObjId>{POOL_B});
  const auto& rec = *w.obj(*lt).data.get<Class::Lieutenant>();
  // The builder numbers its hoods from 1003 in id order, so POOL_A has 1006, and the lieutenant
  // keeps it.
  EXPECT_EQ(rec.base.base.base.base.base.base.game_id, 1006u);
  EXPECT_EQ(rec.base.base.base.base.base.base.base.kind, 31);
  EXPECT_EQ(rec.grid.w, 4u);
  EXPECT_EQ(rec.grid.data.bytes(), std::vector<std::uint8_t>{0});
  EXPECT_EQ(rec.g_79be28, 5u);
  EXPECT_EQ(static_cast<std::int16_t>(rec.base.base.base.wage_paid), roster::demand_kept(w, *lt, 5));
  // The new lieutenant's +0xC0 link points at himself, while the +0xBC link is carried over from
  // the hood.
  EXPECT_EQ(fix_fx::targets(w, *lt, "+0xC0"), std::vector<ObjId>{*lt});
  EXPECT_EQ(fix_fx::targets(w, *lt, "+0xBC"), std::vector<ObjId>{GANGSTER});
  EXPECT_EQ(w.obj(POOL_A).data.life_state(), 3);
  // A copy carries no skills, weapon or squad link.
  World v = gang_world();
  v.obj_mut(SQUAD_A).data.part<formats::save::objects::person::Hood>()->skills.fill(9);
  v.obj_mut(SQUAD_A).links.push_back(Link{"+0xBC", {0, 0, 0}, To{GANGSTER}});
  const auto copy = roster::make_lieutenant_copy(v, SQUAD_A);
  ASSERT_TRUE(copy);
  EXPECT_EQ(v.obj(*copy).data.part<formats::save::objects::person::Hood>()->skills, (std::array<std::uint8_t, 10>{}));
  EXPECT_TRUE(fix_fx::targets(v, *copy, "+0xBC").empty());
  // Refusals.
  World u = gang_world();
  EXPECT_EQ(roster::promote(u, GANG, FREE).error(), sim::gangs::actions::ActionError::NotFound);
  EXPECT_EQ(roster::promote(u, GANG, GANGSTER).error(), sim::gangs::actions::ActionError::NotFound);
  // Index 2 relies on gang_builder filling the gang's lists in the order t1a, t1f_a, hoods_a.
  // Membership of the pool is checked before the class, so the same gangster now gives WrongClass
  // instead of NotFound.
  u.obj_mut(GANG).children[2].ids.push_back(GANGSTER);  // a gangster in the pool
  EXPECT_EQ(roster::promote(u, GANG, GANGSTER).error(), sim::gangs::actions::ActionError::WrongClass);
  EXPECT_FALSE(roster::make_lieutenant(u, ACCOUNTANT));
}

TEST(Roster, TeamNames) {
  World w = gang_world();
  // Two tables hold one name each; bits_24.v[10] picks the table and face the entry.
  const roster::NameTables names = {{{{'B', 'o', 'b'}}, {{'I', 'r', 'i', 's'}}}};
  auto& a = *w.obj_mut(SQUAD_A).data.actor();
  a.face = 0;
  // The expected name is a byte string with a closing zero, which a string_view does not include.
  auto text = [](std::string_view t) {
    std::vector<std::uint8_t> v(t.begin(), t.end());
    v.push_back(0);
    return v;
  };
  EXPECT_EQ(roster::team_name(w, SQUAD_A, names), text("Bob's team"));
  a.bits_24.v[10] = 1;
  // A name ending in s takes only the apostrophe.
  EXPECT_EQ(roster::team_name(w, SQUAD_A, names), text("Iris' team"));
  // Entry 1 is past the end of the table, so there is no name.
  a.face = 1;
  EXPECT_EQ(roster::team_name(w, SQUAD_A, names), std::nullopt);
  a.face = 0;
  // Face 0 is valid again, so the missing name comes from this byte alone.
  a.bits_24.v[11] = 1;
  EXPECT_EQ(roster::team_name(w, SQUAD_A, names), std::nullopt);
}

}  // namespace
