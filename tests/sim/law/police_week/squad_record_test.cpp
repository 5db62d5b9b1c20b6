/*
 * Checks the record changes that turn a policeman into a detective or a squad, then the lookup of
 * child lists and the draws made when a copy is placed. The person tests share policeman(), which
 * fills the fields with marked values so that a reset field and a kept one can be told apart.
 */
#include "sim/law/police_week/squad_record.hpp"

#include <gtest/gtest.h>

#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/map/spot.hpp"
#include "sim/map/person_place.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
using sim::world::Pos;

formats::save::objects::person::Type11 policeman() {
  formats::save::objects::person::Type11 r;
  r.grade = 9;
  r.aim = r.dodge = r.weapon = 5;
  r.bits_90 = 3;
  r.base.bits_64 = {0xFF, 1, 2, 3, 4, 5, 0xFF, 0xFF, 8, 9, 10, 11};
  auto& a = r.base.base.base;
  // All bits are set, so the test can see exactly which ones the copy clears.
  a.bits_24.v.assign(13, 0xFF);
  a.hostility[0] = 10;
  a.base.kind = 17;
  r.routes.resize(2);
  r.base.base.route.emplace();
  return r;
}

TEST(DetectiveCopy, ResetsPayOrderFlagsKindAndAttitudes) {
  auto r = policeman();
  EXPECT_EQ(pw::detective_copy(r), 4u);
  EXPECT_EQ(r.grade, 9);
  EXPECT_EQ(r.weapon, 5);
  // The three were 5, 5 and 3, and their OR is 0 just when all of them were cleared.
  EXPECT_EQ(r.aim | r.dodge | r.bits_90, 0);
  EXPECT_EQ(r.base.bits_64, (std::array<std::uint8_t, 12>{1, 0, 6, 0, 0, 0, 7, 1, 0, 0, 1, 0}));
  const auto& a = r.base.base.base;
  // Byte 8 loses its low four bits and byte 9 its low two. Byte 10 must stay whole.
  EXPECT_EQ(a.bits_24.v[8], 0xF0);
  EXPECT_EQ(a.bits_24.v[9], 0xFC);
  EXPECT_EQ(a.bits_24.v[10], 0xFF);
  EXPECT_EQ(a.base.kind, 18);
  EXPECT_EQ(a.attitude[0], 4);
  EXPECT_EQ(a.attitude[1], 250);
  EXPECT_EQ(r.routes.size(), 2u);  // the copy keeps his routes

  // With nine flag bytes there is no byte 9 to clear. The copy must neither write past the end nor
  // lengthen the vector.
  auto short_flags = policeman();
  short_flags.base.base.base.bits_24.v.assign(9, 0xFF);
  pw::detective_copy(short_flags);
  EXPECT_EQ(short_flags.base.base.base.bits_24.v.size(), 9u);
  EXPECT_EQ(short_flags.base.base.base.bits_24.v[8], 0xF0);
}

// A squad starts as a detective copy, but unlike that copy it loses both the queued routes and the
// current one.
TEST(SquadFromPoliceman, DropsRoutesAndKeepsNoVehicleOrMembers) {
  const auto squad = pw::squad_from_policeman(policeman());
  auto want = policeman();
  pw::detective_copy(want);
  want.routes.clear();
  want.base.base.route.reset();
  EXPECT_EQ(squad.base, want);
  EXPECT_TRUE(squad.members.empty());
  EXPECT_FALSE(squad.vehicle.has_value());
}

// A missing list is added empty on first use. The second call must find it again, so two lists
// remain and not three.
TEST(ChildListMut, AppendsOnceAndReturnsTheSameList) {
  Builder b;
  const ObjId police = b.add(Class::PoliceHead, 1);
  b[police].children.push_back(ChildList{"type11", {4}});
  World w = b.world();
  pw::child_list_mut(w, police, "type12.2").ids.push_back(7);
  EXPECT_EQ(pw::child_list_mut(w, police, "type12.2").ids, (std::vector<ObjId>{7}));
  EXPECT_EQ(pw::child_list_mut(w, police, "type11").ids, (std::vector<ObjId>{4}));
  EXPECT_EQ(w.obj(police).children.size(), 2u);
}

TEST(CopyDraws, NoDrawOnABuildingElseDirectionSpotAndStreetSpot) {
  const auto map = street_fx::draw({"BSSSS", "SSSSS", "SSSSS", "SSSSS", "SSSSS"});
  sim::core::rng::GameRng rng{12345};
  EXPECT_EQ(pw::copy_draws(map, rng, Pos{0, 0, 48, 48}), std::nullopt);
  EXPECT_EQ(rng.state, 12345u);

  // A street tile and two places off the map, one on either side, take the same path.
  for (const Pos at : {Pos{2, 2, 48, 48}, Pos{-1, -1, 48, 48}, Pos{30, 2, 48, 48}}) {
    sim::core::rng::GameRng want_rng{777};
    // The direction is drawn first, then the spot, then the street spot. Another order would use
    // the same numbers for different things and move the result.
    const auto d = static_cast<std::int32_t>(want_rng.next() % 4);
    sim::combat::arrest_marker::Spot spot;
    spot.reset(at, d, want_rng);
    const Pos want = sim::map::spot::next_spot(spot, map, want_rng);
    sim::core::rng::GameRng got_rng{777};
    EXPECT_EQ(pw::copy_draws(map, got_rng, at), want) << at.x;
    EXPECT_EQ(got_rng.state, want_rng.state);
    sim::core::rng::GameRng area_rng{777};
    EXPECT_EQ(pw::area_copy_draws(map, area_rng, at), want);
  }
}

}  // namespace
