/*
 * Adapts the building window to the stack's interface and opens, finds and refreshes such windows.
 * Calls pass through to the wrapped window, which has no place or geometry to report until it is
 * marked placed. Each drawing also records the frame size in the shared screen, which
 * `open_building` later reads to put a new window in an old one's place.
 */
#include "game/loop/wins/building.hpp"

#include "game/session/session.hpp"
#include "game/shell/start_view.hpp"
#include "game/views/street/balloons.hpp"

namespace game::loop::wins {

std::optional<popups::Place> BuildingWindow::place() const {
  if (!b_.placed) return std::nullopt;
  return b_.place();
}

std::optional<WinGeom> BuildingWindow::geom() const {
  if (!b_.placed) return std::nullopt;
  return ui::windrag::win_geom(b_.geom);
}

void BuildingWindow::set_geom(const WinGeom& g, bool resized) {
  // Must compare before the geometry is overwritten. A plain move changes neither width nor height
  // and so leaves `user_sized` alone.
  if (resized && (g.rect.w != b_.geom.w || g.rect.h != b_.geom.h)) b_.user_sized = true;
  b_.geom = ui::windrag::windrag_geom(g);
}

std::int32_t BuildingWindow::zone(std::int32_t u, std::int32_t v) const {
  return std::int32_t(b_.zone(u, v).value_or(0));
}

void BuildingWindow::draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) {
  screen_->w = f.width, screen_->h = f.height;
  b_.draw(f, art, s.world);
}

WinPress BuildingWindow::press(session::Session& s, const gfx::Art&, std::int32_t u, std::int32_t v) {
  const bool taken = b_.click(s.world, u, v, views::street::now_ms());
  // A press that asks for closing holds nothing, so `held` stays idle after it.
  held_ = taken && !b_.close_requested;
  return WinPress{.taken = taken, .close = b_.close_requested};
}

WinPress BuildingWindow::release(session::Session& s, std::int32_t u, std::int32_t v) {
  held_ = false;
  b_.release_at(s.world, u, v);
  return {};
}

void BuildingWindow::held(std::int32_t u, std::int32_t v) {
  if (held_) b_.held(u, v, views::street::now_ms());
}

std::optional<Tip> BuildingWindow::tooltip(std::int32_t u, std::int32_t v) const {
  if (auto t = b_.tooltip(u, v)) return Tip{t->id, std::nullopt, t->ax, t->ay};
  return std::nullopt;
}

void BuildingWindow::refresh(session::Session& s) { b_.refresh(s.world); }

bool add_building(WindowStack& st, const std::shared_ptr<BuildingScreen>& screen, session::Session& s,
                  std::int32_t tx, std::int32_t ty, bool small_portraits) {
  auto b = windows::building_win::BuildingWin::open(s.world, tx, ty);
  if (!b) return false;
  // The button setting is read once here, at opening; this code does not update it for a window
  // already open.
  b->show_buttons = shell::stored().building_buttons;
  b->small_portraits = small_portraits;
  st.push(std::make_unique<BuildingWindow>(std::move(*b), screen));
  return true;
}

bool open_building(WindowStack& st, const std::shared_ptr<BuildingScreen>& screen, session::Session& s,
                   std::int32_t tx, std::int32_t ty, std::span<const popups::Place> taken,
                   std::optional<popups::Place> replace, bool small_portraits) {
  if (!add_building(st, screen, s, tx, ty, small_portraits)) return false;
  // The cast holds because `add_building` has just pushed this window, which makes it the topmost
  // of its kind.
  auto& b = static_cast<BuildingWindow*>(st.top(Win::Building))->win();
  b.avoid.assign(taken.begin(), taken.end());
  if (replace) {
    // The old height is dropped for `c`. On an 800 x 600 frame, replacing a window 300 wide gives
    // c = 259 and the leading values 0, 859, -300 and 1100; a frame 200 high gives c = 168.
    const std::int32_t W = screen->w, H = screen->h, c = H < 259 ? H - 32 : 259;
    b.geom = ui::windrag::Geom{0, H + c, -replace->w, W + replace->w, replace->x, replace->y, replace->w, c};
    // Lets `place` and `geom` answer before the first drawing.
    b.placed = true;
  }
  return true;
}

BuildingWindow* building(WindowStack& st, std::int32_t index) {
  return dynamic_cast<BuildingWindow*>(st.at(Win::Building, index));
}

const BuildingWindow* building(const WindowStack& st, std::int32_t index) {
  return dynamic_cast<const BuildingWindow*>(st.at(Win::Building, index));
}

void refresh_buildings(WindowStack& st, session::Session& s) {
  for (std::int32_t i = 0; i < st.count(Win::Building); ++i)
    if (BuildingWindow* b = building(st, i)) b->refresh(s);
}

}  // namespace game::loop::wins
