/*
 * Takes the program from its arguments to the game loop. run answers the two query options, then
 * repeats start_up for as long as the loop hands back new arguments. start_up finds the
 * installation, gets a session directly or through the menu, and gives session, window and frame
 * sizes to the loop. apply_edition runs before the session is made and writes process-wide
 * settings; plan_frame runs after it, because the menu's answer may name the screen.
 */
#include "game/shell/main.hpp"

#include <algorithm>
#include <cstdio>
#include <expected>
#include <string>

#include "base/text.hpp"
#include "formats/settings.hpp"
#include "formats/tables/exe.hpp"
#include "game/shell/diagnostics.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/fixes.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/headless.hpp"
#include "game/shell/hires.hpp"
#include "game/shell/launcher.hpp"
#include "game/shell/mods_glue.hpp"
#include "game/shell/names.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/org_art.hpp"
#include "game/shell/prefs.hpp"
#include "game/ui/uiscale.hpp"
#include "platform/registry.hpp"
#include "platform/win32/display.hpp"
#include "platform/win32/window.hpp"
#include "sim/gangs/gang_difficulty.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/orders/order_issue.hpp"

namespace game::shell {

// The first occurrence wins, and the value is whatever argument follows, even another option. An
// option in last place counts as absent.
std::optional<std::string_view> arg(Args args, std::string_view option) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == option) return args[i + 1];
  return std::nullopt;
}

std::optional<std::pair<std::int32_t, std::int32_t>> pair(std::string_view text) { return two_numbers(text, ','); }

namespace {
// The live presentation settings without the pixel-filter offer.
void clear_filter_offer() {
  platform::display::Settings s = platform::win32::display_settings();
  s.filter_allowed = false;
  platform::win32::set_display_settings(s);
}
}  // namespace

// Its result matters only through plan_frame, which reads the second number as the street zoom.
// The menu loop calls it again after a failed start, so each step has to bear repeating.
std::pair<bool, std::int32_t> apply_edition(Args args, std::optional<std::string_view> config, bool headless) {
  fixes::init(args);
  edition::RUNNING_FAN.store(false);
  const bool fan = false;
  mods_glue::init();
  clear_filter_offer();
  std::pair<bool, std::int32_t> zoom;
  if (headless) {
    // A headless run passes nothing from the registry here, so a zoom stored on the machine cannot
    // change its pictures.
    zoom = edition::street_zoom(fan, args, config, std::nullopt);
  } else {
    zoom = edition::street_zoom(fan, args, config, platform::registry::read_dword(REGISTRY_KEY, "ZR_STREET_ZOOM"));
    if (auto f9 = platform::registry::read_dword(REGISTRY_KEY, "ZR_STREET_ZOOM_F9"))
      if (auto z = edition::street_zoom_value(base::cat(*f9)); z && *z >= 5)
        edition::STREET_ZOOM_F9.store(std::min(*z, 12));
  }
  std::optional<std::uint32_t> size_stored;
  if (!headless) size_stored = platform::registry::read_dword(REGISTRY_KEY, "ZR_ORGANISER_SIZE");
  edition::ORGANISER_SIZE.store(std::uint8_t(edition::organiser_size(fan, args, config, size_stored) + 1));
  sim::gangs::gang_difficulty::set_enabled(edition::gang_difficulty_on(fan, args, config));
  edition::COLLECT_TAKEN.store(edition::collect_taken_on(fan, args, config));
  sim::orders::order_issue::set_lawyer_multi(edition::lawyer_multi_on(fan, args, config));
  return zoom;
}

