#pragma once
// The game's loop: it takes over from start-up once a session exists.
#include <array>
#include <memory>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/audio/audio.hpp"
#include "game/loop/clock.hpp"
#include "game/ui/quitbox.hpp"
#include "game/ui/uiscale.hpp"
#include "game/session/session.hpp"
#include "game/shell/mods_glue/snapshot.hpp"
#include "game/shell/start_view.hpp"
#include "sim/world/sound_queue.hpp"
#include "platform/win32/event.hpp"
#include "game/loop/org_window.hpp"
#include "game/loop/view_names.hpp"
#include "game/loop/win_drag.hpp"
#include "game/loop/view/views.hpp"
#include "game/loop/tip_box.hpp"
#include "game/loop/wins/building.hpp"
#include "game/loop/wins/msg_log.hpp"
#include "game/loop/window_stack.hpp"
#include "game/session/weekproc.hpp"

namespace game::gfx {
struct Art;
}
namespace platform::win32 {
struct Window;
}
namespace game::shell::mods_glue {
struct Glue;
}

namespace game::loop {

// Double-click detection on the views' clock.
struct DoubleClick {
  std::uint64_t interval_ms = 500;
  std::uint64_t second_until = 0;
  std::uint64_t latch_until = 0;
  bool down = false;
};

// A pending pick of the place where a view opens, made on the plan.
struct ViewPick {
  bool hover = false;
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  bool rooftop = false;
  bool operator==(const ViewPick&) const = default;
};

// An area selection on the plan, in blocks.
struct PlanArea {
  bool on = false;
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A request to leave the game: a kind and two bytes.
struct GameEnd {
  std::uint8_t kind = 0;
  std::uint8_t a = 0, b = 0;
  bool operator==(const GameEnd&) const = default;
};

// The organiser parked for a pick on the plan: the view as it was.
struct Picking {
  bool in_street = false;
  std::optional<RoofState> roof;
};

// A label over the plan after a press on a special block (plan units).
struct PlanLabel {
  std::string text;
  std::uint64_t until = 0;
  std::int32_t x = 0, y = 0, w = 0, h = 0;
};

// The in-game interface state, owned by the loop for the life of a session.
// The organiser is reached through `organiser`, the floating windows
// through `windows`, the views through `view`.
struct Ui {
  std::unique_ptr<OrgWindow> organiser = standard_organiser();
  WindowStack windows;
  view::Views view;
  TipBox tips;
  // The message log's switches and remembered place, kept while it is closed.
  std::shared_ptr<wins::LogRecord> log = std::make_shared<wins::LogRecord>();
  // The frame the building windows were last drawn on.
  std::shared_ptr<wins::BuildingScreen> building_screen = std::make_shared<wins::BuildingScreen>();
  // The type the legend picks at its next opening.
  std::optional<std::uint32_t> legend_pending;
  // Portraits at the small size (start-up's choice for a 640-pixel frame).
  bool small_portraits = false;
  // The run's mod glue (app::run owns it); none runs without mods.
  shell::mods_glue::Glue* mods = nullptr;

  // The loop's own.
  bool paused = false;
  // The player gang's four lieutenant message counters as last seen, and
  // until when (UI milliseconds) each lieutenant's new-message highlight shows.
  std::array<std::uint32_t, 4> notes_seen{};
  std::array<std::uint64_t, 4> notes_flash_until{};
  // A new message of that lieutenant does not slow the game down.
  std::array<std::uint8_t, 4> keep_fast{};
  // Milliseconds since the state was made, stamped each turn.
  std::uint64_t ui_ms = 0;
  bool blink = false;
  std::string title_text;
  // The copy of the title text last stamped and when it or the pause changed.
  std::string title_seen;
  std::uint64_t title_since = 0;
  bool paused_seen = false;
  std::uint64_t paused_since = 0;
  // The week's processing steps run one per turn; input is dropped meanwhile.
  bool week_run = false;
  session::weekproc::WeekProc week_proc;

