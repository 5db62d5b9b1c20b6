#include "game/headless.hpp"

#include <time.h>

#include "base/text.hpp"
#include "game/main.hpp"
#include "game/save_out.hpp"
#include "game/session.hpp"

namespace game {

std::uint64_t week_hash(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::uint64_t thread_cycles() {
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0;
  return std::uint64_t(ts.tv_sec) * 1000000000ull + std::uint64_t(ts.tv_nsec);
}

}  // namespace game

namespace game::headless {

void run_processing(session::Session& s) {
  if (s.playing() && s.processing_pending) s.hit_the_streets();
}

bool tick_through(session::Session& s) {
  if (!s.tick_once()) return false;  // a week end inside runs Session::end_week
  s.close_week_box();
  run_processing(s);
  return true;
}

void run_weeks(session::Session& s, std::uint32_t n, const Print* print) {
  for (std::uint32_t i = 0; i < n; ++i) {
    s.end_week();
    if (!s.playing()) {
      if (print) {
        std::uint8_t ending = 0;
        if (auto* o = std::get_if<session::Over>(&s.phase)) ending = o->game_over;
        if (auto* o = std::get_if<session::OverRanked>(&s.phase)) ending = o->game_over;
        (*print)(base::cat("Game over (ending ", ending, ")."));
      }
      return;
    }
    if (print) (*print)(s.week_box.value_or(""));
    s.close_week_box();
    run_processing(s);
  }
}

void run_ticks(session::Session& s, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n && s.playing(); ++i) tick_through(s);
}

std::optional<std::string_view> save_target(Args args) { return arg(args, "--save-out"); }

namespace {
std::uint32_t count(Args args, std::string_view option) {
  if (auto v = arg(args, option))
    if (auto n = number<std::uint32_t>(*v)) return *n;
  return 0;
}
}  // namespace

std::expected<void, std::string> save_mode(Args args, session::Session& s, std::string_view target) {
  run_weeks(s, count(args, "--weeks"), nullptr);
  run_ticks(s, count(args, "--ticks"));
  return save_out::write(s, std::string(target));
}

}  // namespace game::headless
