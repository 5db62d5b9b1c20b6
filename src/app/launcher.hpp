#pragma once
// The calls start-up makes into the main menu, the session and the game's
// loop, in one per-thread table. Production code never writes it; tests
// and benchmarks replace an entry with LauncherSwap, which puts the old one
// back on every exit path.
#include "app/start_up.hpp"
#include "base/thread_table.hpp"
#include "game/loop/headless.hpp"
#include "game/loop/main_loop.hpp"
#include "game/menu/launch.hpp"
#include "game/session/session.hpp"
#include "game/shell/setup.hpp"

namespace app {

struct Launcher {
  decltype(&game::menu::launch) launch = &game::menu::launch;
  decltype(&start_chosen) start = &start_chosen;
  void (*open_organiser)(game::session::Session&) = [](game::session::Session& s) { s.open_organiser(); };
  decltype(&game::loop::main_loop::run) play = &game::loop::main_loop::run;
  decltype(&game::loop::headless::save_mode) save_out = &game::loop::headless::save_mode;

  static Launcher standard() { return {}; }
};

inline const Launcher& launcher() { return base::thread_table<Launcher>(); }

template <class F>
using LauncherSwap = base::TableSwap<Launcher, F>;

}  // namespace app
