#pragma once
// The map panels' clicks: the maps page's plan, the overlay buttons and the
// end of an overlay drag, the pick tool, and the rooftop form's click and
// headquarters tool.
#include <cstdint>

namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::maps {

// The overlay each of the ten overlay buttons switches; the last clears
// them all.
inline constexpr std::uint8_t OVERLAY_OF_BUTTON[10] = {2, 6, 7, 1, 3, 4, 8, 5, 9, 0};

// A click on the maps page's plan at a layout point: the zoom box's zoom,
// the lawyer's area card, the job card, the pick tool's block, else (with
// the fan) centring.
void map_click(Organiser& o, session::Session& s, std::int32_t x, std::int32_t y);
// Overlay button `button` (0 to 9) of a map panel; switching the lieutenant
// overlay on asks for the lieutenant list and starts it at the first one.
void overlay_press(Organiser& o, session::Session& s, std::uint8_t button, bool on_maps);
// The release of an overlay drag paints the dragged blocks as the selected
// lieutenant's area; false when no overlay drag ran.
bool overlay_release(Organiser& o, session::Session& s);
// The pick tool of the maps page's plan (`on_maps`) or the pages' panel:
// on, it marks the block in the middle of the plan; off, it drops the mark.
void plan_pick_toggle(Organiser& o, bool on_maps);
// The rooftop form's click at a frame point: the lawyer's area, the job
// card's selection, a direct target, an area drag, then the press itself
// (a building's window or a pending drag).
void roof_click(Organiser& o, session::Session& s, std::int32_t x, std::int32_t y);
// The rooftop form's headquarters tool: the view moves to the gang's
// headquarters (the map's middle without one) and flashes there.
void roof_centre_hq(Organiser& o, session::Session& s);

}  // namespace game::organiser::maps
