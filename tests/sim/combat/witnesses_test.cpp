/*
 * Builds small street cities, places civilians and a hood on their tiles, and checks who becomes a
 * witness to a crime and what that does to the event. The fixture keeps one crime event as object
 * 0, which find_witnesses fills with links and extra evidence and thin later trims. The last test
 * runs the whole path through commit_simple, which makes its own event. Copies of the generator
 * taken beforehand show how many random draws each step costs.
 */
#include <gtest/gtest.h>

#include "sim/combat/crime_commit/events.hpp"
#include "sim/combat/support/street_run.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/people/order_chain.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace world_fx;
using namespace sim::combat::crime_commit;
using sim::people::order_chain::flags64;
using sim::people::order_chain::WITNESS_BIT;

// A 20 x 20 tile city of one tile kind with crime event 0 of evidence 100.
struct Fx : street_run::StreetRun {
  // The event has to be the first object added, since the tests and witnesses() address it as
  // object 0.
  explicit Fx(std::uint8_t kind = 0) : StreetRun(4, 4, kind) {
    auto e = world_fx::blank(Class::CrimeEvent);
    e.get<Class::CrimeEvent>()->evidence = 100;
    w.add_object(Class::CrimeEvent, e);
  }
  // A civilian at (x, y) feeling hostility and fear toward gang 1.
  ObjId civilian(std::int16_t x, std::int16_t y, std::uint8_t hostility = 100, std::uint8_t fear = 10,
                 Class c = Class::Civilian) {
    auto o = world_fx::person(c, x, y);
    // Index 1 matches the gang number the tests pass to find_witnesses. The defaults give a margin
    // of 100 - 10 = 90, enough to testify.
    o.data.actor()->hostility[1] = hostility;
    o.data.actor()->fear[1] = fear;
    const ObjId id = w.add_object(c, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }
  std::vector<ObjId> witnesses() const { return sim::law::court_week::linked(w, 0, "+0x1C"); }
};

TEST(Witnesses, CiviliansInReachWhoHateMoreThanFear) {
  Fx fx;
  const ObjId near = fx.civilian(10, 10);
  // Five tiles off on both axes, so reach is a square and not a circle: the corner still counts.
  const ObjId edge = fx.civilian(15, 5);
  fx.civilian(16, 10);         // one tile too far
  fx.civilian(10, 11, 74, 10);  // hostility only 64 above fear
  fx.civilian(9, 10, 100, 10, Class::Hood);
  const ObjId marked = fx.civilian(11, 10);
  sim::people::order_chain::set_flags64(fx.w, marked, WITNESS_BIT);  // a witness of another crime
  const auto before = fx.w.rng;
  ASSERT_TRUE(find_witnesses(fx.w, fx.run, 0, 1, 10, 10, 3));  // open street: radius 5
  EXPECT_EQ(fx.witnesses(), (std::vector<ObjId>{near, edge}));
  // Each witness adds a quarter of the evidence so far, rounded down: 100 + 25 = 125, then 125 / 4
  // = 31 gives 156.
  EXPECT_EQ(fx.w.obj(0).data.get<Class::CrimeEvent>()->evidence, 156u);  // 100 + 25, + 31
  EXPECT_EQ(flags64(fx.w, near) & WITNESS_BIT, WITNESS_BIT);
  EXPECT_EQ(fx.w.rng, before);
}

TEST(Witnesses, SixAtMostThenThinnedToFour) {
  Fx fx;
  // Columns 8 to 14 on row 12 all lie within five tiles of (10, 10), so the cap and not the
  // distance drops the seventh.
  for (std::int16_t k = 0; k < 7; ++k) fx.civilian(static_cast<std::int16_t>(8 + k), 12);
  ASSERT_TRUE(find_witnesses(fx.w, fx.run, 0, 1, 10, 10, 3));
  EXPECT_EQ(fx.witnesses().size(), 6u);
  auto rng = fx.w.rng;
  thin(fx.w, 0, 0);
  // Two steps of the copied generator must match the world's: going from six witnesses to four
  // costs two draws.
  rng.next();
  rng.next();
  EXPECT_EQ(fx.w.rng, rng);
  EXPECT_EQ(fx.witnesses().size(), 4u);
}

TEST(Witnesses, CentreOffTheMapOrOnAnUnsearchedKind) {
  Fx fx;
  fx.civilian(10, 10);
  EXPECT_FALSE(find_witnesses(fx.w, fx.run, 0, 1, -1, 10, 3));
  // Columns run from 0 to 19, so 20 is the first one off the map.
  EXPECT_FALSE(find_witnesses(fx.w, fx.run, 0, 1, 20, 10, 3));
  EXPECT_TRUE(fx.witnesses().empty());
  Fx closed(2);
  closed.civilian(10, 10);
  // An unsearched kind still returns true; false is kept for a centre off the map.
  EXPECT_TRUE(find_witnesses(closed.w, closed.run, 0, 1, 10, 10, 3));
  EXPECT_TRUE(closed.witnesses().empty());
}

TEST(Witnesses, SimpleCrimeOfOneActor) {
  Fx fx;
  // With no hostility the victim cannot become a witness, though he stands in reach.
  const ObjId victim = fx.civilian(12, 10, 0, 0);
  const ObjId seen_by = fx.civilian(10, 13);
  auto hood = world_fx::person(Class::Hood, 10, 10);
  hood.data.get<Class::Hood>()->base.flags = 1;
  hood.data.get<Class::Hood>()->base.suspicion = 5;
  hood.data.get<Class::Hood>()->base.intelligence = 200;
  const ObjId actor = fx.w.add_object(Class::Hood, hood.data);
  fx.w.tables.crime_types.resize(18);
  fx.w.tables.crime_types[17].suspicion = 80;
  EXPECT_EQ(commit_simple(fx.w, fx.run, nullptr, actor, 17, true, victim), std::nullopt);  // no police
  fx.w.lists.police = fx.w.add_object(Class::PoliceHead, world_fx::blank(Class::PoliceHead));
  const auto before = fx.w.rng;
  const auto e = commit_simple(fx.w, fx.run, nullptr, actor, 17, true, victim);
  ASSERT_TRUE(e);
  const auto& rec = *fx.w.obj(*e).data.get<Class::CrimeEvent>();
  EXPECT_EQ(rec.pos, (formats::save::objects::Pos{12, 10, 48, 48}));  // the victim's tile
  EXPECT_EQ(rec.room, 1);
  EXPECT_EQ(rec.evidence, 100u);  // 80, a quarter more for the witness
  // 5 + 80, added once: the earlier call without police left the suspicion alone.
  EXPECT_EQ(fx.w.obj(actor).data.get<Class::Hood>()->base.suspicion, 85);
  EXPECT_EQ(fx.w.obj(*e).links, (std::vector<Link>{link("+0x10", To{actor}), link("+0x44", To{victim}),
                                                  link("+0x1C", To{seen_by})}));
  EXPECT_EQ(fx.w.rng, before);  // 50 * 1 >> 6 is 0: nothing to draw
}

}  // namespace
