/*
 * Checks the state that people ticks start from, first built from a bare world and then completed
 * with installed files. `make` copies the clock and order serial and fills in fallbacks, and each
 * `with_` builder takes the state and returns it with one part replaced, so the calls can be
 * chained.
 */
#include "sim/people/tick_state.hpp"

#include <gtest/gtest.h>

#include "sim/world/world_fx.hpp"
#include "support/synth_install.hpp"

namespace {

TEST(TickState, FreshStateOfAWorldWithoutAssets) {
  sim::world::World w;
  w.clock = 1234;
  w.week_start = 1000;
  // A world speed of 0 becomes 1 in the tick clock.
  w.speed = 0;
  w.order_serial = 77;
  auto t = sim::people::TickState::make(w);
  EXPECT_EQ(t.clock.clock, 1234u);
  EXPECT_EQ(t.clock.start, 1000u);
  EXPECT_EQ(t.clock.length, 720000u);
  EXPECT_EQ(t.clock.speed, 1);
  EXPECT_EQ(t.clock.half, 0);
  EXPECT_EQ(t.clock.tick_counter, 0);
  EXPECT_EQ(t.last_order_id, 77);
  EXPECT_EQ(t.people_anims, sim::world::PeopleAnims::fallback());
  EXPECT_EQ(t.vehicle_anims.frames(1, 0, 0), 8);
  ASSERT_TRUE(t.scripts);
  EXPECT_TRUE(t.scripts->scripts.empty());
  EXPECT_EQ(t.sin[64], 65536);
  EXPECT_EQ(t.sin[320], 1609);
  EXPECT_EQ(t.tangents[1], 1608);
  EXPECT_EQ(t.lod.stride, 1);
  EXPECT_EQ(t.options, (std::array<std::uint8_t, 16>{}));
  // The script builder replaces the shared handle.
  std::vector<formats::vehscript::Script> file(2);
  file[1].steps.resize(3);
  // Holding the old handle keeps its scripts alive, so the new ones cannot land at the same
  // address and the comparison means something.
  auto old = t.scripts;
  t = std::move(t).with_vehicle_scripts(file);
  EXPECT_NE(t.scripts, old);
  EXPECT_EQ(t.scripts->steps(1).size(), 3u);
  // Only scripts 0 and 1 exist, and a number past them gives no steps instead of failing.
  EXPECT_TRUE(t.scripts->steps(7).empty());
}

}  // namespace

namespace {

// The installed sprite and script files complete a tick state; the vehicle
// sprites hold the train's object types 6 and 15 with an animation 0.
TEST(TickState, BuildersTakeTheInstalledFiles) {
  test_support::SynthInstall install;
  auto read = [&](std::string_view rel) {
    auto b = install.game.read(rel, formats::FileKind::picture);
    EXPECT_TRUE(b) << rel;
    // EXPECT does not stop the lambda, so an unreadable file goes on as empty bytes.
    return b ? *b : base::ByteBuf{};
  };
  auto people = formats::people::parse(read("Graphics/PeopleSprites.dat"));
  auto vehicles = formats::vehicles::parse(read("Graphics/VehicleAndStreetFurnitureSprites.dat"));
  auto scripts = formats::vehscript::parse(read("Graphics/VehicleScript.vs"));
  ASSERT_TRUE(people && vehicles && scripts);
  sim::world::World w;
  auto t = sim::people::TickState::make(w)
               .with_people_sprites(*people)
               .with_vehicle_sprites(*vehicles)
               .with_vehicle_scripts(*scripts);
  EXPECT_EQ(t.people_anims, sim::world::PeopleAnims::from_sprites(*people));
  // Makes sure that types 6 and 15 can be indexed below.
  ASSERT_GT(vehicles->types.size(), 15u);
  EXPECT_FALSE(vehicles->types[6].anims.empty());
  EXPECT_FALSE(vehicles->types[15].anims.empty());
  EXPECT_EQ(t.vehicle_anims.carriage_frames(0), vehicles->types[6].anims[0].directions[0].size());
  EXPECT_EQ(t.vehicle_anims.engine_frames(0), vehicles->types[15].anims[0].directions[0].size());
  EXPECT_EQ(t.scripts->scripts.size(), scripts->size());
}

}  // namespace
