#pragma once
// Headless runs: the game advanced by weeks or ticks without a window, then
// written as a saved game or a picture; the week hash and the thread's time.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/shell/options.hpp"
#include "platform/display/settings.hpp"
#include "sim/world/fwd.hpp"

namespace game::session {
struct Session;
}
namespace game::loop {
struct Ui;
}

namespace game {
}
namespace game::loop::main_loop {
struct Start;
}

namespace game::loop {

// 64-bit FNV-1a of a saved game's bytes.
std::uint64_t week_hash(std::span<const std::uint8_t> bytes);

// The calling thread's CPU time in nanoseconds; the run lines print it as
// "ms CPU/tick".
std::uint64_t thread_cpu_ns();

}  // namespace game::loop

namespace game::loop::headless {

// Where the lines of a run go (standard output in the program).
using Print = std::function<void(std::string_view line)>;

// The week's processing steps when a week end left them pending.
void run_processing(session::Session& s);
// One tick when the week runs and no week box is open; a tick that ends the
// week also closes the box and runs the processing. True when the week ended.
bool tick_through(session::Session& s);

// "--weeks" N: N weekly turns, each closed and processed. With `print`, each
// turn's box text (an empty line for none), and "Game over (ending {})." when
// the game ends, which stops the weeks.
void run_weeks(session::Session& s, std::uint32_t n, const Print* print);
// "--ticks" N: N passes of tick_through while the week runs; a pass with an
// open week box ticks nothing.
void run_ticks(session::Session& s, std::uint32_t n);

// The session's week counter once a weekly turn has run (the counter the
// turn started from, plus one).
std::optional<std::uint32_t> week_counter(const session::Session& s);

// "--play-weeks" N: N street weeks played tick by tick at "--speed" (10 when
// absent; 0 plays at 1, more than 10 at 10), one "play-week" line each with
// the week's saved-game hash and the turn's figures, and "Game over (ending
// N)." when the game ends, which stops the weeks; "--play-out" gets the last
// week's bytes, and so does `last` when given; `each_tick`, when given, runs
// after every tick but the one that ends a week.
std::expected<void, std::string> play_weeks(shell::Args args, session::Session& s, std::uint32_t n, const Print& print,
                                            std::vector<std::uint8_t>* last = nullptr,
                                            const std::function<void()>* each_tick = nullptr);
// "--bench-week" S: one street week timed at speed S.
void bench_week(session::Session& s, std::uint8_t speed, const Print& print);
// "--bench-turn" N: N weekly turns timed part by part, then their median;
// a game that ends sooner says after how many.
void bench_turn(session::Session& s, std::uint32_t n, const Print& print);
// "--bench" N: N passes of ticks at each of the speeds 1, 2, 4, 8 and 10,
// each followed by min(N, 200) frames drawn by `frame`.
void bench_ticks(session::Session& s, std::uint32_t n, const std::function<void()>& frame, const Print& print);
// The first of "--play-weeks", "--bench-week", "--bench-turn" and "--bench"
// whose number reads, run; none when no run is asked for.
std::optional<std::expected<void, std::string>> timed_run(shell::Args args, session::Session& s,
                                                          const std::function<void()>& frame, const Print& print);

// The value of "--save-out": the save mode's target. It is looked for before
// "--png".
std::optional<std::string_view> save_target(shell::Args args);
// Save mode: "--weeks" (each turn's box text printed, as run_weeks prints
// it) and "--ticks", then a timed run ("--play-weeks", "--bench-week" or
// "--bench-turn", its lines printed), then the session
// written safely to `target` (after "--play-weeks", the last week's bytes,
// whose hash its line shows). "--bench", which draws frames, is refused.
// The error is the text to print; the target is left as it was.
std::expected<void, std::string> save_mode_with(shell::Args args, session::Session& s, std::string_view target,
                                                const Print& print);
// The same with the lines on standard output.
std::expected<void, std::string> save_mode(shell::Args args, session::Session& s, std::string_view target);

// The part of the frame that shows the current view.
struct ViewRect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ViewRect&) const = default;
};

