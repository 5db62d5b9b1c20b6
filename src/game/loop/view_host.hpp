#pragma once
// The one way from the loop, the input routing, the frame composition and
// the scripted runs to the street view and the floating windows the host
// still keeps (the person popups); the organiser is the loop's own
// (org_window.hpp), the windows that own their state are on the
// loop's window stack (window_stack.hpp). The routing decides which element takes an input and in what
// order things are drawn; a host carries out what each element does.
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

// What a press on the street view answered.
struct StreetClick {
  enum class Kind : std::uint8_t { other, column, hood, order, popup, building };
  Kind kind = Kind::other;
  std::int32_t button = 0;      // column: 413 to 418
  std::uint32_t object = 0;     // hood, popup
  bool selected = false;        // hood
  std::int16_t tx = 0, ty = 0;  // building
  // The words for a column, hood or order answer, if any.
  std::optional<std::string> describe;
  bool operator==(const StreetClick&) const = default;
};

// The street view as the routing sees it. Screen rectangle in frame pixels.
struct StreetInfo {
  popups::Place screen;
  std::int32_t origin_x = 0, origin_y = 0, size_w = 0, size_h = 0;
  bool mirrored = false;
  std::int32_t zoom = 1;
  bool jump_pending = false;
  bool armed = false;  // jumps on the next press
  bool gliding = false;
  bool dragging = false;  // holds a drag
  bool flip_mode = false;
  std::int32_t picked = 0;            // objects picked for a street order
  std::int32_t column_selected = -1;  // the order column's selected button
  std::uint8_t order = 255;           // the chosen order
  bool operator==(const StreetInfo&) const = default;
};

// The plan view: the screen rectangle (frame pixels) and the scroll.
using PlanView = views::plan::View;

class ViewHost {
 public:
  virtual ~ViewHost() = default;

  // Street view.
  virtual std::expected<void, std::string> make_street(const formats::GameDir& dir, session::Session& s, std::int32_t w,
                                                       std::int32_t h) = 0;
  virtual bool street_present() const = 0;
  virtual StreetInfo street() const = 0;
  virtual void street_place(std::int32_t x, std::int32_t y) = 0;
  virtual std::int32_t street_zoom() const = 0;
  virtual void street_zoom_at(const gfx::Art& art, std::int32_t zoom, std::int32_t w, std::int32_t h, std::int32_t ax,
                              std::int32_t ay, session::Session& s) = 0;
  // The point in frame pixels; the jump centres on it.
  virtual void street_flip_click(std::int32_t x, std::int32_t y) = 0;
  // docked: the order column sits in the bottom HUD's bar, so the floating
  // one neither answers a press nor draws.
  virtual StreetClick street_map_click(session::Session& s, const gfx::Art& art, std::int32_t x, std::int32_t y,
                                       bool ctrl, bool dbl, std::uint64_t now, bool docked) = 0;
  // What lies under a frame pixel, in the form of a plan press.
  virtual PlanPress street_pick(std::int32_t x, std::int32_t y) = 0;
  // The order column's button under a point in UI units.
  virtual std::optional<std::int32_t> column_hit(std::int32_t u, std::int32_t v, bool docked) const = 0;
  virtual void street_centre_on(session::Session& s, std::int32_t x, std::int32_t y) = 0;
  virtual void street_to_plan(session::Session& s, PlanView& plan) = 0;
  virtual void street_centre_on_hq(session::Session& s) = 0;
  virtual void street_scroll(std::int32_t dx, std::int32_t dy) = 0;
  virtual void street_toggle_flip() = 0;
  virtual void street_toggle_cut() = 0;
  virtual void street_toggle_opts() = 0;
  virtual void street_toggle_armed() = 0;
  // sharp: the street-zoom mod asks for sharp scaling.
  virtual void street_render(gfx::Frame& f, const gfx::Art& art, session::Session& s, bool sharp) = 0;
  // The last street frame's mark states, taken from the view.
  virtual std::vector<std::pair<std::uint32_t, std::uint32_t>> street_take_marks() = 0;
  // Clears the picked objects and the chosen order, and the column's
  // selected button.
  virtual void orders_clear(session::Session& s) = 0;
  // The order column's lieutenant crew; the object selected, if any.
  virtual std::optional<std::uint32_t> lt_key(session::Session& s, const gfx::Art& art, std::int32_t n,
                                              std::uint64_t now) = 0;
  // The person drawn last at a street picture point of the last frame.
  virtual std::optional<std::uint32_t> street_person_at(std::int32_t px, std::int32_t py) const = 0;
  // The frame pixel in the middle of those that show a street picture point.
  virtual std::pair<std::int32_t, std::int32_t> street_to_screen(std::int32_t px, std::int32_t py) const = 0;
  // The people picked for the next street order, in order.
  virtual std::vector<std::uint32_t> picked() const = 0;
  // The view origin that would centre the street on a street point, and
  // setting the origin.
  virtual std::pair<std::int32_t, std::int32_t> street_centred_origin(session::Session& s, std::int32_t x,
                                                                      std::int32_t y) const = 0;
  virtual void street_set_origin(std::int32_t x, std::int32_t y) = 0;
  // The order column docked in the bottom HUD's bar.
  virtual void column_draw_docked(gfx::Frame& f, const gfx::Art& art) = 0;
  // The bottom HUD's portrait of a person at a frame point, its picture
  // made on first use; dropping the picture.
  virtual void hud_portrait_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, std::uint32_t object,
                                 std::int32_t x, std::int32_t y) = 0;
  virtual void hud_portrait_drop() = 0;
  virtual bool press_column(std::int32_t button) = 0;
  virtual std::optional<std::string> column_describe() const = 0;
  virtual bool take_order_sound() = 0;
  virtual void balloons_draw(gfx::Frame& f, const gfx::Art& art, std::uint64_t now) = 0;
  virtual void balloons_clear() = 0;
  virtual void column_draw(gfx::Frame& f, const gfx::Art& art, bool docked) = 0;
  // One step of the view's glide; true once it stands on its target.
  virtual bool street_glide_step(session::Session& s) = 0;
  virtual void street_right_drag(bool right, std::int32_t x, std::int32_t y) = 0;
  // The listening place for the ambient sound (street picture pixels).
  virtual std::optional<popups::Place> street_ear() const = 0;
  virtual void street_set_cuts(std::optional<bool> cut_away, std::optional<bool> cut_region) = 0;


  // Floating windows kept by the host, the person popups, bottom first;
  // the other kinds have none here.
  virtual std::int32_t count(Win w) const = 0;
  virtual std::optional<popups::Place> place(Win w, std::int32_t index) const = 0;
  // The window's own zone at a point (UI units), 0 when missed.
  virtual std::int32_t zone(Win w, std::int32_t index, std::int32_t u, std::int32_t v) const = 0;
  virtual std::optional<WinGeom> geom(Win w, std::int32_t index) const = 0;
  virtual void set_geom(Win w, std::int32_t index, const WinGeom& g, bool resized) = 0;
  virtual void close(Win w, std::int32_t index) = 0;
  virtual void draw(Win w, gfx::Frame& f, const gfx::Art& art, session::Session& s) = 0;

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

  // The street view's place name for the title.
  virtual std::string street_place_name(session::Session& s) const = 0;

  virtual std::optional<Tip> column_tooltip(std::int32_t u, std::int32_t v) const = 0;

  // Overlays and lists.
};

// The real host.
std::unique_ptr<ViewHost> standard_views();

}  // namespace game::loop
