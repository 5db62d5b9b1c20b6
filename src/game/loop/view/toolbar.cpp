/*
 * Turns the loop's toolbar record into the log state and layout the UI toolbar draws with, laid
 * out anew for the frame's size on each call.
 */
#include "game/loop/view/toolbar.hpp"

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/ui/toolbar.hpp"

namespace game::loop::view {

void draw_toolbar(gfx::Frame& f, const gfx::Art& art, const ToolbarLook& look) {
  ui::toolbar::LogState log;
  // Tested before the unsigned conversion, which would turn -1 into a huge index.
  log.held = look.log_held >= 0 && look.log_held <= 3;
  log.held_index = log.held ? std::uint64_t(look.log_held) : 0;
  log.blink = look.blink;
  log.setting = look.log_setting;
  const auto layout = ui::toolbar::Layout::make(art, look.mode, f.width, f.height);
  ui::toolbar::draw(f, art, look.mode, layout, look.title, look.pressed, look.press, look.press_button, look.greyed,
                    log);
}

}  // namespace game::loop::view
