/*
 * Turns a wheel movement over the street into a zoom request at the pointer and remembers the zoom
 * asked for, while StreetZoomIs only updates the edition's figure.
 */
#include "mods/panels/streetzoom.hpp"

#include "game/views/street/street.hpp"

namespace mods::panels::streetzoom {

std::vector<Setting> Panel::settings() const { return {Setting{"smooth_scale", "smooth", {"smooth", "sharp"}}}; }

bool Panel::event(const Event& e, const Snapshot& s, Requests& out) {
  if (const auto* z = std::get_if<StreetZoomIs>(&e)) {
    edition_zoom_ = z->zoom;
    return false;
  }
  const auto* in = std::get_if<Input>(&e);
  if (!in || in->kind != Input::Kind::wheel || in->delta == 0 || s.view != glue::View::street || s.zoom <= 0)
    return false;
  // Only the sign of delta counts, so 120 and 360 both ask for a single step of 1.
  const std::int32_t z = game::views::street::zoom_step_fan(s.zoom, in->delta > 0 ? 1 : -1);
  stored_ = static_cast<std::uint32_t>(z);
  glue::push(out, glue::StreetZoom{z, in->x, in->y});
  return true;
}

std::unique_ptr<Mod> make() { return std::make_unique<Panel>(); }

}  // namespace mods::panels::streetzoom