  // The routing's.
  std::optional<Picking> picking;
  std::array<std::uint64_t, 2> picked{};
  std::optional<GameEnd> game_end_request;
  std::optional<std::uint8_t> layer_switch;
  loop::Drag drag;
  std::int32_t screen_w = 800, screen_h = 600;
  std::optional<clock::ClockPanel> clock;
  DoubleClick double_click;
  bool toolbar_down = false;
  std::int32_t toolbar_button = 0;
  bool street_press = false;
  std::int32_t street_press_x = 0, street_press_y = 0;
  PlanView plan_view;
  std::optional<ViewPick> view_pick;
  PlanArea plan_area;
  ui::WeekBoxPlace week_box_place;
  PlanPress plan_press;
  std::uint32_t view_flags = 0;
  std::int32_t cursor = 9;
  bool show_markers = false;
  bool mouse_down = false;
  bool ctrl_down = false;
  bool lt_list_first = false;
  bool in_street = false;
  bool week_box_hit = false;
  bool autosave = false;
  bool png_run = false;
  bool help_mode = false;
  bool log_switch = false;
  // The frame the interface is drawn on at a scale above 1.
  ui::uiscale::UiLayer ui_layer;
  // A long operation runs.
  bool busy = false;
  // The start-up options' debug-info and people flags, and the overlays'
  // business filter.
  bool debug_info = false;
  bool people = false;
  std::optional<std::int32_t> biz_type;
  // The information box of the clicked place is shown.
  bool show_info = false;

  // The composition's.
  bool clock_docked = false;
  std::int32_t clock_home_x = 0, clock_home_y = 0;
  bool follow = false;
  std::uint32_t follow_object = 0;
  // The bottom HUD's portrait picture is held by the host.
  bool hud_portrait = false;
  // The building the bottom HUD shows, read again each frame the bar is drawn.
  std::optional<shell::mods_glue::Building> hud_building;
  std::optional<PlanLabel> plan_label;
  std::optional<ui::quitbox::QuitBox> quit_box;
};

}  // namespace game::loop

namespace game::loop::main_loop {

// The loop's time source: milliseconds on a monotonic clock, and sleeping.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t now_ms() = 0;
  virtual void sleep_ms(std::uint32_t ms) = 0;
  // The pause between two turns: at most `ms`, ended early by input.
  virtual void wait_ms(std::uint32_t ms) { sleep_ms(ms); }
};

// The window layer's millisecond counter, widened past its 32-bit wrap; its
// waits end when the window system has a message.
class SystemClock final : public Clock {
 public:
  std::uint64_t now_ms() override;
  void sleep_ms(std::uint32_t ms) override;
  void wait_ms(std::uint32_t ms) override;

 private:
  std::uint64_t base_ = 0;
  std::uint32_t last_ = 0;
  bool started_ = false;
};

inline constexpr std::uint64_t step_ms = 30;
inline constexpr std::uint64_t fast_budget_ms = 400;
inline constexpr int max_steps = 10;

// What one simulation step reaches.
class Steps {
 public:
  virtual ~Steps() = default;
  // Every condition of fast mode holds right now.
  virtual bool fast() = 0;
  // A tick may run now (not paused, nothing blocks it, the week runs).
  virtual bool can_tick() = 0;
  // One tick, with the week end when the tick ends the week.
  virtual void tick() = 0;
  // After a fast step: a new message may slow the game down.
  virtual void after_fast_step() = 0;
};

struct StepRun {
  int steps = 0;
  int ticks = 0;
  bool fast = false;
};

// The turn's steps of 30 ms from turn_start: at most 10 while due, or in
// fast mode as many as fit in 400 ms while fast mode still holds.
StepRun run_steps(Clock& clock, std::uint64_t turn_start, std::uint64_t& next_step_due, Steps& steps);

// A late loop drops its backlog: the next step is due 30 ms after the turn.
void drop_backlog(std::uint64_t turn_start, std::uint64_t& next_step_due);

// Both buttons pressed or held at speed 5 or more slow the game to speed 1.
bool both_buttons_slow(std::uint8_t pressed, std::uint8_t held, std::uint8_t speed);

// The clock panel's speed button (1, 2, 4, 8 or 10) that matches a speed.
std::uint8_t speed_button(std::uint32_t speed);

// A new-message bit set now, not before, of a lieutenant without keep_fast.
bool message_slows(std::uint32_t bits_before, std::uint32_t bits_now, const std::array<std::uint8_t, 4>& keep_fast);

// Notes each lieutenant's changed message counter and starts its highlight
// for 5 seconds.
void note_counters(Ui& ui, const std::array<std::uint32_t, 4>& counters);

// One axis of the plan view's scroll: centred when the view is wider than
// the map, else held within half a view's tiles of the map's edges.
std::int32_t clamp_plan_scroll(std::int32_t scroll, std::int32_t map_px, std::int32_t view);

// The tile under a street picture position (the view's centre).
struct Tile {
  std::int32_t x = 0, y = 0;
};
Tile centre_tile(std::int32_t pic_x, std::int32_t pic_y, bool mirrored);

// The listening place of the plan and rooftop views: a rectangle of the
// view's size around the centre (fine units), in street-picture coordinates.
struct Rect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
};
Rect listen_rect(std::int32_t fine_x, std::int32_t fine_y, std::int32_t w, std::int32_t h);

