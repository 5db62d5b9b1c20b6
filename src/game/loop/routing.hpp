#pragma once
// Input routing of a running game: which of the stacked screen elements
// (merger question, organiser, quit question, clock panel, floating windows,
// toolbar, the current view) takes a press, a release, a drag or a key.
// Points are frame pixels unless named UI units (frame pixels divided by
// the interface scale, rounding down).
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "game/loop/main_loop.hpp"
#include "game/ui/windrag.hpp"

namespace game::loop {

struct Point {
  std::int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// The topmost floating window under a point: its kind, index, zone and
// whether it can be moved and resized.
struct WindowHit {
  loop::Target target = loop::Target::Help;
  std::int32_t index = 0;
  std::int32_t zone = 0;
  bool movable = true;
  bool resizable = false;
  bool operator==(const WindowHit&) const = default;
};

// The view shown: the rooftop while it exists, else the street when current
// and present, else the plan.
enum class ViewKind : std::uint8_t { street = 0, plan = 1, rooftop = 2 };
ViewKind current_view(const Ui& ui);

// A drag started on a window zone: the drag's mode and moving edges and the
// pointer shape, or none when the zone starts no drag.
struct DragStart {
  std::uint8_t mode = 2;
  bool right = false, top = false, bottom = false;
  std::int32_t cursor = 11;
  bool operator==(const DragStart&) const = default;
};
std::optional<DragStart> drag_start(std::int32_t zone, bool movable, bool resizable);
// The pointer shape while a drag moves or resizes.
std::int32_t drag_cursor(const loop::Drag& d);

// Help pages by zone.
std::int32_t log_help(std::int32_t zone);
std::int32_t lt_list_help(std::int32_t zone);
std::int32_t legend_help(std::int32_t zone);
std::int32_t popup_help(std::int32_t zone);
std::int32_t plan_help(std::int32_t zone);

// One axis of the plan's scroll centred on c: view length v, plan length l.
std::int32_t plan_scroll_for(std::int32_t c, std::int32_t v, std::int32_t l);
// The plan point under a frame pixel, when it lies on the plan.
std::optional<Point> to_plan(const PlanView& v, std::int32_t x, std::int32_t y);
// The nearest marker within the radius (squared distance).
std::optional<std::int32_t> pick_marker(std::span<const plan::Marker> markers, std::int32_t x, std::int32_t y,
                                        std::int32_t radius);

bool click(session::Session& s, Ui& ui, const gfx::Art& art, std::span<const plan::Marker> markers, std::int32_t x,
           std::int32_t y);
void release(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t x, std::int32_t y);
std::optional<Point> win_drag_step(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t u, std::int32_t v,
                                   bool held);
// The map size in blocks.
void drag_to(std::int32_t map_w, std::int32_t map_h, Ui& ui, std::int32_t x, std::int32_t y);
bool wheel_on_street(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t fw, std::int32_t fh,
                     std::int32_t x, std::int32_t y);
// Escape: ends a pick; else answers the organiser's modal box; else, with
// the organiser closed, clears the plan press and the street's order column.
void esc(session::Session& s, Ui& ui);
void o_key(session::Session& s, Ui& ui);
void pick_hover(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t x, std::int32_t y);

// UI units.
std::optional<WindowHit> window_at(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t u,
                                   std::int32_t v);
std::optional<WinGeom> win_geom(session::Session& s, Ui& ui, const gfx::Art& art, loop::Target t,
                                std::int32_t index);
std::int32_t cursor_at(session::Session& s, Ui& ui, const gfx::Art& art, std::int32_t fw, std::int32_t fh,
                       std::int32_t x, std::int32_t y);
bool captured(const Ui& ui);
// Ends the organiser's pick; none cancels it.
void end_pick(session::Session& s, Ui& ui, std::optional<PickAnswer> answer);
// Centres the plan on the player's headquarters; the centre's y.
std::int32_t hq_centre(session::Session& s, Ui& ui);
// Closes the end-of-week box and opens the organiser on its diplomacy box.
void close_box(session::Session& s, Ui& ui);
void enter_key(session::Session& s, Ui& ui);

// Centres the current view on a map position (96 units a tile).
void centre_view(session::Session& s, Ui& ui, std::int32_t x, std::int32_t y, bool marker);

}  // namespace game::loop
