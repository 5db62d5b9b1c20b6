#include "game/views/street/art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/views/street/art_fx.hpp"
#include "support/synth_install.hpp"

namespace {

using namespace game::views::street;

TEST(StreetArt, AddsSixteenMarksOfTheExtraColours) {
  auto a = street_fx::art();
  const std::size_t sheet = a.vehicles.sprites.size();
  a.add_fan_marks();
  ASSERT_EQ(a.vehicles.types[MARK_TYPE].anims.size(), 36u);
  EXPECT_EQ(a.mark_anim(5, 12), 29u);
  EXPECT_EQ(a.mark_anim(7, 16), 35u);
  EXPECT_EQ(a.mark_anim(4, 0), 20u);
  EXPECT_EQ(a.mark_anim(2, 12), 14u);
  // Animation 20 + 4k + j is base (0, 6, 12, 16)[k] in colour j; every
  // sprite of it a copy with 179 replaced.
  const auto& copy = a.vehicles.types[MARK_TYPE].anims[20 + 4 * 2 + 3];  // base 12, colour 94
  const auto& base = a.vehicles.types[MARK_TYPE].anims[12];
  const std::uint16_t s = copy.directions[0][1].sprites[0], o = base.directions[0][1].sprites[0];
  EXPECT_GE(s, sheet);
  const auto& got = a.vehicles.sprites[s].pixels;
  const auto& was = a.vehicles.sprites[o].pixels;
  ASSERT_EQ(got.size(), was.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], was[i] == 179 ? 94 : was[i]);
  // The same sprite used twice is copied twice.
  EXPECT_NE(copy.directions[0][1].sprites[0], copy.directions[0][1].sprites[1]);
  // Art without the twenty marks gets none.
  auto b = street_fx::art();
  b.vehicles.types[MARK_TYPE].anims.pop_back();
  b.add_fan_marks();
  EXPECT_FALSE(b.marks_base);
  EXPECT_EQ(b.mark_anim(5, 12), 17u);
}

TEST(StreetArt, LoadsTheInstallationAndNamesWhatFails) {
  test_support::SynthInstall in;
  auto a = StreetArt::load(in.game);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->marks_base, std::optional<std::size_t>(20));
  EXPECT_FALSE(a->damage.empty());
  const auto root = in.dir.path();
  std::filesystem::remove(root / "Graphics/Damage.dat");
  a = StreetArt::load(in.game);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->damage.empty());
  // A damaged one is named once, and the view goes on without it.
  in.dir.write("Graphics/Damage.dat", "junk");
  testing::internal::CaptureStderr();
  a = StreetArt::load(in.game);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->damage.empty());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("warning: " + (root / "Graphics/Damage.dat").string() + ": ", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  // A file the view needs that is damaged names the file.
  const auto people = in.game.read("Graphics/PeopleSprites.dat", formats::FileKind::picture);
  ASSERT_TRUE(people);
  in.dir.write("Graphics/PeopleSprites.dat", "ab");
  a = StreetArt::load(in.game);
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error().rfind("Graphics/PeopleSprites.dat: ", 0), 0u) << a.error();
  in.dir.write("Graphics/PeopleSprites.dat", *people);
  // A shadow file without sprites, then none at all.
  in.dir.write("Graphics/shadow.spr", std::vector<std::uint8_t>{0, 0, 0, 0});
  a = StreetArt::load(in.game);
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error(), "Graphics/shadow.spr: no sprite");
  std::filesystem::remove(root / "Graphics/shadow.spr");
  a = StreetArt::load(in.game);
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error().rfind("Graphics/shadow.spr: ", 0), 0u) << a.error();
}

}  // namespace
