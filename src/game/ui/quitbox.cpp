/*
 * Builds the end-of-week box anew on each call, and runs the yes/no quit question from opening to
 * exit. For the question, press stores the hit button's index in held, draw shows that button
 * pressed, and release compares it with the button now under the pointer to give an answer. Acting
 * on that answer, for instance by calling leave, is up to the caller.
 */
#include "game/ui/quitbox.hpp"

#include <algorithm>
#include <cstdlib>

#include "game/gfx/art.hpp"
#include "game/org_art/exe.hpp"
#include "game/shell/prefs.hpp"
#include "game/session/session.hpp"

namespace game::ui {

std::optional<msgbox::MsgBox> week_box(const gfx::Art& art, const session::Session& s, const WeekBoxPlace& place,
                                       std::int32_t sw, std::int32_t sh) {
  if (!s.week_box) return std::nullopt;
  std::string_view text = *s.week_box;
  // Without a " (" the text stays whole; "Week 3 (x)" becomes "Week 3".
  if (auto cut = text.find(" ("); cut != std::string_view::npos) text = text.substr(0, cut);
  msgbox::MsgBox b = msgbox::MsgBox::week_end(art, text);
  if (place.moved) {
    b.x = place.geom.rect.x, b.y = place.geom.rect.y;
  } else {
    b.x = (sw - b.w) >> 1;
    b.y = (sh - b.h) >> 1;
  }
  return b;
}

}  // namespace game::ui

namespace game::ui::quitbox {

QuitBox QuitBox::open(const gfx::Art& art, std::int32_t fw, std::int32_t fh) {
  const std::string_view text = org_art::exe_text_at(TEXT_VA, TEXT_MAX).value_or(std::string_view{});
  QuitBox q;
  q.box = msgbox::MsgBox::make(art, 0, 0, 0, 2, text, msgbox::KIND_YES_NO);
  // The clamp keeps a box larger than the frame at edge 0: 660 wide in 640 would otherwise start
  // at -10.
  q.box.x = std::max((fw - q.box.w) >> 1, 0);
  q.box.y = std::max((fh - q.box.h) >> 1, 0);
  return q;
}

bool QuitBox::press(const gfx::Art& art, std::int32_t u, std::int32_t v) {
  const msgbox::Hit h = box.hit(art, u, v);
  held.reset();
  if (h.found) held = h.index;
  return h.found;
}

std::int32_t QuitBox::release(const gfx::Art& art, std::int32_t u, std::int32_t v) {
  const auto was = held;
  // Cleared before the test, so a release that misses ends the hold too.
  held.reset();
  const msgbox::Hit h = box.hit(art, u, v);
  if (!was || !h.found || h.index != *was) return 0;
  return *was == 0 ? 1 : 2;
}

std::int32_t QuitBox::zone(const gfx::Art& art, std::int32_t u, std::int32_t v) const {
  return box.zone(art, u, v).value_or(0);
}

void QuitBox::draw(gfx::Frame& f, const gfx::Art& art) const {
  msgbox::MsgBox shown = box;
  shown.pressed = held;
  shown.draw(f, art);
}

void leave() {
  shell::prefs::save();
  std::exit(0);
}

}  // namespace game::ui::quitbox
