/*
 * Checks how the gang AI rates jobs and people before it hands out weapons, and how a weapon is
 * set on a person. The cases share one small world in which two gangs each hold one block. Its
 * territory grids are computed first, then passed to the risk and danger functions along with the
 * slot of the asking gang. The person and lieutenant scores build on those job values. The weapon
 * cases compare the world's random generator before and after the call, so a changed number of
 * draws fails as surely as a wrong result.
 */
#include "sim/ai/gang_ai_arm.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "sim/plans/areas.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace {

namespace arm = sim::ai::gang_ai_arm;
namespace p = formats::save::objects::person;
using plans_fx::Class;
using plans_fx::ObjData;
using plans_fx::ObjId;
using plans_fx::Owner;
using sim::world::object::Link;
using sim::world::object::To;

// The small world with a second gang in slot 1; gang 0 holds block (1, 1),
// gang 1 block (2, 2).
struct Armed {
  // Must stay declared before w: members initialise in declaration order, and w's initialiser is
  // handed the address of ids.
  plans_fx::Ids ids;
  plans_fx::World w = plans_fx::world(&ids);
  ObjId rival_gang = 0;

  Armed() {
    p::Gang g;
    g.gang_index = 1;
    rival_gang = w.add_object(Class::Gang, ObjData(g));
    sim::world::GangSlot slot;
    slot.gang = rival_gang;
    w.gang_slots.push_back(slot);
    own(ids.gang, 1, 1);
    own(rival_gang, 2, 2);
  }
  // Block coordinates, not tiles. The grid is allocated on the first call for a gang, and later
  // calls add blocks to it.
  void own(ObjId gang, std::int32_t bx, std::int32_t by) {
    auto& grid = w.obj_mut(gang).data.get<Class::Gang>()->grid_b;
    if (grid.w == 0) grid = sim::plans::galloc(4, 4);
    sim::world::gset(grid, bx, by);
  }
  static p::RouteHead head(std::uint8_t type, std::int16_t x, std::int16_t y) {
    p::RouteHead h;
    h.order_type = type;
    h.pos_14 = formats::save::objects::Pos{x, y, 48, 48};
    return h;
  }
};

// A block is five tiles wide, so tile (6, 6) lies in block (1, 1), (12, 12) in (2, 2) and (17, 2)
// in (3, 0). The risk is 1 on the asker's own block, 2 on another gang's and 3 where neither
// applies.
TEST(ArmRisk, TerritoryOfTheJob) {
  Armed a;
  const auto grids = arm::territory_grids(a.w);
  ASSERT_EQ(grids.size(), 2u);
  const sim::plans::BitGrid none;
  struct Row {
    const char* name;
    std::uint8_t type;
    std::int32_t x, y;
    std::optional<arm::TilePos> target;
    std::uint32_t slot;
    std::uint8_t risk;
  };
  for (const Row& r : {Row{"own block", 2, 6, 6, std::nullopt, 0, 1}, Row{"a rival's block", 2, 12, 12, std::nullopt, 0, 2},
                      Row{"nobody's", 2, 17, 2, std::nullopt, 0, 3},
                      Row{"slot 5: gang 0's block is another's", 2, 6, 6, std::nullopt, 5, 2},
                      Row{"tail: the target's block", 19, 17, 2, arm::TilePos{12, 12}, 0, 2},
                      Row{"tail without target: an area test", 19, 12, 12, std::nullopt, 0, 3},
                      Row{"a type of no test", 3, 6, 6, std::nullopt, 0, 3},
                      Row{"a type above 31", 40, 6, 6, std::nullopt, 0, 3},
                      Row{"off the map", 2, -6, 6, std::nullopt, 0, 3}}) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(arm::order_risk(r.type, r.x, r.y, none, r.target, r.slot, grids), r.risk);
  }
  // An area order: the area against the grids.
  auto area = sim::plans::galloc(4, 4);
  sim::world::gset(area, 2, 2);
  EXPECT_EQ(arm::order_risk(7, 0, 0, area, std::nullopt, 0, grids), 2);
  EXPECT_EQ(arm::order_risk(7, 0, 0, area, std::nullopt, 1, grids), 1);
  EXPECT_EQ(arm::order_risk(7, 0, 0, area, std::nullopt, 0, {}), 3);
}

// Each job adds a base for its type and a surcharge for its block: 1 on own ground, 5 on a
// rival's, 2 on nobody's. The four routes sum to 75.
TEST(ArmScores, DangerOfQueuedJobs) {
  Armed a;
  const auto grids = arm::territory_grids(a.w);
  auto& routes = a.w.obj_mut(a.ids.hoods[0]).data.part<p::HoodBase>()->routes;
  routes.push_back(p::Route{Armed::head(1, 6, 6), {}});    // 5 + own 1
  routes.push_back(p::Route{Armed::head(23, 12, 12), {}});  // 30 + 2: an ambush takes no block test
  routes.push_back(p::Route{Armed::head(26, 17, 2), {}});   // 20 + 2
  routes.push_back(p::Route{Armed::head(21, 12, 12), {}});  // 10 + a rival's 5
  EXPECT_EQ(arm::person_danger(a.w, a.ids.hoods[0], 0, grids), 6 + 32 + 22 + 15);
  EXPECT_EQ(arm::person_danger(a.w, a.ids.car, 0, grids), 0);
  auto h = Armed::head(26, 17, 2);
  // With this bit set, the same type 26 job on nobody's block drops from 22 to 12.
  h.bits_0c[0] = 0x10;
  EXPECT_EQ(arm::job_danger(h, std::nullopt, 0, grids), 12);
}

