/*
 * Runs a session without a window, for saved games, measurements and PNG pictures. picture_run
 * enters through picture, which advances the game by weeks and ticks, lets a timed run take over
 * or plays the scripted input, then prints readouts and calls snapshot_png. save_mode advances the
 * game with the same helpers and writes it to a file. play_weeks and bench_week count and time
 * their ticks through tick_week, while bench_turn times whole turns step by step. The session is
 * changed in place throughout, so the order of the steps decides what is saved, hashed or drawn.
 */
#include "game/loop/headless.hpp"

#include <time.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/bytes.hpp"
#include "base/debug_form.hpp"
#include "base/fatal.hpp"
#include "base/fixed.hpp"
#include "base/text.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/options.hpp"
#include "game/loop/main_loop.hpp"
#include "game/shell/mods_glue.hpp"
#include "game/loop/render.hpp"
#include "game/loop/routing.hpp"
#include "game/loop/scripted.hpp"
#include "game/loop/views.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "platform/display/layout.hpp"
#include "platform/display/presenter.hpp"
#include "platform/png.hpp"
#include "platform/win32/display.hpp"
#include "sim/core/timing.hpp"
#include "sim/world/person.hpp"
#include "sim/economy/buildings.hpp"
#include "game/shell/names.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/news/message_text.hpp"
#include "sim/news/ctx.hpp"
#include "sim/world/block_grid.hpp"
#include "game/views/plan/markers.hpp"

