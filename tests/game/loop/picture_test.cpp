// Picture mode: the stages before the picture, the picture written and its
// report lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/shell/edition.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/headless.hpp"
#include "game/loop/main_loop.hpp"
#include "game/loop/render.hpp"
#include "game/session/small_session.hpp"
#include "game/session/hof_calls.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "support/scoped.hpp"
#include "support/org_double.hpp"
#include "support/street_host.hpp"
#include "support/synth_install.hpp"
#include "support/call_line.hpp"
#include "synth/cities.hpp"

namespace {

using Lines = std::vector<std::string>;

struct Picture : ::testing::Test {
  test_support::TempDir tmp;
  game::gfx::Art art;
  game::loop::main_loop::Start st;
  game::loop::Ui ui;
  test_support::CallLog rec;
  test_support::OrgDouble* org = nullptr;
  Lines lines;
  game::loop::headless::Print print = [this](std::string_view l) { lines.emplace_back(l); };

  Picture() {
    st.art = &art;
    st.frame_w = 800, st.frame_h = 600;
    st.session.path = "saves/Week 3.sav";
    st.session.world = test_support::tile_world(40, 32);
    org = test_support::install_organiser(ui, rec.calls);
    ui.plan_view = game::loop::PlanView{4, 45, 792, 530, 0, 0};
  }
  std::string target() const { return (tmp / "shot.png").string(); }
  std::expected<void, std::string> picture(std::vector<std::string> extra) {
    st.args = {"tolvane", "--png", target()};
    st.args.insert(st.args.end(), extra.begin(), extra.end());
    lines.clear();
    rec.take();
    return game::loop::headless::picture(st, ui, target(), print);
  }
};

TEST_F(Picture, ThePlanAtAScrollWithItsReportLines) {
  // A gang's hood in the street and a car on a 40 by 32 city.
  st.session.world = test_support::tile_world(40, 32);
  const auto gang = plan_fx::add_gang(st.session.world, 0);
  plan_fx::member(st.session.world, plan_fx::Class::Hood, gang, "t1c", 1, 2);
  test_support::put(st.session.world, plan_fx::Class::Car, 0, 3, 3, 95, 0, false);
  ASSERT_TRUE(picture({"--at", "300,-5000"}));
  EXPECT_TRUE(ui.png_run);
  EXPECT_EQ(ui.plan_view.off_x, 300);
  EXPECT_EQ(ui.plan_view.off_y, -288);  // held within the plan's margins
  EXPECT_TRUE(std::filesystem::exists(target()));
  EXPECT_EQ(lines, Lines{"saves/Week 3.sav -> " + target() +
                         ": week ?, 3 people / vehicles on the map, view at 300,-288"});  // with the gang's own
  // No installation: the street view cannot be made and the plan stays.
  EXPECT_FALSE(ui.view.street.present());
}

TEST_F(Picture, RooftopAndStreetLines) {
  game::loop::RoofState roof;
  roof.screen = game::loop::popups::Place{4, 45, 793, 531};
  roof.origin_x = 100, roof.origin_y = 40;
  ui.view.roof.open(roof);
  ASSERT_TRUE(picture({}));
  ASSERT_EQ(lines.size(), 2u);
  // The view's size rounded down to even: (100 + 396) / 20, (40 + 265) / 20.
  EXPECT_EQ(lines[1], "rooftop view: scroll 100,40, centre tile 24,15, label None");

  // A street view made before (the installation's is not there to remake it).
  ui.view.roof.take();
  test_support::open_bare_street(ui, st.session);
  ui.view.street.zoom_at(art, 6, 792, 530, 396, 265, st.session);
  ui.view.street.set_origin(1000, 500);
  ui.in_street = true;
  ASSERT_TRUE(picture({}));
  ASSERT_EQ(lines.size(), 2u);
  const auto i = ui.view.street.info();
  ASSERT_EQ(std::pair(i.origin_x, i.origin_y), std::pair(1000, 500));
  const game::loop::main_loop::Tile t = game::loop::main_loop::centre_tile(1000 + i.size_w / 2, 500 + i.size_h / 2, false);
  EXPECT_EQ(lines[1], base::cat("street view: centre tile ", t.x, ",", t.y, " zoom 1.5x"));
}

// The street alone, on the synthetic installation: made at the frame's
// size, centred on the tile asked, cut and turned as asked.
struct StreetPicture : test_support::InstallSuite<StreetPicture> {
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  test_support::TempDir tmp;
  game::gfx::Art art;
  game::loop::main_loop::Start st;
  game::loop::Ui ui;
  Lines lines;
  game::loop::headless::Print print = [this](std::string_view l) { lines.emplace_back(l); };

