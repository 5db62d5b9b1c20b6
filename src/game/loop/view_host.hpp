#pragma once
// The one way from the loop, the input routing, the frame composition and
// the scripted runs to the floating windows the host still keeps (the
// person popups); the views are the loop's own (view/views.hpp), the
// organiser too (org_window.hpp), the windows that own their state are on
// the loop's window stack (window_stack.hpp).
// `standard_views()` is the real host; tests use a recording double.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/view/rooftop.hpp"
#include "game/loop/view/street.hpp"
#include "game/loop/window.hpp"
#include "game/ui/windrag.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/plan/markers.hpp"

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
}

namespace game::loop::plan {
using views::plan::Marker;
}  // namespace game::loop::plan

namespace game::loop {
using view::StreetClick;
using view::StreetInfo;
using view::RoofArea;
using view::RoofClick;
using view::RoofState;
}  // namespace game::loop

namespace game::loop {
// The floating windows by kind; Popup and Building carry an index.
using Target = ::game::ui::windrag::Target;

// The floating window being moved or resized: mode 0 resizes without the
// left edge, 1 moving the left edge, 2 moves the whole window.
struct Drag {
  std::optional<Target> target;
  std::int32_t index = 0;
  std::uint8_t mode = 0;
  bool right = false, top = false, bottom = false;
  std::int32_t grab_x = 0, grab_y = 0;  // UI units
};
}  // namespace game::loop

namespace game::loop {

// The last press on the plan: kind 0 a map block (block x, y and tile x,
// y), 1 a plan marker (its identity in `a`), 2 nothing.
using PlanPress = views::plan::PlanFocus;

// The plan view: the screen rectangle (frame pixels) and the scroll.
using PlanView = views::plan::View;

class ViewHost {
 public:
  virtual ~ViewHost() = default;

  // Floating windows kept by the host, the person popups, bottom first;
  // the other kinds have none here.
  virtual std::int32_t count(Win w) const = 0;
  virtual std::optional<popups::Place> place(Win w, std::int32_t index) const = 0;
  // The window's own zone at a point (UI units), 0 when missed.
  virtual std::int32_t zone(Win w, std::int32_t index, std::int32_t u, std::int32_t v) const = 0;
  virtual std::optional<WinGeom> geom(Win w, std::int32_t index) const = 0;
  virtual void set_geom(Win w, std::int32_t index, const WinGeom& g, bool resized) = 0;
  virtual void close(Win w, std::int32_t index) = 0;
  // The popups draw through the street window (none: nothing is drawn).
  virtual void draw(Win w, gfx::Frame& f, const gfx::Art& art, session::Session& s,
                    const views::street::Street* street) = 0;

  // Person popups.
  virtual bool open_popup(session::Session& s, const gfx::Art& art, std::uint32_t object,
                          std::span<const popups::Place> taken, std::int32_t sw, std::int32_t sh) = 0;
  // 0 not taken, 3 with a world point, other values taken.
  virtual std::int32_t popup_click(session::Session& s, const gfx::Art& art, std::int32_t u, std::int32_t v,
                                   std::int32_t& px, std::int32_t& py) = 0;
  virtual bool popup_right_click(std::int32_t u, std::int32_t v) = 0;
  virtual void close_popups() = 0;

  virtual std::string popup_title(session::Session& s, std::uint32_t object) const = 0;

  // The tooltip of a window kept here.
  virtual std::optional<Tip> tooltip(Win w, std::int32_t u, std::int32_t v) = 0;

};

// The real host.
std::unique_ptr<ViewHost> standard_views();

}  // namespace game::loop
