#include "sim/people/person/kit_world.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "sim/lifecycle/spawn.hpp"
#include "sim/people/regroup.hpp"
#include "sim/world/map.hpp"

namespace {

namespace w = sim::world;
namespace pp = sim::people::person;
using sim::core::rng::GameRng;

// Assets with `groups` look groups (group g's list A holds 2 g and 2 g + 1)
// and face lists for all face groups, every body of type 1.
w::assets::GameAssets kit_assets(std::size_t groups) {
  w::assets::GameAssets a;
  for (std::uint16_t g = 0; g < groups; ++g)
    a.people_looks.push_back({{static_cast<std::uint16_t>(2 * g), static_cast<std::uint16_t>(2 * g + 1)}, {}});
  for (int g = 0; g < 14; ++g) a.face_lists.push_back({{1}, {1}});
  a.face_variants = std::vector<std::array<std::int32_t, 4>>(64, {1, 1, 1, 1});
  return a;
}

w::assets::PersonKit kit() {
  w::assets::PersonKit k;
  w::FaceSlot slot;
  slot.used = {formats::save::names_used::PairBitmap{4, 2, {0}}, formats::save::names_used::PairBitmap{4, 2, {0}}};
  k.face_slots.assign(15, slot);
  k.map = std::make_shared<const w::map::Map>();  // no blocks: no places, no draws
  k.consts_a = {10, 20, 5, 30};
  k.consts_d = {10, 20, 5, 30};
  k.const_e = 100;
  k.next_id = 7;
  return k;
}

TEST(KitPersons, RefusesMissingListsAndMap) {
  struct Case {
    std::size_t groups;
    bool map;
    const char* error;
  };
  for (const Case& c : {Case{63, true, "body kind 63 has no animation lists"},
                        Case{64, false, "the person kit has no map"}}) {
    const auto assets = kit_assets(c.groups);
    const auto views = assets.views();
    auto k = kit();
    if (!c.map) k.map.reset();
    w::assets::KitWorld kw{k, views};
    auto made = pp::KitPersons::make(kw);
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find(c.error), std::string::npos) << made.error();
  }
}

TEST(KitPersons, NewCivilianAndHoodDrawFromTheKit) {
  const auto assets = kit_assets(64);
  const auto views = assets.views();
  auto k = kit();
  w::assets::KitWorld kw{k, views};
  GameRng rng{2024};
  const pp::CivilianInit c = sim::lifecycle::spawn::civilian_init_from_kit(kw, 16, rng);
  // actor_init 11 + face 2 + body 5, the variant, body_reroll 5 + 1, no
  // places, two per gang slot.
  EXPECT_EQ(rng.drawn, 18u + 1u + 6u + 8u);
  EXPECT_EQ(c.actor.game_id, 7u);
  EXPECT_EQ(k.next_id, 8u);
  const std::uint8_t group = c.actor.flags >> 1;
  EXPECT_NE(k.face_slots[group].used[c.actor.flags & 1].data[0], 0);  // the face is marked taken
  EXPECT_EQ(c.body & 63, 1u);
  EXPECT_EQ((c.anim - c.variant) / 4 / 2, 1);  // look group 1 of body kind 1
  EXPECT_FALSE(c.home);
  EXPECT_FALSE(c.work);

  const auto drawn = rng.drawn;
  const auto p = sim::people::regroup::person19_init_from_kit(kw, {false, false, false, false}, 0, 50, rng);
  EXPECT_EQ(p.civilian.actor.game_id, 8u);
  EXPECT_EQ(rng.drawn - drawn, 33u + 2u + 6u + 8u);
}

}  // namespace
