/*
 * Checks the walk that ends a lawyer's bribes, first on plain lists and then on a world. An
 * officer is dropped when he stands outside the gang's territory or is more hostile than the
 * watchers inside it allow, with 128 as the limit when there are none. Dropping raises his
 * hostility and clears the mark of the gang's slot. The list version changes its people and
 * assignments in place, while the world version must keep links, payments and marks in step.
 */
#include "sim/ai/lawyer_upkeep.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "formats/save/objects/police.hpp"
#include "sim/gangs/resources.hpp"

namespace {

namespace lu = sim::ai::lawyer_upkeep;
namespace p = formats::save::objects::person;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;

lu::UpkeepPerson at(std::int16_t x, std::int16_t y, std::uint8_t hostility, std::int32_t marks = 0xF) {
  return {marks, x, y, hostility};
}

TEST(LawyerUpkeep, Walk) {
  // The gang holds block (0, 0) of a 4 x 4 grid.
  const auto territory = ai_fx::tiles(4, 4, {{0, 0}});
  // The removed field holds positions in the assignment list as it stands at each removal, not
  // officer numbers. Dropping both entries of {0, 1} gives {0, 0}, because the second entry has
  // moved to position 0 by then. The left field holds the officer indices still assigned.
  struct Row {
    const char* name;
    std::vector<lu::UpkeepPerson> watchers;
    std::vector<lu::UpkeepPerson> bribed;
    std::vector<std::size_t> assignment;
    std::vector<std::size_t> removed;
    std::vector<std::uint8_t> hostility;
    std::vector<std::size_t> left;
  };
  // Tiles become blocks through a division by 5 that truncates toward zero: -2 / 5 is 0, inside,
  // and -5 / 5 is -1, outside. A dropped officer's hostility is multiplied by 4 and capped, so 10
  // becomes 40, and 70 gives 280, held at 255.
  const std::vector<Row> rows = {
      {"no watchers: 129 is dropped, 128 kept", {}, {at(1, 1, 129), at(2, 2, 128)}, {0, 1}, {0}, {255, 128}, {1}},
      {"tile (-2, -2) lies in block (0, 0)", {}, {at(-2, -2, 10), at(-5, 0, 10)}, {0, 1}, {1}, {10, 40}, {0}},
      {"hostility 70 dropped to 255, 10 outside to 40",
       {},
       {at(13, 3, 70), at(7, 7, 10)},
       {0, 1},
       {0, 0},
       {255, 40},
       {}},
      // Watchers outside the territory do not count; inside they may outweigh.
      {"watchers as hostile keep the bribe", {at(1, 1, 200), at(9, 9, 0)}, {at(2, 2, 200)}, {0}, {}, {200}, {0}},
      {"watchers less hostile", {at(1, 1, 150), at(2, 1, 149)}, {at(2, 2, 150)}, {0}, {0}, {255}, {}},
      // Two entries for one officer: one removed per pass of the walk.
      {"two entries, one officer", {}, {at(9, 9, 10), at(1, 1, 0)}, {0, 1, 0}, {0, 1}, {160, 0}, {1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto bribed = r.bribed;
    auto assignment = r.assignment;
    EXPECT_EQ(lu::lawyer_upkeep(territory, 2, r.watchers, bribed, assignment), r.removed);
    EXPECT_EQ(assignment, r.left);
    for (std::size_t k = 0; k < bribed.size(); ++k) {
      EXPECT_EQ(bribed[k].hostility, r.hostility[k]) << k;
      // A changed hostility stands for a drop here, so no row may drop an officer who starts at 0
      // or 255, values that the raise leaves alone. The call is for slot 2, hence 0xF without bit
      // 2 is 0xB.
      const bool dropped = bribed[k].hostility != r.bribed[k].hostility;
      EXPECT_EQ(bribed[k].bribed_by, dropped ? 0xB : 0xF) << k;
    }
  }
  // Slots 4 and above keep the marks.
  auto bribed = std::vector<lu::UpkeepPerson>{at(9, 9, 10)};
  auto assignment = std::vector<std::size_t>{0};
  lu::lawyer_upkeep(territory, 5, {}, bribed, assignment);
  EXPECT_EQ(bribed[0].bribed_by, 0xF);
}

TEST(LawyerUpkeep, BribeMarksByClass) {
  ai_fx::Gangs f;
  p::Type11 cop;
  cop.bits_90 = 0x5;
  p::Type13 agent;
  // The agent's marks are three separate bytes, lowest first, so {1, 2, 3} reads as 0x030201.
  // Writing 0xABCDEF12 below keeps just the low 24 bits.
  agent.bits_90 = {1, 2, 3};
  const ObjId c = f.w.add_object(Class::Policeman, ObjData(cop));
  const ObjId a = f.w.add_object(Class::FbiAgent, ObjData(agent));
  EXPECT_EQ(lu::bribe_marks(f.w, c), 0x5u);
  EXPECT_EQ(lu::bribe_marks(f.w, a), 0x030201u);
  EXPECT_EQ(lu::bribe_marks(f.w, f.pool[0]), 0u);
  lu::set_bribe_marks(f.w, a, 0xABCDEF12);
  EXPECT_EQ(lu::bribe_marks(f.w, a), 0xCDEF12u);
  const auto flags = f.w.obj(f.pool[0]).data.part<p::HoodBase>()->flags;
  lu::set_bribe_marks(f.w, f.pool[0], 0xFF);
  EXPECT_EQ(f.w.obj(f.pool[0]).data.part<p::HoodBase>()->flags, flags);
}

TEST(LawyerUpkeep, OnTheWorld) {
  ai_fx::Gangs f;
  f.gang().grid_b = ai_fx::tiles(4, 4, {{0, 0}});
  // Officer A at (12, 12), outside, hostility 10; officer B inside, 50.
  const auto officer = [&](std::int16_t x, std::int16_t y, std::uint8_t hostility) {
    p::Type11 cop;
    cop.base.base.base.base.pos = {x, y, 0, 0};
    cop.base.base.base.hostility[0] = hostility;
    cop.bits_90 = 0x3;
    return f.w.add_object(Class::Policeman, ObjData(cop));
  };
  const ObjId a = officer(12, 12, 10), b = officer(2, 2, 50);
  p::Type1B lawyer;
  lawyer.pairs = {{100, 0}, {200, 0}, {300, 0}};
  const ObjId l = f.w.add_object(Class::Lawyer, ObjData(lawyer), Owner{f.ids.gang, "t1b"});
  // The first number of a link's key is the index of its pair, so officer A is paid through pairs
  // 0 and 2 and B through pair 1. When A's two bribes go, B must keep the payment of 200, which
  // shows that pairs and links are removed together.
  for (const auto& [i, who] : std::vector<std::pair<std::uint32_t, ObjId>>{{0, a}, {1, b}, {2, a}})
    f.w.obj_mut(l).links.push_back({"pairs.+4", {i, 0, 0}, sim::world::object::To{who}});
  f.w.reindex();
  const auto rng = f.w.rng.state;
  lu::lawyer_upkeep_world(f.w, 0);
  EXPECT_EQ(f.w.rng.state, rng);  // no draws
  const auto left = sim::gangs::resources::bribes(f.w, l);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].official, b);
  EXPECT_EQ(left[0].pair.payment, 200u);
  EXPECT_EQ(f.w.obj(a).data.actor()->hostility[0], 160);  // 10, 40, 160
  EXPECT_EQ(lu::bribe_marks(f.w, a), 0x2u);
  EXPECT_EQ(lu::bribe_marks(f.w, b), 0x3u);
  // No lawyer: nothing happens.
  ai_fx::Gangs none;
  lu::lawyer_upkeep_world(none.w, 0);
}

}  // namespace
