// Owners of the lots: the person draws under the owner index and the
// special buildings' owners.
#include "sim/city_gen/new_city/lots/owners.hpp"

#include <gtest/gtest.h>

#include "lots_fx.hpp"
#include "sim/city_gen/new_city/lots/calls.hpp"

namespace {

using namespace lots_fx;

TEST(StreetTilesOwners, WithoutOwnerSettingsEachOwnerCostsEighteenDraws) {
  Tables t;
  auto st = t.tiles(10, 4);
  GameRng rng{9};
  lots::add_actor38(st, rng, 2, 3);
  lots::add_actor38(st, rng, 0, 0);
  EXPECT_EQ(rng.drawn, 36u);
  EXPECT_EQ(rng.state, after(9, 36).state);
  EXPECT_TRUE(st.owner_inits.empty());
  EXPECT_EQ(st.owner_lots, (std::vector<lots::OwnerLot>{{32, 6}, {0, 6}}));
  EXPECT_EQ(st.owner_spots, (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{0, 18}, {1, 18}}));
}

TEST(StreetTilesOwners, OwnersTakeTheIndexAfterTheTrainsFiveEntries) {
  Tables t;
  lots::OwnerInitArgs args;
  args.settings = {10, 5, 20, 5, 3};
  auto st = lots::with_owner_init(t.tiles(10, 4), args, std::vector<sim::world::FaceSlot>(14));
  GameRng rng{4};
  lots::add_actor38(st, rng, 1, 1);
  lots::make_train(st, rng, 0, 0);
  lots::add_actor38(st, rng, 1, 2);
  ASSERT_EQ(st.owner_lots.size(), 7u);
  EXPECT_EQ(st.owner_lots[6], (lots::OwnerLot{21, 6}));
  ASSERT_EQ(st.owner_inits.size(), 2u);
  // The owner's game id is its owner index; 18 draws each, 8 for the train.
  EXPECT_EQ(st.owner_inits.at(0).game_id, 0u);
  EXPECT_EQ(st.owner_inits.at(6).game_id, 6u);
  EXPECT_EQ(rng.drawn, 18u + 8u + 18u);
  EXPECT_EQ(st.owner_spots.back(), (std::pair<std::uint32_t, std::uint8_t>{6, 18}));
}

}  // namespace
