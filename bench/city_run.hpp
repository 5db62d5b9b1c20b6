#pragma once
// A synthetic city loaded into a session on a synthetic installation, and a
// timed run of it in a child process: a run that reaches a part of the game
// not built yet ends there with the name of that part and the time of what
// ran, and the benchmark program goes on.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal.hpp"
#include "base/fixed.hpp"
#include "base/text.hpp"
#include "formats/save/write.hpp"
#include "game/session/session.hpp"
#include "game/shell/setup.hpp"
#include "support/scoped.hpp"
#include "synth/cities.hpp"
#include "synth/install.hpp"

namespace bench {

// A synthetic installation with the city's file in its working folder.
struct CityInstall {
  test_support::TempDir home;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  test_support::ScopedCwd cwd{home.path()};
  std::optional<formats::GameDir> game;
  std::string file;

  explicit CityInstall(synth::CitySpec spec) {
    if (!synth::build(home.path() / "game")) return;
    auto city = synth::make_city(spec);
    if (!city) return;
    auto bytes = formats::save::write::save_file(*city, std::nullopt);
    if (!bytes) return;
    file = home.write("city.sav", *bytes).string();
    game = formats::GameDir::from_root(home.path() / "game");
  }
};

namespace detail {
inline int& out_fd() {
  static int fd = -1;
  return fd;
}
inline std::chrono::steady_clock::time_point& started() {
  static std::chrono::steady_clock::time_point t;
  return t;
}
// The thread's CPU time in ms.
inline double thread_cpu_ms() {
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0;
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
inline double& started_cpu() {
  static double ms = 0;
  return ms;
}
inline std::uint64_t& counted() {
  static std::uint64_t n = 0;
  return n;
}
inline std::string& unit() {
  static std::string u = "steps";
  return u;
}
inline void put(std::string_view line) {
  std::string l(line);
  l += '\n';
  (void)!::write(out_fd(), l.data(), l.size());
}
inline void on_stop(std::string_view message, const std::source_location&) {
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started()).count();
  put(base::cat("cpu_ms=", base::fixed(thread_cpu_ms() - started_cpu(), 3)));
  put(base::cat("ms=", base::fixed(ms, 3)));
  put(base::cat("stopped: ", message, " after ", counted(), " ", unit(), ", ", base::fixed(ms, 1), " ms"));
  ::_exit(0);
}
}  // namespace detail

// What the child printed, and whether it stopped in a part not built yet.
struct ChildRun {
  std::vector<std::string> lines;
  std::optional<std::string> stopped;  // the stop line
  double ms = 0;                       // the time of what ran
  double cpu_ms = 0;                   // its thread CPU time
};

// Runs `body` in a child process. The body calls `start()` where the timed
// part begins, `count()` once per unit of work (a tick, a turn) and `print`
// for its result lines.
struct Child {
  static void start() {
    detail::started() = std::chrono::steady_clock::now();
    detail::started_cpu() = detail::thread_cpu_ms();
  }
  // What count() counts, for the stop line ("ticks", "turns").
  static void counts(std::string_view unit) { detail::unit() = std::string(unit); }
  static void count() { ++detail::counted(); }
  static void print(std::string_view line) { detail::put(line); }
  static double ms_since_start() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - detail::started()).count();
  }
  static double cpu_ms_since_start() { return detail::thread_cpu_ms() - detail::started_cpu(); }
  // The time since start(), given to the parent with its thread CPU time.
  static double finish() {
    const double ms = ms_since_start();
    detail::put(base::cat("cpu_ms=", base::fixed(cpu_ms_since_start(), 3)));
    detail::put(base::cat("ms=", base::fixed(ms, 3)));
    return ms;
  }
};

inline ChildRun in_child(const std::function<void()>& body) {
  ChildRun r;
  int fds[2];
  if (::pipe(fds) != 0) return r;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    detail::out_fd() = fds[1];
    base::set_fatal_handler(detail::on_stop);
    Child::start();
    body();
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::size_t at = 0;
  for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
    std::string line = text.substr(at, nl - at);
    if (line.starts_with("stopped: ")) r.stopped = line;
    if (line.starts_with("ms=")) {
      r.ms = std::strtod(line.c_str() + 3, nullptr);
      continue;
    }
    if (line.starts_with("cpu_ms=")) {
      r.cpu_ms = std::strtod(line.c_str() + 7, nullptr);
      continue;
    }
    r.lines.push_back(std::move(line));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.stopped = base::cat("stopped: the run failed (status ", status, ")");
  return r;
}

// One timed run on a city (full unless `level` says otherwise): the city
// loaded in a child, `body` run on its session after start(); the label is
// the stop line, or what `label` picks of the lines the body printed, then
// `goal`.
inline void run_on_city(benchmark::State& state, const synth::CitySpec& spec, std::string_view units,
                        const std::function<void(game::session::Session&)>& body,
                        const std::function<std::string(const std::vector<std::string>&)>& label,
                        std::string_view goal) {
  CityInstall in(spec);
  if (!in.game) return state.SkipWithError("no installation or city");
  for (auto _ : state) {
    const ChildRun r = in_child([&] {
      auto s = game::session::Session::load(*in.game, in.file);
      if (!s) return Child::print("stopped: " + s.error());
      Child::counts(units);
      Child::start();
      body(*s);
    });
    state.SetLabel(base::cat(r.stopped ? *r.stopped : label(r.lines), "; goal ", goal));
    state.SetIterationTime(r.ms / 1000);
  }
}

inline void run_on_city(benchmark::State& state, synth::CitySize size, std::string_view units,
                        const std::function<void(game::session::Session&)>& body,
                        const std::function<std::string(const std::vector<std::string>&)>& label,
                        std::string_view goal, synth::CityLevel level = synth::CityLevel::Full) {
  run_on_city(state, synth::CitySpec{level, size, false, 1}, units, body, label, goal);
}

// One timed run on a new city as the program makes it (--new-city with the
// synthetic installation's base scene): the city built in a child, `body`
// run on its session after start(); the iteration's time is the child
// thread's CPU time, the label what `label` picks of the lines the body
// printed, then `goal`.
inline void run_on_new_city(benchmark::State& state, std::uint32_t seed, std::uint32_t width, std::uint32_t height,
                            std::uint32_t gangs, std::string_view units,
                            const std::function<void(game::session::Session&)>& body,
                            const std::function<std::string(const std::vector<std::string>&)>& label,
                            std::string_view goal) {
  test_support::TempDir home;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  if (auto made = synth::build(home.path() / "game"); !made) return state.SkipWithError(made.error().c_str());
  const formats::GameDir dir = formats::GameDir::from_root(home.path() / "game");
  for (auto _ : state) {
    const ChildRun r = in_child([&] {
      game::shell::setup::Leader leader = game::shell::setup::Leader::defaults();
      leader.first = "Earl";
      auto s = game::session::Session::new_city_with_clock(dir, game::shell::setup::Setup{}, leader, seed, {}, width,
                                                           height, gangs, std::nullopt);
      if (!s) return Child::print("stopped: " + s.error());
      Child::counts(units);
      Child::start();
      body(*s);
    });
    state.SetLabel(base::cat(r.stopped ? *r.stopped : label(r.lines), "; goal ", goal));
    state.SetIterationTime(r.cpu_ms / 1000);
  }
}

}  // namespace bench
