#pragma once
// The message boxes over the game screen that the routing answers itself:
// the quit question and the end-of-week box.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/spr.hpp"
#include "game/view_host.hpp"

namespace game {

// The buttons of a box: its position, the button row's offset and per
// button the interface sprite and x offset.
struct BoxButtons {
  std::int32_t x = 0, y = 0, row = 0;
  std::vector<std::pair<std::uint32_t, std::int32_t>> buttons;
};
// The first button whose sprite has an opaque pixel under the point (UI
// units; the box's border and title bar lie before its buttons).
std::optional<std::size_t> box_button_at(std::span<const formats::spr::Sprite> sprites, const BoxButtons& box,
                                         std::int32_t u, std::int32_t v);

// Where the player left the end-of-week box.
struct WeekBoxPlace {
  bool moved = false;
  WinGeom geom;
};

// The end-of-week box as drawn: its frame and buttons.
struct WeekBox {
  popups::Place place;
  BoxButtons buttons;
  std::int32_t zone(std::int32_t u, std::int32_t v) const;
};
// None while the session has no week-box text.
std::optional<WeekBox> week_box(const gfx::Art& art, const session::Session& s, const WeekBoxPlace& place,
                                std::int32_t sw, std::int32_t sh);

}  // namespace game

namespace game::quitbox {

// Where the quit question's text lies in the installed game's executable.
inline constexpr std::uint32_t TEXT_VA = 0x7A3E5C;
inline constexpr std::uint64_t TEXT_MAX = 64;

class QuitBox {
 public:
  // The question with the installed game's text, centred on the screen.
  static QuitBox open(const gfx::Art& art, std::int32_t sw, std::int32_t sh);

  // Marks the button under the press.
  void press(const gfx::Art& art, std::int32_t u, std::int32_t v);
  // 0 nothing, 1 leave, 2 close the question.
  std::int32_t release(const gfx::Art& art, std::int32_t u, std::int32_t v);
  std::int32_t zone(std::int32_t u, std::int32_t v) const;
  popups::Place place() const { return place_; }
  void move_to(std::int32_t x, std::int32_t y);
  void draw(gfx::Frame& f, const gfx::Art& art) const;

 private:
  popups::Place place_;
  BoxButtons buttons_;
  std::optional<std::size_t> pressed_;
};

// Leaves the program: stores the preferences, then ends with status 0.
[[noreturn]] void leave();

}  // namespace game::quitbox
