#pragma once
// What the loop asks of the city plan beside drawing it: block labels, the
// player's lieutenants and their areas, the overlays' choices kept in the
// session, and the help pages of the views' zones.
#include <cstdint>
#include <optional>
#include <string>

namespace game::session {
struct Session;
}

namespace game::loop::view {

// The label text of a special block, if any; none off the map.
std::optional<std::string> block_label(const session::Session& s, std::int32_t bx, std::int32_t by);
// The lieutenant the overlays show, if any.
std::optional<std::uint32_t> selected_lieutenant(const session::Session& s);
// Paints a block rectangle for the selected lieutenant; blocks toggled.
std::uint32_t paint_area(session::Session& s, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
// The player's living lieutenants (class 25, not dead).
std::int32_t living_lieutenants(const session::Session& s);
// The overlays' next mode (mode) or next lieutenant.
void overlays_step(session::Session& s, bool mode);
// The overlays' lieutenant, by the player's lieutenants' order (0 none).
void overlays_set_lieutenant(session::Session& s, std::uint32_t n);
// The help page of a zone of the street or the rooftop view.
std::int32_t view_help(bool rooftop, std::int32_t zone);

}  // namespace game::loop::view