namespace game::loop {

// 64-bit FNV-1a: each byte is XORed in, then the product wraps modulo 2^64. Equal save bytes give
// equal hashes, so two runs whose printed hashes differ have different saves. An empty span
// returns the start value.
std::uint64_t week_hash(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Counts the CPU time of the calling thread, so time spent waiting is left out. Callers subtract
// two readings, which must come from the same thread. A failed read gives 0.
std::uint64_t thread_cpu_ns() {
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0;
  return std::uint64_t(ts.tv_sec) * 1000000000ull + std::uint64_t(ts.tv_nsec);
}

}  // namespace game::loop

namespace game::loop::headless {

// Does nothing unless the game is on and a week end left processing pending, so it can follow any
// week end without a test at the call.
void run_processing(session::Session& s) {
  if (s.playing() && s.processing_pending) s.hit_the_streets();
}

bool tick_through(session::Session& s) {
  if (!s.tick_once()) return false;  // a week end inside runs Session::end_week
  // The box goes before the processing, the same order as in run_weeks; tick_week also stops at
  // once on a box that is still open.
  s.close_week_box();
  run_processing(s);
  return true;
}

namespace {

// The ending of a game that is over.
std::uint32_t ending_of(const session::Session& s) {
  // Both kinds of finished phase carry the number. Any other phase gives 0.
  if (auto* o = std::get_if<session::Over>(&s.phase)) return o->game_over;
  if (auto* o = std::get_if<session::OverRanked>(&s.phase)) return o->game_over;
  return 0;
}

// The last weekly turn's figure block, as week_report prints it.
std::string figures(const session::Session& s) {
  // A session with no report yet gives the bare word without numbers.
  std::string out = "figures";
  if (s.report)
    for (std::int32_t f : s.report->figures) out += base::cat(" ", f);
  return out;
}

}  // namespace

void run_weeks(session::Session& s, std::uint32_t n, const Print* print) {
  for (std::uint32_t i = 0; i < n; ++i) {
    s.end_week();
    // A turn that ends the game prints its ending in place of the box text and returns without
    // closing the box or processing anything.
    if (!s.playing()) {
      if (print) (*print)(base::cat("Game over (ending ", ending_of(s), ")."));
      return;
    }
    if (print) (*print)(s.week_box.value_or(""));
    s.close_week_box();
    run_processing(s);
  }
}

void run_ticks(session::Session& s, std::uint32_t n) {
  // The game's state is tested before each pass, so a game that ends in pass 3 of 10 gets no
  // fourth one.
  for (std::uint32_t i = 0; i < n && s.playing(); ++i) tick_through(s);
}

// One more than the week of the last report: a report for week 11 gives 12. Without a report there
// is no number, and week_text prints "?" instead.
std::optional<std::uint32_t> week_counter(const session::Session& s) {
  if (!s.report) return std::nullopt;
  return s.report->week + 1;
}

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::string week_text(const session::Session& s) {
  auto w = week_counter(s);
  return w ? base::cat(*w) : std::string("?");
}

std::string seed(const session::Session& s) { return "0x" + base::hex(s.world.rng.state); }

// The shortest text that reads back as the same number.
std::string shortest(double v) {
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
  // the error code needs no test. to_chars writes no terminator; r.ptr marks the end.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Ticks until the tick that ends the week (which runs the week end); the
// other ticks are counted, and `after` runs after each of them.
template <class F>
std::uint32_t tick_week(session::Session& s, F&& after) {
  std::uint32_t ticks = 0;
  // An open week box ends the loop before its first tick, so play_weeks and bench_week close the
  // box beforehand. The tick that ends the week leaves before the count and before `after`: a week
  // that takes 500 ticks returns 499.
  while (s.playing() && !s.week_box) {
    if (s.tick_once()) break;
    ++ticks;
    after();
  }
  return ticks;
}

}  // namespace

// Plays up to n weeks tick by tick and prints one line for each. The save bytes are built once a
// week, after the box is closed and before the processing; the hash, "--play-out" and `last` share
// them and so agree. `last` is filled only after the final week, and only if a requested
// "--play-out" file could be written.
std::expected<void, std::string> play_weeks(shell::Args args, session::Session& s, std::uint32_t n, const Print& print,
                                            std::vector<std::uint8_t>* last, const std::function<void()>* each_tick) {
  s.close_week_box();
  s.hit_the_streets();
  std::uint8_t speed = 10;
  if (auto v = shell::arg(args, "--speed"))
    if (auto p = shell::number<std::uint8_t>(*v)) speed = *p;
  // By now the box is closed and the streets are entered even for 0 weeks. save_mode_with skips
  // the call for 0 so that the game stays as it is.
  if (n == 0) return {};
  for (std::uint32_t w = 1; w <= n; ++w) {
    // Set again for each week, so each one starts at the chosen speed whatever the week end and
    // the processing did to it.
    s.set_speed(speed);
    // The timed stretch holds the ticks and the week end that the last one runs, but not the
    // closing of the box or the building of the save bytes.
    const auto start = Clock::now();
    const std::uint64_t c0 = thread_cpu_ns();
    const std::uint32_t ticks = tick_week(s, [each_tick] {
      if (each_tick) (*each_tick)();
    });
    const double secs = ms_since(start) / 1000;
    const std::uint64_t cpu_ns = thread_cpu_ns() - c0;
    s.close_week_box();
    auto bytes = session::save_out::file_bytes(s);
    if (!bytes) return std::unexpected(bytes.error());
    // The first tick may already end the week and leave a count of 0, hence the divisor of at
    // least 1. 30,000,000 ns over 600 ticks print as 0.050 ms.
    print(base::cat("play-week ", w, ": week ", week_text(s), " hash ", base::hex(week_hash(*bytes), 16), " ticks ",
                    ticks, " ", base::fixed(secs, 2), " s ",
                    base::fixed(double(cpu_ns) / 1e6 / std::max<std::uint32_t>(ticks, 1), 3), " ms CPU/tick, seed ",
                    seed(s), ", ", figures(s)));
    // The last week, like one that ends the game, returns with its processing not run; only a week
    // with another one after it reaches run_processing.
    if (w == n || !s.playing()) {
      if (!s.playing()) print(base::cat("Game over (ending ", ending_of(s), ")."));
      if (auto out = shell::arg(args, "--play-out")) {
        if (auto written = session::save_out::write_atomic(std::string(*out), *bytes, {}, std::nullopt, session::save_out::posix());
            !written)
          return written;
      }
      if (last) *last = std::move(*bytes);
      return {};
    }
    run_processing(s);
  }
  return {};
}

// Times a single week. The callback overwrites its two readings after each counted tick, so they
// end up holding the time up to the last tick before the week end. The rest of total_ms is the
// ending tick together with the week end it runs: 2500 ms in all and 2300 ms at the last reading
// print a week end of 200.0 ms.
void bench_week(session::Session& s, std::uint8_t speed, const Print& print) {
  s.close_week_box();
  s.hit_the_streets();
  s.set_speed(speed);
  const auto start = Clock::now();
  const std::uint64_t c0 = thread_cpu_ns();
  double ticked_ms = 0;
  std::uint64_t ticked_cpu_ns = 0;
  const std::uint32_t ticks = tick_week(s, [&] {
    ticked_ms = ms_since(start);
    ticked_cpu_ns = thread_cpu_ns() - c0;
  });
  const double total_ms = ms_since(start);
  const double per = double(std::max<std::uint32_t>(ticks, 1));
  print(base::cat("bench-week speed ", speed, ": ", ticks, " ticks, ", base::fixed(total_ms / 1000, 3), " s, ",
                  base::fixed(total_ms / per, 3), " ms/tick, seed ", seed(s)));
  print(base::cat("bench-week ticks only: ", base::fixed(ticked_ms / per, 3), " ms/tick, week end ",
                  base::fixed(total_ms - ticked_ms, 1), " ms"));
  print(base::cat("bench-week ticks only: ", base::fixed(double(ticked_cpu_ns) / 1e6 / per, 3), " ms CPU/tick"));
  if (sim::world::LIVE_STATS.on()) {
    const auto& l = s.world.live_table.stats;
    print(base::cat("live table: LiveStats { live_stores: ", l.live_stores, ", other_stores: ", l.other_stores,
                    ", flush_one: ", l.flush_one, ", flush_one_changed: ", l.flush_one_changed,
                    ", flush_all: ", l.flush_all, ", flush_all_changed: ", l.flush_all_changed, " }"));
  }
}

// Times up to n turns made by end_week directly, with no ticks in between. Each turn is split into
// the week end, the closing of the box and the processing, whose steps are run and timed one by
// one. The loop stops after a turn that ends the game, and the medians then cover the turns that
// ran.
void bench_turn(session::Session& s, std::uint32_t n, const Print& print) {
  s.close_week_box();
  s.hit_the_streets();
  std::vector<double> totals;
  // Each timed phase's times, one a turn (0 for a turn it did not run in).
  std::vector<std::pair<std::string, std::vector<double>>> phases;
  for (std::uint32_t t = 0; t < n; ++t) {
    const auto start = Clock::now();
    s.end_week();
    const double week_end = ms_since(start);
    auto at = Clock::now();
    s.close_week_box();
    const double organiser = ms_since(at);
    at = Clock::now();
    std::string steps;
    // A turn that ended the game has no steps to run, so its steps text stays empty.
    const std::uint32_t count = s.playing() ? s.week_steps() : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto step = Clock::now();
      s.week_step(i);
      if (i) steps += '/';
      steps += shortest(ms_since(step));
    }
    if (sim::core::timing::enabled()) {
      const auto table = sim::core::timing::take();
      if (!table.empty()) {
        const std::string line = sim::core::timing::line(base::cat("turn ", t), table);
        std::fwrite(line.data(), 1, line.size(), stderr);
      }
      for (const auto& [name, e] : table) {
        auto it = std::find_if(phases.begin(), phases.end(), [&](const auto& p) { return p.first == name; });
        if (it == phases.end()) it = phases.insert(phases.end(), {name, {}});
        // Zeros fill the turns this phase missed, so that index t in its list is turn t. A phase
        // first seen in turn 2 becomes {0, 0, ms}.
        it->second.resize(t, 0.0);
        it->second.push_back(e.ms());
      }
    }
    const double processing = ms_since(at);
    const double total = ms_since(start);
    print(base::cat("bench-turn ", t, ": ", base::fixed(total, 1), " ms (week end ", base::fixed(week_end, 1),
                    ", organiser ", base::fixed(organiser, 1), ", processing ", base::fixed(processing, 1),
                    " = steps ", steps, "), week ", week_text(s)));
    totals.push_back(total);
    if (!s.playing()) break;
  }
  // median reads v[size / 2] and needs at least one entry. An n of 0 is the case that has none.
  if (totals.empty()) return;
  // Sorts its own copy, so the caller's list stays in turn order. An even count takes the upper of
  // the two middle values: 4, 6, 9 and 20 give 9. strong_order also places NaN, which a plain <
  // could not, so the sort keeps a valid ordering.
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end(), [](double a, double b) { return std::strong_order(a, b) < 0; });
    return v[v.size() / 2];
  };
  std::vector<std::pair<double, std::string>> phase_medians;
  for (auto& [name, times] : phases) {
    // A phase missing from the last turns still has a short list here. After the zeros a phase
    // that ran in 1 of 5 turns has a median of 0.
    times.resize(totals.size(), 0.0);
    phase_medians.emplace_back(median(times), name);
  }
  // Slowest phase first; phases with equal medians stay in the order they first appeared.
  std::stable_sort(phase_medians.begin(), phase_medians.end(),
                   [](const auto& a, const auto& b) { return std::strong_order(a.first, b.first) > 0; });
  for (const auto& [ms, name] : phase_medians) print(base::cat("bench-turn phase ", base::fixed(ms, 3), " ms: ", name));
  if (totals.size() < n)
    print(base::cat("bench-turn: the game ended after ", totals.size(), " of ", n, " turns (ending ", ending_of(s), ")"));
  print(base::cat("bench-turn median ", base::fixed(median(totals), 1), " ms over ", totals.size(), " turns, seed ",
                  seed(s)));
}

