#pragma once
// The calls start-up makes into the main menu, the session and the game's
// loop, in one per-thread table. Production code never writes it; tests
// and benchmarks replace an entry with LauncherSwap, which puts the old one
// back on every exit path.
#include "base/entry_swap.hpp"
#include "game/loop/headless.hpp"
#include "game/loop/main_loop.hpp"
#include "game/menu/launch.hpp"
#include "game/session/session.hpp"
#include "game/session/setup.hpp"

namespace game::shell {

struct Launcher {
  decltype(&menu::launch) launch = &menu::launch;
  decltype(&menu::start) start = &menu::start;
  decltype(&session::Session::load) load = &session::Session::load;
  decltype(&session::Session::new_game_with) new_game = &session::Session::new_game_with;
  decltype(&session::Session::new_city_with_clock) new_city = &session::Session::new_city_with_clock;
  decltype(&session::Session::start_tutorial) tutorial = &session::Session::start_tutorial;
  void (*open_organiser)(session::Session&) = [](session::Session& s) { s.open_organiser(); };
  decltype(&session::setup::Leader::standard) leader = &session::setup::Leader::standard;
  decltype(&loop::main_loop::run) play = &loop::main_loop::run;
  decltype(&loop::headless::save_mode) save_out = &loop::headless::save_mode;

  static Launcher standard() { return {}; }
};

namespace detail {
inline Launcher& launcher_slot() {
  thread_local Launcher table = Launcher::standard();
  return table;
}
}  // namespace detail

inline const Launcher& launcher() { return detail::launcher_slot(); }

template <class F>
class LauncherSwap : public base::EntrySwap<Launcher, F> {
 public:
  LauncherSwap(F Launcher::*entry, F value) : base::EntrySwap<Launcher, F>(detail::launcher_slot(), entry, value) {}
};

}  // namespace game::shell
