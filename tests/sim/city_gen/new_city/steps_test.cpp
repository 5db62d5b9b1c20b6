#include "sim/city_gen/new_city/steps.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/support/police_fx.hpp"

namespace {

namespace steps = sim::city_gen::new_city::steps;
using sim::core::rng::GameRng;

TEST(PolicemanInit, CivilianFaceBodyStatsThenEightColumnDraws) {
  const auto assets = police_fx::assets();
  const auto views = assets.views();
  formats::tables::constants::Constants c;
  c.items[44] = 30, c.items[45] = 200, c.items[18] = 7, c.items[19] = 250;
  for (const std::uint8_t opponents : {0, 1, 2}) {
    auto kit = kit_fx::kit(), twin = kit_fx::kit();
    sim::world::assets::KitWorld kw{kit, views}, tw{twin, views};
    auto persons = *sim::people::person::KitPersons::make(kw, true);
    auto replay = *sim::people::person::KitPersons::make(tw, true);
    GameRng rng{321}, r{321};
    const auto made = steps::policeman_init_full(persons->world(), c, 0x10, opponents, rng);

    // The same steps one by one.
    const auto& pw = replay->world();
    auto civ = sim::people::person::civilian_init(pw, 0x10, r);
    const auto group = static_cast<std::uint8_t>(civ.actor.flags >> 1);
    const auto face = pw.draws().face_pick(group, 0, r);
    const auto body = sim::people::person::body_reroll(pw, group, 0, 0x11, r);
    const auto stats = sim::combat::rules::policeman_stats(opponents, r);
    EXPECT_EQ(made.face, (std::array<std::uint8_t, 2>{face.first, face.second}));
    EXPECT_EQ(made.body, body.first);
    EXPECT_EQ(made.body2, body.second);
    EXPECT_EQ(made.stats, stats);
    for (std::size_t i = 0; i < 4; ++i) {
      const std::uint32_t a = r.next(), b = r.next();
      // 8 bits, not clamped.
      EXPECT_EQ(made.civilian.hostility4[i], static_cast<std::uint8_t>(200 + a % 30)) << i;
      EXPECT_EQ(made.civilian.fear4[i], static_cast<std::uint8_t>(250 + b % 7)) << i;
    }
    EXPECT_EQ(made.civilian.attitude4, civ.attitude4);
    EXPECT_EQ(made.civilian.actor, civ.actor);
    EXPECT_EQ(rng, r);
    EXPECT_EQ(rng.drawn, r.drawn);
    GameRng again{321};
    auto third = kit_fx::kit();
    sim::world::assets::KitWorld kw3{third, views};
    auto p3 = *sim::people::person::KitPersons::make(kw3, true);
    EXPECT_EQ(steps::policeman_init(p3->world(), c, 0x10, opponents, again), made.civilian);
    EXPECT_EQ(again, rng);
  }
}

}  // namespace