// Takes the same session through five speeds in turn, so each speed starts from the game the one
// before left behind. The passes go through tick_through, so the worst one may contain a week end
// and its processing.
void bench_ticks(session::Session& s, std::uint32_t n, const std::function<void()>& frame, const Print& print) {
  // An n of 50 draws 50 frames at each speed, an n of 5000 draws 200.
  const std::uint32_t frames = std::min<std::uint32_t>(n, 200);
  for (std::uint8_t speed : {1, 2, 4, 8, 10}) {
    s.set_speed(speed);
    std::uint32_t week_ends = 0;
    double worst = 0;
    const auto start = Clock::now();
    for (std::uint32_t i = 0; i < n; ++i) {
      const auto pass = Clock::now();
      if (tick_through(s)) {
        ++week_ends;
        // The following week has to run at the speed being measured, whatever the week end and its
        // processing set.
        s.set_speed(speed);
      }
      worst = std::max(worst, ms_since(pass));
    }
    const double ticking = n ? ms_since(start) : 0;
    const auto drawn = Clock::now();
    for (std::uint32_t f = 0; f < frames; ++f) frame();
    const double drawing = frames ? ms_since(drawn) : 0;
    print(base::cat("speed ", speed < 10 ? " " : "", speed, ": tick ",
                    base::fixed(ticking / std::max<std::uint32_t>(n, 1), 3), " ms (worst ", base::fixed(worst, 1),
                    " ms, ", week_ends, " week ends), frame ",
                    base::fixed(drawing / std::max<std::uint32_t>(frames, 1), 2), " ms"));
  }
}

// Runs the first of four options, in this order, whose value reads as a number; an unreadable
// value passes the turn to the next option. An empty result means that nothing ran and the caller
// goes on, while a result with a value holds the run's own success or error. timed_option repeats
// this order and these number types, so the two have to change together.
std::optional<std::expected<void, std::string>> timed_run(shell::Args args, session::Session& s,
                                                          const std::function<void()>& frame, const Print& print) {
  auto value = [&](std::string_view option) -> std::optional<std::string_view> { return shell::arg(args, option); };
  if (auto v = value("--play-weeks"))
    if (auto n = shell::number<std::uint32_t>(*v)) return play_weeks(args, s, *n, print);
  if (auto v = value("--bench-week"))
    if (auto n = shell::number<std::uint8_t>(*v)) {
      bench_week(s, *n, print);
      // Spelled out because a plain {} would make an empty optional, which tells the caller that
      // no timed run took place.
      return std::expected<void, std::string>{};
    }
  if (auto v = value("--bench-turn"))
    if (auto n = shell::number<std::uint32_t>(*v)) {
      bench_turn(s, *n, print);
      return std::expected<void, std::string>{};
    }
  if (auto v = value("--bench"))
    if (auto n = shell::number<std::uint32_t>(*v)) {
      bench_ticks(s, *n, frame, print);
      return std::expected<void, std::string>{};
    }
  return std::nullopt;
}

std::optional<std::string_view> save_target(shell::Args args) { return shell::arg(args, "--save-out"); }

