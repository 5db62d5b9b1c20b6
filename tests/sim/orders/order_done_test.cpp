/*
 * Checks how finishing a squad leader's order changes the world: his takings move on to the
 * lieutenant and the gang, the lieutenant's matching plans are written back, and his slots are
 * released. LtFx prepares the plans, slots and holders, order builds the finished head, and
 * order_done_world_with does the work in a single call. That call changes the world it is given,
 * so a further case starts from a fresh fixture.
 */
#include "sim/orders/order_done.hpp"

#include <gtest/gtest.h>

#include "squad_fx.hpp"

namespace {

using namespace sim::orders::order_done;
using namespace squad_fx;

// Id and serial get the same number. The value 77 is a marker that shows whether the head's value
// was written back.
person::RouteHead order(std::uint8_t type, std::int16_t serial, std::uint16_t flags) {
  person::RouteHead h;
  h.order_type = type;
  h.order_id = h.serial = serial;
  h.value = 77;
  fl::set(h, flags);
  return h;
}

struct LtFx : Fx {
  LtFx() {
    w.obj_mut(LT).links.push_back(world_fx::link("+0x74", To{GANG}));
    auto& r = *w.obj_mut(LT).data.get<Class::Lieutenant>();
    r.base.takings = 40;  // the lieutenant figure
    // The week copies the slots' hours name; a standing order of the same
    // serial stays as it was given.
    r.plans_b.resize(3);
    r.plans_b[0].head.serial = 9;
    r.plans_b[0].plan_id = 1001;
    r.plans_b[1].head.serial = 8;
    r.plans_b[2].head.serial = 9;
    r.plans_b[2].plan_id = 1002;
    r.plans_a.resize(1);
    r.plans_a[0].head.serial = 9;
    r.plans_a[0].plan_id = 1001;
    r.slots.resize(2);
    // Hours hold plan ids: 1001 is the plan of serial 9, while 1003 matches no plan here and has
    // to survive.
    r.slots[0].hours[3] = 1001;
    r.slots[0].hours[4] = 1003;
    r.slots[0].state = 5;
    r.slots[1].state = 5;
    w.obj_mut(LT).links.push_back(world_fx::link("slots.+0", To{2}, {0, 0, 0}));
    w.obj_mut(LT).links.push_back(world_fx::link("slots.+0", To{GANG}, {1, 0, 0}));
    w.obj_mut(LEADER).data.part<person::Type1C>()->takings = 300;
  }
  const person::Type1F& lt() { return *w.obj(LT).data.get<Class::Lieutenant>(); }
};

TEST(OrderDone, TakingsMoveToTheLieutenantAndTheGangBySwitch) {
  for (std::uint8_t sw : {0, 1}) {
    LtFx fx;
    order_done_world_with(fx.w, LEADER, LT, order(18, 9, 0), sw);
    EXPECT_EQ(fx.w.obj(LEADER).data.part<person::Type1C>()->takings, 0u);
    EXPECT_EQ(fx.lt().illegal_takings, 300u);
    // With the switch on, the gang gets the 300 just moved; with it off, the lieutenant's own
    // figure of 40.
    EXPECT_EQ(fx.w.gang_takings[1][0], sw ? 300 : 40);
    EXPECT_EQ(fx.w.gang_takings[1][1], 0);
    EXPECT_EQ(fx.lt().reschedule_asked, 1);
  }
  // The lieutenant's slots are cleaned up after it: a released holder
  // loses his slot.
  LtFx freed;
  freed.w.obj_mut(2).data.part<person::HoodBase>()->flags |= 0x80;
  order_done_world_with(freed.w, LEADER, LT, order(18, 9, 0), 0);
  EXPECT_EQ(freed.w.lt_flags[LT] & 2, 2);
  for (const auto& l : freed.w.obj(LT).links) {
    if (l.field == "slots.+0") { EXPECT_NE(l.target, Ref(To{2})); }
  }
  // Type 18 books in column 0 and type 21 in column 1, while type 0 leaves the 300 with the
  // leader.
  LtFx raid;
  order_done_world_with(raid.w, LEADER, LT, order(21, 9, 0), 1);
  EXPECT_EQ(raid.w.gang_takings[1][1], 300);
  LtFx other;
  order_done_world_with(other.w, LEADER, LT, order(0, 9, 0), 1);
  EXPECT_EQ(other.w.obj(LEADER).data.part<person::Type1C>()->takings, 300u);
}

TEST(OrderDone, PlannedOrdersWriteTheirPlansAndFreeTheirSlots) {
  LtFx fx;
  const auto o = order(7, 9, fl::PLANNED);
  order_done_world_with(fx.w, LEADER, LT, o, 0);
  const auto& r = fx.lt();
  // Copies 0 and 2 share serial 9, so both take the whole head; stopping at the first match would
  // fail here.
  for (std::size_t k : {0u, 2u}) {
    EXPECT_TRUE(sim::world::head_eq(r.plans_b[k].head, o)) << k;
    EXPECT_EQ(r.plans_b[k].settled, 1u);
  }
  EXPECT_EQ(r.plans_b[1].settled, 0u);
  EXPECT_EQ(r.plans_a[0].settled, 0u);
  EXPECT_EQ(r.plans_a[0].head.order_type, 0);
  // The hour of the finished copy is free: the rescheduling does not start
  // the order again.
  EXPECT_FALSE(r.slots[0].hours[3]);
  EXPECT_EQ(r.slots[0].hours[4], std::optional<std::uint32_t>{1003});
  EXPECT_EQ(r.slots[0].state, 0);  // held by member 2
  EXPECT_EQ(r.slots[1].state, 5);  // held by someone outside the squad
}

TEST(OrderDone, SilentOrdersOnlyMarkTheSquadsSlots) {
  for (std::uint16_t extra : {std::uint16_t{0}, fl::BIT_40}) {
    LtFx fx;
    order_done_world_with(fx.w, LEADER, LT, order(7, 9, fl::PLANNED | fl::SILENT | extra), 0);
    const auto& r = fx.lt();
    // The squad's slot goes from 5 to 2, or to 0 when BIT_40 is set as well.
    EXPECT_EQ(r.slots[0].state, extra ? 0 : 2);
    EXPECT_EQ(r.slots[1].state, 5);
    EXPECT_EQ(r.plans_b[0].settled, 0u);
    EXPECT_EQ(r.plans_b[0].head.value.v, 77u);  // the carried value still goes back
    EXPECT_EQ(r.slots[0].hours[3], std::optional<std::uint32_t>{1001});
  }
}

}  // namespace