// The window size of "--shown": "W x H" (or "WxH", "W X H") cut at the first
// "x" or "X", each side trimmed and an unsigned decimal. None for anything
// else, a side of 0, or a window of more than 7680 by 4320 pixels.
std::optional<std::pair<std::int32_t, std::int32_t>> shown_size(std::string_view text);

// The name of a presentation mode ("pixel-art", "linear", "smooth", "sharp").
std::string_view sampling_name(platform::display::Sampling s);

// Writes the frame as a PNG to `path`. With a valid "--shown" W x H it holds
// what a window of that size shows instead (the view alone when `view` is a
// part of the frame inside it), and one line with the time the presentation
// takes goes to `print`; "QZ_DUMP_VIEW" names a file that gets the presented
// image raw. The error is "{path}: {reason}". The pixels are width * height.
std::expected<void, std::string> snapshot_png(const std::filesystem::path& path, shell::Args args,
                                              std::span<const std::uint32_t> pixels, std::int32_t width,
                                              std::int32_t height, std::optional<ViewRect> view,
                                              const Print& print);

// What the frame benchmark asks of the composition: the loop's own drawing
// of a frame and the parts of the interface it moves between frames.
struct FrameHooks {
  // Presses the organiser's tab of the page (at the middle frame, with
  // "--bench-switch").
  std::function<void(std::uint8_t page)> switch_page = [](std::uint8_t) {};
  // Scrolls the street view for frame i (with "--bench-scroll").
  std::function<void(std::uint32_t i)> scroll = [](std::uint32_t) {};
  // Advances the views' clocks by the milliseconds given.
  std::function<void(std::uint32_t ms)> advance = [](std::uint32_t) {};
  // Composes frame i into the frame.
  std::function<void(std::uint32_t i)> draw = [](std::uint32_t) {};
  // Draws the pointer at a point (with "--bench-cursor").
  std::function<void(std::int32_t x, std::int32_t y)> cursor = [](std::int32_t, std::int32_t) {};
  // The part of the frame the organiser shows in, when it is open and
  // drawn on its own.
  std::function<std::optional<ViewRect>()> region = [] { return std::optional<ViewRect>(); };
};

// "--bench-frames" N: N frames (2 N with "--bench-switch") composed, compared
// and, with a valid "--shown", presented as the window would, then one line
// of the first frame and the worst, the switch frame's line and the
// averages. `view` is the current view's part of the frame.
std::expected<void, std::string> bench_frames(shell::Args args, gfx::Frame& frame, std::uint32_t n,
                                              std::optional<ViewRect> view, const FrameHooks& hooks,
                                              const Print& print);

// Picture mode over what start-up built: "--processing", "--weeks",
// "--ticks" (or "--week-box"), then the street picture alone with "--view street", or the
// plan's scroll at "--at", a timed run, the scripted steps ("--weeks-after"
// then plays weekly turns, "--world-hash" prints the hash of the game's saved
// bytes, "--log-report" the player's message log (`log_report`),
// "--tile-report" a tile's controller, owner and building flags) and the
// picture written to `target` with its report lines. The error is the text to print.
std::expected<void, std::string> picture(main_loop::Start& st, Ui& ui, std::string_view target, const Print& print);
// The player's message log, list by list: "player's log C: N messages,
// serials S,..." and a line a message, "player's log C message SERIAL kind K
// type T: TEXT" (T the order's crime type of kinds 8 to 11, TEXT the
// window's message line).
std::vector<std::string> log_report(const sim::world::World& w);
// "--view street": a street view of the frame's size alone, centred on the
// tile of "--at", written to `target`.
std::expected<void, std::string> street_picture(main_loop::Start& st, Ui& ui, gfx::Frame& frame,
                                                std::string_view target, const Print& print);
// The headless run of a started game: picture mode when "--png" names a
// file. The program's exit status: 1 after a failure, whose message is
// printed, else 0.
int picture_run(main_loop::Start& st, Ui& ui);

}  // namespace game::loop::headless