namespace {
// The timed run that timed_run takes: the first option whose number reads.
std::optional<std::string_view> timed_option(shell::Args args) {
  // The value of the second argument is not used. Its type alone picks the number type to parse.
  const auto reads = [&]<class T>(std::string_view option, T) {
    auto v = shell::arg(args, option);
    return v && shell::number<T>(*v).has_value();
  };
  if (reads("--play-weeks", std::uint32_t{})) return "--play-weeks";
  if (reads("--bench-week", std::uint8_t{})) return "--bench-week";
  if (reads("--bench-turn", std::uint32_t{})) return "--bench-turn";
  if (reads("--bench", std::uint32_t{})) return "--bench";
  return std::nullopt;
}

std::uint32_t count(shell::Args args, std::string_view option) {
  // A missing option and an unreadable value both give 0, which callers take as nothing to run.
  if (auto v = shell::arg(args, option))
    if (auto n = shell::number<std::uint32_t>(*v)) return *n;
  return 0;
}

// A tile's controller and owner objects and its building's flags.
std::string tile_report(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  const std::string head = base::cat("tile ", x, ",", y, ": ");
  // Stops here before a block and a place in it are worked out from coordinates that have none.
  if (!w.on_map(x, y)) return head + "off the map";
  const auto block = std::uint32_t(sim::world::block_index(x, y, w.city_width())), place = std::uint32_t(sim::world::tile_in_block(x, y));
  auto named = [](std::optional<sim::world::object::ObjId> o) { return o ? base::cat("#", *o) : std::string("none"); };
  const auto flags = sim::economy::buildings::flags_at(w, std::int16_t(x), std::int16_t(y));
  return base::cat(head, "controller ", named(sim::map::tile_controller::controller_of(w, block, place)), ", owner ",
                   named(sim::map::tile_controller::owner_of(w, block, place)), ", building flags ",
                   flags ? "0x" + base::hex(*flags, 4) : std::string("none"));
}
}  // namespace

std::expected<void, std::string> save_mode_with(shell::Args args, session::Session& s, std::string_view target,
                                                const Print& print) {
  // Looked up before anything runs, so that a refused "--bench" leaves both the session and the
  // target as they were.
  const std::optional<std::string_view> timed = timed_option(args);
  if (timed == "--bench")
    return std::unexpected(std::string("--bench draws frames between its ticks: it needs a picture run (--png FILE)"));
  run_weeks(s, count(args, "--weeks"), &print);
  run_ticks(s, count(args, "--ticks"));
  if (timed == "--play-weeks") {
    // No week to play leaves the game as it is (playing closes the week box,
    // which builds the newspaper).
    std::vector<std::uint8_t> last;
    // play_weeks hands back the bytes it hashed for its last week, and these go to the target, so
    // the file matches the printed hash. With a count of 0 `last` stays empty and the plain write
    // at the end saves the session.
    if (const std::uint32_t n = count(args, "--play-weeks"); n > 0)
      if (auto played = play_weeks(args, s, n, print, &last); !played) return played;
    if (!last.empty())
      return session::save_out::write_atomic(std::string(target), last, {}, std::nullopt, session::save_out::posix());
  } else if (timed) {
    // The frame callback may be empty: of the timed runs only "--bench" draws, and that one was
    // turned away above. A run that fails returns before the target is written.
    if (auto ran = timed_run(args, s, [] {}, print); ran && !*ran) return *ran;
  }
  return session::save_out::write(s, std::string(target));
}

std::expected<void, std::string> save_mode(shell::Args args, session::Session& s, std::string_view target) {
  // Each line is flushed as it is printed, so a long run can be followed even when its output goes
  // to a pipe or a file.
  const Print print = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  return save_mode_with(args, s, target, print);
}

// Reads a window size such as "1920x1080". The text is cut at the first x or X and both halves are
// trimmed, so "1920 X 1080" gives the same pair. A missing separator, a half that is no number, a
// side of 0 or too many pixels give no size.
std::optional<std::pair<std::int32_t, std::int32_t>> shown_size(std::string_view text) {
  const std::size_t at = text.find_first_of("xX");
  if (at == std::string_view::npos) return std::nullopt;
  auto w = shell::number<std::uint64_t>(base::trim(text.substr(0, at)));
  auto h = shell::number<std::uint64_t>(base::trim(text.substr(at + 1)));
  if (!w || !h || *w == 0 || *h == 0) return std::nullopt;
  constexpr std::uint64_t most = 7680ull * 4320ull;
  // The sides are tested before their product, so the multiplication works on at most 33,177,600
  // twice and stays within 64 bits; the sides then also fit an int32. 7680x4320 just passes,
  // 8000x5000 with its 40,000,000 pixels does not.
  if (*w > most || *h > most || *w * *h > most) return std::nullopt;
  return std::pair{std::int32_t(*w), std::int32_t(*h)};
}

std::string_view sampling_name(platform::display::Sampling s) {
  using platform::display::Sampling;
  // With no default label a compiler can warn when Sampling gains a value. Sharp leaves by the
  // break and shares the last return with any value not listed.
  switch (s) {
    case Sampling::PixelArt: return "pixel-art";
    case Sampling::Linear: return "linear";
    case Sampling::Smooth: return "smooth";
    case Sampling::Sharp: break;
  }
  return "sharp";
}

namespace {

std::expected<void, std::string> write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return session::save_out::write_atomic(path, bytes, {}, std::nullopt, session::save_out::posix());
}

// Width and height as u32, then the pixels as u32, all little-endian.
std::vector<std::uint8_t> raw_dump(std::span<const std::uint32_t> px, std::int32_t w, std::int32_t h) {
  std::vector<std::uint8_t> out;
  // 8 bytes for the two sizes and 4 for each pixel: a 3x2 picture takes 32.
  out.reserve(8 + px.size() * 4);
  base::put_u32(out, std::uint32_t(w));
  base::put_u32(out, std::uint32_t(h));
  for (std::uint32_t p : px) base::put_u32(out, p);
  return out;
}

