#pragma once
// Picking the new order's target by pointing: the pick request and its
// prompt, a point picked on the city, clicks on the lieutenant map panel and
// on the job card's plan panel, and where scripted play presses to pick a
// card's target cell. UI thread only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "game/organiser/base/orders/knowledge.hpp"
#include "game/organiser/base/orders/state.hpp"
#include "game/views/plan/plan.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}
namespace formats::tables::exe {
struct ExeTexts;
}
namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
struct Page;
}
namespace game::organiser::people {
struct State;
}
namespace sim::world {
struct World;
}

namespace game::organiser::orders {

inline constexpr std::string_view NOT_A_TARGET = "That is not a valid target for this order.";
inline constexpr std::string_view PICKED_ON_MAP = "Target picked on the map.";
// Pixels a block on the map panels, a tile in the rooftop window.
inline constexpr std::int32_t BLOCK_PX = 32, ROOF_TILE_PX = 20;

// A pick on the city map: its kind and prompt.
struct PickAsk {
  std::uint8_t kind = 0;
  std::string prompt;
};


// The crime type of the form's kind row and its prompt; none when the
// type takes no pick.
std::optional<PickAsk> pick_request(const State& st);
std::optional<PickAsk> pick_request_with(const State& st, const formats::tables::exe::ExeTexts& texts);
// A point picked on the city (tile x, y), with the person under it when
// `person_tag` is set, taken as the form's target.
void picked(State& st, const sim::world::World& w, std::int32_t x, std::int32_t y, bool person_tag, Id person);
// A click on the lieutenant map panel at a tile, the page shown being
// `page`; true when it was a pick.
bool card_map_pick(State& st, Page page, const sim::world::World& w, std::int32_t tx, std::int32_t ty);
// The tile under a point of the lieutenant map panel.
Xy panel_tile(const views::plan::View& v, std::int32_t px, std::int32_t py);
// The tile under a point of the rooftop window.
Xy roof_tile(const RoofView& r, std::int32_t px, std::int32_t py);
// A screen point's block cell in a map view, rounded down.
Xy block_cell(const views::plan::View& v, std::int32_t px, std::int32_t py);
// A click on the job card's plan panel (screen pixels), with the point the
// button went down at; the maps page's view when `on_maps`. True when the
// click belongs to the card.
bool card_plan_click(Organiser& o, session::Session& s, std::int32_t x, std::int32_t y, std::optional<Xy> press,
                     bool on_maps);
// The index of the cell nearest `from` (Chebyshev), the first on a tie;
// index 0 without a position; none without cells.
std::optional<std::size_t> nearest_cell(std::span<const Xy> cells, std::optional<Xy> from);
// The mean of the cells, rounded down; none without cells.
std::optional<Xy> cells_centre(std::span<const Xy> cells);
// The card target cell nearest the card's lieutenant.
std::optional<std::size_t> card_pick_near(const State& st, const people::State& people_state, const sim::world::World& w);
// Where to press and release to pick card target cell `index`.
struct PickPoints {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const PickPoints&) const = default;
};
std::optional<PickPoints> card_pick_points(Organiser& o, std::size_t index);

// The block picked with the pick tool, outlined on a map panel: mode 1 the
// maps page's, else the page's own panel. A plan point marks its block.
void plan_pick_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, std::int32_t mode);
// The pick as a rectangle on the view's screen; none without a pick.
std::optional<views::plan::Pick> pick_rect(const views::plan::Pick& pick, const views::plan::View& v);
// Centres a map panel on a fine point (fifteenths of plan pixels) within
// its scrolling limits: the maps page's when `on_maps`, else the
// lieutenant map panel's, else the page's own panel.
void plan_zoom(Organiser& o, session::Session& s, std::pair<std::int32_t, std::int32_t> fine, bool on_maps);

}  // namespace game::organiser::orders