// Slot hours: empty hours are skipped and an hour of the plan taken last is
// merged into it, across slots too.
TEST(ArmScores, LieutenantAndSlots) {
  Armed a;
  const ObjId lt = a.ids.lt_a;
  auto& r = *a.w.obj_mut(lt).data.get<Class::Lieutenant>();
  r.base.base.skills[7] = 3;
  for (std::uint32_t id : {7u, 8u, 9u}) {
    p::Plan plan;
    plan.head = Armed::head(id == 7 ? 1 : id == 8 ? 14 : 21, 17, 2);  // nobody's: +2
    plan.plan_id = id;
    r.plans_b.push_back(plan);
  }
  r.slots.resize(2);
  const std::optional<std::uint32_t> none;
  // The empty hour 2 does not clear the remembered plan, so the 7 in hour 3 is not counted again
  // and the first hood gets 7 + 22 = 29. Hour 0 of the next slot repeats plan 8, which leaves the
  // second hood with plan 9 alone.
  r.slots[0].hours[0] = 7;
  r.slots[0].hours[1] = 7;
  r.slots[0].hours[2] = none;
  r.slots[0].hours[3] = 7;
  r.slots[0].hours[4] = 8;
  r.slots[1].hours[0] = 8;
  r.slots[1].hours[1] = 9;
  // The first index of the link is the slot whose hours the linked hood is scored by.
  a.w.obj_mut(lt).links.push_back(Link{"slots.+0", {0, 0, 0}, To{a.ids.hoods[0]}});
  a.w.obj_mut(lt).links.push_back(Link{"slots.+0", {1, 0, 0}, To{a.ids.hoods[1]}});
  a.w.obj_mut(a.ids.hoods[1]).data.part<p::Hood>()->skills[7] = 4;
  a.w.obj_mut(lt).children.push_back(sim::world::object::ChildList{"hoods", {a.ids.hoods[2]}});

  const auto got = arm::lieutenant_scores(a.w, 0, lt);
  const std::vector<arm::ArmEntry> want = {
      {0 + 3 + 20, static_cast<std::int32_t>(lt)},
      {0, static_cast<std::int32_t>(a.ids.hoods[2])},
      {(5 + 2) + (20 + 2), static_cast<std::int32_t>(a.ids.hoods[0])},  // plans 7 and 8
      {(10 + 2) + 4, static_cast<std::int32_t>(a.ids.hoods[1])},       // plan 9 only
  };
  // Order counts too: the lieutenant, then his child hood without a slot, then the slots' hoods.
  EXPECT_EQ(got, want);

  // The memory handed in: a last hour of plan 7 skips the first slot's 7s.
  std::optional<std::uint32_t> last = 7;
  const auto carried = arm::lieutenant_scores_from(a.w, 0, lt, last);
  EXPECT_EQ(carried[2].a, 20 + 2);
  EXPECT_EQ(last, 9u);
}

TEST(ArmWeapons, SetWeapon) {
  struct Row {
    std::uint8_t code, kept;
    bool draws;
  };
  for (const Row& r : {Row{2, 2, true}, Row{1, 1, true}, Row{10, 10, false}, Row{9, 9, false}, Row{7, 0, false},
                      Row{0, 0, false}}) {
    SCOPED_TRACE(int{r.code});
    Armed a;
    const ObjId h = a.ids.hoods[0];
    // The low two bits hold the level here as well: 0x0107 becomes 0x0104 plus the level.
    a.w.obj_mut(h).data.entity()->sprite = 0x0107;
    // A squad leader's flags with both level bits set: the level replaces
    // the two low bits, the rest of the word stays.
    auto& flags = a.w.obj_mut(h).data.part<p::Hood>()->base.base.bits_64;
    flags = sim::world::flags64_to_saved(3u | 6u << 2 | 1u << 19);
    const auto rng = a.w.rng;
    arm::set_weapon(a.w, h, r.code);
    EXPECT_EQ(plans_fx::draws_between(rng, a.w.rng), r.draws ? 1 : 0);
    // Repeats the generator's next step from the state saved before the call. The remainder by 3
    // plus 1 gives a level from 1 to 3, while codes that make no draw leave level 0.
    const std::uint8_t level = r.draws ? static_cast<std::uint8_t>(((rng.state * 214013u + 2531011u) >> 16 & 0x7FFF) % 3 + 1) : 0;
    EXPECT_EQ(a.w.obj(h).data.part<p::Hood>()->weapon, r.kept);
    EXPECT_EQ(a.w.obj(h).data.entity()->sprite, 0x0104 + level);
    EXPECT_EQ(sim::world::flags64_from_saved(a.w.obj(h).data.part<p::Hood>()->base.base.bits_64),
              (6u << 2 | 1u << 19) | level);
  }
  // Another class: the draw is made, nothing changes.
  Armed a;
  const ObjId acc = a.w.add_object(Class::Accountant, ObjData(p::Type1A{}), Owner{a.ids.gang, "t1a"});
  const auto before = a.w.obj(acc);
  const auto rng = a.w.rng;
  arm::set_weapon(a.w, acc, 3);
  EXPECT_EQ(plans_fx::draws_between(rng, a.w.rng), 1);
  EXPECT_EQ(a.w.obj(acc), before);
}

}  // namespace