double seconds_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// Without a readable "--shown" the whole frame is written as it is, and the view is ignored. With
// it, the frame or the view cut out of it is scaled to that window size and written, and the
// presenter is timed on the same image. The timing runs have no part in the pixels that are
// written.
std::expected<void, std::string> snapshot_png(const std::filesystem::path& path, shell::Args args,
                                              std::span<const std::uint32_t> pixels, std::int32_t width,
                                              std::int32_t height, std::optional<ViewRect> view,
                                              const Print& print) {
  // The row copies below compute their offsets from width and height, so a span of any other
  // length is fatal before one of them is made.
  if (width < 1 || height < 1 || pixels.size() != std::size_t(width) * std::size_t(height))
    base::fatal(base::cat("snapshot_png: ", pixels.size(), " pixels for a frame of ", width, "x", height));
  std::optional<std::pair<std::int32_t, std::int32_t>> window;
  if (auto v = shell::arg(args, "--shown")) window = shown_size(*v);
  if (!window) return write_file(path, platform::png::encode(pixels, std::uint32_t(width), std::uint32_t(height)));
  const auto [W, H] = *window;

  // The view alone when it is a real part of the frame.
  const bool crop = view && view->x >= 0 && view->y >= 0 && view->w > 0 && view->h > 0 &&
                    std::int64_t(view->x) + view->w <= width && std::int64_t(view->y) + view->h <= height &&
                    !(view->w == width && view->h == height);
  // A view as large as the frame is not a crop, so it is laid out by layout and not by
  // view_layout.
  const std::int32_t iw = crop ? view->w : width, ih = crop ? view->h : height;
  std::vector<std::uint32_t> image;
  if (crop) {
    image.reserve(std::size_t(iw) * std::size_t(ih));
    for (std::int32_t y = 0; y < ih; ++y) {
      // Row y of the view begins (view->y + y) * width + view->x pixels into the frame. With a
      // frame 800 wide and a view at 10,20 that is 16010 for the first row.
      auto row = pixels.subspan(std::size_t(view->y + y) * std::size_t(width) + std::size_t(view->x), std::size_t(iw));
      image.insert(image.end(), row.begin(), row.end());
    }
  } else {
    image.assign(pixels.begin(), pixels.end());
  }
  // QZ_DUMP_VIEW names a file that receives the image before it is scaled. A variable that is set
  // but empty counts as unset.
  if (const char* dump = std::getenv("QZ_DUMP_VIEW"); dump && *dump)
    (void)write_file(dump, raw_dump(image, iw, ih));  // a dump that cannot be written is left out

  const platform::display::Settings settings = platform::win32::display_settings();
  std::vector<std::uint32_t> picture = platform::display::shown(image, iw, ih, W, H, settings, crop);
  // Has to follow the same crop flag as the picture above. This rectangle gives the size the
  // presenter is timed at and the size in the printed line.
  const platform::display::Rect placed = crop ? platform::display::view_layout(W, H, iw, ih, settings.mode)
                                              : platform::display::layout(W, H, iw, ih, settings.mode);
  const platform::display::Sampling sampling = settings.effective();

  // The same picture with every row turned one pixel left, so that
  // alternate presentations see a new picture each time.
  std::vector<std::uint32_t> turned(image.size());
  for (std::int32_t y = 0; y < ih; ++y) {
    auto from = image.begin() + std::ptrdiff_t(y) * iw;
    // iw is at least 1, so from + 1 stays within the row or at its end. In a picture one pixel
    // wide a turned row equals its source.
    std::rotate_copy(from, from + 1, from + iw, turned.begin() + std::ptrdiff_t(y) * iw);
  }
  platform::display::Presenter presenter;
  std::vector<std::uint32_t> scratch;
  // A negative size becomes 0 first; the cast alone would turn -1 into 4294967295.
  const auto dw = std::uint32_t(std::max(placed.w, 0)), dh = std::uint32_t(std::max(placed.h, 0));
  // An untimed run first, so that first-use work stays out of the times and the first timed
  // picture differs from the one before it.
  presenter.run(turned, std::uint32_t(iw), std::uint32_t(ih), dw, dh, sampling, scratch);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i)
    presenter.run(i % 2 ? turned : image, std::uint32_t(iw), std::uint32_t(ih), dw, dh, sampling, scratch);
  // Ten runs in seconds, times 1000 and divided by 10, give milliseconds a run: 0.05 s prints as
  // 5.00.
  const double t1 = seconds_since(start) * 100;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) presenter.run(image, std::uint32_t(iw), std::uint32_t(ih), dw, dh, sampling, scratch);
  const double t2 = seconds_since(start) * 100;
  print(base::cat("shown ", W, "x", H, " (", iw, "x", ih, crop ? " view" : "", " at ", placed.w, "x", placed.h, ", ",
                  sampling_name(sampling), "): ", base::fixed(t1, 2), " ms per new frame, ", base::fixed(t2, 2),
                  " ms per unchanged frame"));
  return write_file(path, platform::png::encode(picture, std::uint32_t(W), std::uint32_t(H)));
}

namespace {

// Durations summed with an overflow check.
struct Sum {
  std::int64_t ns = 0;
  // False when the total no longer fits in 64 bits. ns then holds the wrapped sum, so the caller
  // has to give up, as bench_frames does with its overflow error.
  bool add(Clock::duration d) {
    const auto v = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
    return !__builtin_add_overflow(ns, v, &ns);
  }
  double ms() const { return double(ns) / 1e6; }
};

// The sums are made in 64 bits, so an x near the int32 limit cannot wrap round and pass. A
// rectangle with no width or height is not inside.
bool inside(const ViewRect& r, std::int32_t w, std::int32_t h) {
  return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && std::int64_t(r.x) + r.w <= w && std::int64_t(r.y) + r.h <= h;
}

std::string ms2(Clock::duration d) {
  return base::fixed(std::chrono::duration<double, std::milli>(d).count(), 2);
}

}  // namespace

