// The floating windows against the committed pictures (tests/data/windows),
// pixel for pixel, through the program's picture mode on the synthetic
// installation's standard save, and the same windows opened by clicks in a
// real window on a virtual screen. TOLVANE_REMAKE_GOLDEN=1 writes the
// pictures anew.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "game/gfx/art.hpp"
#include "game/loop/render.hpp"
#include "game/loop/views.hpp"
#include "game/loop/wins/popups.hpp"
#include "game/org_art/org_art.hpp"
#include "game/shell/mods_glue.hpp"
#include "game/shell/names.hpp"
#include "game/ui/portrait.hpp"
#include "game/ui/uiscale.hpp"
#include "game/windows/popups.hpp"
#include "platform/display/layout.hpp"
#include "platform/display/settings.hpp"
#include "platform/png.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/saved_city.hpp"
#include "support/stored_png.hpp"
#include "support/synth_install.hpp"
#include "support/xvfb.hpp"
#include "synth/cities.hpp"
#include "synth/save.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

// The run's synthetic installation (read only) and its standard save, as
// synth_saves writes Standard.01.
struct Standard : test_support::NewUser {
  test_support::SuiteInstall game;
  fs::path save = home / "Standard.01";
  Standard() {
    synth::SaveSpec spec{4, 8, 6, true, 1};
    spec.started = true;
    auto bytes = synth::save_bytes(spec);
    EXPECT_TRUE(bytes);
    if (bytes)
      std::ofstream(save, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  }
  // The full synthetic city, written on first use.
  fs::path full() const {
    const fs::path p = home / "full-40x32.sav";
    if (!fs::exists(p)) test_support::write_city(p, "full-40x32.sav", test_support::CityExt::None);
    return p;
  }
  // A synthetic city of the manifest as synth_city writes it (with its
  // extension records), on first use.
  fs::path city(std::string_view file) const {
    const fs::path p = home / std::string(file);
    if (!fs::exists(p)) test_support::write_city(p, std::string(file), test_support::CityExt::Records);
    return p;
  }
  // The pictures show the windows alone: the user's profile switches the
  // bottom bar panel off.
  std::vector<std::string> game_env() const {
    auto e = env();
    const fs::path mods = home.path() / "mods";
    fs::create_directories(mods);
    std::ofstream(mods / "default.profile") << "bottomhud = off\n";
    e.push_back("TOL_VANE_MODS_DIR=" + mods.string());
    e.push_back("TOLVANE_GAME_DIR=" + game.path().string());
    e.push_back(std::string("TOLVANE_XTX_KEY=") + std::string(synth::XTX_KEY_TEXT));
    e.push_back(std::string("TOLVANE_XTX_TAIL=") + std::string(synth::XTX_TAIL_TEXT));
    return e;
  }
  Ran run(const std::vector<std::string>& args) const { return test_support::run_exe(args, game_env(), home.path()); }
};

TEST(WindowPictures, PictureModeOfTheStandardSave) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Standard st;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;    // a line the run prints about the window
    bool full = false;   // on the full city rather than the standard save
    const char* city = nullptr;  // or on this synthetic city
  };
  const Case cases[] = {
      {"building_controlled", {"--building", "auto-controlled", "--building-buttons"},
       "header \"Nobody knows who runs this place.\""},
      {"building_plain", {"--building", "auto-plain"}, "body \"Nothing here to run, boss.\""},
      {"message_log", {"--demo-msg", "--log", "0"}, nullptr},
      {"legend_types", {"--keys", "45", "--overlay", "types"}, "legend Types "},
      {"legend_controlled", {"--keys", "45", "--overlay", "controlled"}, "legend Controlled gang 0: "},
      {"tooltip_toolbar", {"--hover", "40,32"}, "tooltip at 40,32: Some(\"Help: click what\\nyou want explained\")"},
      // The toolbar's help button, the street (its page), the button again
      // and the help window itself.
      {"help_window", {"--click", "40,32;400,300;40,32;200,125"}, nullptr},
      {"popup_strip", {"--in-street", "--popup", "1"}, "popup for #1: true", true},
      {"popup_no_strip", {"--in-street", "--popup", "1", "--no-popup-strip"}, "popup for #1: true", true},
      // A right click on the picture of one of the player's hoods opens his
      // abilities; the popup is drawn as in PopupAbilitiesInProcess.
      {"popup_abilities_run",
       {"--in-street", "--popup", "575", "--right-click", "80,120"},
       "right click 80,120: a popup",
       true},
      // The toolbar's tagged list button once the week's processing has
      // given the gang's men their orders.
      {"tagged_list", {"--processing", "--click", "160,32"}, nullptr, true},
      // The question box of the merger city's pending offer, on the first frame.
      {"merger_box", {}, nullptr, false, "merger-40x32.sav"},
      // The frame's close box asks whether to quit; the end of the week
      // says so in its box.
      {"quit_box", {"--click", "14,11"}, nullptr, true},
      {"week_box", {"--week-box"}, nullptr, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const fs::path png = st.home / (std::string(k.name) + ".png");
    const fs::path save = k.city ? st.city(k.city) : k.full ? st.full() : st.save;
    std::vector<std::string> args = {"--save", save.string(), "--png", png.string(),
                                     "--mute", "--no-video"};
    args.insert(args.end(), k.args.begin(), k.args.end());
    const Ran r = st.run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    if (k.says) {
      EXPECT_NE(r.out.find(k.says), std::string::npos) << r.out;
    }
    test_support::golden::check(png, test_support::golden::area("windows"), k.name, st.home.path());
  }
}

