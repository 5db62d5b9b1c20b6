#pragma once
// The organiser: the book of management pages between street weeks, its one
// record of state, and the functions every page uses.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/organiser/base/boxes.hpp"
#include "game/organiser/base/buttons.hpp"
#include "game/organiser/base/hotkeys.hpp"
#include "game/organiser/base/installed.hpp"
#include "game/organiser/base/mapwins.hpp"
#include "game/organiser/base/maps/family.hpp"
#include "game/organiser/base/maps/lt_map.hpp"
#include "game/organiser/base/money/family.hpp"
#include "game/organiser/base/orders/state.hpp"
#include "game/organiser/base/pages/saves.hpp"
#include "game/organiser/base/pages/family.hpp"
#include "game/organiser/base/people/family.hpp"
#include "game/organiser/base/reports/state.hpp"
#include "game/organiser/base/update.hpp"
#include "game/shell/fixes.hpp"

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
namespace game::org_art {
struct OrgArt;
}

namespace game::organiser {

// One of the ten pages.
struct Page {
  enum Value : std::uint8_t { Lieutenants, Recruit, Accountant, Gangs, Lawyer, Resources, News, Graphs, Maps, Options };
  Value value = Lieutenants;

  constexpr Page() = default;
  constexpr Page(Value v) : value(v) {}  // NOLINT(google-explicit-constructor)
  constexpr operator Value() const { return value; }  // NOLINT(google-explicit-constructor)
  // The page of a name, compared exactly ("lieutenants", "news", ...); none
  // for names it does not know.
  static std::optional<Page> named(std::string_view name);
  // The names `named` knows, in its order.
  static std::vector<std::string_view> names();
  // The same, Lieutenants for names it does not know.
  static Page from_name(std::string_view name);
  std::string_view name() const;
};

struct PageLabel {
  Page page;
  std::string label;
};
// The six text tabs of the plain layout, left to right.
const std::array<PageLabel, 6>& PAGES();
// The names of the stances 0 to 4 a gang takes towards another.
const std::array<std::string, 5>& STANCES();

// The game identifier of the human player's gang.
std::uint32_t player_gang(const session::Session& s);
// The palette index that draws the gang's colour in the organiser, with the
// 640 art when `use640`.
std::uint8_t gang_ink_index(const sim::world::World& w, std::uint32_t gang, bool use640);

// The page a navigation button shows.
inline constexpr std::array<Page, 8> NAV_PAGES = {Page::Lieutenants, Page::Accountant, Page::Lawyer, Page::Gangs,
                                                  Page::News,        Page::Graphs,     Page::Maps,   Page::Options};

// The map click areas of the accountant's and the pages' map panels.
inline constexpr std::int64_t ACC_MAP_CLICK = 3;
inline constexpr std::int64_t LT_MAP_CLIENT = 3;
// Sub-variants that hot keys look for.
inline constexpr std::int64_t REP_ORDERS = 1, REP_CAT = 3, REP_VERB = 4;
inline constexpr std::int64_t CLIP_OPEN = 0;
inline constexpr std::int64_t ACC_VEHICLES = 16;
inline constexpr std::int64_t LAW_VEHICLES = 11;

// A clickable rectangle of the frame.
struct Hit {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  Btn btn;
};
// A button hit only where the organiser sprite drawn at (x, y) is opaque.
struct Mask {
  Btn btn;
  std::uint8_t sheet = 0;
  std::uint16_t sprite = 0;
  std::int32_t x = 0, y = 0;
};
struct PeopleZone {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint8_t kind = 0;
  std::uint32_t person = 0;
};
struct DropZone {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint32_t target = 0;
};
struct Rect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
};

struct BoxDrag {
  std::uint32_t id = 0;
  std::uint8_t mode = 255;  // 2 while moving
  std::int32_t x = 0, y = 0;
};
struct Press {
  bool down = false;
  std::int32_t x = 0, y = 0;
};
struct PersonDrag {
  bool started = false;
  std::uint8_t kind = 0;
  std::uint32_t person = 0;
};
struct ResDrag {
  bool started = false;
  std::uint8_t code = 0, side = 0, limit = 0;
};
struct AskedAct {
  std::int32_t kind = -1;
  std::uint32_t person = 0;
};

