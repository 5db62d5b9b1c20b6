#pragma once
// The one way from the loop, the input routing, the frame composition and
// the scripted runs to the street view, the floating windows the host
// still keeps (the person popups) and the organiser; the windows that own
// their state are on the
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

// The answer handed to a parked organiser: a tile with an optional marker,
// or cancelled.
struct PickAnswer {
  std::int32_t tx = 0, ty = 0;
  bool marker = false;
  std::int32_t id = 0;
  bool cancelled = false;
  bool operator==(const PickAnswer&) const = default;
};

// What the organiser asks of the rest of the interface after a press or a
// frame: kind 0 nothing, 1 close, 2 leave, 3 leave with `arg`, 4 park for a
// pick with `a` and `b`, 5 help mode, 6 automatic save done.
struct OrgResult {
  std::uint8_t kind = 0;
  std::uint8_t arg = 0;
  std::uint64_t a = 0, b = 0;
  bool operator==(const OrgResult&) const = default;
};

// What the organiser asked of the sound since the last frame: a speech
// sample (its name and whether a woman speaks it), a game file to play, a
// music track, a restart of the music, the music test sound on or off.
struct OrgSounds {
  std::optional<std::pair<std::string, bool>> sample;
  std::optional<std::string> wave;
  std::optional<std::uint32_t> track;
  bool restart_music = false;
  std::optional<bool> test_sound;
  bool operator==(const OrgSounds&) const = default;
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

  // Portraits at the small size (start-up's choice for a 640-pixel frame).
  virtual void set_small_portraits(bool on) = 0;