// The paused street of the full synthetic city in a full-screen window of
// the frame's size: a double click on one of the player's hoods opens his
// popup, one on a shop its building window, both by pointer input through
// the X server. The screen then shows what the picture run with --popup and
// --building shows.
TEST(WindowPictures, ClickedOpenInARealWindow) {
  auto xvfb = test_support::find_program("Xvfb");
  auto xwd = test_support::find_program("xwd");
  if (!xvfb || !xwd) GTEST_SKIP() << "Xvfb or xwd is not installed";
  Standard g;
  const fs::path city = g.full();
  constexpr std::int32_t W = 800, H = 600;
  // Hood #575 stands at 727,313 and tile 51,41 (a shop) at 740,470 on the
  // first frame; the pointer starts in the screen's middle.
  constexpr std::pair<std::int32_t, std::int32_t> HOOD{727, 313}, SHOP{740, 470};
  const std::vector<std::string> common = {"--save", city.string(), "--mute", "--no-video", "--paused"};
  // What the window shows with the pointer at `at`, from a picture run.
  auto shown = [&](const char* name, std::pair<std::int32_t, std::int32_t> at, const std::vector<std::string>& more) {
    const fs::path png = g.home / name;
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--png", png.string(), "--in-street", "--processing", "--cursor",
                             std::to_string(at.first) + "," + std::to_string(at.second)});
    args.insert(args.end(), more.begin(), more.end());
    const Ran r = g.run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream f(png, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(f), {}};
    auto frame = test_support::stored_png_pixels(b, W, H);
    EXPECT_TRUE(frame) << name;
    auto none = [](std::string_view) { return std::optional<std::uint32_t>(); };
    const std::vector<std::string> full = {"--fullscreen"};
    const auto settings =
        platform::display::Settings::with_args(platform::display::Settings::from_stored(none), full);
    return frame ? platform::display::shown(*frame, W, H, W, H, settings, false) : std::vector<std::uint32_t>{};
  };
  const auto first = shown("first.png", {W / 2, H / 2}, {});
  const auto opened = shown("opened.png", SHOP, {"--popup", "575", "--building", "51,41"});
  ASSERT_FALSE(first.empty() || opened.empty());
  ASSERT_NE(first, opened);

  test_support::Xvfb x;
  ASSERT_TRUE(x.start(*xvfb, W, H)) << "Xvfb did not start";
  test_support::XInput input;
  ASSERT_TRUE(input.open(x.display)) << "no XTEST input on the virtual screen";
  const std::string file = (g.home / "shot.xwd").string();
  auto screen_is = [&](const std::vector<std::uint32_t>& want, std::chrono::milliseconds within) {
    return test_support::screen_shows(*xwd, x.display, file, W, H, want, within);
  };
  std::string result;
  std::atomic<bool> done{false};
  std::thread player([&] {
    // The game starts in the organiser: O closes it (sent until the
    // street shows, the window being there) and the week's processing runs.
    constexpr std::uint8_t O = 32;
    bool street = false;
    const bool moved = input.move(W / 2, H / 2);
    for (int n = 0; n < 10 && moved && !street; ++n) street = input.key(O, 40) && screen_is(first, std::chrono::seconds(2));
    if (!moved) {
      result = "the pointer did not move";
    } else if (!street) {
      result = "the first frame is not the picture run's";
    } else {
      // Two presses within the double-click time; the next double click
      // waits until the last one's latch has passed (four times that time).
      // The hood's selection line stays in the title bar for four seconds.
      // On a busy machine the shop's first double click may still fall in
      // the latch: it is given once more (a second one changes nothing).
      const auto twice = [&](std::pair<std::int32_t, std::int32_t> at) {
        for (int n = 0; n < 2; ++n) input.click(at.first, at.second, 40);
      };
      twice(HOOD);
      std::this_thread::sleep_for(std::chrono::milliseconds(2100));
      twice(SHOP);
      if (!screen_is(opened, std::chrono::seconds(4))) {
        twice(SHOP);
        if (!screen_is(opened, std::chrono::seconds(6))) result = "the screen does not show the picture run's windows";
      }
    }
    done = true;
  });
  const std::vector<std::string> live = {"--fullscreen", "--no-intro", "--no-message-box"};
  std::vector<std::string> args = common;
  args.insert(args.end(), live.begin(), live.end());
  const Ran r = test_support::run_exe(args, test_support::on_display(g.game_env(), x.display), g.home.path(),
                                      std::function<bool(const Ran&)>([&](const Ran&) { return done.load(); }));
  player.join();
  EXPECT_EQ(result, "") << r.err;
}

