#include "game/session/session_assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/synth_install.hpp"

namespace {

using game::session::load_assets;

TEST(SessionAssets, RequiredAndOptionalFiles) {
  test_support::SynthInstall in;
  {
    auto a = load_assets(in.game);
    ASSERT_TRUE(a) << a.error();
    EXPECT_TRUE(a->assets.people_anims);
    EXPECT_TRUE(a->assets.marker_data);
    EXPECT_TRUE(a->assets.vehicle_parts);
    EXPECT_FALSE(a->people.look_groups.empty());
  }
  // Damage looks and vehicle parts missing or broken are silent.
  std::filesystem::remove(in.game.path("Graphics/Damage.dat"));
  in.dir.write("Graphics/VehicleAndStreetFurnitureSprites.dat", "x");
  {
    auto a = load_assets(in.game);
    ASSERT_TRUE(a) << a.error();
    EXPECT_FALSE(a->assets.marker_data);
    EXPECT_FALSE(a->assets.vehicle_parts);
  }
  // A file that reads but does not parse gives the parser's text alone.
  auto heads = in.game.read("Graphics/Interface/640/Heads.dat");
  ASSERT_TRUE(heads);
  std::vector<std::uint8_t> cut(heads->begin(), heads->begin() + 6);
  in.dir.write("Graphics/Interface/640/Heads.dat", cut);
  {
    auto a = load_assets(in.game);
    ASSERT_FALSE(a);
    EXPECT_FALSE(a.error().starts_with("Graphics/Interface/640/Heads.dat")) << a.error();
    EXPECT_FALSE(a.error().empty());
  }
  // A file that cannot be read is named as the table writes it.
  in.dir.write("Graphics/Interface/640/Heads.dat", *heads);
  std::filesystem::remove(in.game.path("Data/Names/Names.dat"));
  {
    auto a = load_assets(in.game);
    ASSERT_FALSE(a);
    EXPECT_TRUE(a.error().starts_with("Data/Names/Names.dat: ")) << a.error();
    EXPECT_GT(a.error().size(), std::string_view("Data/Names/Names.dat: ").size());
  }
}

}  // namespace