// Repeats the draw, compare and present steps and times each of them. With "--bench-switch" there
// are 2n passes: n on the page as it stands, the switch at the start of pass n, and the rest on
// the new page. The averages divide by the number of passes, so the present time is spread over
// passes that presented nothing too.
std::expected<void, std::string> bench_frames(shell::Args args, gfx::Frame& frame, std::uint32_t n,
                                              std::optional<ViewRect> view, const FrameHooks& hooks,
                                              const Print& print) {
  const std::int32_t fw = frame.width, fh = frame.height;
  std::optional<std::uint8_t> page;
  if (auto v = shell::arg(args, "--bench-switch")) page = organiser::Page::from_name(*v).value;
  std::optional<std::pair<std::int32_t, std::int32_t>> shown;
  if (auto v = shell::arg(args, "--shown")) shown = shown_size(*v);
  const bool move_cursor = shell::present(args, "--bench-cursor"), scroll = shell::present(args, "--bench-scroll");
  const std::uint64_t total = page ? std::uint64_t(n) * 2 : n;

  const platform::display::Settings settings = platform::win32::display_settings();
  platform::display::Presenter presenter;
  // `kept` starts empty with a size of 0x0, so the first pass counts as a new picture. `previous`
  // starts with the frame's present pixels, so the row counts show what the drawing changes from
  // there.
  std::vector<std::uint32_t> previous = frame.pixels, kept, region_px;
  std::int32_t kept_w = 0, kept_h = 0;
  Sum draw, loop, shown_time;
  std::uint64_t changed = 0, rows = 0;
  Clock::duration worst{};
  std::string first, switched;
  const auto overflow = [] { return std::unexpected(std::string("bench-frames: the times overflow")); };

  for (std::uint64_t i = 0; i < total; ++i) {
    const auto start = Clock::now();
    if (page && i == n) hooks.switch_page(*page);
    if (scroll) hooks.scroll(std::uint32_t(i));
    // The step is the same in each pass and not the time the pass took, so the amount advanced
    // does not depend on the speed of the machine.
    hooks.advance(15);
    const auto drawn = Clock::now();
    hooks.draw(std::uint32_t(i));
    const auto draw_time = Clock::now() - drawn;
    if (!draw.add(draw_time)) return overflow();
    if (move_cursor) {
      const ViewRect r = view.value_or(ViewRect{0, 0, fw, fh});
      // The cursor starts a quarter across and a third down, moves 4 pixels right a pass and jumps
      // back after half the width. In a view of 800x600 at 0,0, pass 0 is at 200,200, pass 10 at
      // 240,213 and pass 100 at 200,200 again. The maximum avoids a remainder by 0 in a view one
      // pixel wide.
      const std::int64_t k = std::int64_t(4 * i) % std::max<std::int64_t>(r.w / 2, 1);
      hooks.cursor(std::int32_t(r.x + r.w / 4 + k), std::int32_t(r.y + r.h / 3 + k / 3));
    }

    // The region the loop would present, compared with what it presented.
    const auto looped = Clock::now();
    ViewRect region{0, 0, fw, fh};
    // A region that leaves the frame falls back to the full frame, because the row copies below
    // rely on the region lying inside it.
    if (auto r = hooks.region(); r && inside(*r, fw, fh) && !(r->w == fw && r->h == fh)) region = *r;
    region_px.resize(std::size_t(region.w) * std::size_t(region.h));
    for (std::int32_t y = 0; y < region.h; ++y)
      std::copy_n(frame.pixels.begin() + std::ptrdiff_t(region.y + y) * fw + region.x, region.w,
                  region_px.begin() + std::ptrdiff_t(y) * region.w);
    // The sizes are compared as well as the pixels: a 2x3 and a 3x2 region can hold the same six
    // values in a row.
    bool new_picture = kept_w != region.w || kept_h != region.h || kept != region_px;
    if (new_picture) {
      kept = region_px;
      kept_w = region.w, kept_h = region.h;
    }
    if (!loop.add(Clock::now() - looped)) return overflow();

    // Counts over the whole frame, apart from the region test above. A change outside the region
    // raises these numbers without causing a presentation.
    std::uint64_t frame_rows = 0;
    for (std::int32_t y = 0; y < fh; ++y)
      if (!std::equal(frame.pixels.begin() + std::ptrdiff_t(y) * fw, frame.pixels.begin() + std::ptrdiff_t(y + 1) * fw,
                      previous.begin() + std::ptrdiff_t(y) * fw))
        ++frame_rows;
    if (frame_rows) {
      ++changed;
      rows += frame_rows;
      previous = frame.pixels;
    }

    Clock::duration present_time{};
    // Without "--shown" there is no window size to lay out for, so nothing is presented and the
    // present times stay 0.
    if (new_picture && shown) {
      const auto presented = Clock::now();
      const bool crop = region.w != fw || region.h != fh;
      const platform::display::Rect at =
          crop ? platform::display::view_layout(shown->first, shown->second, region.w, region.h, settings.mode)
               : platform::display::layout(shown->first, shown->second, fw, fh, settings.mode);
      presenter.present(kept, std::uint32_t(region.w), std::uint32_t(region.h), std::uint32_t(std::max(at.w, 0)),
                        std::uint32_t(std::max(at.h, 0)), settings.effective());
      present_time = Clock::now() - presented;
      if (!shown_time.add(present_time)) return overflow();
    }
    // Spans the whole pass, with the page switch, cursor, region copy and row count, so it can
    // exceed the draw and present times printed beside it.
    const auto frame_time = Clock::now() - start;
    worst = std::max(worst, frame_time);
    std::string line = base::cat(ms2(frame_time), " ms (draw ", ms2(draw_time), ", present ", ms2(present_time), ")");
    if (i == 0) first = line;
    if (page && i == n) switched = std::move(line);
  }

  // Divisors of at least 1 keep the averages defined for 0 passes and for a run in which no frame
  // changed. Two changed frames with 30 and 50 rows print 40.0.
  const double frames = double(std::max<std::uint64_t>(total, 1));
  const double per_change = double(std::max<std::uint64_t>(changed, 1));
  print(base::cat("bench frame 0: ", first, "; worst frame ", ms2(worst), " ms"));
  if (!switched.empty()) print(base::cat("bench switch frame: ", switched));
  print(base::cat("bench-frames ", std::max<std::uint64_t>(total, 1), ": draw ", base::fixed(draw.ms() / frames, 2), " ms per frame, loop ",
                  base::fixed(loop.ms() / frames, 2), " ms, ", changed, " frames changed (",
                  base::fixed(double(rows) / per_change, 1), " rows each on average), present ",
                  base::fixed(shown_time.ms() / frames, 2), " ms per frame"));
  return {};
}