// The world's queued speech and street sounds in the sound output's form.
std::vector<audio::SpeechRequest> speech_requests(const std::deque<sim::world::Speech>& queue);
std::vector<audio::ambient::SoundRequest> sound_requests(const std::deque<sim::world::SoundEffect>& queue);

// Where the view shown listens for the ambient sound and speech: the street
// view's own place, a rectangle of the plan's or the rooftop's size around
// its centre, or nowhere (organiser open, paused, a week box, no view).
struct Listening {
  enum class Kind : std::uint8_t { none, street, plan };
  Kind kind = Kind::none;
  audio::Ear ear;
  bool operator==(const Listening&) const = default;
};
Listening listening(const session::Session& s, const Ui& ui);

// The turn's sound: the world queues sounds only while there is sound
// output; with it, the queues and the message alert are taken over, the
// organiser's requests and the music carried out and the ambient sound of
// the view shown played.
void sound_step(audio::Audio* audio, session::Session& s, Ui& ui);
// The order column's sound request, taken; played as the not-valid sound.
void order_sound(audio::Audio* audio, Ui& ui);

// The window title: the program, the saved game's file name, the week.
std::string window_title(std::string_view save_path, std::uint32_t week);

// The in-game hot keys that are left once the mods, the boxes, the
// organiser and the street order keys have had their turn.
struct KeyPlace {
  bool organiser_open = false;
  bool street_current = false;  // else the plan or the rooftop view
  bool plan_current = false;
  bool street_present = false;  // a street view exists
  bool fan = false;             // the running game uses the extension block
  bool edit_focus = false;      // an organiser text field has the focus
  bool week_running = false;    // a street week runs with no week box open
};

enum class KeyAct : std::uint8_t {
  none,
  pick_street,    // pick where a street view opens
  pick_rooftop,   // pick where a rooftop view opens
  open_rooftop,   // from the street view
  switch_view,
  toggle_cut,
  toggle_overlay,  // value: the overlay
  flip,
  street_hq,
  hq_centre,
  o_key,
  lt_balloons,    // value: the digit
  street_scroll,  // dx, dy
  plan_scroll,    // dx, dy
  speed_one,
  enter,
  toggle_markers,
  end_week,
  lt_area,
  pause,
  speed_step,     // value: +1 or -1
  next_mode,
  next_lieutenant,
};

struct KeyAction {
  KeyAct act = KeyAct::none;
  std::int32_t value = 0, dx = 0, dy = 0;
  bool operator==(const KeyAction&) const = default;
};

KeyAction table_key(std::uint32_t key, const KeyPlace& at);

// What a player presses and what it does, one line each, as the loop binds
// it: the keys handed on before the key table, then the table's own; and
// the mouse. `playing_text` is docs/playing.md's "Keys and mouse".
struct GuideLine {
  std::string_view keys, does;
};
std::vector<GuideLine> key_guide();
std::span<const GuideLine> mouse_guide();
std::string playing_text();

// The size of a view pick on the plan: a street view's or a rooftop view's
// area for a plan view of w by h pixels.
struct PickSize {
  std::int32_t w = 0, h = 0;
  bool operator==(const PickSize&) const = default;
};
PickSize street_pick_size(std::int32_t w, std::int32_t h);
PickSize rooftop_pick_size(std::int32_t w, std::int32_t h);

// An organiser list of 11 shown rows moved by a held key (Down, Page Down,
// Up or Page Up): the first shown row and the selected row.
struct ListPos {
  std::int32_t first = 0, selected = 0;
  bool operator==(const ListPos&) const = default;
};
ListPos list_key(std::uint32_t key, ListPos at, std::int32_t rows);