// Returns the sizes, zoom and notes; start_up stores and prints them. A --view-size that parses
// replaces the screen's size, and one that does not leaves a note and the screen's size.
FramePlan plan_frame(Args args, std::optional<std::string_view> menu_screen, std::pair<bool, std::int32_t> zoom) {
  FramePlan p;
  // --res on the command line beats the screen chosen in the menu.
  std::optional<std::string_view> choice = arg(args, "--res");
  if (!choice) choice = menu_screen;
  std::optional<std::string> text = edition::resolve_desktop(false, choice);
  edition::Screen screen = edition::Edition::screen(false, text ? std::optional<std::string_view>(*text) : std::nullopt);
  if (screen.note) p.notes.push_back(*screen.note);
  std::optional<std::pair<std::int32_t, std::int32_t>> view;
  if (auto v = arg(args, "--view-size")) {
    view = hires::parse(*v);
    if (!view) p.notes.push_back(base::cat("--view-size ", *v, ": expected WxH larger than 1024x768 (e.g. 1920x1080)"));
  }
  if (!view) {
    p.frame_w = p.ui_w = screen.w;
    p.frame_h = p.ui_h = screen.h;
  } else {
    auto [w, h] = *view;
    std::optional<std::string> config = formats::config_text();
    std::int32_t r = ui::uiscale::parse(args, config ? std::optional<std::string_view>(*config) : std::nullopt).second;
    // The scale used is 1 or 2, and 2 needs a UI layer of at least 800x600. With 2 asked for,
    // 2560x1440 gives a 1280x720 layer and keeps 2; 1920x1080 would give 960x540, so u falls back
    // to 1 with a note.
    std::int32_t u = r >= 2 ? std::min(r, 2) : 1;
    if (r >= 2 && (w / u < 800 || h / u < 600)) u = 1;
    p.frame_w = std::max(w, 1), p.frame_h = std::max(h, 1);
    p.ui_w = p.frame_w / u, p.ui_h = p.frame_h / u;
    p.k = u;
    if (u < r)
      p.notes.push_back(base::cat("UI scale ", r, "x needs a logical frame of at least 800x600; ", w, "x", h,
                                  " gives ", w / r, "x", h / r, ", using ", u, "x"));
    if (u >= 2)
      p.notes.push_back(base::cat("UI scale ", u, "x: frame ", w, "x", h, ", UI layer ", w / u, "x", h / u));
  }
  if (view) {
    // A larger frame ignores the zoom argument. Otherwise 7 sets both zooms to 7, while 3 sets the
    // street zoom and leaves the F9 zoom alone.
    p.street_zoom = 4;
  } else {
    std::int32_t z = std::clamp(zoom.second, 1, 12);
    p.street_zoom = std::uint32_t(z);
    if (z >= 5) p.street_zoom_f9 = z;
  }
  // The width alone decides; --view-size 500x900 is clamped to 640x900 and gets small portraits
  // too.
  p.small_portraits = p.frame_w == 640;
  return p;
}