std::expected<void, std::string> street_picture(main_loop::Start& st, Ui& ui, gfx::Frame& frame,
                                                std::string_view target, const Print& print) {
  session::Session& s = st.session;
  const shell::Args args = st.args;
  const gfx::Art& art = *st.art;
  view::Street& street = ui.view.street;
  if (auto made = street.make(st.dir, s, frame.width, frame.height); !made) return std::unexpected(made.error());
  if (auto at = shell::arg(args, "--at"))
    if (auto t = shell::pair(*at)) street.centre_on(s, t->first * 96 + 48, t->second * 96 + 48);
  // An option that is not given stays empty and not false, so set_cuts can tell which of the two
  // was asked for. With neither, the view keeps its own settings.
  std::optional<bool> cut_away, cut_region;
  if (shell::present(args, "--cut")) cut_region = false;
  if (shell::present(args, "--no-cut")) cut_away = false;
  if (cut_away || cut_region) street.set_cuts(cut_away, cut_region);
  if (shell::present(args, "--flip")) street.toggle_flip();
  std::uint32_t zoom = shell::edition::street_zoom_now();
  if (auto stored = shell::mods_glue::stored_street_zoom(ui.mods)) zoom = *stored;
  // The cap of 12 is applied while the value is still unsigned, so a huge stored zoom cannot turn
  // negative in the cast: 4294967295 gives 12, and 0 is raised to 1.
  street.zoom_at(art, std::clamp<std::int32_t>(std::int32_t(std::min<std::uint32_t>(zoom, 12)), 1, 12), frame.width,
                 frame.height, frame.width / 2, frame.height / 2, s);
  street.render(frame, art, s, shell::mods_glue::street_zoom_sharp(ui.mods));
  const auto p = scripted::pointer(args);
  shell::mods_glue::draw_over_street(ui.mods, frame, art, s, ui, p);
  const auto [px, py] = p.value_or(std::pair<std::int32_t, std::int32_t>{0, 0});
  mod_keys(args, frame, {}, s, ui, art, frame.width, frame.height, px, py);
  // Drawn a second time after the mod keys have been handled; the snapshot takes the pixels as
  // this call leaves them.
  shell::mods_glue::draw_over_street(ui.mods, frame, art, s, ui, p);
  if (auto w = snapshot_png(std::filesystem::path(target), args, frame.pixels, frame.width, frame.height,
                            std::nullopt, print);
      !w)
    return w;
  const StreetInfo info = street.info();
  print(base::cat("street view -> ", target, ": scroll ", info.origin_x, ",", info.origin_y));
  return {};
}

std::vector<std::string> log_report(const sim::world::World& w) {
  std::vector<std::string> out;
  // player_gang indexes the logs on the next line, so a number past the end gives an empty report.
  if (w.player_gang >= w.logs.logs.size()) return out;
  const auto& log = w.logs.logs[w.player_gang];
  const sim::news::Ctx ctx(w, shell::names::all());
  for (std::size_t c = 0; c < log.lists.size(); ++c) {
    std::string serials;
    // The comma goes in front of each serial but the first, giving "4,7,9" with none at the end.
    for (const auto& m : log.lists[c]) serials += base::cat(serials.empty() ? "" : ",", m.serial);
    out.push_back(base::cat("player's log ", c, ": ", log.lists[c].size(), " messages, serials ", serials));
    for (const auto& m : log.lists[c]) {
      // The message line of the window's text, without its sender and place.
      const std::string text = sim::news::message_log::text(m, ctx);
      // The marker is 10 characters with its newline and its blank, hence at + 10. A text without
      // the marker is reported whole.
      const std::size_t at = text.find("\nMessage: ");
      out.push_back(base::cat("player's log ", c, " message ", m.serial, " kind ", int{m.kind}, " type ", int{m.detail},
                              ": ", at == std::string::npos ? text : text.substr(at + 10)));
    }
  }
  return out;
}

