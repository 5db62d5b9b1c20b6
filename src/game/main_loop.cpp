#include "game/main_loop.hpp"

#include <filesystem>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "platform/win32/window.hpp"

namespace game::main_loop {

std::uint64_t SystemClock::now_ms() {
  std::uint32_t t = platform::win32::tick_count();
  if (!started_) {
    started_ = true;
    last_ = t;
  }
  base_ += std::uint32_t(t - last_);
  last_ = t;
  return base_;
}

void SystemClock::sleep_ms(std::uint32_t ms) { platform::win32::sleep_ms(ms); }

StepRun run_steps(Clock& clock, std::uint64_t turn_start, std::uint64_t& next_step_due, Steps& steps) {
  StepRun run;
  run.fast = steps.fast();
  for (;;) {
    if (run.fast) {
      if (run.steps > 0 && (clock.now_ms() - turn_start >= fast_budget_ms || !steps.fast())) {
        next_step_due = clock.now_ms() + step_ms;
        break;
      }
    } else if (next_step_due > turn_start || run.steps >= max_steps) {
      break;
    }
    next_step_due += step_ms;
    ++run.steps;
    if (steps.can_tick()) {
      ++run.ticks;
      steps.tick();
    }
    if (run.fast) steps.after_fast_step();
  }
  return run;
}

void drop_backlog(std::uint64_t turn_start, std::uint64_t& next_step_due) {
  if (next_step_due < turn_start) next_step_due = turn_start + step_ms;
}

bool both_buttons_slow(std::uint8_t pressed, std::uint8_t held, std::uint8_t speed) {
  return ((pressed | held) & 3) == 3 && speed >= 5;
}

std::uint8_t speed_button(std::uint32_t speed) {
  if (speed <= 1) return 1;
  if (speed == 2) return 2;
  if (speed <= 4) return 4;
  if (speed <= 8) return 8;
  return 10;
}

bool message_slows(std::uint32_t bits_before, std::uint32_t bits_now, const std::array<std::uint8_t, 4>& keep_fast) {
  std::uint32_t fresh = bits_now & ~bits_before;
  for (int i = 0; i < 4; ++i)
    if ((fresh >> (8 * i)) & 1 && !keep_fast[i]) return true;
  return false;
}

void note_counters(Ui& ui, const std::array<std::uint32_t, 4>& counters) {
  for (int i = 0; i < 4; ++i) {
    if (counters[i] == ui.notes_seen[i]) continue;
    ui.notes_seen[i] = counters[i];
    ui.notes_flash_until[i] = ui.ui_ms + 5000;
  }
}

std::int32_t clamp_plan_scroll(std::int32_t scroll, std::int32_t map_px, std::int32_t view) {
  if (view >= map_px) return (map_px - view) / 2;
  std::int32_t half = (view / 64) * 32;
  std::int32_t lo = -(half + 32), hi = map_px - view + half + 32;
  return scroll < lo ? lo : scroll > hi ? hi : scroll;
}

Tile centre_tile(std::int32_t pic_x, std::int32_t pic_y, bool mirrored) {
  std::int32_t y = mirrored ? pic_y - 144 : pic_y + 48;
  std::int32_t x = pic_x / 2;
  return {(x - y) / 96, (x + y) / 96};
}

Rect listen_rect(std::int32_t fine_x, std::int32_t fine_y, std::int32_t w, std::int32_t h) {
  return {fine_x + fine_y - w / 2, (fine_y - fine_x) / 2 - h / 2 - 48, w, h};
}

std::string window_title(std::string_view save_path, std::uint32_t week) {
  std::string name = std::filesystem::path(save_path).filename().string();
  return base::cat("Tolvane - ", name, " - week ", week);
}

std::optional<std::vector<std::string>> run(Start) { base::not_built("game::main_loop::run"); }

}  // namespace game::main_loop
