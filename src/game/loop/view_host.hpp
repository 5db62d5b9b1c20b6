#pragma once
// The one way from the loop, the input routing, the frame composition and
// the scripted runs to the views (street, rooftop, city plan), the floating
// windows the host still keeps (popups, building windows, message log,
// tooltips); the organiser is the loop's own (org_window.hpp), the windows that own their state are on the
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

// The rooftop view's placement, kept by the routing. Pixels of the rooftop
// view draw 20 a tile.
struct RoofState {
  popups::Place screen;                     // frame pixels
  std::int32_t map_tx = 0, map_ty = 0;      // the map in tiles
  std::int32_t margin_x = 0, margin_y = 0;  // tiles
  std::int32_t origin_x = 0, origin_y = 0;
  std::int32_t frame_w = 0, frame_h = 0;  // a street view's part of the city
  struct Marker {
    popups::Place rect;
    std::uint64_t until = 0;
    bool operator==(const Marker&) const = default;
  };
  std::optional<Marker> marker;
  struct Hover {
    bool on = false;
    std::int32_t x = 0, y = 0;
    bool operator==(const Hover&) const = default;
  };
  std::optional<Hover> hover;
  bool area_dragging = false;
  bool operator==(const RoofState&) const = default;
};

// The rooftop's selected area in tiles, its corners ordered.
struct RoofArea {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const RoofArea&) const = default;
};

// A rooftop press: 0 nothing, 1 a tile to open the building of, 2 a street
// point to go to.
struct RoofClick {
  std::int32_t kind = 0;
  std::int32_t x = 0, y = 0;
};

// The plan view: the screen rectangle (frame pixels) and the scroll.
using PlanView = views::plan::View;

