#include "game/organiser/input.hpp"

#include <algorithm>

#include "game/org_art/org_art.hpp"
#include "game/organiser/organiser.hpp"

namespace game::organiser {

namespace {

bool inside(const Hit& h, std::int32_t x, std::int32_t y) { return x >= h.x && x < h.x + h.w && y >= h.y && y < h.y + h.h; }

// Whether the shaped button's sprite is opaque at the point; true when the
// art or the sprite is not there to tell.
bool mask_takes(const Mask& m, std::int32_t x, std::int32_t y) {
  const org_art::OrgArt* art = org_art::get();
  if (!art) return true;
  const formats::spr::Sprite* spr = art->find(m.sheet, m.sprite);
  if (!spr) return true;
  const std::int32_t px = x - (m.x + spr->x_offset), py = y - (m.y + spr->y_offset);
  if (px < 0 || py < 0 || px >= spr->width || py >= spr->height) return false;
  const std::size_t i = static_cast<std::size_t>(py) * spr->width + static_cast<std::size_t>(px);
  return i < spr->pixels.size() && spr->pixels[i] != 0;
}

}  // namespace

std::pair<std::int32_t, std::int32_t> Organiser::scale_point(std::int32_t x, std::int32_t y) const {
  if (!scaled) return {x, y};
  return {scaled_coord(x), scaled_coord(y)};
}

std::optional<Btn> Organiser::hit(std::int32_t x, std::int32_t y) const {
  std::tie(x, y) = scale_point(x, y);
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    if (!inside(*it, x, y)) continue;
    auto m = std::find_if(button_masks.begin(), button_masks.end(), [&](const Mask& k) { return k.btn == it->btn; });
    if (m == button_masks.end() || mask_takes(*m, x, y)) return it->btn;
  }
  return std::nullopt;
}

std::optional<Btn> Organiser::mouse_hit(std::int32_t x, std::int32_t y) const {
  const confirm::OrgBox* modal = first_modal();
  if (!modal) return hit(x, y);
  std::tie(x, y) = scale_point(x, y);
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if (it->btn.is_box() && it->btn.box_id() == modal->id && inside(*it, x, y)) return it->btn;
  return std::nullopt;
}

bool Organiser::box_at(std::int32_t x, std::int32_t y) const {
  auto b = hit(x, y);
  return b && b->is_box();
}

bool Organiser::modal_blocks(std::int32_t x, std::int32_t y) const { return first_modal() && !mouse_hit(x, y); }

std::int32_t Organiser::cursor(std::int32_t x, std::int32_t y) const {
  return mouse_hit(x, y) ? CURSOR : CURSOR_BLOCKED;
}

void Organiser::hover(std::int32_t x, std::int32_t y) {
  const std::optional<Btn> b = hit(x, y);
  pages.options.hover_slot.reset();
  hover_person.reset();
  if (b && b->kind == Btn::Kind::Pg && b->page_btn().kind == pages::PgBtn::Kind::Slot)
    pages.options.hover_slot = static_cast<std::size_t>(b->b);
  if (b && b->kind == Btn::Kind::Person) hover_person = static_cast<std::uint32_t>(b->a);
}

void Organiser::hover_window(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  hover(std::clamp(x, 0, std::max(w, 1) - 1), std::clamp(y, 0, std::max(h, 1) - 1));
}

bool Organiser::keys_covered(std::int32_t x, std::int32_t y) const {
  if (first_modal()) return true;
  auto b = hit(x, y);
  if (!b) return false;
  using K = Btn::Kind;
  switch (b->kind) {
    case K::Pg:
      return b->page_btn().kind == pages::PgBtn::Kind::MapClick;
    case K::Acc:
      return b->a == ACC_MAP_CLICK;
    case K::LtMap:
      return b->a == LT_MAP_CLIENT;
    case K::BoxBtn:
    case K::BoxClose:
    case K::BoxFrame:
      return true;
    default:
      return false;
  }
}

bool Organiser::edit_focus() const { return pages.options.edit.has_value(); }

}  // namespace game::organiser
