#pragma once
// The clock panel: the floating dial of the street week with the two speed
// buttons; the player can drag it about the frame.
#include <cstdint>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/spr.hpp"
#include "game/gfx/frame.hpp"
#include "game/session/session.hpp"

namespace game::loop::clock {

// What the panel reads and writes of the running game.
class Game {
 public:
  virtual ~Game() = default;
  virtual std::uint8_t speed() const = 0;
  // Writes the tick state's speed and the world's speed byte.
  virtual void set_speed(std::uint8_t speed) = 0;
  // The week-end box is open or the week is over: the panel takes no hits.
  virtual bool week_blocked() const = 0;
  // The week clock minus the week's start clock.
  virtual std::uint32_t week_elapsed() const = 0;
};

// The panel's view of a running session.
class SessionGame final : public Game {
 public:
  explicit SessionGame(session::Session& s) : s_(s) {}
  std::uint8_t speed() const override { return s_.tick.clock.speed; }
  void set_speed(std::uint8_t speed) override { s_.set_speed(speed); }
  bool week_blocked() const override { return s_.week_box.has_value() || s_.tick.clock.week_over; }
  std::uint32_t week_elapsed() const override { return s_.tick.clock.clock - s_.tick.clock.start; }

 private:
  session::Session& s_;
};

// The speed level (0 to 4) a speed shows as.
int level_of(std::uint32_t speed);

// The hand sprites of the dial at a point of the week: the day hand, the
// hour hand (none at hour 0) and the minute hand.
struct Hands {
  int day = 0;
  int hour = -1;
  int minute = 0;
};
Hands hands_at(std::uint32_t elapsed);

class ClockPanel {
 public:
  // Reads "Graphics/Clock.spr" and "Graphics/ClockButtons.spr"; a sheet that
  // cannot be read or parsed stays empty.
  ClockPanel(const formats::GameDir& dir, std::int32_t width, std::int32_t height);
  ClockPanel(std::vector<formats::spr::Sprite> dial, std::vector<formats::spr::Sprite> buttons, std::int32_t width,
             std::int32_t height);

  void sync(const Game& game);
  // 0 nothing, 1 the slower button, 2 the faster button, 9 the grip.
  int hit(const Game& game, std::int32_t x, std::int32_t y) const;
  bool press(const Game& game, std::int32_t x, std::int32_t y);
  void drag_to(std::int32_t x, std::int32_t y);
  bool release(Game& game, std::int32_t x, std::int32_t y);
  void step(Game& game, int change);
  void normal(Game& game);
  // Shows the speed button (1, 2, 4, 8 or 10) and sets its speed.
  void select(Game& game, std::uint8_t button);
  // Puts the panel at a place (docking).
  void place_at(std::int32_t x, std::int32_t y) { x_ = x, y_ = y; }
  void draw(gfx::Frame& frame, const gfx::Colours& colours, const Game& game);

  std::int32_t x() const { return x_; }
  std::int32_t y() const { return y_; }
  std::int32_t width() const { return w_; }
  std::int32_t height() const { return h_; }
  bool dragging() const { return dragging_; }
  int mark() const { return mark_; }
  int slower() const { return slower_; }
  int faster() const { return faster_; }

 private:
  void set_level(Game& game, int level);
  bool over(int sprite, std::int32_t x, std::int32_t y) const;
  void move_to(std::int32_t x, std::int32_t y);

  std::vector<formats::spr::Sprite> dial_, buttons_;
  int mark_ = 0, slower_ = 2, faster_ = 3;
  std::int32_t limit_w_ = 0, limit_h_ = 0;
  bool dragging_ = false;
  std::int32_t grab_x_ = 0, grab_y_ = 0;
  std::int32_t x_ = 0, y_ = 0, w_ = 67, h_ = 88;
  std::uint8_t held_ = 0;
};

}  // namespace game::loop::clock