// The toolbar as drawn: the view mode, the sprite's size, the title, the
// buttons shown pressed, the held button and which message log button is held.
struct ToolbarLook {
  std::uint8_t mode = 0;
  std::int32_t sprite_w = 288, sprite_h = 24;
  std::string title;
  std::vector<std::int32_t> pressed;
  bool press = false;
  std::int32_t press_button = 0;
  std::int32_t log_held = -1;
  bool blink = false;
  std::vector<std::int32_t> greyed;  // the buttons the player's staff greys
  std::uint8_t log_setting = 0;      // the fifth message log button's state
  bool operator==(const ToolbarLook&) const = default;
};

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

  // Rooftop view: present exactly while it is the current view.
  virtual const RoofState* roof() const = 0;
  virtual RoofState* roof_mut() = 0;
  virtual void open_roof(session::Session& s, const RoofState& state) = 0;
  // Takes the rooftop view out (parked or closed); none when there was none.
  virtual std::optional<RoofState> take_roof() = 0;
  virtual RoofClick roof_click(session::Session& s, const gfx::Art& art, std::int32_t x, std::int32_t y, bool dbl,
                               std::uint64_t now) = 0;
  virtual void roof_area_drag(std::int32_t x, std::int32_t y) = 0;
  // The area selected on the rooftop, if any.
  virtual std::optional<RoofArea> roof_area_tiles() const = 0;
  virtual void roof_centre_on(std::int32_t x, std::int32_t y, bool animate, std::uint64_t now) = 0;
  virtual void roof_lt_key(session::Session& s, std::int32_t n, std::uint64_t now) = 0;
  virtual void roof_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, std::uint32_t view_flags,
                         std::uint64_t now) = 0;
  // The label the rooftop shows now, if any.
  virtual std::optional<std::string> roof_label() const = 0;

  // City plan.
  virtual std::vector<plan::Marker> markers(session::Session& s) = 0;
  virtual void plan_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, const PlanView& view,
                         std::uint32_t view_flags, std::span<const plan::Marker> markers, const PlanPress& press) = 0;
  virtual void plan_pick_draw(gfx::Frame& f, const gfx::Art& art, const PlanView& view, const popups::Place& pick) = 0;
  // The label text of a special block, if any.
  virtual std::optional<std::string> block_label(session::Session& s, std::int32_t bx, std::int32_t by) const = 0;
  // Stores the message log switch in the player's per-gang settings.
  virtual void store_log_switch(session::Session& s, std::uint32_t player, bool on) = 0;
  virtual std::optional<std::uint32_t> selected_lieutenant(session::Session& s) const = 0;

  // Floating windows kept by the host. `count` is 0 or 1 for the single
  // windows; popups and building windows are ordered bottom first.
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

  // Building windows; a window not placed yet reports no place.
  virtual bool open_building(session::Session& s, std::int32_t tx, std::int32_t ty,
                             std::span<const popups::Place> taken, std::optional<popups::Place> replace) = 0;
  virtual std::optional<std::pair<std::int32_t, std::int32_t>> building_tile(std::int32_t index) const = 0;
  virtual bool building_click(session::Session& s, std::int32_t index, std::int32_t u, std::int32_t v, bool& close) = 0;
  virtual void raise_building(std::int32_t index) = 0;
  virtual std::optional<std::int32_t> building_help(std::int32_t index, std::int32_t u, std::int32_t v) const = 0;
  // The release of the button over a building window.
  virtual void building_release(std::int32_t index, std::int32_t u, std::int32_t v) = 0;
  // A window about a tile, put on top as it is (scripted runs); false when
  // the tile has none.
  virtual bool add_building(session::Session& s, std::int32_t tx, std::int32_t ty) = 0;
  struct BuildingText {
    std::string title, body, header;
  };
  virtual BuildingText building_text(session::Session& s, std::int32_t index) const = 0;
  virtual std::string popup_title(session::Session& s, std::uint32_t object) const = 0;

  // Message log.
  virtual void log_open(session::Session& s, const gfx::Art& art, std::int32_t filter, std::int32_t sw,
                        std::int32_t sh) = 0;
  virtual bool log_press(const gfx::Art& art, std::int32_t u, std::int32_t v) = 0;
  virtual void log_store_flags(session::Session& s) = 0;
  virtual void log_update(session::Session& s, const gfx::Art& art, std::uint64_t now) = 0;
  // A map position (fine units) when a message was clicked.
  virtual std::optional<std::pair<std::int32_t, std::int32_t>> log_release(std::int32_t u, std::int32_t v) = 0;

  // Tooltips.
  virtual bool tooltips_present() const = 0;
  // The message log notes the part it answers for.
  virtual std::optional<Tip> tooltip(Win w, std::int32_t u, std::int32_t v) = 0;
  virtual void tooltip_request(const Tip& tip) = 0;
  virtual void tooltip_update(std::uint64_t now) = 0;
  virtual void tooltips_draw(gfx::Frame& f, const gfx::Colours& colours) = 0;
  virtual void load_tooltips(const formats::GameDir& dir) = 0;
  // The text shown now, if any.
  virtual std::optional<std::string> tooltip_shown() const = 0;

  // Portraits at the small size (start-up's choice for a 640-pixel frame).
  virtual void set_small_portraits(bool on) = 0;

  // A window's new geometry for a drag to the pointer; while a resize is
  // held at a size limit, the pointer position at which the edge stays.
  // The drag's anchor and edges follow the step.
  virtual std::optional<std::pair<std::int32_t, std::int32_t>> drag_step(const gfx::Art& art, loop::Drag& d,
                                                                         WinGeom& g, std::int32_t sw,
                                                                         std::int32_t sh, std::int32_t u,
                                                                         std::int32_t v) = 0;

  virtual void refresh_buildings(session::Session& s) = 0;
  // The toolbar row with its pressed buttons and the title.
  virtual void toolbar_draw(gfx::Frame& f, const gfx::Art& art, const ToolbarLook& look) = 0;
  // The information lines of the clicked place.
  virtual std::vector<std::string> info_lines(session::Session& s, const PlanPress& press,
                                              std::span<const plan::Marker> markers) = 0;
  // The street view's place name for the title.
  virtual std::string street_place_name(session::Session& s) const = 0;

  // The held button steps the wage buttons of the building window that took
  // the press.
  virtual void lists_held(std::int32_t u, std::int32_t v) = 0;
  virtual std::optional<Tip> column_tooltip(std::int32_t u, std::int32_t v) const = 0;

  // Overlays and lists.
  // A frame pixel inside the rooftop's selected area.
  virtual bool roof_in_area(std::int32_t x, std::int32_t y) const = 0;
  // The help page of a zone of the street or the rooftop view.
  virtual std::int32_t view_help(bool rooftop, std::int32_t zone) const = 0;
  // Paints a block rectangle for the selected lieutenant; blocks toggled.
  virtual std::uint32_t paint_area(session::Session& s, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                   std::int32_t y1) = 0;
  // The player's living lieutenants (class 25, not dead).
  virtual std::int32_t living_lieutenants(session::Session& s) const = 0;
  // The overlays' mode and lieutenant choice, kept in the session.
  virtual void overlays_step(session::Session& s, bool mode) = 0;
  virtual void overlays_reset_lieutenant(session::Session& s) = 0;
  // The overlays' lieutenant, by the player's lieutenants' order.
  virtual void overlays_set_lieutenant(session::Session& s, std::uint32_t n) = 0;
  // Plan overlay 0, which has no flag of its own in the tables here.
  virtual void overlay_zero(std::uint32_t& view_flags) = 0;
};

// The real host.
std::unique_ptr<ViewHost> standard_views();

}  // namespace game::loop
