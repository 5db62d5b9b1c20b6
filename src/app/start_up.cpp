#include "app/start_up.hpp"

#include <algorithm>
#include <cstdio>
#include <expected>
#include <string>
#include <tuple>

#include "app/launcher.hpp"
#include "app/options.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/settings.hpp"
#include "formats/tables/exe.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/headless.hpp"
#include "game/menu/hof.hpp"
#include "game/menu/launch.hpp"
#include "game/org_art/exe.hpp"
#include "game/org_art/later.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/warm_up.hpp"
#include "game/session/save_out.hpp"
#include "game/shell/diagnostics.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/hires.hpp"
#include "game/shell/mods_glue.hpp"
#include "mods/manager.hpp"
#include "game/shell/names.hpp"
#include "game/shell/prefs.hpp"
#include "game/ui/portrait.hpp"
#include "game/ui/uiscale.hpp"
#include "platform/audio/device.hpp"
#include "platform/win32/display.hpp"
#include "platform/win32/window.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/world/order_budgets.hpp"
#include "formats/exe_addr.hpp"

namespace app {

namespace {

namespace diagnostics = game::shell::diagnostics;
namespace edition = game::shell::edition;
namespace session = game::session;
using game::shell::arg;
using game::shell::Args;
using game::shell::number;
using game::shell::present;

}  // namespace

FramePlan plan_frame(Args args, std::optional<std::string_view> menu_screen, std::pair<bool, std::int32_t> zoom) {
  FramePlan p;
  std::optional<std::string_view> choice = arg(args, "--res");
  if (!choice) choice = menu_screen;
  std::optional<std::string> text = edition::resolve_desktop(false, choice);
  edition::Screen screen = edition::Edition::screen(false, text ? std::optional<std::string_view>(*text) : std::nullopt);
  if (screen.note) p.notes.push_back(*screen.note);
  std::optional<std::pair<std::int32_t, std::int32_t>> view;
  if (auto v = arg(args, "--view-size")) {
    view = game::shell::hires::parse(*v);
    if (!view) p.notes.push_back(base::cat("--view-size ", *v, ": expected WxH larger than 1024x768 (e.g. 1920x1080)"));
  }
  if (!view) {
    p.frame_w = p.ui_w = screen.w;
    p.frame_h = p.ui_h = screen.h;
  } else {
    auto [w, h] = *view;
    std::optional<std::string> config = formats::config_text();
    std::int32_t r = game::ui::uiscale::parse(args, config ? std::optional<std::string_view>(*config) : std::nullopt).second;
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
    p.street_zoom = 4;
  } else {
    std::int32_t z = std::clamp(zoom.second, 1, 12);
    p.street_zoom = std::uint32_t(z);
    if (z >= 5) p.street_zoom_f9 = z;
  }
  p.small_portraits = p.frame_w == 640;
  return p;
}

namespace {

// "--name value: expected ..." with an empty value shown as "".
std::string refused(std::string_view option, std::optional<std::string_view> value, std::string_view expected) {
  const std::string shown = !value ? std::string("(missing)") : value->empty() ? std::string("\"\"") : std::string(*value);
  return base::cat(option, " ", shown, ": expected ", expected);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> city_size(std::string_view v) {
  if (v.empty() || v.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  const auto size = game::shell::two_numbers(v, v.find('x') != std::string_view::npos ? 'x' : 'X');
  if (!size) return std::nullopt;
  for (const session::CitySize c : session::CITY_SIZES)
    if (size->first == static_cast<std::int32_t>(c.width) && size->second == static_cast<std::int32_t>(c.height))
      return std::pair{c.width, c.height};
  return std::nullopt;
}

std::optional<std::uint32_t> gang_count(std::string_view v) {
  const auto n = number<std::uint32_t>(v);
  if (!n || *n < session::CITY_MIN_GANGS || *n > session::CITY_MAX_GANGS) return std::nullopt;
  return n;
}

}  // namespace

std::optional<std::string> new_city_fault(std::string_view option, std::string_view value) {
  if (option == "--new-city" && !number<std::uint32_t>(value)) return std::string("a seed from 0 to 4294967295");
  if (option == "--city-size" && !city_size(value))
    return base::cat(session::CITY_SIZES[0].width, "x", session::CITY_SIZES[0].height, " or ",
                     session::CITY_SIZES[1].width, "x", session::CITY_SIZES[1].height);
  if (option == "--gangs" && !gang_count(value))
    return base::cat("a number of gangs from ", session::CITY_MIN_GANGS, " to ", session::CITY_MAX_GANGS);
  return std::nullopt;
}

std::expected<std::optional<NewCityChoice>, std::string> new_city_choice(Args a) {
  // The option's value, or the line that refuses it.
  const auto checked = [&](std::string_view option) -> std::expected<std::string_view, std::string> {
    const auto v = arg(a, option);
    if (auto fault = new_city_fault(option, v.value_or(""))) return std::unexpected(refused(option, v, *fault));
    return *v;
  };
  NewCityChoice c;
  if (present(a, "--city-size")) {
    const auto v = checked("--city-size");
    if (!v) return std::unexpected(v.error());
    std::tie(c.width, c.height) = *city_size(*v);
  }
  if (present(a, "--gangs")) {
    const auto v = checked("--gangs");
    if (!v) return std::unexpected(v.error());
    c.gangs = *gang_count(*v);
  }
  if (!present(a, "--new-city")) return std::optional<NewCityChoice>{};
  const auto v = checked("--new-city");
  if (!v) return std::unexpected(v.error());
  c.seed = *number<std::uint32_t>(*v);
  return std::optional<NewCityChoice>(c);
}

Direct direct_launch(Args a, const std::optional<NewCityChoice>& city) {
  if (city) {
    game::shell::setup::Leader l = game::shell::setup::Leader::defaults();
    l.first = "Earl";
    return {session::NewCity{game::shell::setup::Setup{}, std::move(l), city->width, city->height, city->gangs},
            city->seed};
  }
  if (auto name = arg(a, "--new")) return {session::Scenario{std::string(*name), game::shell::setup::Leader::defaults()}, std::nullopt};
  return {session::Save{std::string(arg(a, "--save").value_or("Week 25.011"))}, std::nullopt};
}

std::expected<std::optional<session::Session>, std::string> start_chosen(const formats::GameDir& dir,
                                                                           const session::Launch& launch,
                                                                           bool seed_given, std::uint32_t seed,
                                                                           std::optional<session::Clock> clock,
                                                                           const sim::world::SharedCrtStreams& streams) {
  game::menu::hof::enable_recording(dir);
  session::record_weeks_with(&game::menu::hof::week_end);
  return session::start(dir, launch, seed_given, seed, clock, streams);
}

namespace {

void line(std::string_view text) {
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

// A step not built yet ends the program; in a window on a display its line
// is shown in a box first, so that the window does not just vanish.
void box_not_built(std::string_view name) {
  box(true, base::cat("not built yet: ", name, "\n\nThe program ends here: this part of the game is not built yet."));
}

// The played game's own text for a game that could not be started.
std::string start_failure_text() {
  if (auto t = game::org_art::exe_text_at(formats::exe_addr::GAME_NOT_STARTED, 128); t && !t->empty()) return std::string(*t);
  return "The game could not be started.";
}

// A new city's failed build, as "new city: REASON".
constexpr std::string_view NEW_CITY = "new city: ";

// What the menu says of a city that could not be built.
std::string unbuilt_note(std::string_view error) {
  if (error.starts_with(NEW_CITY)) error.remove_prefix(NEW_CITY.size());
  return base::cat("This city could not be built (", error, "): choose again.");
}

struct Pass {
  int status = 0;
  std::optional<std::vector<std::string>> restart;
};

// The answer of "--merger-answer" (asking when it is absent), or the line
// that ends start-up.
std::expected<std::uint8_t, std::string> merger_answer(Args a) {
  auto v = arg(a, "--merger-answer");
  if (!v) return sim::gangs::gang_merger::ANSWER_ASK;
  if (*v == "no") return sim::gangs::gang_merger::ANSWER_NO;
  if (*v == "yes") return sim::gangs::gang_merger::ANSWER_YES;
  return std::unexpected(base::cat("--merger-answer ", *v, ": yes or no"));
}

// What the game needs and the menu does not: the organiser's art (read by
// the warm-up thread while the menu is shown, else here), its tables and
// the portraits.
void game_needs(const formats::GameDir& dir) {
  game::org_art::load_sets();
  game::organiser::start_warm_up();
  game::ui::portrait::init(dir);
}

// `budgets` is the computer gangs' budget list of the whole process and
// `streams` its C run-time streams, `mod_glue` its mod glue: each game
// started here runs on them.
Pass start_up(std::vector<std::string> args, std::optional<platform::win32::Window>& window,
              const sim::world::SharedBudgets& budgets, const sim::world::SharedCrtStreams& streams,
              game::shell::mods_glue::Glue& mod_glue) {
  namespace shell = game::shell;
  const Args a = args;
  const bool headless = shell::followed(a, {"--png", "--menu-png", "--menu-click", "--save-out"});
  // Checked before anything is shown, so that a wrong value ends every kind
  // of run at once; each world the game makes takes the answer.
  const auto answer = merger_answer(a);
  if (!answer) {
    line(answer.error());
    return {1, {}};
  }
  shell::edition::set_merger_answer(*answer);
  const auto city = new_city_choice(a);
  if (!city) {
    line(city.error());
    return {1, {}};
  }
  platform::win32::init_display(shell::REGISTRY_KEY, a);
  const std::optional<std::string> config_text = formats::config_text();
  const std::optional<std::string_view> config =
      config_text ? std::optional<std::string_view>(*config_text) : std::nullopt;
  shell::clear_filter_offer();

  formats::Result<formats::GameDir> found = formats::GameDir::locate(a);
  if (!found) {
    // The located error is a whole sentence for the user.
    std::string text = found.error().text.empty() ? found.error().display() : found.error().text;
    line(text);
    box(diagnostics::show_missing_install_dialog(a), text);
    return {1, {}};
  }
  const formats::GameDir dir = std::move(*found);
  auto art = game::gfx::Art::load(dir);
  if (!art) {
    line(art.error());
    return {1, {}};
  }
  formats::tables::exe::register_install(dir);
  // The organiser's art and tables are read on a thread of their own once
  // the menu is on the screen, or at once when no menu comes first.
  game::org_art::init_later(dir);
  game::menu::after_first_frame(&game::organiser::start_warm_up);
  session::save_out::set_installed_root(dir.root);
  shell::names::init(dir);

  const bool script = present(a, "--menu") || present(a, "--menu-click");
  const bool direct = !script && (present(a, "--save") || present(a, "--new") || present(a, "--png") ||
                                  present(a, "--save-out") || city->has_value());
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
  std::optional<session::Session> running;
  std::optional<std::string> screen;
  std::pair<bool, std::int32_t> zoom{true, 4};
  std::string_view route;
  if (direct) {
    game_needs(dir);
    route = "direct->game";
    zoom = shell::apply_edition(a, config, headless);
    const Direct d = direct_launch(a, *city);
    auto made = session::start(dir, d.launch, d.seed.has_value(), d.seed.value_or(0), std::nullopt, streams);
    if (made) {
      running = std::move(**made);
    } else {
      line(made.error());
      // A new city the plan cannot lay out, in a window: the menu says so
      // and the player chooses again.
      if (headless || !city->has_value()) return {1, {}};
      game::menu::note_next(unbuilt_note(made.error()));
      if (!window) {
        auto opened = platform::win32::Window::create(diagnostics::NAME, 640, 480, 1, false);
        if (!opened) {
          line(opened.error());
          return {1, {}};
        }
        window = std::move(*opened);
      }
    }
  }
  if (!running) {
    route = script ? "script->game" : "menu->game";
    for (;;) {
      std::optional<game::menu::MenuResult> choice =
          calls.launch(dir, *art, menu_args, window ? &*window : nullptr, *streams, &mod_glue);
      if (!choice) return {0, {}};
      game_needs(dir);
      zoom = shell::apply_edition(a, config, headless);
      auto started = calls.start(dir, choice->launch, seed.has_value(), seed.value_or(0), clock, streams);
      if (started && !*started) return {0, {}};
      if (started) {
        running = std::move(**started);
        screen = choice->screen;
        break;
      }
      line("menu: " + started.error());
      if (started.error().starts_with(NEW_CITY)) game::menu::note_next(unbuilt_note(started.error()));
      std::string text = start_failure_text();
      line("box: " + text);
      box(diagnostics::show_message_boxes(a), text);
      if (script) return {1, {}};
    }
  }
  running->world.order_budgets = budgets;
  running->mods = &mod_glue;

  // The notes on the screen options come first, in every kind of run.
  FramePlan plan = plan_frame(a, screen, zoom);
  for (const std::string& n : plan.notes) line(n);
  // Save mode needs the session only: the organiser's opening may rewrite
  // what the save would hold.
  if (auto target = game::loop::headless::save_target(a)) {
    if (auto saved = calls.save_out(a, *running, *target); !saved) {
      line(saved.error());
      return {1, {}};
    }
    return {0, {}};
  }
  calls.open_organiser(*running);

  game::ui::uiscale::RUNTIME_K.store(plan.k);
  game::ui::uiscale::SMOOTH.store(platform::win32::display_settings().smooth);
  edition::STREET_ZOOM.store(plan.street_zoom);
  if (plan.street_zoom_f9) edition::STREET_ZOOM_F9.store(*plan.street_zoom_f9);

  if (!window) {
    auto made = platform::win32::Window::create_ui(diagnostics::NAME, plan.frame_w, plan.frame_h, 1, false);
    if (!made) {
      line(made.error());
      return {1, {}};
    }
    window = std::move(*made);
  }
  window->set_frame_size(plan.frame_w, plan.frame_h);
  window->trace_transition(route);
  if (shell::mods_glue::wants_wheel(&mod_glue)) window->enable_wheel();
  window->set_system_cursor(false);
  shell::prefs::enable_store();
  std::optional<game::audio::Audio> sound;
  if (!present(a, "--mute") && shell::prefs::get().sound) {
    auto opened = game::audio::Audio::open(dir, *streams);
    if (opened) sound = std::move(*opened);
    else if (auto said = platform::audio::device::no_sound_line(opened.error()); !said.empty()) line(said);
  }

  game::loop::main_loop::Start start;
  start.dir = dir;
  start.art = &*art;
  start.args = std::move(args);
  start.session = std::move(*running);
  start.window = &*window;
  start.frame_w = plan.frame_w, start.frame_h = plan.frame_h;
  start.ui_w = plan.ui_w, start.ui_h = plan.ui_h;
  start.k = plan.k;
  start.small_portraits = plan.small_portraits;
  start.headless = headless;
  start.audio = std::move(sound);
  start.mods = &mod_glue;
  auto ended = calls.play(std::move(start));
  return {ended.status, std::move(ended.restart)};
}

}  // namespace

int run(std::vector<std::string> args) {
  if (present(args, "--help")) {
    const std::string text = options::help_text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return 0;
  }
  if (present(args, "--version")) {
    out_line(diagnostics::version_line(diagnostics::NAME, diagnostics::VERSION, diagnostics::BUILD));
    return 0;
  }
  if (present(args, "--mods-supported")) {
    out_line("mods-supported: yes");
    return 0;
  }
  // A command line the program cannot carry out as given ends here, before
  // anything is read or shown; a restart's arguments are the program's own.
  if (auto wrong = options::check(args)) {
    line("tolvane: " + *wrong);
    return 1;
  }
  // The mod layer, with the user's profile, and its glue for the whole run.
  mods::manager::Manager mod_layer(mods::manager::from_env());
  game::shell::mods_glue::Glue mod_glue{&mod_layer};
  std::optional<platform::win32::Window> window;
  // Kept from one game to the next, as the played game keeps it.
  const sim::world::SharedBudgets budgets = std::make_shared<sim::world::OrderBudgets>();
  const sim::world::SharedCrtStreams streams = std::make_shared<sim::world::CrtStreams>();
  for (;;) {
    Pass pass = start_up(std::move(args), window, budgets, streams, mod_glue);
    if (!pass.restart) return pass.status;
    args = std::move(*pass.restart);
  }
}

int main(int argc, char** argv) {
  game::shell::install_panic_handler();
  std::vector<std::string> args(argv, argv + argc);
  game::shell::allow_crash_box(diagnostics::show_message_boxes(args));
  if (diagnostics::show_message_boxes(args)) base::set_not_built_hook(&box_not_built);
  return run(std::move(args));
}

}  // namespace app
