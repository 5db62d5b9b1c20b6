// Start-up on the synthetic installation with the headless window, up to
// the main menu's first frame: the menu is made, drawn and shown once, and
// then quits in place of its loop. And the whole process: the program beside
// this benchmark started with --menu-png, its CPU time from start to exit
// (goal under 12 ms).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>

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
                                                      game::shell::Args, platform::win32::Window* window,
                                                      sim::world::CrtStreams& streams, game::shell::mods_glue::Glue*) {
  game::menu::Menu m = game::menu::Menu::make(dir);
  game::gfx::Frame frame(640, 480);
  m.render(frame, art, streams);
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

// The CPU seconds of one run of the program with these arguments, or a
// negative value when it did not end well.
double child_cpu_ms(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage use{};
  if (pid < 0 || ::wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(use.ru_utime) + ms(use.ru_stime);
}

void BM_StartUpProcess(benchmark::State& state) {
  const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() /
                                        "src" / "tolvane";
  if (!std::filesystem::exists(program)) return state.SkipWithError("no program beside the benchmarks");
  test_support::TempDir home;
  if (auto made = synth::build(home.path() / "game"); !made) return state.SkipWithError(made.error().c_str());
  test_support::ScopedEnv game("TOLVANE_GAME_DIR", (home.path() / "game").string());
  test_support::ScopedEnv key("TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT));
  test_support::ScopedEnv tail("TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT));
  test_support::ScopedEnv config("XDG_CONFIG_HOME", (home.path() / "config").string());
  test_support::ScopedEnv data("XDG_DATA_HOME", (home.path() / "data").string());
  test_support::ScopedEnv backend("TOLVANE_BACKEND", "headless");
  test_support::ScopedCwd cwd(home.path());
  const std::vector<std::string> args = {"--mute", "--menu-png", (home.path() / "menu.png").string()};
  std::vector<double> cpu;
  for (auto _ : state) {
    const double ms = child_cpu_ms(program.string(), args);
    if (ms < 0) return state.SkipWithError("the program failed");
    cpu.push_back(ms);
  }
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_ms"] = cpu.empty() ? 0.0 : cpu[cpu.size() / 2];
  state.SetLabel("median CPU of the process; goal under 12 ms");
}

}  // namespace

BENCHMARK(BM_StartUpProcess)->Iterations(21)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first pass fills the process-wide holders (texts, names) as a new
// process does; the later ones find them filled.
BENCHMARK(BM_StartUpToTheMenu)->Name("BM_StartUpFirstPass")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUpToTheMenu)->Unit(benchmark::kMillisecond)->UseRealTime();
