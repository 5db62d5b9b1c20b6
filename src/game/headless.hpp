#pragma once
// Headless runs: the game advanced by weeks or ticks without a window, then
// written as a saved game or a picture; the week hash and the thread's time.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/options.hpp"

namespace game::session {
struct Session;
}

namespace game {

// 64-bit FNV-1a of a saved game's bytes.
std::uint64_t week_hash(std::span<const std::uint8_t> bytes);

// The calling thread's CPU time in nanoseconds; the runs print it as cycles.
std::uint64_t thread_cycles();

}  // namespace game

namespace game::headless {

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

// The value of "--save-out": the save mode's target. It is looked for before
// "--png".
std::optional<std::string_view> save_target(Args args);
// Save mode: "--weeks" and "--ticks", then the session written safely to
// `target`. The error is the text to print; the target is left as it was.
std::expected<void, std::string> save_mode(Args args, session::Session& s, std::string_view target);

}  // namespace game::headless
