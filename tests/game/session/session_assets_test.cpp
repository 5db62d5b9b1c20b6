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
  // Damage looks and vehicle parts are optional: a missing file is passed
  // over, a broken one is named once in a warning line.
  std::filesystem::remove(in.game.path("Graphics/Damage.dat"));
  in.dir.write("Graphics/VehicleAndStreetFurnitureSprites.dat", "x");
  {
    testing::internal::CaptureStderr();
    auto a = load_assets(in.game);
    (void)load_assets(in.game);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(a) << a.error();
    EXPECT_FALSE(a->assets.marker_data);
    EXPECT_FALSE(a->assets.vehicle_parts);
    EXPECT_EQ(said, "warning: " + in.game.path("Graphics/VehicleAndStreetFurnitureSprites.dat").string() +
                        ": VehicleAndStreetFurnitureSprites: need 4 bytes, have 1 (left out)\n");
  }
  // A file that reads but does not parse is named, then the parser's text.
  auto heads = in.game.read("Graphics/Interface/640/Heads.dat", formats::FileKind::picture);
  ASSERT_TRUE(heads);
  std::vector<std::uint8_t> cut(heads->begin(), heads->begin() + 6);
  in.dir.write("Graphics/Interface/640/Heads.dat", cut);
  {
    auto a = load_assets(in.game);
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error(), "Graphics/Interface/640/Heads.dat: invalid data: Heads.dat: count 5 at byte 0 is larger than the file");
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
