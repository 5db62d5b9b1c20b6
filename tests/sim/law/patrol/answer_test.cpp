// A gang person's answer to an arrest: its value and draw, the detective's
// stop decision, the size of a force and the clearing of queued routes.
#include "sim/law/patrol/answer.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
namespace arrest = sim::law::patrol::arrest;
namespace answer = sim::law::patrol::answer;
using sim::core::rng::GameRng;

TEST(ArrestAnswer, ValueByForceDefendersTileAndWeapon) {
  struct Case {
    const char* name;
    arrest::AnswerInput in;
    std::int32_t adjust;  // added to bias + draw mod 32; none: fixed value
    std::optional<std::int32_t> fixed;
    // Kept apart from `fixed`, since an unarmed person who is not shooting gets a fixed value and
    // still uses up a draw.
    bool draws;
  };
  // In each input the third number is the bias, 10 throughout, which the check below adds by hand;
  // the fourth marks shooting, the fifth a safe tile and the last a weapon.
  const Case cases[] = {
      {"3 against 6: +48", {6, 3, 10, 0, 0, 1}, 48, std::nullopt, true},
      {"6 against 6: -16", {6, 6, 10, 0, 0, 1}, -16, std::nullopt, true},
      {"10 against 3: -80", {3, 10, 10, 0, 0, 1}, -80, std::nullopt, true},
      {"unarmed gives up, still drawing", {6, 3, 10, 0, 0, 0}, 0, arrest::UNARMED_ANSWER, true},
      {"unarmed shooting: no draw", {6, 3, 10, 1, 0, 0}, 0, arrest::UNARMED_ANSWER, false},
      {"shooting: base 0", {6, 3, 10, 1, 0, 1}, 0, 0, false},
      {"safe tile", {6, 3, 10, 1, 1, 1}, 0, arrest::SAFE_TILE_BONUS, false},
  };
  for (const auto& c : cases) {
    // Both generators start from one seed and the copy is advanced by hand, so comparing them
    // afterwards catches a missing or an extra draw.
    GameRng rng{99}, copy{99};
    const std::int32_t v = arrest::answer_value(rng, c.in);
    const std::int32_t r = c.draws ? static_cast<std::int32_t>(copy.next() & 31) : 0;
    // Without a fixed value the first row expects 10 + 48 plus a draw of 0 to 31, so 58 to 89.
    EXPECT_EQ(v, c.fixed ? *c.fixed : 10 + r + c.adjust) << c.name;
    EXPECT_EQ(rng, copy) << c.name;
  }
}

TEST(ArrestAnswer, DetectiveStopDecision) {
  struct Case {
    const char* name;
    arrest::StopInput in;
    std::uint8_t stop;
  };
  // The first number is the distance in fine units, 96 to a tile: 192 is still close enough, 200
  // is not. The second holds the flags, where 0x80 means arrested.
  const Case cases[] = {
      {"two tiles away", {192, 1, 0, 0x1D, 0, 0, 0, 0, 0, 0}, 2},
      {"200 fine units away", {200, 1, 0, 0x1D, 0, 0, 0, 0, 0, 0}, 0},
      {"with a live squad leader", {10, 1, 0, 0x1D, 0, 0, 0, 0, 1, 0}, 0},
      {"on another order", {10, 1, 0, 0x1D, 0, 0, 1, 16, 0, 0}, 0},
      {"on patrol", {10, 1, 0, 0x1D, 0, 0, 1, 14, 0, 0}, 2},
      {"no gang person", {10, 1, 0, 0x11, 0, 0, 0, 0, 0, 0}, 1},
      {"already arrested", {10, 0x81, 0, 0x1D, 0, 0, 0, 0, 0, 0}, 1},
      {"no gang", {10, 15, 0, 0x1D, 0, 200, 0, 0, 0, 1}, 2},
      {"paid officer", {10, 1, 10, 0x1D, 50, 5, 0, 0, 0, 1}, 0},
      {"wanted enough", {10, 1, 70, 0x1D, 0, 5, 0, 0, 0, 1}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(arrest::stops(c.in), c.stop) << c.name;
}

TEST(ArrestAnswer, ForcesAndQueuedRoutes) {
  Object boss = world_fx::obj(Class::PoliceSquad);
  boss.data.entity()->kind = 0x12;
  boss.children.push_back({"members", {2, 3}});
  Object leader = world_fx::obj(Class::Gangster);
  leader.data.entity()->kind = 0x1C;
  leader.children.push_back({"hoods", {2, 3, 4}});
  leader.data.part<formats::save::objects::person::Type1C>()->routes.resize(2);
  // Only names that begin with `routes_140.`, dot included, belong to a queued route; the next two
  // links are near misses that must survive.
  leader.links.push_back(world_fx::link("routes_140.step", To{2}));
  leader.links.push_back(world_fx::link("routes_140", To{2}));
  leader.links.push_back(world_fx::link("route.step", To{2}));
  Object hood = world_fx::obj(Class::Hood);
  hood.data.entity()->kind = 0x1D;
  hood.links.push_back(world_fx::link("routes_140.+0x1C", To{0}));
  // Ids follow the order of this list, and the child lists and links above rely on it: 0 is the
  // boss, 1 the leader, 2 the hood.
  auto w = world_fx::world_of({boss, leader, hood, world_fx::obj(Class::Policeman), world_fx::obj(Class::Policeman)});
  // The count is the length of the child list without its head; a hood leads nobody and gets no
  // count rather than zero.
  EXPECT_EQ(answer::their_count(w, 0), 2u);
  EXPECT_EQ(answer::their_count(w, 1), 3u);
  EXPECT_EQ(answer::their_count(w, 2), std::nullopt);
  answer::clear_queue_140(w, 1);
  EXPECT_TRUE(w.obj(1).data.part<formats::save::objects::person::Type1C>()->routes.empty());
  ASSERT_EQ(w.obj(1).links.size(), 2u);
  EXPECT_EQ(w.obj(1).links[0].field, "routes_140");  // not a route's link
  // No route records were set up here, only a link with another suffix, which must go as well.
  answer::clear_queue_140(w, 2);
  EXPECT_TRUE(w.obj(2).links.empty());
}

}  // namespace
