/*
 * Runs the interactive game: run() builds the Ui and a Loop from the start options and calls
 * turn() until the window goes or the game ends. One turn polls events, does pointer work, plays
 * sound, steps the simulation against a clock, draws and presents the frame, then waits. Event
 * handlers change Ui and session state, which the later stages of the same turn read, so the order
 * of the stages matters. The step deadline next_step_due carries over between turns and is reset
 * when the window regains focus. The free functions hold the arithmetic for timing, lists, scales
 * and sound positions.
 */
#include "game/loop/main_loop.hpp"

#include <algorithm>
#include <filesystem>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "game/shell/cheats.hpp"
#include "game/shell/crt.hpp"
#include "game/ui/cursor.hpp"
#include "game/shell/edition.hpp"
#include "game/menu/gameover.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/headless.hpp"
#include "game/loop/marks.hpp"
#include "game/shell/mods_glue.hpp"
#include "game/shell/options.hpp"
#include "game/loop/org_result.hpp"
#include "game/shell/prefs.hpp"
#include "game/loop/render.hpp"
#include "game/loop/routing.hpp"
#include "game/loop/scripted.hpp"
#include "game/views/street/balloons.hpp"
#include "game/ui/uiscale.hpp"
#include "game/windows/popups.hpp"
#include "game/menu/video.hpp"
#include "game/loop/view_keys.hpp"
#include "game/loop/views.hpp"
#include "game/loop/wins/legend.hpp"
#include "game/loop/wins/popups.hpp"
#include "platform/win32/window.hpp"
#include "game/loop/view/plan.hpp"
#include "game/views/plan/markers.hpp"

