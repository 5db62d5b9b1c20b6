// Loading synthetic saved games into sessions.
#include <gtest/gtest.h>

#include "game/session/session.hpp"
#include "game/session/small_session.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/save.hpp"

namespace {

using namespace game::session;

// Each generated save goes through the full path: built in memory, written to a temporary working
// folder, loaded by bare name, then stepped once. An ASSERT failure leaves the test, so the specs
// after a failing one do not run.
TEST(SessionLoad, SyntheticSavesLoadIntoPlayingSessions) {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  // Declared after cwd, so it is destroyed first, before the temporary folder it points at.
  test_support::ScopedCwd at(cwd.path());
  const std::vector<synth::SaveSpec> specs = {
      {2, 8, 6, true, 1, false}, {4, 8, 6, true, 2, false}, {5, 8, 6, true, 3, false},
      {8, 8, 6, true, 4, false}, {4, 8, 6, false, 5, false}, synth::large_city_spec(),
  };
  for (const synth::SaveSpec& spec : specs) {
    SCOPED_TRACE(testing::Message() << spec.gangs << " gangs, " << spec.width << "x" << spec.height
                                    << (spec.save_layout ? "" : ", scenario layout"));
    auto bytes = synth::save_bytes(spec);
    ASSERT_TRUE(bytes) << bytes.error().display();
    // Every pass overwrites the same file, so a load always reads the current spec's bytes.
    cwd.write("Saved Games/Week 25.011", *bytes);
    auto s = Session::load(in.game, "Week 25.011");
    ASSERT_TRUE(s) << s.error();
    EXPECT_TRUE(s->playing());
    EXPECT_TRUE(s->processing_pending);
    EXPECT_EQ(s->world.gang_count(), spec.gangs);
    EXPECT_EQ(s->path, std::filesystem::path("Saved Games") / "Week 25.011");
    EXPECT_FALSE(s->chunks.empty());
    // The chunk list outlives the load, but each entry's bytes have been emptied.
    for (const auto& c : s->chunks) EXPECT_TRUE(c.bytes.empty());
    EXPECT_TRUE(s->world.assets);
    // Attached before the first step so that it sees that step's report. The repeated week_step(0)
    // returns false and must add no second entry, which leaves exactly {0}.
    game_fx::Reports seen{*s};
    EXPECT_TRUE(s->week_step(0));
    EXPECT_FALSE(s->week_step(0));
    EXPECT_EQ(seen.steps(), std::vector<std::uint32_t>{0});
  }
}

TEST(SessionLoad, BadFilesGiveTheirPathAndNoSession) {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  test_support::ScopedCwd at(cwd.path());
  auto bytes = synth::save_bytes({});
  ASSERT_TRUE(bytes);
  bytes->resize(bytes->size() / 2);
  cwd.write("Saved Games/cut.sav", *bytes);
  auto s = Session::load(in.game, "cut.sav");
  ASSERT_FALSE(s);
  // Only the start is compared, up to the opening bracket; the detail inside the brackets is left
  // open.
  EXPECT_TRUE(s.error().starts_with((std::filesystem::path("Saved Games") / "cut.sav").string() +
                                     ": the saved game is damaged or cut short (")) << s.error();
  EXPECT_EQ(Session::load(in.game, "none.sav").error(), "save \"none.sav\" not found (Saved Games, Scenarios, Tutorials)");
  // A folder where a save is named is no missing save.
  std::filesystem::create_directories(cwd.path() / "Saved Games" / "folder.01");
  EXPECT_EQ(Session::load(in.game, "folder.01").error(), "\"Saved Games/folder.01\" is a folder, not a saved game");
  // Removed so that the count below covers only "Saved Games" and cut.sav. The recursive walk
  // counts folders as well as files, so a third entry would mean a failed load had written
  // something.
  std::filesystem::remove(cwd.path() / "Saved Games" / "folder.01");
  std::size_t files = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(cwd.path()); it != std::filesystem::end(it); ++it)
    ++files;
  EXPECT_EQ(files, 2u);  // the folder and the cut save: nothing written
}

}  // namespace
