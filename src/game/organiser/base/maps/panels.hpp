#pragma once
// The organiser's map panels: the rooftop form of the pages' map panel and
// of the maps page, the layers the plans draw, the plan label, the hover,
// the help under the pointer, the overlay drag's start, the plan panel's
// centring and click, and what the frame's tail closes.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "game/organiser/base/maps/lt_map.hpp"
#include "game/views/plan/plan.hpp"

namespace sim::world {
struct World;
}
namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace game::organiser {
struct Organiser;
struct Page;
}
namespace game::organiser::orders {
struct State;
}
namespace game::organiser::reports {
struct State;
}

namespace game::organiser::maps {

using Xy = std::pair<std::int32_t, std::int32_t>;

// The help pages of a plan's and of the rooftop form's body.
inline constexpr std::int32_t PLAN_HELP = 500, ROOF_HELP = 501;

// The rooftop panel: mode 0 in a page's map panel, 1 on the maps page.
// Draws the view with the organiser's overlays and layers, pushes its area
// as LtMap(Client) and its tools, and marks the frame's rooftop as drawn.
void roof_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::int32_t mode);
// The rectangle of the rooftop panel of a mode, in layout units.
Box roof_rect(const Organiser& o, std::int32_t mode);

// What the frame's tail closes when a panel was not drawn: the rooftop
// form (view, held tool, pending drag, hover), the maps page's plan view,
// the block picked on the plans. `roof_close` also drops the orders
// panel's copy of the rooftop view.
void roof_close(LtMap& m, orders::State& orders_state);
void maps_plan_off(Organiser& o);
void pick_drop(Organiser& o);

// The layers of the organiser's plans: the reports card's place, the
// lawyer's marks and his area card's areas, the job card's target cells,
// the viewed order's cells and the clipboard's marked tiles; none when all
// are empty.
std::optional<views::plan::Layers> map_layers(const Organiser& o, const sim::world::World& w);

// The pages' panel and the view map picking reads stay one, in two steps
// around the pages' drawing. Before it, a scroll that picking wrote since
// the last frame is taken into the panel (a panel made while drawing starts
// from `picked_scroll`); after it, when a map panel was drawn off the maps
// page, picking is handed the panel as drawn.
std::optional<views::plan::View> picked_scroll(const orders::State& orders_state, const LtMap& m, Page page);
void take_picked_scroll(Organiser& o);
void hand_panel_to_picking(Organiser& o);

// A press on a plan (layout point) asks for the name of the block under it;
// `pg` for the maps page's plan, else the pages' panel.
void plan_label_at(Organiser& o, std::int32_t x, std::int32_t y, bool pg);
// Takes up the asked label and draws the one of the plan of `mode` (1 the
// maps page) while it lasts.
void plan_label_draw(Organiser& o, gfx::Frame& f, const gfx::Art& art, const sim::world::World& w,
                     std::int32_t mode);
// The pointer over the panels (window pixels): its position, the zoom box's
// point and the rooftop's hovered tile.
void map_hover(Organiser& o, std::int32_t x, std::int32_t y);
// The help page of the map panel under a window point.
std::optional<std::int32_t> map_help(const Organiser& o, std::int32_t x, std::int32_t y);
// The start of a drag over the lieutenant overlay, noted in the reports
// panel's state as a running map drag.
void overlay_drag(LtMap& m, reports::State& reports_state, std::int32_t x, std::int32_t y, bool pg);

// The plan the page shows (the maps page's or the pages' panel), if any.
std::optional<views::plan::View>& shown_plan(Organiser& o);
// The maps page's plan (`maps`) or the pages' panel as drawn, in frame
// pixels; none while it is not shown.
std::optional<views::plan::View> drawn_plan(const Organiser& o, bool maps);
// Centres the shown plan on the mean of the tile cells; nothing for none.
void centre_cells(Organiser& o, const sim::world::World& w, std::span<const Xy> cells);
// Centres the map panel on a tile: the plan on its block when a plan is
// shown, else the rooftop form's view glides there.
void centre_tile(Organiser& o, const sim::world::World& w, Xy tile);
// The plan panel's headquarters tool and its click (a frame point).
void plan_centre_hq(Organiser& o, session::Session& s);
void plan_click(Organiser& o, session::Session& s, std::int32_t x, std::int32_t y);

}  // namespace game::organiser::maps