namespace game::loop::main_loop {

// The system tick count is 32 bits wide and wraps after about 49.7 days. The unsigned difference
// stays right across the wrap (0xFFFFFFF0 to 0x10 is 32 ms) and is summed into a 64-bit total. The
// first call sets the starting point and adds nothing.
std::uint64_t SystemClock::now_ms() {
  std::uint32_t t = platform::win32::tick_count();
  if (!started_) {
    started_ = true;
    last_ = t;
  }
  base_ += std::uint32_t(t - last_);
  last_ = t;
  return base_;
}

void SystemClock::sleep_ms(std::uint32_t ms) { platform::win32::sleep_ms(ms); }

void SystemClock::wait_ms(std::uint32_t ms) { platform::win32::system().wait_for(ms); }

// Normal mode catches up: it steps while the deadline is at or before turn_start, up to max_steps.
// A deadline two step_ms behind gives three steps, if max_steps allows, and ends one step_ms
// ahead. Fast mode ignores the deadline, runs until fast_budget_ms is spent or fast() turns false,
// then sets a fresh deadline.
StepRun run_steps(Clock& clock, std::uint64_t turn_start, std::uint64_t& next_step_due, Steps& steps) {
  StepRun run;
  run.fast = steps.fast();
  for (;;) {
    if (run.fast) {
      // The steps > 0 test gives a fast turn at least one step, even if the budget is already used
      // up.
      if (run.steps > 0 && (clock.now_ms() - turn_start >= fast_budget_ms || !steps.fast())) {
        next_step_due = clock.now_ms() + step_ms;
        break;
      }
    } else if (next_step_due > turn_start || run.steps >= max_steps) {
      break;
    }
    // The deadline moves on and the step counts even when can_tick() refuses, so a pause uses up
    // its time instead of piling up ticks for later.
    next_step_due += step_ms;
    ++run.steps;
    if (steps.can_tick()) {
      ++run.ticks;
      steps.tick();
    }
    if (run.fast) steps.after_fast_step();
  }
  return run;
}

void drop_backlog(std::uint64_t turn_start, std::uint64_t& next_step_due) {
  // Called after a turn's steps. If max_steps cut the catch-up short, the steps still owed are
  // dropped and the game runs slower, instead of falling further behind turn by turn. A deadline
  // equal to turn_start is left alone.
  if (next_step_due < turn_start) next_step_due = turn_start + step_ms;
}

// Bit 0 is the left button and bit 1 the right. Merging pressed with held catches a click of one
// button while the other is down, as well as two clicks within one turn.
bool both_buttons_slow(std::uint8_t pressed, std::uint8_t held, std::uint8_t speed) {
  return ((pressed | held) & 3) == 3 && speed >= 5;
}

// Rounds a speed up to the nearest button: 3 gives 4, 6 gives 8, and 9 or more gives 10. Speed 0
// shares button 1.
std::uint8_t speed_button(std::uint32_t speed) {
  if (speed <= 1) return 1;
  if (speed == 2) return 2;
  if (speed <= 4) return 4;
  if (speed <= 8) return 8;
  return 10;
}

bool message_slows(std::uint32_t bits_before, std::uint32_t bits_now, const std::array<std::uint8_t, 4>& keep_fast) {
  // The four message kinds have one bit per byte, at bits 0, 8, 16 and 24. Going from 0x1 to 0x101
  // makes bit 8 fresh, so keep_fast[1] decides; a bit that was set before does not count again.
  std::uint32_t fresh = bits_now & ~bits_before;
  for (int i = 0; i < 4; ++i)
    if ((fresh >> (8 * i)) & 1 && !keep_fast[i]) return true;
  return false;
}

void note_counters(Ui& ui, const std::array<std::uint32_t, 4>& counters) {
  for (int i = 0; i < 4; ++i) {
    // A counter that differs from the last one seen flashes for 5000 ms from ui_ms. pointer_work()
    // sets ui_ms earlier in the turn and so has to run first.
    if (counters[i] == ui.notes_seen[i]) continue;
    ui.notes_seen[i] = counters[i];
    ui.notes_flash_until[i] = ui.ui_ms + 5000;
  }
}

std::int32_t clamp_plan_scroll(std::int32_t scroll, std::int32_t map_px, std::int32_t view) {
  return views::plan::clamp_offset(scroll, map_px, view);
}

// Undoes the projection of listen_rect(). The unmirrored picture point (9600, 432) gives x 4800
// and y 480, hence tile (45, 55). Division truncates towards zero, so a point slightly outside the
// first tile still gives 0.
Tile centre_tile(std::int32_t pic_x, std::int32_t pic_y, bool mirrored) {
  std::int32_t y = mirrored ? pic_y - 144 : pic_y + 48;
  std::int32_t x = pic_x / 2;
  return {(x - y) / 96, (x + y) / 96};
}

// Takes a centre in fine units, 96 to a tile, and returns the picture rectangle around it. Fine
// (4320, 5280) projects to (9600, 432), so an 800 by 600 view starts at (9200, 132).
Rect listen_rect(std::int32_t fine_x, std::int32_t fine_y, std::int32_t w, std::int32_t h) {
  return {fine_x + fine_y - w / 2, (fine_y - fine_x) / 2 - h / 2 - 48, w, h};
}

std::vector<audio::SpeechRequest> speech_requests(const std::deque<sim::world::Speech>& queue) {
  std::vector<audio::SpeechRequest> out;
  out.reserve(queue.size());
  // A phrase takes 9 bits: the low 8 as a number and bit 8 as a flag, so 0x0105 gives 5 and 1. The
  // field phrases holds two of them, one in each 16-bit half; the third has phrase3 to itself.
  auto phrase = [](std::uint32_t bits) { return audio::Phrase{std::uint8_t(bits & 0xFF), std::uint8_t(bits >> 8 & 1)}; };
  for (const auto& q : queue)
    out.push_back({q.x, q.y, {phrase(q.phrases), phrase(q.phrases >> 16), phrase(q.phrase3)}});
  return out;
}

std::vector<audio::ambient::SoundRequest> sound_requests(const std::deque<sim::world::SoundEffect>& queue) {
  std::vector<audio::ambient::SoundRequest> out;
  out.reserve(queue.size());
  for (const auto& q : queue) out.push_back({q.x, q.y, q.value, q.kind, q.sample});
  return out;
}

Listening listening(const session::Session& s, const Ui& ui) {
  if (ui.organiser->is_open() || ui.paused || s.week_box) return {};
  auto around = [](std::int32_t fx, std::int32_t fy, std::int32_t w, std::int32_t ht) {
    const Rect r = listen_rect(fx, fy, w, ht);
    return Listening{Listening::Kind::plan, audio::Ear{r.x, r.y, r.w, r.h, false}};
  };
  switch (current_view(ui)) {
    case ViewKind::rooftop: {
      const RoofState& r = *ui.view.roof.state();
      // Turns the middle of the rooftop screen into fine units: 20 pixels or 96 fine units to a
      // tile, so pixel 200 is fine 960.
      return around((r.origin_x + r.screen.w / 2) * 96 / 20, (r.origin_y + r.screen.h / 2) * 96 / 20, r.screen.w,
                    r.screen.h);
    }
    case ViewKind::street: {
      const auto ear = ui.view.street.ear();
      if (!ear) return {};
      return {Listening::Kind::street, audio::Ear{ear->x, ear->y, ear->w, ear->h, ui.view.street.info().mirrored}};
    }
    case ViewKind::plan:
      break;
  }
  const PlanView& p = ui.plan_view;
  // A plan pixel is 15 fine units, which makes a 96-unit tile 6.4 pixels wide, the same scale as
  // the 32 / 5 in street_pick_size().
  return around((p.off_x + p.w / 2) * 15, (p.off_y + p.h / 2) * 15, p.w, p.h);
}

// Requests are copied and their queues cleared before anything plays, so a request is offered in
// one turn at most, even if nobody is listening to the map then. note_alert is taken the same way.
// With no audio the function leaves both as they are and just sets sound_switch to 0.
void sound_step(audio::Audio* audio, session::Session& s, Ui& ui) {
  sim::world::World& w = s.world;
  w.sound_switch = audio ? 1 : 0;
  if (!audio) return;
  const auto speech = speech_requests(w.sound_queues.speech);
  const auto sounds = sound_requests(w.sound_queues.effects);
  w.sound_queues.speech.clear();
  w.sound_queues.effects.clear();
  const bool alert = std::exchange(s.note_alert, 0) != 0;
  const bool org = ui.organiser->is_open();
  const OrgSounds asked = org ? ui.organiser->take_sounds() : OrgSounds{};
  if (asked.track) audio->music().play_track(*asked.track);
  if (asked.restart_music) audio->restart_music();
  if (asked.test_sound) audio->test_sound(*asked.test_sound);
  // With the organiser closed no request can arrive to end a test sound, so it is switched off
  // here.
  if (!org) audio->test_sound(false);
  audio->update(org);
  if (asked.sample) audio->org_sample(asked.sample->first, asked.sample->second);
  if (asked.wave) audio->org_wav(*asked.wave);
  if (alert) audio->incoming_message();
  const Listening at = listening(s, ui);
  switch (at.kind) {
    case Listening::Kind::street:
      audio->street_ambient(w, at.ear, sounds);
      audio->speech(speech, at.ear);
      break;
    case Listening::Kind::plan:
      audio->plan_ambient(w, at.ear, sounds);
      audio->speech(speech, at.ear);
      break;
    case Listening::Kind::none:
      audio->stop_ambient();
      break;
  }
}

void order_sound(audio::Audio* audio, Ui& ui) {
  // The take comes before the audio test so that it also runs with sound off; with the operands
  // swapped, a request could stay pending there.
  if (ui.view.street.take_order_sound() && audio) audio->not_valid();
}

std::string window_title(std::string_view save_path, std::uint32_t week) {
  std::string name = std::filesystem::path(save_path).filename().string();
  return base::cat("Tolvane - ", name, " - week ", week);
}

namespace {

namespace vk {
constexpr std::uint32_t page_up = 0x21, page_down = 0x22, up = 0x26, down = 0x28;
}

}  // namespace

// Size on the plan of what a street view of w by h pixels covers. A street tile is 192 by 96
// pixels and a plan tile 6.4, so 1920 by 960 is ten tiles each way and gives 64 by 64. The factor
// 4096 keeps fractions until the last division, and 64-bit values leave room for it.
PickSize street_pick_size(std::int32_t w, std::int32_t h) {
  auto side = [](std::int64_t v, std::int64_t tile) { return std::int32_t(((v * 4096 / tile) * 32 / 5) / 4096); };
  return {side(w, 192), side(h, 96)};
}

// The same for the rooftop view, at 0.32 plan pixels to a screen pixel: 1000 becomes 40960 after
// the first division and 320 after the second.
PickSize rooftop_pick_size(std::int32_t w, std::int32_t h) {
  return {std::int32_t(std::int64_t(w) * 4096 / 100 / 128), std::int32_t(std::int64_t(h) * 4096 / 100 / 128)};
}

// The list shows 11 rows. With n 30 and first 0, page down goes to 11 and then to 19, the last
// full page. For shorter lists n - 11 is negative and the final max() brings it to 0, so an empty
// list ends at {0, 0}. Keys not handled here return the position unchanged.
ListPos list_key(std::uint32_t key, ListPos at, std::int32_t n) {
  std::int32_t f = at.first, s = at.selected;
  switch (key) {
    case vk::down:
      if (s < n - 1) ++s;
      if (s >= f + 11) {
        if (n >= f + 12) {
          ++f;
        } else {
          f = n - 11;
          s = std::min(s, n - 1);
        }
      }
      break;
    case vk::page_down:
      if (n >= f + 22) {
        f = s = f + 11;
      } else {
        f = n - 11;
        s = n < 11 ? n - 1 : n - 11;
      }
      break;
    case vk::up:
      s = std::max(s - 1, 0);
      if (s < f) f = std::max(f - 1, 0);
      break;
    case vk::page_up:
      f = s = std::max(f - 11, 0);
      break;
    default:
      return at;
  }
  return {std::max(f, 0), std::max(s, 0)};
}


namespace {
std::string one_decimal(double v, int) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}
constexpr std::uint32_t SCAN_CTRL = 0x1D, SCAN_SPACE = 0x39;
}  // namespace

