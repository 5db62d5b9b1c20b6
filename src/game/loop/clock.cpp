/*
 * Shows the progress of the week as layered dial sprites and turns pointer input into speed
 * changes or a move of the panel. A gesture runs press, drag_to, release: press records either a
 * drag or a held button, and release ends it, changing the speed only if the pointer is still over
 * that button. sync derives mark_, slower_ and faster_ from the game's speed and held_. The last
 * two are sprite numbers used by both hit and draw, so hit answers for the state of the latest
 * update. The speed itself lives in Game.
 */
#include "game/loop/clock.hpp"

#include <algorithm>
#include <utility>

namespace game::loop::clock {

namespace {

constexpr std::uint8_t level_speed[5] = {1, 2, 4, 8, 10};

std::vector<formats::spr::Sprite> sheet(const formats::GameDir& dir, const char* rel) {
  auto s = formats::parse_optional(dir, rel, formats::FileKind::picture, formats::spr::parse);
  return s ? std::move(*s) : std::vector<formats::spr::Sprite>{};
}

}  // namespace

// A speed between two steps shows as the lower one: 5 is level 2 and 9 is level 3.
int level_of(std::uint32_t s) { return s > 9 ? 4 : s > 7 ? 3 : s > 3 ? 2 : s > 1 ? 1 : 0; }

Hands hands_at(std::uint32_t elapsed) {
  // The cap keeps the next line inside 32 bits: 5965 * 719940 + 167295 is 4,294,609,395. Thirteen
  // hour steps make a day and 25 minute steps an hour, so an elapsed 144000 gives day sprite 27,
  // no hour hand and minute sprite 1.
  std::uint32_t e = std::min<std::uint32_t>(elapsed, 719940);
  std::uint32_t o = 5965u * e + 167295u;
  Hands h;
  h.day = 26 + int(o / 858993200u);
  int hour = int((o / 66076400u) % 13);
  h.hour = hour ? 30 + hour : -1;
  h.minute = 1 + int((o / 2643056u) % 25);
  return h;
}

ClockPanel::ClockPanel(const formats::GameDir& dir, std::int32_t width, std::int32_t height)
    : ClockPanel(sheet(dir, "Graphics/Clock.spr"), sheet(dir, "Graphics/ClockButtons.spr"), width, height) {}

ClockPanel::ClockPanel(std::vector<formats::spr::Sprite> dial, std::vector<formats::spr::Sprite> buttons,
                       std::int32_t width, std::int32_t height)
    : dial_(std::move(dial)), buttons_(std::move(buttons)), limit_w_(width), limit_h_(height), x_(width - 100),
      y_(height - 100) {
  if (dial_.size() > 48) {
    w_ = dial_[48].width;
    h_ = dial_[48].height;
  }
}

void ClockPanel::sync(const Game& game) {
  std::uint8_t s = game.speed();
  mark_ = level_of(s);
  slower_ = held_ == 1 ? 1 : s < 2 ? 2 : 0;
  faster_ = held_ == 2 ? 4 : s >= 10 ? 5 : 3;
}

bool ClockPanel::over(int sprite, std::int32_t x, std::int32_t y) const {
  if (sprite < 0 || std::size_t(sprite) >= buttons_.size()) return false;
  const auto& s = buttons_[std::size_t(sprite)];
  std::int64_t dx = std::int64_t(x) - x_ - s.x_offset, dy = std::int64_t(y) - y_ - s.y_offset;
  if (dx < 0 || dy < 0 || dx >= s.width || dy >= s.height) return false;
  std::size_t at = std::size_t(dy) * s.width + std::size_t(dx);
  // A pixel of value 0 does not belong to the button, so a click there misses it.
  return at < s.pixels.size() && s.pixels[at] != 0;
}

int ClockPanel::hit(const Game& game, std::int32_t x, std::int32_t y) const {
  if (game.week_blocked()) return 0;
  if (slower_ != 2 && over(slower_, x, y)) return 1;
  if (faster_ != 5 && over(faster_, x, y)) return 2;
  if (over(9, x, y)) return 9;
  return 0;
}

bool ClockPanel::press(const Game& game, std::int32_t x, std::int32_t y) {
  sync(game);
  int h = hit(game, x, y);
  if (h == 0) return false;
  if (h == 9) {
    dragging_ = true;
    grab_x_ = x_ - x;
    grab_y_ = y_ - y;
  } else {
    held_ = std::uint8_t(h);
  }
  sync(game);
  return true;
}

void ClockPanel::move_to(std::int32_t x, std::int32_t y) {
  // The upper limit is applied last. A frame 800 wide and a panel 67 wide keep x_ between 0 and
  // 733.
  x_ = std::min(std::max(x + grab_x_, 0), limit_w_ - w_);
  y_ = std::min(std::max(y + grab_y_, 0), limit_h_ - h_);
}

void ClockPanel::drag_to(std::int32_t x, std::int32_t y) {
  if (dragging_) move_to(x, y);
}

void ClockPanel::set_level(Game& game, int level) {
  // Leaves a speed such as 5 alone when the level stays at 2, instead of rounding it to 4.
  if (level == level_of(game.speed())) return;
  game.set_speed(std::min<std::uint8_t>(10, level_speed[level]));
}

bool ClockPanel::release(Game& game, std::int32_t x, std::int32_t y) {
  if (dragging_) {
    move_to(x, y);
    dragging_ = false;
    return true;
  }
  // Cleared before the hit test, so the button is let go wherever the pointer is; the result is
  // true even if the speed stays.
  std::uint8_t was = std::exchange(held_, 0);
  if (was == 0) return false;
  int level = level_of(game.speed());
  // The hit test sees the buttons as the player saw them while holding.
  int h = hit(game, x, y);
  if (h == was) set_level(game, was == 1 ? std::max(level - 1, 0) : std::min(level + 1, 4));
  std::uint8_t s = game.speed();
  mark_ = level_of(s);
  slower_ = s < 2 ? 2 : 0;
  faster_ = s >= 10 ? 5 : 3;
  return true;
}

void ClockPanel::step(Game& game, int change) {
  set_level(game, std::clamp(level_of(game.speed()) + change, 0, 4));
  sync(game);
}

void ClockPanel::normal(Game& game) {
  if (game.speed() != 1) game.set_speed(1);
  mark_ = 0;
  slower_ = held_ == 1 ? 1 : 2;
  faster_ = held_ == 2 ? 4 : 3;
}

void ClockPanel::select(Game& game, std::uint8_t button) {
  game.set_speed(button);
  sync(game);
}

void ClockPanel::draw(gfx::Frame& frame, const gfx::Colours& colours, const Game& game) {
  // The indices below reach dial sprite 49, so a short or empty sheet draws nothing.
  if (dial_.size() < 50 || buttons_.size() < 10) return;
  sync(game);
  std::uint8_t s = game.speed();
  frame.sprite(colours, dial_[s >= 10 ? 49 : 48], x_, y_);
  Hands h = hands_at(game.week_elapsed());
  frame.sprite(colours, dial_[std::size_t(h.day)], x_, y_);
  if (h.hour >= 0) frame.sprite(colours, dial_[std::size_t(h.hour)], x_, y_);
  if (s < 10) frame.sprite(colours, dial_[std::size_t(h.minute)], x_, y_);
  frame.sprite(colours, buttons_[std::size_t(slower_)], x_, y_);
  frame.sprite(colours, buttons_[std::size_t(faster_)], x_, y_);
  frame.sprite(colours, dial_[std::size_t(43 + mark_)], x_, y_);
}

}  // namespace game::loop::clock
