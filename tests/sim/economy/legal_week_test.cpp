#include "sim/economy/legal_week.hpp"

#include <gtest/gtest.h>

#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;

w::object::ObjData person_at(std::uint8_t kind, std::int16_t x, std::int16_t y) {
  p::Civilian c;
  c.base.base.base.kind = kind;
  c.base.base.base.pos = o::Pos{x, y, 48, 48};
  return w::object::ObjData(c);
}

// Block 3 of a 2 x 2 city holds map tile (7, 8) at cell 2 + 5 * 3.
TEST(LegalWeek, CleanupCountsBothAndAnswersTheBodies) {
  World wd = city_fx::city_of(2, 2);
  wd.tile_people = sim::world::tile_people::TilePeople::fresh(2, 2);
  wd.tile_people.sync.all_dirty = false;
  const ObjId body = wd.add_object(Class::Civilian, person_at(16, 7, 8));
  const ObjId away = wd.add_object(Class::Civilian, person_at(20, 7, 8));
  const ObjId stays = wd.add_object(Class::Civilian, person_at(5, 7, 8));
  wd.tile_people.add_body(body, 7, 8);
  wd.tile_people.join(away, 7, 8);
  wd.tile_people.join(stays, 7, 8);
  sim::economy::legal_week::LegalWeekTally tally;
  tally.people_cleared = 10;
  EXPECT_EQ(sim::economy::legal_week::cleanup(wd, 3, 17, tally), 1u);
  EXPECT_EQ(tally.people_cleared, 12);
  const auto left = wd.tile_people.at(7, 8);
  EXPECT_EQ(std::vector<ObjId>(left.begin(), left.end()), (std::vector<ObjId>{stays}));
}

}  // namespace