// Reads a speed, optionally followed by a comma and a run length in seconds: "300,20" gives speed
// 255 and 20 seconds. A part that does not parse, or is out of range, leaves its default without
// affecting the other part.
Perf parse_perf(std::string_view text) {
  Perf p;
  const auto comma = text.find(',');
  const auto speed = game::shell::number<std::int64_t>(text.substr(0, comma));
  if (speed && *speed >= 0) p.speed = static_cast<std::uint8_t>(std::min<std::int64_t>(*speed, 255));
  if (comma != std::string_view::npos)
    if (auto run = game::shell::number<std::int64_t>(text.substr(comma + 1)); run && *run > 0) p.run_s = std::uint64_t(*run);
  return p;
}

std::string perf_line(const Perf& p, std::uint32_t speed, double seconds, std::uint32_t clock_advance) {
  const double s = seconds > 0 ? seconds : 1;
  const double frames = double(std::max<std::uint64_t>(p.frames, 1));
  // The first report shows game time as 0. Later ones divide the clock's advance by the seconds
  // and by 30, so 750 over 5 seconds is 5.0.
  const double game = p.first ? 0.0 : double(clock_advance) / s / 30.0;
  return base::cat("perf: speed ", speed, ", ", one_decimal(double(p.ticks) / s, 1), " ticks/s, ",
                   one_decimal(double(p.frames) / s, 1), " frames/s, game time ", one_decimal(game, 1),
                   " speed-1 ticks/s; per frame: ticks ", one_decimal(double(p.tick_ms) / frames, 1), " ms, render ",
                   one_decimal(double(p.render_ms) / frames, 1), " ms, present ",
                   one_decimal(double(p.present_ms) / frames, 1), " ms, sleep + events ",
                   one_decimal(double(p.sleep_ms) / frames, 1), " ms");
}

Loop::Loop(Start& start, Ui& ui, Clock& clock)
    : frame(start.frame_w, start.frame_h), st_(start), ui_(ui), clock_(clock) {
  // Starting the deadline at the present time makes a step due in the first turn. ui_start_ is the
  // zero point from which ui_ms is counted.
  next_step_due = clock_.now_ms();
  ui_start_ = next_step_due;
  ui_.screen_w = start.ui_w, ui_.screen_h = start.ui_h;
}

// A player number outside gang_notes yields no bits, so the comparisons in message_slows() find
// nothing fresh.
std::uint32_t Loop::note_bits() const {
  const session::Session& s = st_.session;
  const std::uint32_t p = s.player();
  return p < s.gang_notes.size() ? s.gang_notes[p].new_bits : 0;
}

void Loop::rebuild_markers() {
  markers = views::plan::markers(st_.session.world);
  markers_built = clock_.now_ms();
}

// note_alert is also the request for the message sound. When the message slows the game it stays
// set and sound_step() plays it next turn; when keep_fast covers the message it is cleared here
// and no sound follows. bits_before must be read before the steps, or nothing would look fresh.
void Loop::slow_on_message(std::uint32_t bits_before) {
  session::Session& s = st_.session;
  if (!s.note_alert) return;
  if (message_slows(bits_before, note_bits(), ui_.keep_fast)) {
    if (s.tick.clock.speed >= 2) s.set_speed(1);
    if (ui_.clock) {
      clock::SessionGame g(s);
      ui_.clock->normal(g);
    }
  } else {
    s.note_alert = 0;
  }
}

StepRun Loop::steps(std::uint64_t turn_start) {
  // Lets run_steps() drive the session. bits_before is taken once for the whole batch, so the
  // check after a fast step compares with the state before the first one.
  struct LoopSteps final : Steps {
    Loop& l;
    std::uint32_t bits_before;
    explicit LoopSteps(Loop& loop, std::uint32_t bits) : l(loop), bits_before(bits) {}
    session::Session& s() { return l.st_.session; }
    bool blocked() {
      return l.ui_.paused || l.ui_.organiser->is_open() || l.ui_.picking || l.ui_.week_run ||
             s().processing_pending || s().week_box.has_value();
    }
    // run_steps() asks again before a further fast step, so a box that opens or a speed lowered by
    // a message ends the batch at once.
    bool fast() override { return s().tick.clock.speed >= 10 && !blocked(); }
    bool can_tick() override {
      const bool ok = !blocked() && s().playing();
      if (l.perf && ok) ++l.perf->ticks;
      return ok;
    }
    void tick() override {
      const bool ended = s().tick_once();
      if (!ended) return;
      // From here on the tick has ended a week. The markers are rebuilt at once because the
      // refresh in turn() may be up to 500 ms away.
      l.ui_.windows.close_all(s(), Win::Popup);
      if (s().report) s().week = s().report->week + 1;
      l.ui_.title_text = "Weekly turn done";
      if (l.ui_.view.street.present()) l.ui_.view.street.orders_clear(s());
      l.rebuild_markers();
    }
    void after_fast_step() override { l.slow_on_message(bits_before); }
  } st(*this, note_bits());
  return run_steps(clock_, turn_start, next_step_due, st);
}

// The video plays while the frame still has its game size; the window is set to 640 by 480 after
// that. restart_ receives the arguments that run() returns for the restart. An Over phase passes
// no rank, and a phase that is neither Over nor OverRanked passes no game-over data.
void Loop::end_game(bool fade) {
  session::Session& s = st_.session;
  if (!no_video && st_.window)
    menu::video::leave_game(*st_.window, st_.dir, frame, s.world, s.player(), fade);
  if (!st_.window) std::exit(0);
  std::optional<menu::gameover::GameOver> over;
  if (const auto* o = std::get_if<session::Over>(&s.phase)) over = menu::gameover::GameOver{std::nullopt, o->game_over, o->menu_page};
  if (const auto* o = std::get_if<session::OverRanked>(&s.phase))
    over = menu::gameover::GameOver{o->hof_rank, o->game_over, o->menu_page};
  restart_ = menu::gameover::restart_args(st_.args, over);
  st_.window->set_frame_size(640, 480);
  st_.window->set_system_cursor(true);
  st_.window->trace_transition("game->menu");
}

