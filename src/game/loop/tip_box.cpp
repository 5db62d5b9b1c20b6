/*
 * Forwards each call to an optional tooltip object that load fills once; until then calls do
 * nothing and shown is empty.
 */
#include "game/loop/tip_box.hpp"

namespace game::loop {

void TipBox::load(const formats::GameDir& dir) {
  if (!tips_) tips_ = windows::tooltip::Tooltips::load(dir);
}

void TipBox::request(const Tip& t) {
  if (!tips_) return;
  // Text wins over the number; the range check stops 0x10001 from wrapping to tooltip 1.
  if (t.text) tips_->request_text(*t.text, t.x, t.y);
  else tips_->request(t.number > 0 && t.number <= 0xFFFF ? std::uint16_t(t.number) : 0, t.x, t.y);
}

void TipBox::update(std::uint64_t now) {
  if (tips_) tips_->update(now);
}

void TipBox::draw(gfx::Frame& f, const gfx::Colours& colours) const {
  if (tips_) tips_->draw(f, colours);
}

std::optional<std::string> TipBox::shown() const { return tips_ ? tips_->shown_text : std::nullopt; }

}  // namespace game::loop
