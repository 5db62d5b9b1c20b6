/*
 * Checks the attitude scale that sets hostility against fear, for a single pair of rows, for an
 * actor in a world, and for an officer whose whole attitude row is rewritten. The scale is centred
 * on 128, which is also the answer when a column or an actor is not available.
 */
#include "sim/law/police_week/attitudes.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
using formats::save::objects::GangBytes;
using sim::law::police_week::actor_attitude;
using sim::law::police_week::actor_attitude_in;
using sim::law::police_week::officer_attitudes;

TEST(ActorAttitude, FormulaOverBothRows) {
  struct Case {
    std::uint8_t h, f, want;
  };
  // The results fit (256 + h - f) / 2 rounded down: 200 against 100 gives 356 / 2 = 178, and 0
  // against 255 gives 0.
  for (const Case c : {Case{7, 7, 128}, Case{255, 0, 255}, Case{0, 255, 0}, Case{200, 100, 178}}) {
    GangBytes h, f;
    h[5] = c.h;
    f[5] = c.f;
    EXPECT_EQ(actor_attitude(h, f, 5), c.want) << int{c.h} << " " << int{c.f};
  }
  // Column 8 lies past the eight columns and must read as neutral, not wrap round to the 255 in
  // column 0.
  GangBytes h, f;
  h[0] = 255;
  EXPECT_EQ(actor_attitude(h, f, 8), 128);
}

TEST(ActorAttitudeIn, ColumnsByTheWorldsGangCount) {
  Builder b;
  const ObjId cop = b.add(Class::Policeman, 1);
  const ObjId plain = b.add(world_fx::obj(Class::Car, 2));
  auto* a = b[cop].data.actor();
  // With every column at 255, a result of 128 shows that the column was not read.
  for (std::size_t i = 0; i < 8; ++i) a->hostility[i] = 255;
  struct Case {
    std::size_t gangs;
    std::uint8_t column, want;
  };
  // Four columns or fewer: columns 0 to 3 always, 4 to 7 neutral.
  for (const Case c : {Case{2, 3, 255}, Case{4, 4, 128}, Case{4, 7, 128}, Case{6, 5, 255}, Case{6, 6, 128},
                       Case{6, 1, 255}}) {
    World w = b.world();
    w.gang_slots.resize(c.gangs);
    EXPECT_EQ(actor_attitude_in(w, cop, c.column), c.want) << c.gangs << " gangs, column " << int{c.column};
    EXPECT_EQ(actor_attitude_in(w, plain, c.column), 128);
  }
}

TEST(OfficerAttitudes, BaseMinusFearWrapsAndWritesUsedColumns) {
  formats::save::objects::person::Actor a;
  for (std::size_t i = 0; i < 8; ++i) a.attitude[i] = 99;
  a.hostility[0] = 10;          // 250 + 10 wraps to 4
  a.hostility[1] = a.fear[1] = 77;  // equal rows: the base
  EXPECT_EQ(officer_attitudes(a, 250), 4u);
  EXPECT_EQ(a.attitude[0], 4);
  EXPECT_EQ(a.attitude[1], 250);
  EXPECT_EQ(a.attitude[3], 250);
  EXPECT_EQ(a.attitude[4], 99);  // beyond the used columns

  // The count reaches to the last column in use, here 6, so seven are written; 0 - 1 wraps to 255.
  a.fear[6] = 1;
  EXPECT_EQ(officer_attitudes(a, 0), 7u);
  EXPECT_EQ(a.attitude[6], 255);
  EXPECT_EQ(a.attitude[7], 99);
}

}  // namespace