TurnEnd Loop::turn() {
  platform::win32::Window* win = st_.window;
  if (!win || !win->open) return TurnEnd::window_gone;
  session::Session& s = st_.session;
  // Collects the presses of this turn alone, while buttons_held lasts from turn to turn.
  buttons_pressed = 0;
  // enter() and leave() bracket the event handling. The return for an inactive window comes after
  // leave(), which keeps the pair balanced.
  shell::crt::enter(s.world);
  {
    const auto events = win->poll_events(!active);
    for (const auto& e : events) {
      // While the week is being processed, keys, characters and presses are thrown away, though a
      // press still counts for both_buttons_slow(). Pointer and release events go through, so a
      // button let go meanwhile does not stay down.
      if (ui_.week_run && (e.tag == platform::win32::Event::Key || e.tag == platform::win32::Event::Char ||
                           e.tag == platform::win32::Event::Press)) {
        if (e.tag == platform::win32::Event::Press) buttons_pressed |= e.flag ? 2 : 1;
        continue;
      }
      handle(e);
    }
  }
  if (active && ui_.organiser->is_open()) shell::cheats::key_chord(s.world, s.player(), shell::cheats::key_chord_keys());
  if (shell::mods_glue::wants_wheel(ui_.mods)) win->enable_wheel();
  const auto [pu, pv] = ui::uiscale::to_logical(pointer_x, pointer_y);
  shell::dispatch_mod_requests(ui_.mods, s, ui_, *st_.art, frame.width, frame.height, pu, pv);
  // Re-arms the space key once it is found up. key() disarms it when it opens the rooftop, so key
  // repeats while space is held do not open it again.
  if (!platform::win32::key_held(SCAN_SPACE)) view_keys::SPACE_ARMED.store(true);
  if (active && ui_.organiser->is_open()) ui_.organiser->held_keys(pu, pv);
  shell::crt::leave(s.world);
  if (!active) return TurnEnd::go_on;

  if (both_buttons_slow(buttons_pressed, buttons_held, s.tick.clock.speed)) {
    s.set_speed(1);
    if (ui_.clock) {
      clock::SessionGame g(s);
      ui_.clock->normal(g);
    }
  }
  pointer_work();
  // Scroll keys and edge scrolling add to the plan offsets without a limit; this brings them into
  // range before sound and drawing use them.
  clamp_plan();
  sound_step(st_.audio ? &*st_.audio : nullptr, s, ui_);
  if (buttons_held == 0) shell::prefs::save();
  // Weekly processing waits until the organiser, a pick and the week box are out of the way.
  // week_run then blocks ticks in LoopSteps and keeps this block from starting it twice.
  if (!ui_.organiser->is_open() && !ui_.picking && !s.week_box && s.processing_pending && !ui_.week_run) {
    ui_.week_run = true;
    ui_.week_proc = session::weekproc::WeekProc{};
  }
  if (perf) {
    // A performance run sets its speed once, after pending weekly work is finished. With keep_fast
    // filled with ones, messages do not lower the speed in the middle of a measurement.
    if (perf->start && !ui_.week_run && !s.processing_pending) {
      ui_.keep_fast = {1, 1, 1, 1};
      if (s.tick.clock.speed <= 9) s.set_speed(10);
      if (ui_.clock) {
        clock::SessionGame g(s);
        ui_.clock->select(g, speed_button(perf->speed));
      }
      perf->start = false;
    }
    perf->reference = clock_.now_ms();
  }
  const std::uint32_t bits_before = note_bits();
  const std::uint64_t turn_start = clock_.now_ms();
  // Cleared first so that a turn outside the street view does not leave the last street tile in
  // force. It is written before steps(), so this turn's ticks find the current view.
  s.tick.lod.view_set = 0;
  if (current_view(ui_) == ViewKind::street) {
    const StreetInfo st = ui_.view.street.info();
    const Tile t = centre_tile(st.origin_x + st.size_w / 2, st.origin_y + st.size_h / 2, st.mirrored);
    s.tick.lod.view_set = 1;
    s.tick.lod.view_x = t.x, s.tick.lod.view_y = t.y;
  }
  const StepRun run = steps(turn_start);
  {
    std::array<std::uint32_t, 4> counters{};
    const std::uint32_t p = s.player();
    if (p < s.gang_notes.size())
      for (std::size_t i = 0; i < 4; ++i) counters[i] = s.gang_notes[p].counters[i];
    note_counters(ui_, counters);
  }
  // Fast steps have made this check already; this call covers turns at normal speed, where
  // run_steps() does not make it.
  slow_on_message(bits_before);
  if (!s.playing()) {
    end_game(false);
    return TurnEnd::game_ended;
  }
  drop_backlog(turn_start, next_step_due);
  if (clock_.now_ms() - markers_built > 500) rebuild_markers();
  const bool rebuild = shell::crt::on_main(s.world, [&] {
    wins::update_log(ui_.windows, *ui_.log, s, *st_.art);
    return org_frame(s, ui_);
  });
  if (rebuild) rebuild_markers();
  if (ui_.game_end_request) {
    const GameEnd g = *ui_.game_end_request;
    ui_.game_end_request.reset();
    // Kind 2 leaves the phase as it is, while other kinds become an Over first, which end_game()
    // turns into game-over data.
    if (g.kind != 2) s.phase = session::Over{g.b, 0};
    end_game(true);
    return TurnEnd::game_ended;
  }
  if (ui_.layer_switch) {
    ui_.layer_switch.reset();
    if (!no_video) menu::video::layer_switch(*win, st_.dir, frame, s.world, s.player());
  }
  const std::uint64_t render_start = clock_.now_ms();
  if (perf) perf->tick_ms += render_start - perf->reference;
  render(frame, *st_.art, s, ui_, markers);
  shell::mods_glue::draw(ui_.mods, frame, *st_.art, s, ui_, pu, pv);
  if (current_view(ui_) == ViewKind::street) store_marks(s.world, ui_.view.street.take_marks());
  win->set_view(presented_view(ui_, frame));
  // The cursor is drawn after the view and the mods so that it lies on top of both. A position
  // outside the frame is clamped to its edge.
  if (auto at = win->cursor_frame_pos()) {
    const std::int32_t x = std::clamp(at->first, 0, frame.width - 1), y = std::clamp(at->second, 0, frame.height - 1);
    ui::cursor::draw(frame, *st_.art, cursor_at(s, ui_, *st_.art, frame.width, frame.height, x, y), x, y);
  }
  const std::uint64_t present_start = clock_.now_ms();
  if (perf) perf->render_ms += present_start - render_start;
  win->present_px(frame.pixels, frame.width, frame.height);
  const std::uint64_t present_end = clock_.now_ms();
  if (perf) perf->present_ms += present_end - present_start;
  const std::uint32_t week = s.week + 1;
  if (shown_week != week) {
    shown_week = week;
    win->set_title(window_title(s.path.filename().string(), week));
  }
  // Fast turns wait less, which leaves more of the time for steps.
  clock_.wait_ms(run.fast ? 5 : 15);
  if (perf) perf_account(present_end);
  return TurnEnd::go_on;
}

