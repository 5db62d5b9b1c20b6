// The game assets built from the synthetic installation, in the asset
// loader's order.
#include <gtest/gtest.h>

#include "formats/game_dir.hpp"
#include "formats/pack.hpp"
#include "formats/tables/tables.hpp"
#include "sim/world/assets.hpp"
#include "support/scoped.hpp"
#include "support/synth_assets.hpp"
#include "support/synth_install.hpp"
#include "synth/install.hpp"
#include "synth/media.hpp"

namespace {

using namespace synth::media;

TEST(GameAssetsInstall, BuildsFromTheSyntheticInstallation) {
  test_support::TempDir dir;
  auto built = synth::build(dir.path());
  ASSERT_TRUE(built) << built.error();
  auto game = formats::GameDir::from_root(dir.path());
  auto read = [&](std::string_view rel) { return test_support::ok_or_fail(game.read(rel, formats::FileKind::picture), rel); };

  auto a = test_support::game_assets(game);
  ASSERT_FALSE(HasFailure());

  EXPECT_EQ(a.look_starts.size(), LOOK_KINDS);
  EXPECT_EQ(a.look_records.size(), LOOK_RECORDS);
  EXPECT_EQ(a.record_bytes.size(), LOOK_RECORDS);
  EXPECT_EQ(a.look_sequences.size(), LOOK_SEQUENCES);
  EXPECT_EQ(a.values_a.size(), 5u);
  EXPECT_EQ(a.values_b.size(), 3u);
  EXPECT_EQ(a.face_lists.size(), FACE_PAIRS);
  ASSERT_EQ(a.face_variants.size(), FACES);
  EXPECT_EQ(a.face_variants[5], (std::array<std::int32_t, 4>{0, 0, 0, 0}));  // no counts
  EXPECT_EQ(a.face_variants[6][0], 0);                                       // four counts: no entry 4
  EXPECT_EQ(a.face_values[9], -1);
  EXPECT_EQ(a.people_looks.size(), LOOK_GROUPS);
  EXPECT_EQ(a.first_names.size(), NAME_GROUPS);
  EXPECT_EQ(a.nickname_count, NICKNAMES);
  auto cafe = a.name_get(0, 0, 2, false);
  ASSERT_TRUE(cafe);
  EXPECT_EQ(std::vector<std::uint8_t>(cafe->begin(), cafe->end()), (std::vector<std::uint8_t>{'C', 'a', 'f', 0xE9}));
  EXPECT_TRUE(a.name_get(0, NAME_GROUPS, 1, false) == std::nullopt);
  ASSERT_TRUE(a.people_anims);
  EXPECT_EQ(a.people_anims->anims.size(), PEOPLE_ANIMS);
  EXPECT_TRUE(a.people_anims->anims[5].empty());
  ASSERT_TRUE(a.vehicle_parts);
  EXPECT_EQ(a.vehicle_parts->size(), VEHICLE_TYPES);
  EXPECT_EQ(a.vehicle_parts->back(), 255);
  ASSERT_TRUE(a.marker_data);
  EXPECT_EQ(a.marker_data->steps.size(), DAMAGE_SETS);
  EXPECT_EQ(a.marker_data->frames[1], 0);
  ASSERT_TRUE(a.damage_looks);
  EXPECT_EQ(a.damage_looks->default_value, 1246);
  EXPECT_EQ(a.damage_looks->tables[2].size(), 3u);
  EXPECT_EQ(a.damage_looks->tables[2][2][15], 47);
  // A Latin-1 image-table name gives back its stored bytes.
  auto heads = test_support::ok_or_fail(formats::heads::parse(read("Graphics/Interface/640/Heads.dat")), "heads");
  EXPECT_EQ(sim::world::assets::latin1(heads.names[3]), (std::vector<std::uint8_t>(LATIN1_TABLE.begin(), LATIN1_TABLE.end())));
}

// The walk step moves a person by the step lengths of the animation that the
// actions table gives his look (its number read as a byte): every look's
// standing and street walks must have frames that step, or he barely moves
// and his squad never gathers at a target.
TEST(GameAssetsInstall, EveryLookWalksWithSteps) {
  test_support::SynthInstall s;
  auto tables = formats::tables::Tables::load(s.game);
  ASSERT_TRUE(tables) << tables.error().display();
  auto a = test_support::game_assets(s.game);
  ASSERT_TRUE(a.people_anims);
  const auto& anims = a.people_anims->anims;
  ASSERT_GE(tables->actions.rows.size(), 10u);
  for (std::size_t look = 0; look < tables->actions.rows.size(); ++look)
    for (std::size_t action : {0u, 1u}) {
      const auto anim = static_cast<std::uint8_t>(tables->actions.rows[look][action]);
      ASSERT_LT(anim, anims.size()) << "look " << look << " action " << action;
      ASSERT_EQ(anims[anim].size(), 8u) << "look " << look << " action " << action;
      for (const auto& frames : anims[anim]) {
        ASSERT_FALSE(frames.empty()) << "look " << look << " action " << action;
        for (const auto step : frames) EXPECT_GT(step, 0) << "look " << look << " action " << action;
      }
    }
}

}  // namespace