  // Organiser: open while the player works in it; parked during a pick.
  virtual bool organiser_open() const = 0;
  virtual void open_organiser(session::Session& s) = 0;
  virtual void close_organiser() = 0;
  // Moves the open organiser aside for a pick; false when none was open.
  virtual bool park_organiser() = 0;
  // Hands the answer to the parked organiser and opens it again.
  virtual void unpark_organiser(session::Session& s, const PickAnswer& answer) = 0;
  virtual bool org_modal_miss(std::int32_t u, std::int32_t v) const = 0;
  virtual std::int32_t org_hit(std::int32_t u, std::int32_t v) const = 0;
  virtual bool org_wins_press(const gfx::Art& art, session::Session& s, std::int32_t u, std::int32_t v) = 0;
  virtual OrgResult org_click(session::Session& s, std::int32_t u, std::int32_t v, bool dbl) = 0;
  virtual OrgResult org_release(session::Session& s, std::int32_t u, std::int32_t v) = 0;
  virtual bool org_takes_mouse(std::int32_t u, std::int32_t v) const = 0;
  // The help page of what lies under a point of the organiser, if any.
  virtual std::optional<std::int32_t> org_help(std::int32_t u, std::int32_t v) const = 0;
  virtual OrgResult org_update(session::Session& s) = 0;
  // A new city was made in the organiser (the flag is cleared).
  virtual bool org_take_new_world() = 0;
  // The open organiser has work for its next frame updates: the end of the
  // turn or the options page's pending work.
  virtual bool org_busy() const = 0;
  // The page the open organiser shows.
  virtual std::optional<std::int32_t> org_page() const = 0;
  virtual void org_autosave_done(bool ok) = 0;
  // Takes the open organiser's sound requests, leaving none.
  virtual OrgSounds org_take_sounds() = 0;
  virtual std::expected<void, std::string> autosave(session::Session& s) = 0;
  virtual void org_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s) = 0;
  // What the open organiser's pages record before a frame is drawn; its
  // update does it, so only frames drawn without one ask for it.
  virtual void org_settle(session::Session& s) = 0;
  virtual void org_set_page(std::int32_t page) = 0;
  // Presses the organiser's tab of a page.
  virtual void org_fire_tab(session::Session& s, std::int32_t page) = 0;
  // Where the open organiser stands when it is not drawn over the whole
  // frame at the 640-pixel scale; it covers 800 x 600 pixels from there.
  virtual std::optional<std::pair<std::int32_t, std::int32_t>> org_place() const = 0;
  // What the open organiser drew last, one line an item (none while it is
  // closed): its registered buttons, its tooltip zones, its boxes' texts,
  // the job card's business list ("tab N", then a line a row).
  enum class OrgReadOut : std::uint8_t { Buttons, Tips, Boxes };
  virtual std::vector<std::string> org_read_out(OrgReadOut what) const = 0;
  // Where to press and release (UI units) to pick a target cell of the open
  // job card: the cell nearest the lieutenant without an index, else cell
  // `index` (past the last, the last); none without a card or cells.
  struct OrgPick {
    std::size_t cell = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const OrgPick&) const = default;
  };
  virtual std::optional<OrgPick> org_pick(session::Session& s, std::optional<std::size_t> index) = 0;
  // The open job card's business rows: the current tab and one text a row
  // of its list; none without a business panel.
  virtual std::optional<std::pair<std::int32_t, std::vector<std::string>>> org_biz_rows() const = 0;
  // The first order box's question: its lieutenant, target tile and who
  // holds it; none without such a box.
  virtual std::optional<std::string> org_running_box(const session::Session& s) const = 0;
  // The job card's kind, rows and the orders panel's last message, one line
  // each (none while the organiser is closed).
  virtual std::vector<std::string> org_card_lines(const session::Session& s) const = 0;
  // Keys and characters: a sub-window open, a text field focused.
  virtual bool org_sub_open() const = 0;
  virtual bool org_edit_focus() const = 0;
  virtual bool org_keys_covered(std::int32_t u, std::int32_t v) const = 0;
  virtual std::optional<OrgResult> org_hot_key(session::Session& s, std::uint32_t key, bool ctrl, bool covered) = 0;
  enum class KeyTo : std::uint8_t { biz, clip, wins };
  virtual void org_key(session::Session& s, KeyTo to, std::uint32_t code) = 0;
  // Characters: true when taken.
  virtual bool org_char(session::Session& s, KeyTo to, std::uint32_t c) = 0;
  virtual void org_space() = 0;
  // Repeats the held list keys in the organiser's list; the pointer in UI units.
  virtual void org_held_keys(std::int32_t u, std::int32_t v) = 0;
  // The pointer held down at (u, v), UI units.
  virtual void org_held(session::Session& s, std::int32_t u, std::int32_t v) = 0;
  virtual void org_hover(std::int32_t u, std::int32_t v) = 0;

  // The organiser opened on its diplomacy box after the week box closes.
  virtual void open_diplomacy(session::Session& s) = 0;
  // Enter in the organiser: a result when it took the key.
  virtual std::optional<OrgResult> org_enter(session::Session& s) = 0;
  // Escape on the organiser's newest modal box; false without one.
  virtual bool org_escape(session::Session& s) = 0;
  // The text of the organiser's pick request.
  virtual std::string pick_prompt() const = 0;
  // The street view's place name for the title.
  virtual std::string street_place_name(session::Session& s) const = 0;

  // A right press on the organiser at a point; true when it took it.
  virtual bool org_right_press(std::int32_t u, std::int32_t v) = 0;
  virtual std::optional<Tip> org_tooltip(std::int32_t u, std::int32_t v) const = 0;
  virtual std::optional<Tip> column_tooltip(std::int32_t u, std::int32_t v) const = 0;
  // The organiser names a hot key for the key.
  virtual bool org_is_hot_key(std::uint32_t key, bool ctrl) const = 0;

  // Overlays and lists.
  virtual bool org_map_dragging() const = 0;
  // The pointer shape over the organiser: 8 on an element, 9 elsewhere.
  virtual std::int32_t org_cursor(std::int32_t u, std::int32_t v) const = 0;
};

// The real host.
std::unique_ptr<ViewHost> standard_views();

}  // namespace game::loop