void Loop::handle(const platform::win32::Event& e) {
  using platform::win32::Event;
  session::Session& s = st_.session;
  const gfx::Art& art = *st_.art;
  auto to_frame = [&](std::int32_t x, std::int32_t y) {
    return st_.window->to_frame(x, y);
  };
  switch (e.tag) {
    case Event::Key:
      key(std::uint32_t(e.a));
      return;
    case Event::Press: {
      const auto [x, y] = to_frame(e.a, e.b);
      buttons_pressed |= e.flag ? 2 : 1;
      press(e.flag != 0, x, y);
      return;
    }
    case Event::Pointer: {
      const auto [x, y] = to_frame(e.a, e.b);
      buttons_held = e.flag;
      const bool right = (e.flag & 2) != 0;
      // Distance moved since the previous Pointer event, so the subtraction has to come before the
      // stored position is replaced.
      const std::int32_t dx = x - drag_x_, dy = y - drag_y_;
      drag_x_ = x, drag_y_ = y;
      pointer_x = x, pointer_y = y;
      switch (current_view(ui_)) {
        case ViewKind::street:
          if (!ui_.organiser->is_open()) ui_.view.street.right_drag(right, x, y);
          break;
        case ViewKind::rooftop:
          if (RoofState* r = ui_.view.roof.state(); r && !ui_.organiser->is_open()) {
            // A drag has to begin inside the view but may leave it while the button stays down.
            // The first event just sets right_drag_, so the jump from the old pointer position
            // does not move the map. The plan case below follows the same rule.
            if (right && (right_drag_ || r->screen.contains(x, y))) {
              if (right_drag_) {
                r->origin_x = roof_clamp(r->origin_x - dx, r->screen.w, r->map_tx, r->margin_x);
                r->origin_y = roof_clamp(r->origin_y - dy, r->screen.h, r->map_ty, r->margin_y);
              }
              right_drag_ = true;
            } else {
              right_drag_ = false;
            }
          }
          break;
        case ViewKind::plan: {
          PlanView& p = ui_.plan_view;
          const bool inside = x >= p.x && y >= p.y && x < p.x + p.w && y < p.y + p.h;
          if (right && !ui_.organiser->is_open() && (right_drag_ || inside)) {
            if (right_drag_) {
              p.off_x -= dx;
              p.off_y -= dy;
              clamp_plan();
            }
            right_drag_ = true;
          } else {
            right_drag_ = false;
          }
          break;
        }
      }
      pointer_moved(x, y, (e.flag & 1) != 0);
      return;
    }
    case Event::LeftUp: {
      const auto [x, y] = to_frame(e.a, e.b);
      if (shell::mods_glue::pointer_release(ui_.mods, x, y)) return;
      ui_.mouse_down = false;
      release(s, ui_, art, x, y);
      return;
    }
    case Event::Middle: {
      const auto [x, y] = to_frame(e.a, e.b);
      shell::mods_glue::middle_button(ui_.mods, x, y, e.flag != 0);
      return;
    }
    case Event::Move: {
      const auto [x, y] = to_frame(e.a, e.b);
      pointer_x = x, pointer_y = y;
      pointer_moved(x, y, ui_.mouse_down);
      return;
    }
    case Event::Char:
      character(std::uint32_t(e.a));
      return;
    case Event::Wheel: {
      const auto [x, y] = to_frame(e.a, e.b);
      // The mods get the wheel when wheel_on_street() returns true; otherwise the event ends here.
      if (wheel_on_street(s, ui_, art, frame.width, frame.height, x, y)) shell::mods_glue::wheel(ui_.mods, x, y, e.c);
      return;
    }
    case Event::Focus:
      focus(e.flag != 0);
      return;
    default:
      return;
  }
}

void Loop::pointer_moved(std::int32_t x, std::int32_t y, bool left) {
  if (shell::mods_glue::pointer_move(ui_.mods, x, y, left)) return;
  // Plain moves end here. Hover and tips are handled once per turn in pointer_work(), however many
  // moves arrive.
  if (!ui_.plan_area.on && !ui_.mouse_down) return;
  session::Session& s = st_.session;
  drag_to(s.world.city_width(), s.world.city_height(), ui_, x, y);
  if (ui_.clock && ui_.clock->dragging()) {
    const auto [u, v] = ui::uiscale::to_logical(x, y);
    ui_.clock->drag_to(u, v);
  }
}