// The tooltip under a point: a registered or tab text when there is one,
// its number, and where it is shown.
struct OrgTip {
  std::optional<std::string> text;
  std::uint16_t number = 0;
  std::int32_t x = 0, y = 0;
  bool operator==(const OrgTip&) const = default;
};
// A tooltip zone of the last frame.
struct TipZone {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::uint16_t number = 0;
  bool operator==(const TipZone&) const = default;
};

struct Organiser {
  // Navigation and display.
  Page page = Page::Lieutenants;
  Page map_return_page = Page::Lieutenants;
  bool scaled = false;
  // Portraits at the small size where the layout does not choose (start-up
  // chooses them for a 640-pixel frame).
  bool small_faces = false;
  bool world_replaced = false;
  bool fan = false;
  // The corrections of the played game's faults the pages apply, from the
  // fault catalogue when the organiser is made.
  shell::fixes::OrganiserFaults faults;
  std::pair<std::int32_t, std::int32_t> origin{0, 0};
  std::array<std::int32_t, 6> page_box = {16, 44, 200, 440, 560, 780};
  std::uint32_t overlay_bits = 0;
  bool roof_drawn = false, acc_map_drawn = false, maps_drawn = false;
  bool tail_pending = false;
  std::uint32_t case_row = 2;
  std::uint64_t card_memo = 0;

  // Rebuilt on every frame.
  std::vector<Hit> buttons;
  std::vector<Mask> button_masks;
  std::vector<PeopleZone> people_zones;
  std::vector<DropZone> tab_zones, group_zones;
  std::vector<std::pair<std::uint8_t, std::optional<Btn>>> tab_keys;
  std::vector<Rect> hood_rows, card_rows;

  // Modal boxes.
  std::vector<confirm::OrgBox> boxes;
  std::uint32_t box_serial = 0;
  BoxDrag box_drag;
  std::pair<std::int32_t, std::int32_t> frame_size{800, 600};
  std::array<std::int32_t, 4> box_frame = {4, 4, 21, 4};

  // End of turn.
  bool save_on_end = false;
  std::uint8_t end_turn = 0;
  std::string status;

  // Pointer state.
  std::optional<Btn> held;
  std::pair<std::int32_t, std::int32_t> mouse{0, 0};
  Press press;
  PersonDrag drag;
  ResDrag res_drag;
  std::optional<std::size_t> market_pick;
  std::optional<std::uint32_t> hover_person;
  AskedAct asked_act;

  // The page families, each keeping its pages' state.
  people::PeoplePages people;
  money::StaffPages money;
  maps::MapsPages maps;
  pages::BookPages pages;
  // The orders and reports panels' state, which several pages show.
  orders::State orders;
  reports::State reports;

  // The windows floating over the maps.
  mapwins::MapWins windows;
  // The faces the pages have composed.
  ui::portrait::Cache portraits;
  // The map panels of the pages and the maps page.
  maps::LtMap lt_map;

  // The installation's art and records.
  Installed installed = Installed::standard();
  // The save folders and the file operations the saves go through.
  pages::Saves saves = pages::Saves::standard();

  // A fresh record on the lieutenants page; `open` the same on the
  // newspaper page, as the week-end box opens it.
  static Organiser make();
  static Organiser open();

  // The family object of a page.
  PageFamily& family(Page p);
  const PageFamily& family(Page p) const;

  // ---- the frame update ----
  // The end of the turn, the options page's work, then `settle` while the
  // organiser stays open.
  OrgOutcome update(session::Session& s);
  // What the pages record before a frame is drawn: the lieutenant pages'
  // group lock and their pending tail, which may reopen a plan view (and
  // put back a plan whose edit did not go through).
  void settle(session::Session& s);
  void show_saving();
  void autosave_done(bool ok);
  void diplomacy_box(session::Session& s);

  // ---- boxes ----
  void open_box_at(const confirm::Ask& kind, std::string text, std::int32_t w800, std::int32_t w640,
                   std::int32_t style, std::optional<std::string> title, const confirm::Placement& at);
  void open_box(const confirm::Ask& kind, std::string text, std::int32_t w800, std::int32_t w640, std::int32_t style,
                std::optional<std::string> title = std::nullopt);
  OrgOutcome box_answer(session::Session& s, std::uint32_t id, std::uint8_t answer);
  void box_enter(session::Session& s);
  // Escape on the newest modal box: its refusing answer when it has a No
  // button, else its close area; false when no modal box is open.
  bool box_escape(session::Session& s);
  // The close area: removes the box and does its close action.
  void box_close(session::Session& s, std::uint32_t id);
  void close_slot(std::uint8_t slot);
  // Moves the box held by its title bar with the pointer.
  void box_held(std::int32_t x, std::int32_t y);
  const confirm::OrgBox* first_modal() const;
  confirm::OrgBox* find_box(std::uint32_t id);
  std::vector<std::string> box_texts() const;