  StreetPicture() {
    st.art = &art;
    st.frame_w = 800, st.frame_h = 600;
    st.session.world = test_support::tile_world(10, 10);
  }
  std::string target() const { return (tmp / "shot.png").string(); }
  std::expected<void, std::string> picture(const formats::GameDir& dir, std::vector<std::string> extra) {
    st.dir = dir;
    st.args = {"tolvane", "--png", target()};
    st.args.insert(st.args.end(), extra.begin(), extra.end());
    lines.clear();
    return game::loop::headless::picture(st, ui, target(), print);
  }
};

TEST_F(StreetPicture, TheStreetAlone) {
  ASSERT_TRUE(picture(formats::GameDir::from_root(dir_->path()), {"--view", "street", "--at", "2,3", "--cut", "--flip"}));
  ASSERT_TRUE(ui.view.street.present());
  const auto i = ui.view.street.info();
  EXPECT_EQ(i.screen, (game::loop::popups::Place{0, 0, 800, 600}));
  EXPECT_TRUE(i.mirrored);
  EXPECT_EQ(i.zoom, std::int32_t(game::shell::edition::street_zoom_now()));
  EXPECT_TRUE(ui.view.street.window()->centre_draw);
  EXPECT_FALSE(ui.view.street.window()->centre_enable);  // --cut
  // Centred on tile (2, 3): its middle is the view's centre.
  EXPECT_EQ(ui.view.street.window()->view.centre_world(), (std::pair<std::int32_t, std::int32_t>{240, 336}));
  EXPECT_EQ(lines, Lines{base::cat("street view -> ", target(), ": scroll ", i.origin_x, ",", i.origin_y)});
  EXPECT_TRUE(std::filesystem::exists(target()));

  // An installation without the street's art: its error, and no picture.
  std::filesystem::remove(target());
  test_support::TempDir empty;
  game::loop::Ui none;
  st.dir = formats::GameDir::from_root(empty.path());
  auto failed = game::loop::headless::picture(st, none, target(), print);
  ASSERT_FALSE(failed);
  EXPECT_FALSE(failed.error().empty());
  EXPECT_FALSE(std::filesystem::exists(target()));
}

// The weeks of the small world, from its week 24.
void small_weeks(game::session::Session& s) {
  const auto path = s.path;
  s = game_fx::small_session();
  s.path = path;
  s.world.week = 24;
}

TEST_F(Picture, WeeksThenTicksOrTheWeekBox) {
  game_fx::HofCalls hof;
  small_weeks(st.session);
  game_fx::Reports reports{st.session};
  ASSERT_TRUE(picture({"--weeks", "2"}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Week 25 has ended. (80 steps, 11 not reproduced yet)");
  EXPECT_EQ(lines[1], "Week 26 has ended. (80 steps, 11 not reproduced yet)");
  EXPECT_EQ(lines[2], "saves/Week 3.sav -> " + target() + ": week 26, 5 people / vehicles on the map, view at 0,0");
  EXPECT_EQ(reports.turns(), 2);
  EXPECT_FALSE(st.session.week_box);

  ASSERT_TRUE(picture({"--week-box"}));  // the week ends once; its box stays open
  EXPECT_EQ(hof.calls, 3);
  EXPECT_TRUE(st.session.week_box);
  st.session.week_box.reset();
  ASSERT_TRUE(picture({"--week-box", "--ticks", "0"}));  // a usable --ticks: no week box
  EXPECT_EQ(hof.calls, 3);
  EXPECT_FALSE(st.session.week_box);

  // No rival in a stance toward the player: the game ends, its line once,
  // then the picture.
  for (std::uint32_t i = 0; i < 4; ++i)
    for (std::uint32_t j = 0; j < 4; ++j) game_fx::gang(st.session.world, i).stance[j] = 0;
  ASSERT_TRUE(picture({"--weeks", "3"}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Game over (ending 2).");
  EXPECT_TRUE(std::filesystem::exists(target()));
}

// "--processing" runs a loaded game's pending processing steps before the
// picture, as the window's loop does first; without it they stay pending.
TEST_F(Picture, ProcessingRunsThePendingStepsFirst) {
  small_weeks(st.session);
  game_fx::Reports reports{st.session};
  st.session.processing_pending = true;
  ASSERT_TRUE(picture({}));
  EXPECT_TRUE(reports.seen.empty());
  EXPECT_TRUE(st.session.processing_pending);
  ASSERT_TRUE(picture({"--processing"}));
  EXPECT_EQ(reports.steps(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));  // four gang slots or fewer
  EXPECT_FALSE(st.session.processing_pending);
  ASSERT_TRUE(picture({"--processing"}));  // nothing pending: nothing runs
  EXPECT_EQ(reports.seen.size(), 8u);
}

TEST_F(Picture, TheOrganiserShownByTheSizeSetting) {
  // An 800 x 600 organiser at (100, 50) of a black 1000 x 700 frame.
  game::gfx::Frame f(1000, 700);
  f.fill(100, 50, 800, 600, 0x808080);
  org->organiser = true;
  org->org_place_answer = std::pair{100, 50};
  const std::uint32_t kept = game::shell::edition::ORGANISER_SIZE.load();
  struct Case {
    std::uint32_t setting;
    std::optional<platform::display::Rect> shown;
  } cases[] = {
      {1, std::nullopt},                                   // original: the whole frame
      {2, platform::display::Rect{72, 50, 857, 600}},      // enlarged, as far as the frame allows
      {3, platform::display::Rect{100, 50, 800, 600}},     // fill
  };
  for (const Case& c : cases) {
    game::shell::edition::ORGANISER_SIZE.store(c.setting);
    EXPECT_EQ(game::loop::presented_view(ui, f), c.shown) << c.setting;
  }
  game::shell::edition::ORGANISER_SIZE.store(kept);
}

TEST_F(Picture, AnUnwritablePictureIsAnErrorNamingThePath) {
  const std::string bad = (tmp / "no-such-dir" / "shot.png").string();
  st.args = {"tolvane", "--png", bad};
  auto failed = game::loop::headless::picture(st, ui, bad, print);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().rfind(bad + ": ", 0), 0u) << failed.error();
  EXPECT_TRUE(lines.empty());
}

}  // namespace