// The checks run in order of claim: mods, merger window, quit box, organiser, focused text, then
// shortcuts, with table_key() as the last resort. The first to take the key returns, so moving a
// check changes which window hears it.
void Loop::key(std::uint32_t code) {
  session::Session& s = st_.session;
  const std::uint32_t k = code & 0xFFFF;
  const bool ctrl = (code & platform::win32::KEY_CTRL) != 0;
  const bool repeat = (code & platform::win32::KEY_REPEAT) != 0;
  if (shell::mods_glue::key(ui_.mods, k, ctrl, repeat)) return;
  if (Window* m = ui_.windows.top(Win::Merger)) {
    m->key(s, k);
    return;
  }
  // Enter (0x0D) closes the game window and Esc (0x1B) dismisses the box; other keys are swallowed
  // while it is up.
  if (ui_.quit_box) {
    if (k == 0x0D) st_.window->close();
    else if (k == 0x1B) ui_.quit_box.reset();
    return;
  }
  const bool org = ui_.organiser->is_open();
  if (org && !ui_.organiser->sub_open()) {
    const auto [u, v] = ui::uiscale::to_logical(pointer_x, pointer_y);
    const bool covered = ui_.windows.zone(Win::Help, 0, u, v) != 0 || ui_.organiser->keys_covered(u, v);
    if (organiser_key(s, ui_, k, ctrl, repeat, covered)) return;
  }
  if (ctrl && k == 'Q' && !org) {
    ui_.quit_box = ui::quitbox::QuitBox::open(*st_.art, ui_.screen_w, ui_.screen_h);
    return;
  }
  // While a sub window or the legend takes text, keys stop here so that typing does not set off
  // shortcuts. edit_code() translates the editing keys, and text arrives through character(). Esc
  // is let past so that it reaches esc().
  if (k != 0x1B) {
    if (org && ui_.organiser->sub_open()) {
      if (auto c = edit_code(k)) ui_.organiser->key(s, OrgWindow::KeyTo::wins, *c);
      return;
    }
    if (!org && wins::legend_focused(ui_.windows)) {
      if (auto c = edit_code(k)) ui_.windows.top(Win::Legend)->key(s, *c);
      return;
    }
  }
  if (k == 0x1B) {
    esc(s, ui_);
    return;
  }
  if (k == 0xBF) {
    ui_.help_mode = true;
    return;
  }
  // F5 to F8 choose message kind 0 to 3. With Ctrl the view jumps to the newest message of that
  // kind; without it the log opens.
  if (k >= 0x74 && k <= 0x77) {
    const std::int32_t n = std::int32_t(k - 0x74);
    if (ctrl) newest_message(n);
    else wins::open_log(ui_.windows, ui_.log, s, *st_.art, n, frame.width, frame.height);
    return;
  }
  const bool street = current_view(ui_) == ViewKind::street;
  if (!org && street) {
    // F1 to F4 and End press columns 413 to 417 by their place in this table, so reordering it
    // changes what the keys do.
    static constexpr std::uint32_t order_keys[5] = {0x70, 0x71, 0x72, 0x73, 0x23};
    for (std::int32_t i = 0; i < 5; ++i)
      if (k == order_keys[i]) {
        const bool pressed = ui_.view.street.press_column(413 + i);
        if (pressed && shell::mods_glue::hud_active(ui_.mods)) {
          ui_.plan_press = PlanPress{};
          ui_.follow = false;
        }
        if (auto text = ui_.view.street.column_describe()) {
          ui_.title_text = *text;
          ui_.title_seen.clear();
        }
        return;
      }
    if (k == 0x20 && !wins::legend_focused(ui_.windows)) {
      if (view_keys::SPACE_ARMED.exchange(false)) open_rooftop_from_street(s, ui_, *st_.art);
      return;
    }
  }
  if (org && k == 0x20) {
    ui_.organiser->space();
    return;
  }
  // The rooftop view gets the key first; what it declines goes on to the general table below.
  if (!org && ui_.view.roof.state() && rooftop_key(s, ui_, k)) return;
  KeyPlace at;
  at.organiser_open = org;
  at.street_current = street;
  at.plan_current = current_view(ui_) == ViewKind::plan;
  at.street_present = ui_.view.street.present();
  at.fan = shell::edition::RUNNING_FAN.load();
  at.edit_focus = org && ui_.organiser->edit_focus();
  at.week_running = s.playing() && !s.week_box;
  act(table_key(k, at));
}

void Loop::act(const KeyAction& a) {
  session::Session& s = st_.session;
  const gfx::Art& art = *st_.art;
  clock::SessionGame game(s);
  switch (a.act) {
    case KeyAct::none:
      return;
    case KeyAct::pick_street:
      ui_.view_pick = street_pick(ui_.plan_view);
      return;
    case KeyAct::pick_rooftop:
      ui_.view_pick = rooftop_pick(ui_.plan_view);
      return;
    case KeyAct::open_rooftop:
      open_rooftop_from_street(s, ui_, art);
      return;
    case KeyAct::switch_view:
      switch_view(s, ui_);
      return;
    case KeyAct::toggle_cut:
      ui_.view.street.toggle_cut();
      return;
    case KeyAct::toggle_overlay:
      toggle_overlay(ui_, a.value);
      return;
    case KeyAct::flip:
      ui_.view.street.toggle_flip();
      return;
    case KeyAct::street_hq:
      ui_.view.street.centre_on_hq(s);
      return;
    case KeyAct::hq_centre:
      hq_centre(s, ui_);
      return;
    case KeyAct::o_key:
      o_key(s, ui_);
      return;
    case KeyAct::lt_balloons:  // the digit 1 to 8: lieutenant 0 to 7
      ui_.view.street.lt_key(s, art, a.value - 1, views::street::now_ms());
      return;
    case KeyAct::street_scroll:
      ui_.view.street.scroll(a.dx, a.dy);
      return;
    case KeyAct::plan_scroll:
      ui_.plan_view.off_x += a.dx;
      ui_.plan_view.off_y += a.dy;
      return;
    case KeyAct::speed_one:
      s.set_speed(1);
      if (ui_.clock) ui_.clock->normal(game);
      return;
    case KeyAct::enter:
      enter_key(s, ui_);
      return;
    case KeyAct::toggle_markers:
      ui_.show_markers = !ui_.show_markers;
      return;
    case KeyAct::end_week:
      // Sets the clock directly, with no ticks run in between; whatever follows from the new time
      // is left to later ticks.
      s.tick.clock.clock = s.tick.clock.start + 719940;
      return;
    case KeyAct::lt_area:
      lt_area_toggle(s, ui_, art, frame.width, frame.height);
      return;
    case KeyAct::pause:
      ui_.paused = !ui_.paused;
      return;
    case KeyAct::speed_step:
      // Without a clock object the step is ignored, whereas speed_one sets the session's speed
      // either way.
      if (ui_.clock) ui_.clock->step(game, a.value);
      return;
    case KeyAct::next_mode:
      view::overlays_step(s, true);
      return;
    case KeyAct::next_lieutenant:
      view::overlays_step(s, false);
      return;
  }
}

// Turns End, Home, Left, Right and Delete into the codes that edit fields take through key(). For
// other keys the callers send nothing on.
std::optional<std::uint32_t> edit_code(std::uint32_t key) {
  switch (key) {
    case 0x23: return 0x85;
    case 0x24: return 0x80;
    case 0x25: return 0x83;
    case 0x27: return 0x84;
    case 0x2E: return 0x89;
    default: return std::nullopt;
  }
}

