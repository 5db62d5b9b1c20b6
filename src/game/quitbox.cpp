/*
 * Finds which message-box button lies under a point, and turns a press followed by a release into
 * an answer. press remembers the button hit and release compares it with the button then under the
 * point, so a release without a press answers nothing. The hit test reads the position in the
 * button data while place() returns a separate one, so move_to writes both.
 */
#include "game/quitbox.hpp"

#include <cstdlib>

#include "base/fatal.hpp"
#include "game/gfx/art.hpp"
#include "game/prefs.hpp"
#include "game/session.hpp"

namespace game {

std::optional<std::size_t> box_button_at(std::span<const formats::spr::Sprite> sprites, const BoxButtons& box,
                                         std::int32_t u, std::int32_t v) {
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    const auto [index, bx] = box.buttons[i];
    if (index >= sprites.size()) continue;
    const auto& sp = sprites[index];
    // The point becomes sprite-local: with box.x 100, bx 10 and x_offset 0, u 120 gives px 6.
    const std::int32_t px = u - box.x - bx - sp.x_offset - 4;
    const std::int32_t py = v - box.y - box.row - sp.y_offset - 21;
    if (px < 0 || py < 0 || px >= sp.width || py >= sp.height) continue;
    const std::size_t at = std::size_t(px) + std::size_t(py) * std::size_t(sp.width);
    // A zero pixel is see-through, so the search goes on to later buttons, which may overlap.
    if (at < sp.pixels.size() && sp.pixels[at] != 0) return i;
  }
  return std::nullopt;
}

std::int32_t WeekBox::zone(std::int32_t, std::int32_t) const { base::not_built("game::msgbox::MsgBox::zone"); }

std::optional<WeekBox> week_box(const gfx::Art&, const session::Session& s, const WeekBoxPlace&, std::int32_t,
                                std::int32_t) {
  if (!s.week_box) return std::nullopt;
  base::not_built("game::msgbox::MsgBox::new");
}

}  // namespace game

namespace game::quitbox {

QuitBox QuitBox::open(const gfx::Art&, std::int32_t, std::int32_t) { base::not_built("game::msgbox::MsgBox::new"); }

void QuitBox::press(const gfx::Art& art, std::int32_t u, std::int32_t v) {
  pressed_ = box_button_at(art.sprites, buttons_, u, v);
}

std::int32_t QuitBox::release(const gfx::Art& art, std::int32_t u, std::int32_t v) {
  const auto held = pressed_;
  // Cleared before the test, so one press gives at most one answer, even when the release misses.
  pressed_.reset();
  const auto at = box_button_at(art.sprites, buttons_, u, v);
  if (!held || at != held) return 0;
  return *held == 0 ? 1 : 2;
}

std::int32_t QuitBox::zone(std::int32_t, std::int32_t) const { base::not_built("game::msgbox::MsgBox::zone"); }

void QuitBox::move_to(std::int32_t x, std::int32_t y) {
  place_.x = x, place_.y = y;
  buttons_.x = x, buttons_.y = y;
}

void QuitBox::draw(gfx::Frame&, const gfx::Art&) const { base::not_built("game::msgbox::MsgBox::draw"); }

void leave() {
  // The last preference change would be lost by leaving at once.
  prefs::save();
  std::exit(0);
}

}  // namespace game::quitbox
