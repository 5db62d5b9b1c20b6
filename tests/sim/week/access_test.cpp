/*
 * Checks the lookups that the week's steps make on a world: who controls a link target, which gang
 * a slot holds, and the small lists built from blocks and business records. The tests start from
 * world(), which returns a fresh value, and change just what they need, so they share no state. A
 * slot that is missing or holds the wrong object ends the process, hence the death test.
 */
#include "sim/week/access.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using sim::map::ctrl_info;
using sim::map::CtrlInfo;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::Null;
using sim::world::object::ObjId;
using sim::world::object::Ref;
using sim::world::object::To;

// Slot 0 holds gang 0; gang 1 is held by no slot; 2 and 3 are squads (the
// first linked to gang 0), 4 a civilian.
World world() {
  std::vector<sim::world::object::Object> objs;
  objs.push_back(world_fx::obj(Class::Gang, 900));
  objs.push_back(world_fx::obj(Class::Gang, 901));
  for (int i = 0; i < 2; ++i) {
    auto o = world_fx::obj(Class::Gangster, 902 + i);
    auto& sq = *o.data.get<Class::Gangster>();
    // The low digit of the flags is the gang number the cases expect: 0x61 gives 1 here, and the
    // gangs' 0x22 and 0x23 give 2 and 3.
    sq.base.base.flags = 0x61;
    sq.base.skills[3] = 4;
    sq.base.skills[9] = 5;
    sq.base.base.wage_paid = 300;
    objs.push_back(std::move(o));
  }
  // Apart from their ids the two squads differ only in this link, so squad 2 resolves to slot 0
  // and squad 3 to none: the slot follows the link, not the gang number.
  objs[2].links.push_back(world_fx::link("+0x74", To{0}));
  objs.push_back(world_fx::obj(Class::Civilian, 904));
  objs[0].data.get<Class::Gang>()->base.flags = 0x22;
  objs[1].data.get<Class::Gang>()->base.flags = 0x23;
  World w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(1);
  w.gang_slots[0].gang = 0;
  return w;
}

TEST(WeekAccess, ControllerOfALinkTarget) {
  const World w = world();
  struct Case {
    Ref target;
    CtrlInfo want;
  };
  const Case cases[] = {
      {Ref(Null{}), {}},
      {Ref(To{2}), {true, 2, 1, true, 1, 0, 4, 5, 300}},
      {Ref(To{3}), {true, 3, 1, true, 1, std::nullopt, 4, 5, 300}},
      {Ref(To{0}), {true, 0, 2, true, 2, 0, 0, 0, 0}},
      {Ref(To{1}), {true, 1, 2, true, 3, std::nullopt, 0, 0, 0}},
      {Ref(To{4}), {true, 4, 3, false, 0, std::nullopt, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ctrl_info(w, c.target), c.want) << sim::world::object::debug(c.target);
}

TEST(WeekAccessDeath, SlotThatHoldsNoGangStops) {
  World w = world();
  // Object 4 is the civilian, so the slot names an object of the wrong class; slot 1 lies past the
  // single slot that world() made.
  w.gang_slots[0].gang = 4;
  EXPECT_DEATH((void)sim::week::gang_data(w, 0), "gang slot holds a gang");
  EXPECT_DEATH((void)sim::week::gang_data(w, 1), "out of range");
}

}  // namespace

namespace {

TEST(WeekAccess, SmallLists) {
  World w = world();
  w.game.city.width = 0;
  std::vector<formats::save::city::Block> blocks(3);
  blocks[1].presence.v[1] = 1;
  blocks[2].presence.v[5] = 1;
  w.game.city.blocks = formats::save::city::Blocks(std::move(blocks));
  // Slot 5 of a world of at most 4 slots is column 1.
  EXPECT_EQ(sim::week::block_flags(w, 5), (std::vector<bool>{false, true, false}));
  w.gang_slots.resize(5);
  EXPECT_EQ(sim::week::block_flags(w, 5), (std::vector<bool>{false, false, true}));
  // With a city width of 0, per_row still comes out as 1.
  const auto t = sim::week::tile_positions(w);
  EXPECT_EQ(t.per_row, 1u);
  EXPECT_EQ(t.counts, (std::vector<std::uint8_t>{25, 25, 25}));
  const std::vector<std::uint32_t> values = {10, 20, 30};
  // An index may repeat.
  EXPECT_EQ(sim::week::three_picks(values, {2, 0, 2}), (std::array<std::uint32_t, 3>{30, 10, 30}));
}

// One record per business record, in order, from the record's own bytes.
TEST(WeekAccess, PlotRecords) {
  World w = world();
  EXPECT_TRUE(sim::week::plot_records(w).empty());
  formats::save::economy::Business a, b;
  a.capacity = 0x80000001u;  // a negative demand keeps its sign
  a.held = 128;
  a.raw_07[4] = 3;
  a.min_land_value = 2;
  a.max_land_value = 9;
  b.raw_07[4] = 9;
  b.min_land_value = 7;
  b.max_land_value = 7;
  w.game.economy.businesses = {a, b};
  using R = sim::economy::lot_build::LotRecord;
  EXPECT_EQ(sim::week::plot_records(w), (std::vector<R>{{static_cast<std::int32_t>(0x80000001u), 128, 3, 2, 9},
                                                         {0, 0, 9, 7, 7}}));
}

}  // namespace
