/*
 * Drives the person kit through its makers and checks the results against counted generator draws,
 * ids and face marks. KitWorld wraps a kit and the asset views, and KitPersons::make turns that
 * into a person world or an error text. The wrapper writes through to the kit, so ids handed out
 * and faces taken show up in the kit afterwards, and the tests read them there.
 */
#include "sim/people/person/kit_world.hpp"

#include <gtest/gtest.h>

#include "sim/core/divergence.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/judge.hpp"
#include "sim/people/spawn.hpp"
#include "sim/people/regroup.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/world/map.hpp"

namespace {

namespace w = sim::world;
namespace pp = sim::people::person;
using sim::core::rng::GameRng;

using kit_fx::kit;
const auto kit_assets = kit_fx::assets;

TEST(KitPersons, RefusesMissingListsAndMap) {
  struct Case {
    std::size_t groups;
    bool map;
    const char* error;
  };
  // 63 groups cover kinds 0 to 62, so kind 63 is the first without lists; the second row has all
  // 64 and lacks only the map.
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
  const pp::CivilianInit c = sim::people::spawn::civilian_init_from_kit(kw, 16, rng);
  // actor_init 11 + face 2 + body 5, the variant, body_reroll 5 + 1, no
  // places, two per gang slot.
  EXPECT_EQ(rng.drawn, 18u + 1u + 6u + 8u);
  EXPECT_EQ(c.actor.game_id, 7u);
  EXPECT_EQ(k.next_id, 8u);
  // The flags hold the look group above bit 0 and the sex in bit 0, so group 5 with sex 1 is 11.
  const std::uint8_t group = c.actor.flags >> 1;
  EXPECT_NE(k.face_slots[group].used[c.actor.flags & 1].data[0], 0);  // the face is marked taken
  EXPECT_EQ(c.body & 63, 1u);
  // Without the variant, anim is four times a list entry: 8 to 15 gives entry 2 or 3, and halving
  // that gives group 1.
  EXPECT_EQ((c.anim - c.variant) / 4 / 2, 1);  // look group 1 of body kind 1
  EXPECT_FALSE(c.home);
  EXPECT_FALSE(c.work);

  const auto drawn = rng.drawn;
  const auto p = sim::people::regroup::person19_init_from_kit(kw, {false, false, false, false}, 0, 50, rng);
  EXPECT_EQ(p.civilian.actor.game_id, 8u);
  // 33 is the civilian's own total from above; then come 2 for a second face, 6 for a second body
  // and its animation, and 8 gang rolls.
  EXPECT_EQ(rng.drawn - drawn, 33u + 2u + 6u + 8u);
}

TEST(KitPersons, CourtPersonDrawsFromTheKit) {
  namespace j = sim::law::judge;
  const auto assets = kit_assets(64);
  const auto views = assets.views();
  const j::CourtParams params{100, 56, 20, 30, 5};
  for (const std::uint8_t kind : {21, 22}) {
    // Two equal kits are needed because a draw changes its kit; sharing one would give the second
    // person another id and a face already marked.
    auto k = kit(), twin = kit();
    w::assets::KitWorld kw{k, views}, tw{twin, views};
    GameRng g{77}, r{77};
    const j::CourtStart s = j::court_person_init(kw, kind, params, g);
    auto persons = pp::KitPersons::make(tw);
    ASSERT_TRUE(persons);
    EXPECT_EQ(s, j::court_person_start((*persons)->world(), kind, params, r)) << int{kind};
    EXPECT_EQ(g, r);
    EXPECT_EQ(k.next_id, 8u);
    EXPECT_EQ(k.face_slots, twin.face_slots);  // the face is marked in the kit itself
  }
  auto k = kit();
  k.face_slots.clear();
  w::assets::KitWorld kw{k, views};
  GameRng g{77};
  EXPECT_DEATH(j::court_person_init(kw, 21, params, g), "face group [0-9]+ past the kit's 0");
}

}  // namespace

namespace {

TEST(KitPersons, AFaceGroupPastTheSlotsIsNoFaceWithANote) {
  const auto assets = kit_assets(64);
  const auto views = assets.views();
  auto k = kit();
  k.face_slots.resize(3);
  w::assets::KitWorld kw{k, views};
  auto made = pp::KitPersons::make(kw);
  ASSERT_TRUE(made);
  // The count is compared with its earlier value, so notes left by other tests in the same process
  // do not matter.
  const auto before = sim::core::divergence::count(pp::NO_FACE_NOTE);
  GameRng rng{5};
  EXPECT_EQ((*made)->world().draws().face_pick(3, 0, rng), (std::pair<std::uint8_t, std::uint8_t>{0, 0}));
  EXPECT_EQ(rng.drawn, 0u);
  EXPECT_EQ(sim::core::divergence::count(pp::NO_FACE_NOTE), before + 1);
  (*made)->world().draws().face_pick(2, 0, rng);
  // Three slots serve groups 0 to 2, so group 2 is the last that adds no note.
  EXPECT_EQ(sim::core::divergence::count(pp::NO_FACE_NOTE), before + 1);
}

}  // namespace
