// Start-up on the synthetic installation with the headless window, up to
// the main menu's first frame: the menu is made, drawn and shown once, and
// then quits in place of its loop.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/launcher.hpp"
#include "app/start_up.hpp"
#include "game/gfx/art.hpp"
#include "game/menu/menu.hpp"
#include "platform/headless/system.hpp"
#include "platform/win32/window.hpp"
#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace {

std::optional<game::menu::MenuResult> first_frame(const formats::GameDir& dir, const game::gfx::Art& art,
                                                      game::shell::Args, platform::win32::Window* window) {
  game::menu::Menu m = game::menu::Menu::make(dir);
  game::gfx::Frame frame(640, 480);
  m.render(frame, art);
  if (window) window->present(frame.pixels, 640, 480);
  return std::nullopt;
}

void BM_StartUpToTheMenu(benchmark::State& state) {
  test_support::TempDir home;
  auto made = synth::build(home.path() / "game");
  if (!made) {
    state.SkipWithError(made.error().c_str());
    return;
  }
  test_support::ScopedEnv game("TOLVANE_GAME_DIR", (home.path() / "game").string());
  test_support::ScopedEnv key("TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT));
  test_support::ScopedEnv tail("TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT));
  test_support::ScopedEnv config("XDG_CONFIG_HOME", (home.path() / "config").string());
  test_support::ScopedEnv data("XDG_DATA_HOME", (home.path() / "data").string());
  test_support::ScopedCwd cwd(home.path());
  platform::win32::use_system(std::make_unique<platform::headless::System>());
  app::LauncherSwap<decltype(app::Launcher::launch)> menu(&app::Launcher::launch, first_frame);
  for (auto _ : state) {
    int status = app::run({"tolvane"});
    if (status != 0) state.SkipWithError("start-up failed");
  }
  platform::win32::use_system(nullptr);
}

}  // namespace

// The first pass fills the process-wide holders (texts, names) as a new
// process does; the later ones find them filled.
BENCHMARK(BM_StartUpToTheMenu)->Name("BM_StartUpFirstPass")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUpToTheMenu)->Unit(benchmark::kMillisecond)->UseRealTime();