// The full synthetic city loaded in-process with the real views on its
// street, for the pictures no run option shows.
struct InProcess {
  Standard st;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  game::windows::person_popup::StripGuard strip;
  formats::GameDir dir = formats::GameDir::from_root(st.game.path());
  // The installation's executable texts and organiser art, as start-up
  // registers them, whatever installation an earlier test left in force.
  game::org_art::ScopedInstall install{dir};
  // The installation's portraits, as start-up reads them, whatever an
  // earlier test of the process left in their holders; none after.
  struct Portraits {
    explicit Portraits(const formats::GameDir& d) {
      clear();
      game::ui::portrait::init(d);
    }
    ~Portraits() { clear(); }
    static void clear() {
      game::ui::portrait::HEADS.reset();
      game::ui::portrait::HATLESS.reset();
      game::ui::portrait::SEPIA.reset();
    }
  } portraits{dir};
  std::expected<game::gfx::Art, std::string> art = game::gfx::Art::load(dir);
  std::expected<game::session::Session, std::string> s = game::session::Session::load(dir, st.full().string());
  game::loop::Ui ui;
  game::gfx::Frame f{800, 600};

  bool ready() {
    EXPECT_TRUE(art) << art.error();
    EXPECT_TRUE(s) << s.error();
    if (!art || !s) return false;
    game::ui::uiscale::set_scale(1);
    // The names, as start-up loads them (once for the process), and the
    // popups' strip on, as without --no-popup-strip.
    game::shell::names::init(dir);
    game::windows::person_popup::set_strip(true);
    ui.screen_w = 800, ui.screen_h = 600;
    if (!game::loop::street_view(dir, *art, *s, ui, 800, 600)) return false;
    ui.in_street = true;
    return true;
  }
  void draw() { game::loop::render(f, *art, *s, ui, {}); }
  void check(const std::string& name) {
    const fs::path png = st.home / (name + ".png");
    const auto bytes = platform::png::encode(f.pixels, f.width, f.height);
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    test_support::golden::check(png, test_support::golden::area("windows"), name, st.home.path());
  }
};

// The popup of one of the player's hoods (#575) with his abilities, which a
// right click on its picture opens.
TEST(WindowPictures, PopupAbilitiesInProcess) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  InProcess p;
  ASSERT_TRUE(p.ready());
  ASSERT_TRUE(game::loop::wins::open_popup(p.ui.windows, p.ui.view.street, *p.s, *p.art, 575, {}, 800, 600));
  p.draw();
  const auto closed = p.f.pixels;
  ASSERT_TRUE(game::loop::wins::right_click_popups(p.ui.windows, *p.s, 80, 120));
  p.draw();
  EXPECT_NE(p.f.pixels, closed);
  p.check("popup_abilities");
}

// The bottom HUD's portrait of one of the player's hoods (#575), drawn by
// the real views with a panel double for the mod layer's panel.
struct PanelDouble final : game::shell::mods_glue::Hud {
  bool active() const override { return true; }
  std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t w, std::int32_t h) const override {
    return {w - 182, h - 93};
  }
};

TEST(WindowPictures, HudPortraitInProcess) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  InProcess p;
  PanelDouble panel;
  game::shell::mods_glue::Glue glue{nullptr, &panel};
  p.ui.mods = &glue;
  ASSERT_TRUE(p.ready());
  p.ui.plan_press = game::loop::PlanPress{1, 575, 0, 0, 0};
  p.draw();
  EXPECT_TRUE(p.ui.hud_portrait);
  p.check("hud_portrait");
}

}  // namespace
