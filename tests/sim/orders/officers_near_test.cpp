// Officers near a squad on a street city: the counts over the running
// world, as the violent steps and the squad reactions ask them.
#include <gtest/gtest.h>

#include "sim/combat/support/gang_street.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/gangster_react.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/fight/strike.hpp"
#include "sim/world/order_flags.hpp"

namespace {

namespace go = sim::orders::gangster_orders;
namespace rec = formats::save::objects::person;
namespace fl = sim::world::order_flags;
using gang_street::SQUAD;
using gang_street::Class;
using gang_street::ObjId;
using gang_street::Person;

struct Fx : gang_street::GangStreet {
  std::vector<ObjId> sq = squad(5, 5, 1, 3);
  Person leader(std::uint16_t flags = 0) {
    Person p = load(sq[0]);
    p.head = rec::RouteHead{};
    p.head->order_type = 25;
    fl::set(*p.head, flags);
    return p;
  }
  ObjId officer(std::int16_t x, std::int16_t y) { return person(Class::PoliceSquad, 0x12, x, y, 0); }
};

TEST(OfficersNear, OverTheStreet) {
  struct Case {
    const char* name;
    bool officer;
    std::int16_t x;
    bool target;
    std::uint16_t flags;
    bool near;
  };
  const std::vector<Case> cases{
      {"none", false, 7, false, 0, false},
      {"in sight", true, 7, false, 0, true},
      {"ten tiles", true, 15, false, 0, true},
      {"eleven tiles", true, 16, false, 0, false},
      {"the order's own target", true, 7, true, 0, false},
      {"a priority order", true, 7, false, fl::PRIORITY, false},
  };
  for (const auto& c : cases) {
    Fx fx;
    const ObjId cop = c.officer ? fx.officer(c.x, 5) : 0;
    if (c.target) fx.w.obj_mut(fx.sq[0]).links.push_back(world_fx::link("route.+0x1C", world_fx::To{cop}));
    Person p = fx.leader(c.flags);
    EXPECT_EQ(sim::orders::fight::officers_near(p, fx.w, fx.run, p.pos), c.near) << c.name;
  }
  // Without an order nobody is left out; a dead target counts as none.
  Fx fx;
  const ObjId cop = fx.officer(7, 5);
  Person p = fx.load(fx.sq[0]);
  p.head.reset();
  EXPECT_TRUE(go::officers_near(fx.w, fx.run, p, p.pos, cop));
  Person q = fx.leader();
  EXPECT_FALSE(go::officers_near(fx.w, fx.run, q, q.pos, cop));
  fx.w.obj_mut(fx.sq[0]).links.push_back(world_fx::link("route.+0x1C", world_fx::To{cop}));
  fx.w.obj_mut(cop).data.actor()->bits_24b = 1;
  EXPECT_TRUE(sim::orders::fight::officers_near(q, fx.w, fx.run, q.pos));
}

// The reactions on the running world's counts: a squad of four facing one
// officer takes a kill order on him; alone, the leader's squad runs.
TEST(OfficersNear, SquadReactionOverTheWorld) {
  Fx fx;
  const ObjId cop = fx.officer(7, 5);
  Person p = fx.leader();
  p.head->order_type = 0;
  go::fight_officers(p, fx.w, fx.run, cop);
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_type, 26);

  auto counts = go::world_counts(fx.w, fx.run, sim::world::Pos::from_saved(p.pos));
  EXPECT_EQ(counts->ent_of(cop).type_code, 0x12);
  EXPECT_TRUE(counts->line_of_sight(sim::world::Pos::centre(5, 5), sim::world::Pos::centre(7, 5)));
}

// A bomb thrown from the street, at the moment the squad stands ready: an
// officer in sight makes the squad wait on a long stand after one draw;
// without him the throw is set up with the short stand.
TEST(OfficersNear, StreetBombWaitsForTheOfficerToGo) {
  for (const bool officer : {true, false}) {
    Fx fx;
    if (officer) fx.officer(8, 5);
    for (std::size_t i = 1; i < fx.sq.size(); ++i) {  // the squad stands together
      Person m = fx.load(fx.sq[i]);
      auto g = sim::world::goals::Goal::make(sim::world::goals::kind::STAND);
      g.set_u8(10, 1);
      m.goals.push_back(g);
      fx.run.store(fx.w, m);
    }
    Person p = fx.leader();
    p.head->pos_14 = {6, 5, 48, 48};
    sim::orders::order_state::set_phase(*p.head, 1);
    const auto before = fx.w.rng.state;
    sim::orders::fight::attack_step(p, fx.w, fx.run, 25);
    ASSERT_TRUE(p.head);
    EXPECT_EQ(sim::orders::order_state::phase(*p.head), officer ? 1 : 2) << officer;
    ASSERT_FALSE(p.goals.empty()) << officer;
    EXPECT_EQ(p.goals.front().kind(), sim::world::goals::kind::STAND) << officer;
    EXPECT_EQ(p.goals.front().u16(8), officer ? 166 : 32) << officer;
    if (officer) {  // one draw: the start of the stand
      EXPECT_EQ(fx.w.rng.state, before * 214013u + 2531011u);
    }
  }
}

}  // namespace