// What start-up hands over: the session on its frame, in the game's window.
struct Start {
  formats::GameDir dir;
  const gfx::Art* art = nullptr;
  std::vector<std::string> args;
  session::Session session;
  platform::win32::Window* window = nullptr;
  // Physical and logical frame size, and the interface scale between them.
  std::int32_t frame_w = 800, frame_h = 600;
  std::int32_t ui_w = 800, ui_h = 600;
  std::int32_t k = 1;
  // A 640-pixel frame shows small portraits.
  bool small_portraits = false;
  bool headless = false;
  // The sound output: none with "--mute", with sound off in the
  // preferences, or when it could not be opened.
  std::optional<audio::Audio> audio;
  // The run's mod glue, handed to the interface state; none without mods.
  shell::mods_glue::Glue* mods = nullptr;
};

// The perf run of "--perf SPEED[,SECONDS]": the requested speed and run
// length, and the measures of the current report window.
struct Perf {
  std::uint8_t speed = 10;
  std::uint64_t run_s = 0;  // 0: until the window closes
  bool start = true;
  bool first = true;
  std::uint64_t run_start = 0, window_start = 0, reference = 0;
  std::uint32_t clock_start = 0;
  std::uint64_t ticks = 0, frames = 0;
  std::uint64_t tick_ms = 0, render_ms = 0, present_ms = 0, sleep_ms = 0;
};
// "SPEED" or "SPEED,SECONDS"; an unreadable speed counts as 10.
Perf parse_perf(std::string_view text);
// The perf line for a window of `seconds` with the game clock's advance.
std::string perf_line(const Perf& p, std::uint32_t speed, double seconds, std::uint32_t clock_advance);

enum class TurnEnd : std::uint8_t { go_on, window_gone, game_ended };

// The loop of a running game over its session, interface state, window and
// frame. One turn takes the window's events, advances the street week in
// 30 ms steps, composes the frame and shows it.
class Loop {
 public:
  Loop(Start& start, Ui& ui, Clock& clock);

  TurnEnd turn();
  // After a game end: the arguments that restart start-up.
  const std::vector<std::string>& restart_args() const { return restart_; }

  // One window event, as the turn hands it on.
  void handle(const platform::win32::Event& e);
  // The turn's step loop (pacing and ticks), with the turn's start.
  StepRun steps(std::uint64_t turn_start);

  bool active = true;
  std::uint64_t next_step_due = 0;
  std::uint8_t buttons_pressed = 0, buttons_held = 0;
  std::int32_t pointer_x = 0, pointer_y = 0;
  std::vector<plan::Marker> markers;
  std::uint64_t markers_built = 0;
  std::optional<std::uint32_t> shown_week;
  bool no_video = false;
  std::optional<Perf> perf;
  gfx::Frame frame;

 private:
  void key(std::uint32_t code);
  void act(const KeyAction& a);
  void press(bool right, std::int32_t x, std::int32_t y);
  void character(std::uint32_t c);
  void focus(bool gained);
  void pointer_moved(std::int32_t x, std::int32_t y, bool left);
  void pointer_work();
  void clamp_plan();
  void newest_message(std::int32_t n);
  void perf_account(std::uint64_t present_end);
  void rebuild_markers();
  void end_game(bool fade);
  void slow_on_message(std::uint32_t bits_before);
  std::uint32_t note_bits() const;

  Start& st_;
  Ui& ui_;
  Clock& clock_;
  std::vector<std::string> restart_;
  std::uint64_t ui_start_ = 0;
  bool right_drag_ = false;
  std::int32_t drag_x_ = 0, drag_y_ = 0;
};

// The keys of a text field: End, Home, Left, Right and Delete as edit codes.
std::optional<std::uint32_t> edit_code(std::uint32_t key);

// Automatic saving is on unless "--png" with a value is given without
// "--autosave".
bool autosave_on(std::span<const std::string> args);

// The initial view state: the interface state takes the overlay set, the
// flags and the business filter; the whole state is stored for the windows
// and overlays that take theirs when they are made.
void take_start_view(Ui& ui, const shell::StartView& view);

// How a game's run ended: the program's exit status, or the arguments that
// restart start-up after a game has ended.
struct Ended {
  int status = 0;
  std::optional<std::vector<std::string>> restart;
};

// The interface state, sound, loading screen and views of the game, then
// the loop or a headless run, each returning (and so freeing the world)
// before the program ends.
Ended run(Start start);

}  // namespace game::loop::main_loop