void Loop::newest_message(std::int32_t n) {
  session::Session& s = st_.session;
  const std::uint32_t p = s.player();
  if (p >= s.gang_notes.size() || n < 0 || n > 3) return;
  const auto& places = s.gang_notes[p].places[std::size_t(n)];
  if (places.empty()) return;
  const auto& at = places.back();
  // Tile and offset combine into fine units: tile 10 with offset 48 is 1008.
  const std::int32_t fx = at.tile_x * 96 + at.sub_x, fy = at.tile_y * 96 + at.sub_y;
  switch (current_view(ui_)) {
    case ViewKind::street:
      ui_.view.street.centre_on(s, fx, fy);
      return;
    case ViewKind::rooftop:
      ui_.view.roof.centre_on(fx, fy, false, views::street::now_ms());
      return;
    case ViewKind::plan:
      centre_view(s, ui_, fx, fy, false);
      return;
  }
}

void Loop::press(bool right, std::int32_t x, std::int32_t y) {
  session::Session& s = st_.session;
  const gfx::Art& art = *st_.art;
  if (!right) {
    // A mod that takes the press returns before mouse_down is set, so the game starts no drag of
    // its own for it.
    if (shell::mods_glue::pointer_click(ui_.mods, x, y)) return;
    ui_.mouse_down = true;
    ui_.ctrl_down = platform::win32::key_held(SCAN_CTRL);
    if (click(s, ui_, art, markers, x, y) && st_.audio) st_.audio->click();
    order_sound(st_.audio ? &*st_.audio : nullptr, ui_);
    return;
  }
  const auto [u, v] = ui::uiscale::to_logical(x, y);
  if (ui_.organiser->is_open()) {
    if (ui_.organiser->right_press(u, v)) return;
    if (shell::mods_glue::pointer_right(ui_.mods, x, y)) return;
  } else {
    const ViewKind view = current_view(ui_);
    if (view != ViewKind::plan && wins::right_click_popups(ui_.windows, s, u, v)) return;
    const std::int32_t t = toolbar_layout(art, ui_, ui_.screen_w, ui_.screen_h).sprite_h;
    // Four cells of 24 pixels begin 136 pixels from the right edge. On a screen 800 wide, u 700
    // gives 36, which is cell 1 and so message kind 1.
    const std::int32_t r = u - ui_.screen_w + 136;
    if (r >= 0 && r <= 95 && v >= t - 3 && v <= t + 21) {
      newest_message(r / 24);
      return;
    }
    if (shell::mods_glue::pointer_right(ui_.mods, x, y)) return;
  }
  const PlanView& p = ui_.plan_view;
  const bool on_plan = current_view(ui_) == ViewKind::plan && x >= p.x && y >= p.y && x < p.x + p.w && y < p.y + p.h;
  // A right press that gets this far cancels the pick and the plan press, except on the plan while
  // picking, where the right button also drags the map.
  if (!(ui_.picking && on_plan)) {
    end_pick(s, ui_, std::nullopt);
    ui_.plan_press = PlanPress{};
  }
}

void Loop::character(std::uint32_t c) {
  session::Session& s = st_.session;
  const bool org = ui_.organiser->is_open();
  // An open sub window takes the code as it is. Otherwise biz is offered it first and clip gets
  // what biz refuses. Surrogate halves (0xD800 to 0xDFFF) are dropped there, since one alone is
  // not a character.
  if (org && (ui_.organiser->sub_open() || ui_.organiser->edit_focus())) {
    if (ui_.organiser->sub_open()) ui_.organiser->key(s, OrgWindow::KeyTo::wins, c);
    else if (!(c >= 0xD800 && c <= 0xDFFF) && !ui_.organiser->key_char(s, OrgWindow::KeyTo::biz, c))
      ui_.organiser->key_char(s, OrgWindow::KeyTo::clip, c);
    return;
  }
  if (!wins::legend_focused(ui_.windows)) shell::cheats::tessel(s.world, s.player(), char32_t(c));
  if (org) {
    if (!(c >= 0xD800 && c <= 0xDFFF) && !ui_.organiser->key_char(s, OrgWindow::KeyTo::biz, c))
      ui_.organiser->key_char(s, OrgWindow::KeyTo::clip, c);
    return;
  }
  if (wins::legend_focused(ui_.windows)) ui_.windows.top(Win::Legend)->key(s, c);
}

void Loop::focus(bool gained) {
  session::Session& s = st_.session;
  if (gained) {
    shell::crt::restart_sim(s.world);
    if (!no_video && st_.window) menu::video::loading(*st_.window, st_.dir, frame, 20, std::chrono::milliseconds(0));
    if (st_.audio) st_.audio->focus(true);
    // A button let go while another window had the focus may have sent no release here. Ending the
    // drag at the last known position keeps it from sticking to the pointer.
    if (ui_.mouse_down) {
      ui_.mouse_down = false;
      release(s, ui_, *st_.art, pointer_x, pointer_y);
    }
    // Time spent away does not count as owed steps. Set after the loading screen, so that its
    // duration is left out too.
    next_step_due = clock_.now_ms();
    active = true;
    return;
  }
  // A performance run carries on without focus, so that the measurement is not interrupted.
  if (perf) return;
  if (st_.audio) st_.audio->focus(false);
  active = false;
  shell::prefs::save();
}

void Loop::clamp_plan() {
  const session::Session& s = st_.session;
  PlanView& p = ui_.plan_view;
  p.clamp(s.world);
}