  // ---- hit-testing ----
  std::pair<std::int32_t, std::int32_t> scale_point(std::int32_t x, std::int32_t y) const;
  std::optional<Btn> hit(std::int32_t x, std::int32_t y) const;
  std::optional<Btn> mouse_hit(std::int32_t x, std::int32_t y) const;
  bool box_at(std::int32_t x, std::int32_t y) const;
  bool modal_blocks(std::int32_t x, std::int32_t y) const;
  std::int32_t cursor(std::int32_t x, std::int32_t y) const;
  // Refreshes what the pointer is over: the options page's slot row and
  // the person under it.
  void hover(std::int32_t x, std::int32_t y);
  // The same with the point clamped into a w x h window.
  void hover_window(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
  // Whether keys and the wheel at the point belong to the organiser.
  bool keys_covered(const gfx::Art& art, std::int32_t x, std::int32_t y) const;
  // Moves the open clipboard's list once for each held list key (virtual
  // keys Down, Page Down, Up, Page Up, in that order) unless a box is open
  // or the pointer covers keys.
  void held_keys(const gfx::Art& art, std::int32_t x, std::int32_t y, std::span<const std::uint32_t> held_vks);
  // Whether a text field holds the keyboard; none does under a modal box.
  bool edit_focus() const;
  // Whether one of the three editors that take every key holds it: the
  // team name while active, the save name while edited, the legend's
  // search field while focused.
  bool editor_open() const;

  // ---- hot keys ----
  // The outcome of a key, or none when it is no hot key here.
  std::optional<OrgOutcome> hot_key(session::Session& s, std::uint32_t key, bool ctrl, bool covered);
  std::optional<hotkeys::HotKey> hot_key_of(std::uint32_t key, bool ctrl) const;
  // The first registered button that `pick` takes, or null.
  const Btn* on_screen(const std::function<bool(const Btn&)>& pick) const;
  // Fires the first registered button that `pick` takes, as a click at
  // (0, 0) does; stays when there is none.
  OrgOutcome fire_on_screen(session::Session& s, const std::function<bool(const Btn&)>& pick);

  // ---- drawing ----
  // A plain text button, drawn and registered; returns its width.
  std::int32_t button(gfx::Frame& f, const gfx::Art& art, std::int32_t x, std::int32_t y, std::string_view text,
                      bool lit, const Btn& b);
  // A list row of `width`, drawn in the organiser's row ink and registered.
  void row(gfx::Frame& f, gfx::Art& art, std::int32_t x, std::int32_t y, std::int32_t width, std::string_view text,
           bool lit, const Btn& b);
  // Draws the open boxes, oldest first, and registers their frames, close
  // areas and buttons after everything else.
  void draw_boxes(gfx::Frame& f, gfx::Art& art);
  // One line per registered button: centre (a window point), size, value.
  std::vector<std::string> button_list() const;
  // Where the organiser's 800 x 600 art stands on the frame; none while it
  // is drawn over the whole frame in the 640 layout.
  std::optional<std::pair<std::int32_t, std::int32_t>> placement() const;

  // ---- the frame ----
  // The whole frame: the pages, the tooltip zones, the floating windows and
  // the boxes on top.
  void draw(gfx::Frame& f, gfx::Art& art, session::Session& s);
  // The book with its leaves, tabs and shared buttons (or the plain
  // fallback without art), the page's composition, then the shared tail.
  void draw_pages(gfx::Frame& f, gfx::Art& art, session::Session& s);
  // One layout button in its state at the origin plus (x, y), with its
  // tooltip zone; registered as `Pg` unless the state is 2.
  void rec_btn(gfx::Frame& f, const org_art::OrgArt& art, std::uint8_t sheet, std::array<std::uint16_t, 3> sprites,
               std::uint16_t key, std::int32_t x, std::int32_t y, std::uint8_t state, std::optional<pages::PgBtn> b);
  // Tooltip zones over a group's items, numbered from `first`; layout bit 0
  // takes the 640 record and art, without the offset.
  static void tip_group(const gfx::Frame& f, std::int32_t ox, std::int32_t oy, std::uint8_t layout,
                        const org_rec::Group& g, std::uint16_t first, std::span<const gfx::Rect> rects,
                        std::size_t count);
  std::optional<OrgTip> org_tooltip(std::int32_t x, std::int32_t y) const;
  std::vector<TipZone> tip_zones() const;

  // ---- page compositions ----
  // One page's panels and buttons, drawn inside the page clip after the
  // shared frame.

  // ---- the floating map windows ----
  // A tooltip of the windows: `answer` 2 no window at the point, 0 a window
  // without a tooltip there, 1 the tooltip `number` at (x, y).
  struct WinsTip {
    std::uint8_t answer = 2;
    std::int32_t number = 0, x = 0, y = 0;
    bool operator==(const WinsTip&) const = default;
  };
  // The windows take a press from the top one down; true when one took it.
  bool wins_press(const gfx::Art& art, session::Session& s, std::int32_t x, std::int32_t y);
  void wins_held(const gfx::Art& art, std::int32_t x, std::int32_t y);
  void wins_release(const gfx::Art& art, session::Session& s, std::int32_t x, std::int32_t y);
  void wins_hover(const gfx::Art& art, std::int32_t x, std::int32_t y);
  void wins_key(session::Session& s, std::uint32_t key);
  bool wins_at(const gfx::Art& art, std::int32_t x, std::int32_t y) const;
  // The help page of the window under the point (0 for a part without one).
  std::optional<std::int32_t> wins_help(const gfx::Art& art, const session::Session& s, std::int32_t x,
                                        std::int32_t y) const;
  // The help page of a help click: the windows, the plan panel, the frame's
  // tooltip zones; 0 for none.
  std::int32_t help_at(const gfx::Art& art, const session::Session& s, std::int32_t x, std::int32_t y) const;
  bool takes_mouse(const gfx::Art& art, const session::Session& s, std::int32_t x, std::int32_t y) const;
  WinsTip wins_tooltip(const gfx::Art& art, const session::Session& s, std::int32_t x, std::int32_t y) const;
  // Opens what is asked, then draws the open windows bottom first.
  void wins_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s);