// The options take effect in a fixed order: processing, weeks, ticks, view, timed run, scripted
// input, later weeks, readouts and last the snapshot. "--view street" and a timed run return
// early, so the steps after them are skipped.
std::expected<void, std::string> picture(main_loop::Start& st, Ui& ui, std::string_view target, const Print& print) {
  session::Session& s = st.session;
  const shell::Args args = st.args;
  const gfx::Art& art = *st.art;
  ui.png_run = true;
  // The loaded game's pending processing, as the window's loop runs it first.
  if (shell::present(args, "--processing")) run_processing(s);
  run_weeks(s, count(args, "--weeks"), &print);
  // Kept optional, since "--ticks 0" still counts as given and stops "--week-box" from ending the
  // week. The week end made for "--week-box" is not followed by a close, so its box is still there
  // for the picture.
  std::optional<std::uint32_t> ticks;
  if (auto v = shell::arg(args, "--ticks")) ticks = shell::number<std::uint32_t>(*v);
  if (ticks) run_ticks(s, *ticks);
  else if (shell::present(args, "--week-box") && s.playing()) s.end_week();
  gfx::Frame frame(st.frame_w, st.frame_h);
  if (auto v = shell::arg(args, "--view"); v && *v == "street") return street_picture(st, ui, frame, target, print);

  if (auto at = shell::arg(args, "--at"))
    if (auto p = shell::pair(*at)) {
      PlanView& v = ui.plan_view;
      v.off_x = p->first, v.off_y = p->second;
      // The offsets come straight from the command line and have to be brought into range for this
      // world before anything draws with them.
      v.clamp(s.world);
    }
  // Collected after the weeks and ticks, so the markers show the map as those left it.
  std::vector<plan::Marker> markers = views::plan::markers(s.world);
  // A street view that cannot be made has said why; the plan stays.
  (void)street_view(st.dir, art, s, ui, st.frame_w, st.frame_h);

  const FrameHooks hooks = frame_hooks(frame, art, s, ui, markers,
                                       scripted::pointer(args).value_or(std::pair<std::int32_t, std::int32_t>{0, 0}));
  // The run ends here on success as well as on an error, so a timed run writes no PNG.
  if (auto timed = timed_run(args, s, [&] { hooks.draw(0); }, print)) return *timed;

  scripted::Run run{args, s, art, ui, st.frame_w, st.frame_h, st.k, print, &frame, markers, &st.dir};
  // Remembered so that an ending brought about by the scripted input is announced below, while one
  // that came earlier is not announced again.
  const bool was_playing = s.playing();
  if (auto done = scripted::run_all(run); !done) return done;
  // A game the scripted input ended: its ending, and its hall of fame place.
  if (was_playing && !s.playing()) {
    print(base::cat("Game over (ending ", ending_of(s), ")."));
    if (const auto* o = std::get_if<session::OverRanked>(&s.phase)) print(base::cat("hall of fame place ", o->hof_rank));
  }
  // Weekly turns after the scripted input, before the readouts.
  if (const std::uint32_t n = count(args, "--weeks-after"); n > 0) run_weeks(s, n, nullptr);
  // What the scripted input left of the game, as its saved bytes would hash.
  if (shell::present(args, "--world-hash")) {
    auto bytes = session::save_out::file_bytes(s);
    if (!bytes) return std::unexpected(bytes.error());
    print(base::cat("world hash ", base::hex(week_hash(*bytes), 16)));
  }
  // The player's message log after the scripted input, list by list.
  if (shell::present(args, "--log-report"))
    for (const std::string& l : log_report(s.world)) print(l);

  if (auto t = shell::arg(args, "--tile-report"))
    if (auto p = shell::pair(*t)) print(tile_report(s.world, p->first, p->second));
  std::optional<ViewRect> view;
  if (auto r = presented_view(ui, frame)) view = ViewRect{r->x, r->y, r->w, r->h};
  // Runs on the same frame and before the snapshot, so the PNG shows what the last of these passes
  // left in it.
  if (auto v = shell::arg(args, "--bench-frames"))
    if (auto n = shell::number<std::uint32_t>(*v))
      if (auto b = bench_frames(args, frame, *n, view, hooks, print); !b) return b;
  if (auto w = snapshot_png(std::filesystem::path(target), args, frame.pixels, frame.width, frame.height, view, print);
      !w)
    return w;

  const PlanView& pv = ui.plan_view;
  print(base::cat(s.path.string(), " -> ", target, ": week ", week_text(s), ", ", markers.size(),
                  " people / vehicles on the map, view at ", pv.off_x, ",", pv.off_y));
  if (const RoofState* roof = ui.view.roof.state()) {
    // The screen size is rounded down to an even number before it is halved, and a tile is 20
    // units: origin 100 and width 801 give (100 + 400) / 20 = 25.
    const std::int32_t cx = (roof->origin_x + (roof->screen.w / 2 * 2) / 2) / 20;
    const std::int32_t cy = (roof->origin_y + (roof->screen.h / 2 * 2) / 2) / 20;
    const std::optional<std::string> label = ui.view.roof.label();
    print(base::cat("rooftop view: scroll ", roof->origin_x, ",", roof->origin_y, ", centre tile ", cx, ",", cy,
                    ", label ", label ? base::cat("Some(", base::debug_str(*label), ")") : std::string("None")));
  }
  if (current_view(ui) == ViewKind::street) {
    const StreetInfo info = ui.view.street.info();
    const main_loop::Tile t =
        main_loop::centre_tile(info.origin_x + info.size_w / 2, info.origin_y + info.size_h / 2, info.mirrored);
    print(base::cat("street view: centre tile ", t.x, ",", t.y, " zoom ",
                    shell::edition::street_zoom_name(ui.view.street.zoom())));
  }
  if (const std::optional<std::int32_t> page = ui.organiser->page())
    print(base::cat("organiser page ", organiser::Page(static_cast<organiser::Page::Value>(*page)).name()));
  return {};
}

// Returns 0 when "--png" is absent or the run succeeded, and 1 after printing the error. Lines of
// the run go to standard output and the error to standard error, so the two can be told apart.
int picture_run(main_loop::Start& st, Ui& ui) {
  auto target = shell::arg(st.args, "--png");
  if (!target) return 0;
  const Print print = [](std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  if (auto done = picture(st, ui, *target, print); !done) {
    std::fprintf(stderr, "%s\n", done.error().c_str());
    std::fflush(stderr);
    return 1;
  }
  return 0;
}

}  // namespace game::loop::headless
