#pragma once
// The toolbar over the current view as the frame's composition draws it.
#include <cstdint>
#include <string>
#include <vector>

namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx

namespace game::loop::view {

// The toolbar as drawn: the view mode, the sprite's size, the title, the
// buttons shown pressed, the held button and which message log button is held.
struct ToolbarLook {
  std::uint8_t mode = 0;
  std::int32_t sprite_w = 288, sprite_h = 24;
  std::string title;
  std::vector<std::int32_t> pressed;
  bool press = false;
  std::int32_t press_button = 0;
  std::int32_t log_held = -1;
  bool blink = false;
  std::vector<std::int32_t> greyed;  // the buttons the player's staff greys
  std::uint8_t log_setting = 0;      // the fifth message log button's state
  bool operator==(const ToolbarLook&) const = default;
};

// The toolbar row with its pressed buttons and the title.
void draw_toolbar(gfx::Frame& f, const gfx::Art& art, const ToolbarLook& look);

}  // namespace game::loop::view
