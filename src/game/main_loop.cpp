/*
 * Holds the timing, input and geometry rules of the game loop, mostly as small functions without
 * state of their own. run_steps turns elapsed clock time into game steps through the Clock and
 * Steps interfaces, and drop_backlog discards time it could not catch up. The key functions
 * translate a key and its context into an action or a list position for the caller to carry out.
 * The rest converts between scroll, picture and tile coordinates.
 */
#include "game/main_loop.hpp"

#include <algorithm>
#include <filesystem>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "platform/win32/window.hpp"

namespace game::main_loop {

// Widens the 32-bit tick count to 64 bits by summing differences. The first call only sets the
// reference point and adds nothing.
std::uint64_t SystemClock::now_ms() {
  std::uint32_t t = platform::win32::tick_count();
  if (!started_) {
    started_ = true;
    last_ = t;
  }
  // Unsigned 32-bit subtraction stays right across a wrap: from 0xFFFFFFF0 to 0x10 gives 32. Two
  // calls must lie less than 2^32 ticks apart, or whole wraps are lost.
  base_ += std::uint32_t(t - last_);
  last_ = t;
  return base_;
}

void SystemClock::sleep_ms(std::uint32_t ms) { platform::win32::sleep_ms(ms); }

// At normal speed this runs the steps due by turn_start, at most max_steps. In fast mode it runs
// at least one step and goes on until the time budget is spent or fast mode ends. The mode is read
// once on entry and holds for the whole call.
StepRun run_steps(Clock& clock, std::uint64_t turn_start, std::uint64_t& next_step_due, Steps& steps) {
  StepRun run;
  run.fast = steps.fast();
  for (;;) {
    if (run.fast) {
      if (run.steps > 0 && (clock.now_ms() - turn_start >= fast_budget_ms || !steps.fast())) {
        // Fast steps ignore the schedule, so it restarts from the present; otherwise the due time
        // would have run far ahead and stalled normal speed.
        next_step_due = clock.now_ms() + step_ms;
        break;
      }
    } else if (next_step_due > turn_start || run.steps >= max_steps) {
      break;
    }
    // A step uses up its time even when can_tick() refuses the tick, so a blocked game builds up
    // no backlog. That is why steps and ticks are counted apart.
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

// After run_steps stops at max_steps the due time may still lie in the past. Moving it one step
// past turn_start gives up the missed steps instead of replaying them. A due time equal to
// turn_start is kept.
void drop_backlog(std::uint64_t turn_start, std::uint64_t& next_step_due) {
  if (next_step_due < turn_start) next_step_due = turn_start + step_ms;
}

// The two low bits may come from different sources: pressed 1 with held 2 also makes 3.
bool both_buttons_slow(std::uint8_t pressed, std::uint8_t held, std::uint8_t speed) {
  return ((pressed | held) & 3) == 3 && speed >= 5;
}

// Rounds a speed up to the next button of 1, 2, 4, 8 and 10: 3 gives 4, 5 gives 8, and 9 or more
// gives 10. Speed 0 shows as 1.
std::uint8_t speed_button(std::uint32_t speed) {
  if (speed <= 1) return 1;
  if (speed == 2) return 2;
  if (speed <= 4) return 4;
  if (speed <= 8) return 8;
  return 10;
}

// Looks at the lowest bit of each of the four bytes, and only where it was clear before. Going
// from 0x001 to 0x101 leaves 0x100 fresh, so keep_fast[1] decides.
bool message_slows(std::uint32_t bits_before, std::uint32_t bits_now, const std::array<std::uint8_t, 4>& keep_fast) {
  std::uint32_t fresh = bits_now & ~bits_before;
  for (int i = 0; i < 4; ++i)
    if ((fresh >> (8 * i)) & 1 && !keep_fast[i]) return true;
  return false;
}

void note_counters(Ui& ui, const std::array<std::uint32_t, 4>& counters) {
  for (int i = 0; i < 4; ++i) {
    // Any difference counts as news, a drop as well as a rise. The flash then lasts 5000 ms of
    // interface time.
    if (counters[i] == ui.notes_seen[i]) continue;
    ui.notes_seen[i] = counters[i];
    ui.notes_flash_until[i] = ui.ui_ms + 5000;
  }
}

std::int32_t clamp_plan_scroll(std::int32_t scroll, std::int32_t map_px, std::int32_t view) {
  // A map smaller than the view is centred, which gives a zero or negative scroll: map 600 in view
  // 800 gives -100.
  if (view >= map_px) return (map_px - view) / 2;
  // Half the view in whole 32-pixel units, plus one more unit, is the allowed overshoot, so each
  // map edge can be brought just past the middle. View 640 on map 2000 allows -352 to 1712.
  std::int32_t half = (view / 64) * 32;
  std::int32_t lo = -(half + 32), hi = map_px - view + half + 32;
  return scroll < lo ? lo : scroll > hi ? hi : scroll;
}

// Undoes the slanted projection: picture point (960, 48) gives x 480 and y 96, hence tile (4, 6).
// Division truncates towards zero, so slightly negative positions also land on tile 0.
Tile centre_tile(std::int32_t pic_x, std::int32_t pic_y, bool mirrored) {
  std::int32_t y = mirrored ? pic_y - 144 : pic_y + 48;
  std::int32_t x = pic_x / 2;
  return {(x - y) / 96, (x + y) / 96};
}

// Projects a fine position, 96 units to a tile, to the picture and centres a w by h rectangle
// there. Fine (384, 576) has its centre at (960, 48), which the unmirrored centre_tile maps back
// to tile (4, 6).
Rect listen_rect(std::int32_t fine_x, std::int32_t fine_y, std::int32_t w, std::int32_t h) {
  return {fine_x + fine_y - w / 2, (fine_y - fine_x) / 2 - h / 2 - 48, w, h};
}

std::string window_title(std::string_view save_path, std::uint32_t week) {
  // Only the file name is shown, without its folders: "saves/a.sav" in week 3 ends as "a.sav -
  // week 3".
  std::string name = std::filesystem::path(save_path).filename().string();
  return base::cat("Tolvane - ", name, " - week ", week);
}

namespace {

namespace vk {
// Windows virtual-key codes. Letters and top-row digits have codes equal to their upper-case ASCII
// characters, so table_key can use 'B' or '1' directly.
constexpr std::uint32_t backspace = 0x08, enter = 0x0D, page_up = 0x21, page_down = 0x22, home = 0x24, left = 0x25,
                        up = 0x26, right = 0x27, down = 0x28, insert = 0x2D, num_plus = 0x6B, num_minus = 0x6D,
                        semicolon = 0xBA, equals = 0xBB, comma = 0xBC, minus = 0xBD, period = 0xBE,
                        left_bracket = 0xDB, right_bracket = 0xDD, apostrophe = 0xDE;
}

KeyAction act(KeyAct a, std::int32_t value = 0) { return {a, value, 0, 0}; }

}  // namespace

// Maps a key to an action without carrying it out. A default KeyAction means the key does nothing
// in this place.
KeyAction table_key(std::uint32_t key, const KeyPlace& at) {
  const bool plan = !at.organiser_open && at.plan_current && !at.street_current;
  switch (key) {
    case vk::page_up:
      return plan ? act(KeyAct::pick_street) : KeyAction{};
    case vk::home:
      if (plan) return act(KeyAct::pick_rooftop);
      return !at.organiser_open && at.street_current ? act(KeyAct::open_rooftop) : KeyAction{};
    case vk::insert:
      return act(KeyAct::switch_view);
    case 'B':
      return at.street_current ? act(KeyAct::toggle_cut) : act(KeyAct::toggle_overlay, 7);
    case 'F':
      return at.street_current && at.street_present ? act(KeyAct::flip) : KeyAction{};
    case 'H':
      return act(at.street_current ? KeyAct::street_hq : KeyAct::hq_centre);
    case 'O':
      return act(KeyAct::o_key);
    case vk::left:
    case vk::up:
    case vk::right:
    case vk::down: {
      const std::int32_t sx = key == vk::left ? -1 : key == vk::right ? 1 : 0;
      const std::int32_t sy = key == vk::up ? -1 : key == vk::down ? 1 : 0;
      // The street view scrolls 96 by 48 pixels, keeping the two-to-one slope of its picture.
      // Without a street present, the arrows fall back to scrolling the plan.
      if (at.street_current && at.street_present) return {KeyAct::street_scroll, 0, 96 * sx, 48 * sy};
      return {KeyAct::plan_scroll, 0, 32 * sx, 32 * sy};
    }
    case vk::backspace:
      return at.fan && (!at.organiser_open || !at.edit_focus) ? act(KeyAct::speed_one) : KeyAction{};
    case vk::enter:
      return act(KeyAct::enter);
    case 'D':
      return act(KeyAct::toggle_markers);
    case 'E':
      return at.week_running ? act(KeyAct::end_week) : KeyAction{};
    case 'J':
      return act(KeyAct::lt_area);
    case 'L': return act(KeyAct::toggle_overlay, 1);
    case 'T': return act(KeyAct::toggle_overlay, 2);
    case 'S': return act(KeyAct::toggle_overlay, 3);
    case 'V': return act(KeyAct::toggle_overlay, 4);
    case 'C': return act(KeyAct::toggle_overlay, 5);
    case 'Y': return act(KeyAct::toggle_overlay, 8);
    case 'R': return act(KeyAct::toggle_overlay, 9);
    case 'P':
      return act(KeyAct::pause);
    case vk::num_plus:
    case vk::equals:
    case vk::period:
    case vk::right_bracket:
      return act(KeyAct::speed_step, 1);
    case vk::num_minus:
    case vk::minus:
    case vk::comma:
    case vk::left_bracket:
      return act(KeyAct::speed_step, -1);
    case vk::semicolon:
      return act(KeyAct::next_mode);
    case vk::apostrophe:
      return act(KeyAct::next_lieutenant);
    default:
      if (key >= '1' && key <= '8' && at.street_current) return act(KeyAct::lt_balloons, std::int32_t(key - '0'));
      return {};
  }
}

PickSize street_pick_size(std::int32_t w, std::int32_t h) {
  // Fixed-point arithmetic with 4096 as one, truncated at each division, so the order of
  // operations matters: width 800 gives 17066, then 109222, then 26. The 64-bit type keeps v *
  // 4096 from overflowing.
  auto side = [](std::int64_t v, std::int64_t tile) { return std::int32_t(((v * 4096 / tile) * 32 / 5) / 4096); };
  return {side(w, 192), side(h, 96)};
}

PickSize rooftop_pick_size(std::int32_t w, std::int32_t h) {
  // Width 800 gives 32768 after the division by 100 and 256 after the one by 128. The product is
  // formed in 64 bits.
  return {std::int32_t(std::int64_t(w) * 4096 / 100 / 128), std::int32_t(std::int64_t(h) * 4096 / 100 / 128)};
}

// Moves the selection through a window of 11 rows. Keys it does not know return the position
// unchanged, without the final clamp.
ListPos list_key(std::uint32_t key, ListPos at, std::int32_t n) {
  std::int32_t f = at.first, s = at.selected;
  switch (key) {
    case vk::down:
      if (s < n - 1) ++s;
      if (s >= f + 11) {
        if (n >= f + 12) {
          ++f;
        } else {
          f = n - 11;
          s = std::min(s, n - 1);
        }
      }
      break;
    case vk::page_down:
      // With a full page left, window and selection jump 11 rows; otherwise the last page is shown
      // with its top row selected. For 30 rows the first row goes 0, 11, 19. A list of 5 selects
      // row 4.
      if (n >= f + 22) {
        f = s = f + 11;
      } else {
        f = n - 11;
        s = n < 11 ? n - 1 : n - 11;
      }
      break;
    case vk::up:
      s = std::max(s - 1, 0);
      if (s < f) f = std::max(f - 1, 0);
      break;
    case vk::page_up:
      f = s = std::max(f - 11, 0);
      break;
    default:
      return at;
  }
  // Short lists make n - 11 negative and an empty one makes the selection -1; both are brought
  // back to 0.
  return {std::max(f, 0), std::max(s, 0)};
}

std::optional<std::vector<std::string>> run(Start) { base::not_built("game::main_loop::run"); }

}  // namespace game::main_loop