  // ---- the pointer ----
  OrgOutcome click(session::Session& s, std::int32_t x, std::int32_t y);
  // True when it acted.
  bool right_click(std::int32_t x, std::int32_t y);
  void right_drag(bool down, std::int32_t x, std::int32_t y);
  void space();

  // ---- firing ----
  // Fires a button as its click does.
  OrgOutcome fire(session::Session& s, const Btn& b, std::int32_t x, std::int32_t y);

  // ---- button actions ----
  // What a button does, at a window point.
  OrgOutcome fire_btn(session::Session& s, const Btn& b, std::int32_t x, std::int32_t y);
  // The frame benchmark's page change: the page's tab fired at (0, 0).
  OrgOutcome bench_switch(session::Session& s, Page p);
  // Closes what a lieutenant tab (0 to 7) has open.
  void close_panels(session::Session& s, std::uint8_t slot);
  // The pay editor: applied and closed (the staff pages' switches too), or
  // opened on a person's wage.
  void close_pay(session::Session& s);
  void open_pay(session::Session& s, std::uint32_t person, bool hood);
  void close_staff_tab(session::Session& s, bool lawyer_page);
  // The current lieutenant tab's view state: the card lieutenant's slot, 0
  // without one.
  std::size_t slot_ix(session::Session& s);

  // ---- held buttons and release ----
  struct Holding {
    bool pay_step = false;
    std::optional<std::uint8_t> drag;  // the kind of a page drag
    bool operator==(const Holding&) const = default;
  };
  // One frame with the button down at the point.
  Holding hold(session::Session& s, std::int32_t x, std::int32_t y);
  OrgOutcome release(session::Session& s, std::int32_t x, std::int32_t y);

 private:
  void drop(session::Session& s, std::int32_t x);
  void people_drop(session::Session& s, std::int32_t x, std::int32_t y);
  void hire(session::Session& s, std::uint32_t person, std::uint8_t kind, std::optional<std::uint32_t> team);
};

}  // namespace game::organiser
