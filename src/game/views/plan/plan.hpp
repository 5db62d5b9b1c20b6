#pragma once
// The city plan: one 32-pixel cell per block with its map tile, tinted by
// the overlays and the caller's layers, the known gangs' headquarters, the
// markers and the selection; the names of special blocks; the highlight of
// a street or rooftop view's place.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/overlay_bits.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/plan/markers.hpp"

namespace sim::world {
struct World;
}
namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx

namespace game::views::plan {

using TilePos = std::pair<std::int32_t, std::int32_t>;

// Extra layers a caller hands in, as tile positions.
struct Layers {
  std::vector<TilePos> selected, inner, highlight, area, secondary;
  bool select_all = false;
  bool protection = false;
  bool empty() const {
    return selected.empty() && inner.empty() && highlight.empty() && area.empty() && secondary.empty() &&
           !select_all && !protection;
  }
};

// Per block, the protection level of the player's gang as a colour.
std::vector<std::uint8_t> protection_colours(const sim::world::World& w, const std::array<std::uint8_t, 8>& inks);

// The overlays in `overlays` are drawn with the session's switches.
void draw_all(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const View& v, std::uint32_t overlays,
              const shell::overlay_bits::PlanSwitches& switches, const Layers* layers,
              std::optional<std::span<const Marker>> markers, const PlanFocus& focus);
inline void draw(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const View& v, std::uint32_t overlays,
                 const shell::overlay_bits::PlanSwitches& switches, std::optional<std::span<const Marker>> markers,
                 const PlanFocus& focus) {
  draw_all(f, art, w, v, overlays, switches, nullptr, markers, focus);
}
void draw_layers(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const View& v,
                 std::uint32_t overlays, const shell::overlay_bits::PlanSwitches& switches, const Layers& layers);

// The name of a block kind; none for kinds without one.
std::optional<std::string> block_label(std::uint32_t kind);

// A highlight outside the selection: a plan point made from a street or
// rooftop view's place, a screen rectangle, or nothing.
struct Pick {
  std::int32_t kind = 2;  // 0 key, 1 rect, 2 none
  std::int32_t a = 0, b = 0, c = 0, d = 0;
  bool rooftop = false;  // of a key
  // A rooftop (20 pixels a tile) or street position as a plan point.
  static Pick key(bool rooftop, std::int32_t x, std::int32_t y);
  static Pick toggle(const Pick& current, bool rooftop, std::int32_t x, std::int32_t y);
  // Outlines a rectangle pick in colour 188 inside the view.
  void draw(gfx::Frame& f, const gfx::Art& art, const View& v) const;
  bool operator==(const Pick&) const = default;
};

}  // namespace game::views::plan