namespace {

void line(std::string_view text) {
  // Written by length, since a string_view need not end in a zero byte, and flushed so that the
  // line is out before anything that follows.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void out_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// A message box only where a window runs on a display and the command line
// lets start-up failures show one.
void box(bool allowed, std::string_view text) {
  if (allowed && platform::win32::system().name() == "sdl") platform::win32::message_box(diagnostics::NAME, text);
}

// The played game's own text for a game that could not be started.
std::string start_failure_text() {
  if (auto t = org_art::exe_text_at(0x7BDA28, 128); t && !t->empty()) return std::string(*t);
  return "The game could not be started.";
}

// status counts only while restart is empty; otherwise restart holds the arguments of the next
// pass.
struct Pass {
  int status = 0;
  std::optional<std::vector<std::string>> restart;
};

// The answer of "--merger-answer" (asking when it is absent), or the line
// that ends start-up.
std::expected<std::uint8_t, std::string> merger_answer(Args a) {
  auto v = arg(a, "--merger-answer");
  if (!v) return sim::gangs::gang_merger::ANSWER_ASK;
  // Compared exactly, so "Yes" is refused and ends start-up with status 1.
  if (*v == "no") return sim::gangs::gang_merger::ANSWER_NO;
  if (*v == "yes") return sim::gangs::gang_merger::ANSWER_YES;
  return std::unexpected(base::cat("--merger-answer ", *v, ": yes or no"));
}

// The window belongs to the caller, so it survives a restart, while the art and the session are
// made anew in each pass.
Pass start_up(std::vector<std::string> args, std::optional<platform::win32::Window>& window) {
  const Args a = args;
  const bool headless = followed(a, {"--png", "--menu-png", "--menu-click", "--save-out"});
  // Checked before anything is shown, so that a wrong value ends every kind
  // of run at once; the answer is given to the game once it exists.
  const auto answer = merger_answer(a);
  if (!answer) {
    line(answer.error());
    return {1, {}};
  }
  platform::win32::init_display(REGISTRY_KEY, a);
  const std::optional<std::string> config_text = formats::config_text();
  // A view into config_text, which therefore has to live as long as config is used.
  const std::optional<std::string_view> config =
      config_text ? std::optional<std::string_view>(*config_text) : std::nullopt;
  clear_filter_offer();

  formats::Result<formats::GameDir> found = formats::GameDir::locate(a);
  if (!found) {
    // The located error is a whole sentence for the user.
    std::string text = found.error().text.empty() ? found.error().display() : found.error().text;
    line(text);
    box(diagnostics::show_missing_install_dialog(a), text);
    return {1, {}};
  }
  const formats::GameDir dir = std::move(*found);
  auto art = gfx::Art::load(dir);
  if (!art) {
    line(art.error());
    return {1, {}};
  }
  formats::tables::exe::register_install(dir);
  // Comes before the menu, whose failure path reads a text through org_art.
  org_art::init(dir);
  names::init(dir);

  const bool script = present(a, "--menu") || present(a, "--menu-click");
  // The menu options take precedence: --menu together with --save still goes through the menu.
  // --new-city alone does not make a run direct.
  const bool direct = !script && (present(a, "--save") || present(a, "--new") || present(a, "--png") ||
                                  present(a, "--save-out"));
  // Only an interactive menu run needs a window this early, and after a restart the old one is
  // used again.
  if (!script && !headless && !direct && !window) {
    auto made = platform::win32::Window::create(diagnostics::NAME, 640, 480, 1, false);
    if (!made) {
      line(made.error());
      return {1, {}};
    }
    window = std::move(*made);
  }

  const std::vector<std::string> menu_args = args;
  std::optional<std::uint32_t> seed;
  if (auto v = arg(a, "--seed")) seed = number<std::uint32_t>(*v);
  std::optional<session::Clock> clock;
  if (!headless) clock = &platform::win32::tick_count;

  const Launcher& calls = launcher();
  std::optional<session::Session> session;
  // Stays empty on the direct route, which leaves plan_frame with --res alone.
  std::optional<std::string> screen;
  std::pair<bool, std::int32_t> zoom{true, 4};
  std::string_view route;
  if (direct) {
    route = "direct->game";
    zoom = apply_edition(a, config, headless);
    std::expected<session::Session, std::string> made = std::unexpected(std::string());
    std::optional<std::uint32_t> city;
    if (auto v = arg(a, "--new-city")) city = number<std::uint32_t>(*v);
    // The first that applies wins: a readable --new-city number, then --new with a value, then
    // loading. --png without any of them loads "Week 25.011".
    if (city) {
      session::setup::Leader leader = calls.leader();
      leader.first = "Earl";
      session::setup::Setup setup;  // the defaults: objective 0 ... businesses 1
      made = calls.new_city(dir, setup, leader, *city, {}, 40, 32, 4, std::nullopt);
    } else if (auto name = arg(a, "--new")) {
      made = calls.new_game(dir, *name, calls.leader());
    } else {
      made = calls.load(dir, arg(a, "--save").value_or("Week 25.011"));
    }
    if (!made) {
      line(made.error());
      return {1, {}};
    }
    session = std::move(*made);
  } else {
    route = script ? "script->game" : "menu->game";
    for (;;) {
      std::optional<menu::MenuResult> choice = calls.launch(dir, *art, menu_args, window ? &*window : nullptr);
      if (!choice) return {0, {}};
      zoom = apply_edition(a, config, headless);
      auto started = calls.start(dir, choice->launch, seed.has_value(), seed.value_or(0), clock);
      // start has three outcomes: a session, success without a session, which ends the program
      // with status 0, and an error, which is shown before the menu opens again.
      if (started && !*started) return {0, {}};
      if (started) {
        session = std::move(**started);
        screen = choice->screen;
        break;
      }
      line("menu: " + started.error());
      std::string text = start_failure_text();
      line("box: " + text);
      box(diagnostics::show_message_boxes(a), text);
      // A scripted run ends with status 1 instead of going round the menu again.
      if (script) return {1, {}};
    }
  }

  sim::gangs::gang_merger::set_auto_answer(*answer);
  // The notes on the screen options come first, in every kind of run.
  FramePlan plan = plan_frame(a, screen, zoom);
  for (const std::string& n : plan.notes) line(n);
  // Save mode needs the session only: the organiser's opening may rewrite
  // what the save would hold.
  if (auto target = loop::headless::save_target(a)) {
    if (auto saved = calls.save_out(a, *session, *target); !saved) {
      line(saved.error());
      return {1, {}};
    }
    return {0, {}};
  }
  calls.open_organiser(*session);

  ui::uiscale::RUNTIME_K.store(plan.k);
  ui::uiscale::SMOOTH.store(platform::win32::display_settings().smooth);
  edition::STREET_ZOOM.store(plan.street_zoom);
  // Replaces the F9 zoom that apply_edition may have taken from the registry; without a planned
  // value that one stays.
  if (plan.street_zoom_f9) edition::STREET_ZOOM_F9.store(*plan.street_zoom_f9);

  if (!window) {
    auto made = platform::win32::Window::create_ui(diagnostics::NAME, plan.frame_w, plan.frame_h, 1, false);
    if (!made) {
      line(made.error());
      return {1, {}};
    }
    window = std::move(*made);
  }
  // A window kept from the menu or an earlier pass still has its old size, such as the menu's
  // 640x480.
  window->set_frame_size(plan.frame_w, plan.frame_h);
  window->trace_transition(route);
  mods_glue::init();
  if (mods_glue::wants_wheel()) window->enable_wheel();
  window->set_system_cursor(false);
  prefs::enable_store();
  std::optional<audio::Audio> sound;
  if (!present(a, "--mute") && prefs::get().sound) {
    auto opened = audio::Audio::open(dir);
    // Failing to open sound is not fatal: the reason is printed and the game runs without it.
    if (opened) sound = std::move(*opened);
    else line("no sound: " + opened.error());
  }

  loop::main_loop::Start start;
  start.dir = dir;
  // Art and window are passed as plain pointers. Both outlive the call of play: art is local to
  // this function and the window belongs to run.
  start.art = &*art;
  // Moved only now, because a was made from args and is read up to the sound check above.
  start.args = std::move(args);
  start.session = std::move(*session);
  start.window = &*window;
  start.frame_w = plan.frame_w, start.frame_h = plan.frame_h;
  start.ui_w = plan.ui_w, start.ui_h = plan.ui_h;
  start.k = plan.k;
  start.small_portraits = plan.small_portraits;
  start.headless = headless;
  start.audio = std::move(sound);
  // Arguments returned by play become restart and make run go round again.
  return {0, calls.play(std::move(start))};
}

}  // namespace

int run(std::vector<std::string> args) {
  if (present(args, "--version")) {
    out_line(diagnostics::version_line(diagnostics::NAME, diagnostics::VERSION, diagnostics::BUILD));
    return 0;
  }
  if (present(args, "--mods-supported")) {
    out_line("mods-supported: yes");
    return 0;
  }
  std::optional<platform::win32::Window> window;
  for (;;) {
    // args is emptied by the move and filled again from restart before the next pass reads it.
    Pass pass = start_up(std::move(args), window);
    if (!pass.restart) return pass.status;
    args = std::move(*pass.restart);
  }
}

int main(int argc, char** argv) {
  install_panic_handler();
  std::vector<std::string> args(argv, argv + argc);
  allow_crash_box(diagnostics::show_message_boxes(args));
  return run(std::move(args));
}

}  // namespace game::shell
