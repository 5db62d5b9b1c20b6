#pragma once
// The calls start-up makes into the main menu, the session and the game's
// loop, in one per-thread table. Production code never writes it; tests
// and benchmarks replace an entry with LauncherSwap, which puts the old one
// back on every exit path.
#include "base/entry_swap.hpp"
#include "game/headless.hpp"
#include "game/main_loop.hpp"
#include "game/mainmenu/launch.hpp"
#include "game/session.hpp"
#include "game/setup.hpp"

namespace game {

struct Launcher {
  decltype(&mainmenu::launch) launch = &mainmenu::launch;
  decltype(&mainmenu::start) start = &mainmenu::start;
  decltype(&session::Session::load) load = &session::Session::load;
  decltype(&session::Session::new_game_with) new_game = &session::Session::new_game_with;
  decltype(&session::Session::new_city_with_clock) new_city = &session::Session::new_city_with_clock;
  decltype(&session::Session::start_tutorial) tutorial = &session::Session::start_tutorial;
  void (*open_organiser)(session::Session&) = [](session::Session& s) { s.open_organiser(); };
  decltype(&setup::Leader::standard) leader = &setup::Leader::standard;
  decltype(&main_loop::run) play = &main_loop::run;
  decltype(&headless::save_mode) save_out = &headless::save_mode;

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

}  // namespace game