void Loop::pointer_work() {
  session::Session& s = st_.session;
  const gfx::Art& art = *st_.art;
  const auto at = st_.window->cursor_frame_pos();
  // With no cursor position the last one from an event stands in. Tips and edge scrolling below
  // still test at, so they pause when the cursor has no place in the frame.
  const std::int32_t px = at ? at->first : pointer_x, py = at ? at->second : pointer_y;
  const auto [u, v] = ui::uiscale::to_logical(px, py);
  if (ui_.mouse_down && at && ui_.organiser->is_open()) ui_.organiser->held(s, u, v);
  if (ui_.organiser->is_open())
    ui_.organiser->hover(std::clamp(u, 0, ui_.screen_w - 1), std::clamp(v, 0, ui_.screen_h - 1));
  if (ui_.mouse_down && ui_.drag.target) win_drag_step(s, ui_, art, u, v, true);
  ui_.windows.hover(u, v);
  if (ui_.mouse_down) {
    ui_.windows.held(u, v);
  }
  if (current_view(ui_) == ViewKind::street && ui_.view.street.info().gliding) ui_.view.street.glide_step();
  if (ui_.street_press) {
    // The press lasts while the button is down, the pointer stays on the very same pixel, the
    // street view is current and no window covers the point. One pixel of movement ends it.
    const bool still = ui_.mouse_down && at && at->first == ui_.street_press_x && at->second == ui_.street_press_y &&
                       current_view(ui_) == ViewKind::street && !window_at(s, ui_, art, u, v);
    if (!still) ui_.street_press = false;
    order_sound(st_.audio ? &*st_.audio : nullptr, ui_);
  }
  ui_.ui_ms = clock_.now_ms() - ui_start_;
  // On for one second and off for the next: 500 is on, 1500 is off.
  ui_.blink = (ui_.ui_ms / 1000) % 2 == 0;
  if (at) {
    tips_at(s, ui_, art, frame.width, px, py, ui_.ui_ms);
    pick_hover(s, ui_, art, px, py);
    if (px >= 0 && py >= 0 && px < frame.width && py < frame.height) {
      // The outer 6 pixels scroll: in a frame 640 wide, px 0 to 5 goes left and 634 to 639 right.
      // In a corner both directions are set and the view moves diagonally. The plan offsets are
      // clamped by turn() right afterwards.
      const std::int32_t sx = px < 6 ? -1 : px >= frame.width - 6 ? 1 : 0;
      const std::int32_t sy = py < 6 ? -1 : py >= frame.height - 6 ? 1 : 0;
      if (sx != 0 || sy != 0) {
        switch (current_view(ui_)) {
          case ViewKind::street:
            ui_.view.street.scroll(48 * sx, 24 * sy);
            break;
          case ViewKind::plan:
            ui_.plan_view.off_x += 12 * sx;
            ui_.plan_view.off_y += 12 * sy;
            break;
          case ViewKind::rooftop: {
            RoofState& r = *ui_.view.roof.state();
            r.origin_x = roof_clamp(r.origin_x + 20 * sx, r.screen.w, r.map_tx, r.margin_x);
            r.origin_y = roof_clamp(r.origin_y + 20 * sy, r.screen.h, r.map_ty, r.margin_y);
            break;
          }
        }
      }
    }
  }
}

void Loop::perf_account(std::uint64_t present_end) {
  Perf& p = *perf;
  session::Session& s = st_.session;
  const std::uint64_t now = clock_.now_ms();
  p.sleep_ms += now - present_end;
  ++p.frames;
  // The first call starts both timers and notes the game clock, so the first report comes about 5
  // seconds from here.
  if (p.window_start == 0 && p.run_start == 0) {
    p.run_start = p.window_start = now;
    p.clock_start = s.tick.clock.clock;
  }
  if (now - p.window_start >= 5000) {
    const double secs = double(now - p.window_start) / 1000.0;
    std::fprintf(stderr, "%s\n",
                 perf_line(p, s.tick.clock.speed, secs, s.tick.clock.clock - p.clock_start).c_str());
    // Totals restart with the window so that the next report describes its own 5 seconds.
    // run_start is kept, since the run length is measured from the beginning.
    p.ticks = p.frames = 0;
    p.tick_ms = p.render_ms = p.present_ms = p.sleep_ms = 0;
    p.window_start = now;
    p.clock_start = s.tick.clock.clock;
    p.first = false;
  }
  // Closing the window makes the next turn() return window_gone, so a timed run ends the same way
  // as one closed by hand.
  if (p.run_s != 0 && now - p.run_start >= p.run_s * 1000 && st_.window) st_.window->close();
}

bool autosave_on(std::span<const std::string> args) {
  // Runs with --png do not autosave unless --autosave asks for it; other runs do, with or without
  // that flag.
  return !shell::followed(args, {"--png"}) || shell::present(args, "--autosave");
}

void take_start_view(Ui& ui, const shell::StartView& view) {
  shell::store(view);
  ui.view_flags = view.overlays;
  ui.debug_info = view.debug_info;
  ui.people = view.people;
  ui.biz_type = view.biz_type;
  windows::person_popup::set_strip(view.popup_strip);
}

Ended run(Start start) {
  Ui ui;
  ui.mods = start.mods;
  ui.small_portraits = start.small_portraits;
  const shell::StartView view = shell::start_view(start.args);
  take_start_view(ui, view);
  ui.screen_w = start.ui_w, ui.screen_h = start.ui_h;
  ui.double_click.interval_ms = 500;
  ui.autosave = autosave_on(start.args);
  // --paused: the loop starts as its pause key leaves it.
  ui.paused = shell::present(start.args, "--paused");
  ui.png_run = shell::followed(start.args, {"--png"});
  ui.clock.emplace(start.dir, start.ui_w, start.ui_h);
  {
    const std::int32_t k = start.k, t = toolbar_height(*start.art, 2);
    // Leaves 4 units at the left, right and bottom and 21 below the toolbar, scaled by k. With k
    // 1, an 800 by 600 screen and a toolbar of 100, the plan is at (4, 121), 792 by 475, ending at
    // 596.
    ui.plan_view = PlanView{4 * k, (t + 21) * k, (start.ui_w - 8) * k, (start.ui_h - t - 25) * k, 0, 0};
  }
  hq_centre(start.session, ui);
  if (view.demo_msg) shell::demo_messages(start.session.world, start.session.player());
  // Runs after the defaults above are in place, so that the scripted options work on a complete
  // Ui.
  scripted::start_options(start.args, start.session, *start.art, ui, start.frame_w, start.frame_h);
  if (street_view(start.dir, *start.art, start.session, ui, start.frame_w, start.frame_h)) ui.in_street = true;
  // A picture run ends here, before a clock, a Loop or the opening organiser page exists.
  if (start.headless) return Ended{headless::picture_run(start, ui), std::nullopt};
  // The game's tooltips, once for the interactive loop (picture runs load
  // them for --hover).
  ui.tips.load(start.dir);
  SystemClock clock;
  Loop loop(start, ui, clock);
  loop.no_video = shell::present(start.args, "--no-video");
  // Stopping one short of the end means that a --perf without a value is ignored; if there are
  // several, the first counts.
  for (std::size_t i = 0; i + 1 < start.args.size(); ++i)
    if (start.args[i] == "--perf") {
      loop.perf = parse_perf(start.args[i + 1]);
      break;
    }
  // A game starts between weeks, in the organiser on the newspaper with the
  // week's diplomacy report; a performance run goes straight to the street.
  if (!loop.perf) ui.organiser->open_diplomacy(start.session, ui.small_portraits);
  [[maybe_unused]] platform::win32::TimerResolution timer;
  for (;;) {
    switch (loop.turn()) {
      case TurnEnd::go_on:
        break;
      case TurnEnd::window_gone:
        return {};
      case TurnEnd::game_ended:
        return Ended{0, loop.restart_args()};
    }
  }
}

}  // namespace game::loop::main_loop
