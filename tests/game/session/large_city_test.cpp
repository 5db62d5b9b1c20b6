// The largest new city, 80 x 64 blocks with eight gangs, built on the
// synthetic installation's base scene and played four weeks in process, as
// the command line plays a 40 x 32 one (no option chooses the size). It
// takes half a minute in a debug build, so it runs only where the long
// end-to-end rows run (TOLVANE_E2E_LONG set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/loop/headless.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/setup.hpp"
#include "support/scoped.hpp"
#include "support/game_folder.hpp"
#include "support/synth_install.hpp"
#include "synth/install.hpp"

namespace {

using game::session::Session;

struct LargeCity : test_support::GameFolderSuite<LargeCity> {};

TEST_F(LargeCity, EightGangsOn80x64PlayFourWeeks) {
  if (const char* on = std::getenv("TOLVANE_E2E_LONG"); !on || !*on)
    GTEST_SKIP() << "a long run: set TOLVANE_E2E_LONG=1 to run it";
  auto s = Session::new_city_with_clock(game, game::shell::setup::Setup{}, game::shell::setup::Leader::defaults(), 7,
                                        {}, 80, 64, 8, std::nullopt);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->world.game.city.width, 80u);
  EXPECT_EQ(s->world.game.city.height, 64u);
  EXPECT_EQ(s->world.gang_slots.size(), 8u);

  std::vector<std::string> lines;
  const game::loop::headless::Print print = [&](std::string_view l) { lines.emplace_back(l); };
  game::loop::headless::run_weeks(*s, 4, &print);
  ASSERT_EQ(lines.size(), 4u) << (lines.empty() ? "" : lines.back());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(lines[i].starts_with("Week " + std::to_string(i + 1) + " has ended.")) << lines[i];
  EXPECT_TRUE(s->playing());
  EXPECT_EQ(game::loop::headless::week_counter(*s), 4u);
}

}  // namespace
