/*
 * Runs the weekly pass over a gang's member lists and over a single lieutenant, then reads the
 * outcome from two places: the counters in the week record and the changed world. Membership is
 * held twice, as an id in the parent's child list and as an owner on the member, so tests that
 * move someone edit both. Lists that would bring other members into a pass are erased first, which
 * keeps the counters down to the case at hand.
 */
#include "sim/plans/lt_week.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/roster_fx.hpp"
#include "sim/orders/order_report/order_report.hpp"
#include "sim/people/stubs.hpp"

namespace {

using namespace roster_fx;
namespace lw = sim::plans::lt_week;
using F = sim::gangs::takings::MemberWeekRecord::Field;

// Sets the loyalty once per test. A test that swaps in a fresh city_gang() loses it and has to set
// it again where the pass depends on it.
struct LtWeek : ::testing::Test {
  World w = city_gang();
  LtWeek() {
    for (ObjId id = GANG; id <= ACCOUNTANT; ++id) hood_part(w.obj_mut(id)).loyalty = 200;
  }
  roster_fx::rec::Actor& actor(ObjId id) { return *w.obj_mut(id).data.actor(); }
};

TEST_F(LtWeek, APoolMemberInAnotherStateIsRetired) {
  actor(POOL_A).bits_24b = 2;
  // Without this list the gang has no lieutenants to run, so the one retirement counted is the
  // pool member's.
  w.obj_mut(GANG).children.erase(std::remove_if(w.obj_mut(GANG).children.begin(), w.obj_mut(GANG).children.end(),
                                                [](const ChildList& l) { return l.field == "t1f_a"; }),
                                 w.obj_mut(GANG).children.end());
  sim::gangs::takings::MemberWeekRecord r;
  lw::gang_lists_week(w, 0, false, false, r);
  EXPECT_EQ(r[F::RETIRED], 1u);
  // Retirement changes the state from 2 to 3 and leaves the object in the world.
  EXPECT_EQ(w.obj(POOL_A).data.life_state(), 3);
}

TEST_F(LtWeek, JailMembersAreFreedUnlessHeld) {
  struct Case {
    std::uint8_t state;
    bool held;
    bool released;
  };
  // Being held is what decides: states 0 and 1 are both freed without the 0x80 flag, and state 1
  // stays with it.
  for (const Case c : {Case{1, false, true}, Case{1, true, false}, Case{0, false, true}}) {
    World fresh = city_gang();
    std::swap(w, fresh);
    for (ObjId id = GANG; id <= ACCOUNTANT; ++id) hood_part(w.obj_mut(id)).loyalty = 200;
    auto& kids = w.obj_mut(GANG).children;
    std::erase_if(kids, [](const ChildList& l) { return l.field == "t1f_a" || l.field == "hoods_a"; });
    kids.push_back(ChildList{"hoods_b", {POOL_A}});
    // The owner must agree with the list filled above. It is also what the check reads, so
    // "hoods_a" can appear there only if the pass moved him.
    w.obj_mut(POOL_A).owner = sim::world::object::Owner{GANG, "hoods_b"};
    actor(POOL_A).bits_24b = c.state;
    if (c.held) hood_part(w.obj_mut(POOL_A)).flags |= 0x80;
    sim::gangs::takings::MemberWeekRecord r;
    lw::gang_lists_week(w, 0, false, false, r);
    EXPECT_EQ(w.obj(POOL_A).owner->field, c.released ? "hoods_a" : "hoods_b") << int{c.state} << c.held;
    EXPECT_EQ(r[F::RELEASED], c.released ? 1u : 0u);
    if (c.released) { EXPECT_EQ(actor(POOL_A).bits_24b, 0); }
  }
}

TEST_F(LtWeek, PlanDrops) {
  struct Case {
    const char* name;
    std::uint8_t type, men;
    std::size_t squad;  // hoods in the lieutenant's "hoods_a"
    bool area, head, target_removed;
    bool dropped;
  };
  // The lieutenant counts as a man himself: four men need three hoods, and with two the plan goes.
  // A head spares the type 15 plan from that count, and type 3 passes with no hoods and no area.
  const Case cases[] = {
      {"type 7, four men, squad of two", 7, 4, 2, true, false, false, true},
      {"type 7, four men, squad of three", 7, 4, 3, true, false, false, false},
      {"type 7 without an area", 7, 1, 3, false, false, false, true},
      {"type 15, too few men, a head", 15, 9, 2, true, true, false, false},
      {"type 15, too few men, no head", 15, 9, 2, true, false, false, true},
      {"type 3 always kept", 3, 9, 0, false, false, false, false},
      {"a removed target", 3, 0, 2, true, false, true, true},
  };
  for (const Case& c : cases) {
    World fresh = city_gang();
    std::swap(w, fresh);
    auto& lt = *w.obj_mut(LT).data.get<Class::Lieutenant>();
    roster_fx::rec::Plan p;
    p.head.order_type = c.type;
    p.head.men = c.men;
    // One row of eight cells: 0x10 sets cell (3, 0). The cases without an area have a grid of the
    // same size with no cell set.
    p.head.grid_28 = {8, 1, formats::save::objects::GridBytes({static_cast<std::uint8_t>(c.area ? 0x10 : 0)})};
    p.plan_id = 77;
    lt.plans_a = {p};
    auto& kids = w.obj_mut(LT).children;
    // The list is emptied but kept, because the loop below adds the squad only to a list that
    // already exists.
    for (auto& l : kids)
      if (l.field == "hoods_a") l.ids.clear();
    // The lieutenant's gangsters are taken out so that the squad size is given by the hoods alone.
    std::erase_if(kids, [](const ChildList& l) { return l.field == "type1c"; });
    const std::vector<ObjId> squad = {SQUAD_A, SQUAD_B, POOL_B};
    for (std::size_t i = 0; i < c.squad; ++i) {
      for (auto& l : kids)
        if (l.field == "hoods_a") l.ids.push_back(squad[i]);
      w.obj_mut(squad[i]).owner = sim::world::object::Owner{LT, "hoods_a"};
    }
    if (c.head) w.obj_mut(LT).links.push_back(Link{"plans_a.head", {0, 0, 0}, To{FREE}});
    // Each case has this target link, and what differs is whether LED is marked dead.
    w.obj_mut(LT).links.push_back(Link{"plans_a.+0x58", {0, 0, 0}, To{LED}});
    if (c.target_removed) w.dead.insert(LED);
    // A gone lieutenant: the week ends with his retirement, after the drops.
    actor(LT).bits_24b = 1;
    sim::gangs::takings::MemberWeekRecord r;
    lw::lieutenant_week(w, 0, LT, false, false, r);
    EXPECT_EQ(r[F::PLANS_DROPPED], c.dropped ? 1u : 0u) << c.name;
    EXPECT_EQ(r[F::LIEUTENANTS_RETIRED], 1u) << c.name;
    EXPECT_EQ(r[F::DIVERGENCES], 0u) << c.name;  // the reports noted nothing
  }
}

TEST_F(LtWeek, MarksOnlyWhileTraced) {
  std::erase_if(w.obj_mut(GANG).children, [](const ChildList& l) { return l.field == "t1f_a"; });
  sim::gangs::takings::MemberWeekRecord r;
  lw::gang_lists_week(w, 0, false, false, r);
  // The same pass has just run without a trace, so marks are not collected until trace_start().
  EXPECT_TRUE(lw::trace_take().empty());
  lw::trace_start();
  lw::gang_lists_week(w, 0, false, false, r);
  std::vector<std::string> texts;
  for (const auto& [t, state] : lw::trace_take()) texts.push_back(t);
  // The marks follow the order of the passes. "lieutenants" is there although that list was
  // erased, so a pass is marked even with nobody in it.
  EXPECT_EQ(texts, (std::vector<std::string>{"pool", "candidates", "jail", "lieutenants", "gangsters"}));
}

}  // namespace

namespace {

TEST_F(LtWeek, AGangGangsterNotPostedBecomesAHood) {
  for (const bool gw10 : {false, true}) {
    World fresh = city_gang();
    std::swap(w, fresh);
    for (ObjId id = GANG; id <= ACCOUNTANT; ++id) hood_part(w.obj_mut(id)).loyalty = 200;
    // The gangster and his hood LED move from the lieutenant to the gang's "t1c".
    auto& kids = w.obj_mut(GANG).children;
    std::erase_if(kids, [](const ChildList& l) { return l.field == "t1f_a" || l.field == "hoods_a"; });
    kids.push_back(ChildList{"t1c", {GANGSTER}});
    w.obj_mut(GANGSTER).owner = sim::world::object::Owner{GANG, "t1c"};
    w.obj_mut(GANGSTER).links.push_back(Link{"+0x154", {0, 0, 0}, To{FREE}});
    actor(GANGSTER).bits_24b = 3;
    w.obj_mut(GANGSTER).data.get<Class::Gangster>()->squad_flags = 1;  // posted, but replaced
    // The switch belongs to the world, so it is set after the swap; set earlier, it would leave
    // with the old world.
    w.faults.set("GW10", gw10);
    sim::gangs::takings::MemberWeekRecord r;
    lw::gang_lists_week(w, 0, false, false, r);
    EXPECT_EQ(r[F::GANGSTERS_TO_HOODS], 1u) << gw10;
    // With GW10 the gangster's hood goes to the pool first.
    EXPECT_EQ(w.obj(LED).owner->id == GANG, gw10) << gw10;
  }
}

// The lieutenant's week counts every note of his reports as a divergence:
// here his plan's scan lists two business owners who lack the saved bit byte.
TEST_F(LtWeek, TheReportsNotesAreDivergences) {
  const ObjId owners[] = {FREE, OFFERED};
  for (std::uint32_t i = 0; i < 2; ++i) {
    const std::uint32_t x = 7 + i;
    auto& t = city_fx::tile(w, x, 2);
    t.kind = 3, t.a = static_cast<std::int32_t>(x % 5), t.b = 2;  // its own anchor
    w.obj_mut(owners[i]).data.entity()->kind = 15;                 // a business owner
    actor(owners[i]).bits_24.v.resize(12);
    // The second number is the tile's place in its 5 by 5 block, counted by rows: (7, 2) gives 2 x
    // 5 + 2 = 12 and (8, 2) gives 13.
    w.tile_links.push_link({1, static_cast<std::uint8_t>(x % 5 + 10), To{owners[i]}, {}});
  }
  roster_fx::rec::Plan plan;
  plan.head.order_type = 19;
  plan.settled = plan.started = 1;
  std::vector<std::uint8_t> bits(50, 0);
  // Bits run by rows from the top bit of each byte. Tile (7, 2) is bit 2 x 20 + 7 = 47, the last
  // of byte 5, and (8, 2) is bit 48, the first of byte 6.
  bits[5] = 0x01, bits[6] = 0x80;  // tiles (7, 2) and (8, 2) of a 20 x 20 grid
  plan.head.grid_28 = {20, 20, formats::save::objects::GridBytes(bits)};
  w.obj_mut(LT).data.get<Class::Lieutenant>()->plans_b = {plan};
  sim::gangs::takings::MemberWeekRecord r;
  lw::lieutenant_week(w, 0, LT, false, false, r);
  // One note for each of the two owners.
  EXPECT_EQ(r[F::DIVERGENCES], 2u);
}

}  // namespace
