// The city plan and the rooftop view of the synthetic cities against the
// committed pictures (tests/data/plan, tests/data/rooftop), pixel for pixel:
// through the program's picture mode after some street ticks (in the
// areas' picture_mode folders), the plan reached from the street view by
// its key, once per overlay, with the people and an area, on the
// eight-gang city too; and drawn in process. TOLVANE_REMAKE_GOLDEN=1 writes
// them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "formats/save/write.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/session/session.hpp"
#include "game/ui/cursor.hpp"
#include "game/ui/toolbar.hpp"
#include "game/views/plan/markers.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan.hpp"
#include "game/views/rooftop/art.hpp"
#include "game/views/rooftop/roof.hpp"
#include "platform/png.hpp"
#include "sim/map/plan_overlay.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/week/access.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

using test_support::golden::have_pil;

void check(const fs::path& png, const char* area, const std::string& name, const fs::path& scratch) {
  test_support::golden::check(png, test_support::golden::area(area), name, scratch);
}

struct Cities : test_support::WithGame {
  fs::path city(std::string_view file) const {
    const fs::path p = home / "cities" / std::string(file);
    if (fs::exists(p)) return p;
    const auto* m = synth::manifest_of(file);
    EXPECT_TRUE(m) << file;
    auto save = synth::make_city(m->spec);
    auto bytes = formats::save::write::save_file(*save, std::nullopt);
    EXPECT_TRUE(bytes);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    return p;
  }
  // The optimised build's program when there is one: the runs play street ticks.
  Ran run(const std::vector<std::string>& args) const {
    return test_support::run_program(test_support::fast_program(), args, env(), home.path());
  }
};

TEST(PlanPictures, PictureModeOfTheSyntheticCities) {
  if (!have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Cities c;
  struct Case {
    const char* area;
    const char* name;
    const char* city;
    std::vector<std::string> args;
    const char* ticks = "600";
  };
  const std::vector<std::string> roof = {"--in-rooftop", "--roof-at", "60,50"};
  auto with = [](std::vector<std::string> a, std::initializer_list<std::string> b) {
    a.insert(a.end(), b);
    return a;
  };
  // A game starts in the street view; the plan key turns to the plan,
  // centred where the street view was.
  const std::vector<std::string> plan = {"--keys", "0x2D"};
  // A drag over the player's headquarters and the block south of it, where
  // his gang is present, paints them into the lieutenant's area: on the plan
  // after the plan key (a play script keeps that order), and on the rooftop
  // view, which opens at the headquarters.
  const fs::path lt_script = c.home / "lieutenant_area.txt";
  std::ofstream(lt_script) << "keys 0x2D\ndrag 330,250:470,380\n";
  const Case cases[] = {
      {"plan/picture_mode", "plan_full_40x32", "full-40x32.sav", plan},
      {"plan/picture_mode", "plan_land", "full-40x32.sav", with(plan, {"--overlay", "land"})},
      {"plan/picture_mode", "plan_territory", "full-40x32.sav", with(plan, {"--overlay", "territory"})},
      {"plan/picture_mode", "plan_security", "full-40x32.sav", with(plan, {"--overlay", "security"})},
      {"plan/picture_mode", "plan_hostility", "full-40x32.sav", with(plan, {"--overlay", "hostility"})},
      {"plan/picture_mode", "plan_crime", "full-40x32.sav", with(plan, {"--overlay", "crime"})},
      {"plan/picture_mode", "plan_lieutenant", "full-40x32.sav",
       {"--overlay", "lieutenant", "--lieutenant", "1", "--script", lt_script.string()}},
      {"plan/picture_mode", "plan_controlled", "full-40x32.sav", with(plan, {"--overlay", "controlled"})},
      {"plan/picture_mode", "plan_types", "full-40x32.sav", with(plan, {"--overlay", "types", "--biz-type", "1"})},
      // The violent city once its squads have fought and burnt.
      {"plan/picture_mode", "plan_events", "violent-40x32.sav", with(plan, {"--overlay", "events"}), "3000"},
      {"plan/picture_mode", "plan_full_80x64", "full-80x64.sav", with(plan, {"--overlay", "territory", "--people"})},
      {"rooftop/picture_mode", "roof_full_40x32", "full-40x32.sav", roof},
      {"rooftop/picture_mode", "roof_lieutenant_area", "full-40x32.sav",
       {"--in-rooftop", "--overlay", "lieutenant", "--lieutenant", "1", "--drag", "300,250:500,400"}},
      {"rooftop/picture_mode", "roof_full_80x64", "full-80x64.sav", with(roof, {"--overlay", "territory"})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const fs::path png = c.home / (std::string(k.name) + ".png");
    std::vector<std::string> args = {"--save", c.city(k.city).string(), "--ticks", k.ticks, "--png", png.string()};
    args.insert(args.end(), k.args.begin(), k.args.end());
    const Ran r = c.run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    check(png, k.area, k.name, c.home.path());
  }
}

// The plan and the rooftop view drawn in-process in the main view's frame
// with its toolbar and the pointer, as the loop composes them.
struct Drawn {
  test_support::SuiteInstall in;
  formats::GameDir game = formats::GameDir::from_root(in.path());
  game::gfx::Art art;
  test_support::TempDir dir;
  Drawn() {
    auto a = game::gfx::Art::load(game);
    EXPECT_TRUE(a) << a.error();
    if (a) art = std::move(*a);
    game::views::rooftop::init(game);
  }
  static sim::world::World city(synth::CitySize size) {
    auto save = synth::make_city({synth::CityLevel::Full, size});
    EXPECT_TRUE(save);
    auto w = sim::lifecycle::from_save(std::move(*save), {});
    EXPECT_TRUE(w);
    // The territory edges as a week's pass leaves them, and an area painted
    // for the second lieutenant as a drag over the plan paints it.
    sim::map::plan_overlay::territory_edges(*w);
    game::views::plan::PlanSwitches second;
    game::views::plan::set_lieutenant(second, 1);
    if (auto lt = game::views::plan::selected_lieutenant(*w, second)) game::views::plan::paint_area(*w, *lt, 0, 0, 79, 63);
    return std::move(*w);
  }
  void frame_around(game::gfx::Frame& f, const sim::world::World& w, std::uint8_t kind, std::uint32_t overlays) {
    const auto l = game::ui::toolbar::Layout::make(art, kind, f.width, f.height);
    std::vector<std::int32_t> pressed;
    for (std::uint32_t n = 1; n <= 9; ++n)
      if (overlays & game::views::plan::OVERLAY_BITS[n]) pressed.push_back(n == 6 ? 109 : 107 + std::int32_t(n));
    game::ui::toolbar::draw(f, art, kind, l, "Tolvane", pressed, false, 0, game::ui::toolbar::greyed(w, kind), {});
    game::ui::cursor::draw(f, art, 10, 500, 400);
  }
  void save_and_check(const game::gfx::Frame& f, const char* area, const std::string& name) {
    const auto bytes = platform::png::encode(f.pixels, std::uint32_t(f.width), std::uint32_t(f.height));
    const fs::path png = dir / (name + ".png");
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    check(png, area, name, dir.path());
  }
};

TEST(PlanPictures, PlanAndRooftopInProcess) {
  if (!have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  namespace vp = game::views::plan;
  Drawn d;
  ASSERT_TRUE(game::views::rooftop::art());
  struct Case {
    const char* name;
    std::uint32_t overlay;
  };
  const Case cases[] = {{"plan_full_40x32", 0},  {"plan_land", 1},      {"plan_territory", 2}, {"plan_security", 3},
                        {"plan_hostility", 4},   {"plan_crime", 5},     {"plan_lieutenant", 6}, {"plan_controlled", 7},
                        {"plan_types", 8},       {"plan_events", 9}};
  const sim::world::World w40 = Drawn::city(synth::CitySize::S40x32);
  // Centred on the player's headquarters, where his areas and edges are.
  const auto& hq = sim::week::gang_data(w40, 0).pos_2d0;
  const std::int32_t cx = hq.x * 96 / 15, cy = hq.y * 96 / 15;
  // The same city with an event of each icon in the blocks west and east
  // of the headquarters: a fight, a fire of each kind and a body.
  sim::world::World with_events = w40;
  const std::int32_t hq_block = (hq.y / 5) * w40.city_width() + hq.x / 5;
  const std::pair<std::int32_t, std::uint8_t> events[] = {{-2, 0x40}, {-1, 0x04}, {1, 0x01}, {2, 0x02}};
  for (const auto& [dx, flag] : events) with_events.set_hot_spot(static_cast<std::uint32_t>(hq_block + dx), 12, flag);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const sim::world::World& w = k.overlay == 9 ? with_events : w40;
    vp::PlanSwitches sw;
    vp::set_lieutenant(sw, 1);
    if (k.overlay == 8) vp::set_filter(sw, 1);
    game::gfx::Frame f(800, 600);
    const std::uint32_t set = vp::OVERLAY_BITS[k.overlay];
    vp::View v{4, 45, 792, 551, 0, 0};
    v.centre(cx, cy, w);
    vp::draw(f, d.art, w, v, set, sw, std::nullopt, vp::PlanFocus{});
    d.frame_around(f, w, 1, set);
    d.save_and_check(f, "plan", k.name);
  }
  {
    // The markers and a selected place.
    game::gfx::Frame f(800, 600);
    vp::View v{4, 45, 792, 551, 400, 300};
    const auto ms = vp::markers(w40);
    vp::draw(f, d.art, w40, v, 0, {}, ms, vp::place_at(w40, 500, 400));
    d.frame_around(f, w40, 1, 0);
    d.save_and_check(f, "plan", "plan_markers_place");
  }
  const sim::world::World w80 = Drawn::city(synth::CitySize::S80x64);
  {
    game::gfx::Frame f(800, 600);
    vp::View v{4, 45, 792, 551, 900, 700};
    const auto ms = vp::markers(w80);
    vp::draw(f, d.art, w80, v, vp::OVERLAY_BITS[2], {}, ms, vp::PlanFocus{});
    d.frame_around(f, w80, 1, vp::OVERLAY_BITS[2]);
    d.save_and_check(f, "plan", "plan_full_80x64");
  }
  // The rooftop view, still and with the lieutenant areas and a selection.
  struct Roofs {
    const char* name;
    const sim::world::World* w;
    std::uint32_t overlays;
    bool area;
  };
  const Roofs roofs[] = {{"roof_full_40x32", &w40, 0, false},
                         {"roof_lieutenant_area", &w40, vp::OVERLAY_BITS[6], true},
                         {"roof_full_80x64", &w80, vp::OVERLAY_BITS[2], false}};
  for (const Roofs& k : roofs) {
    SCOPED_TRACE(k.name);
    game::session::Session s;
    vp::set_lieutenant(s.plan_switches, 1);
    s.world = *k.w;
    game::gfx::Frame f(800, 600);
    auto r = game::views::rooftop::Roof::make(4, 45, 792, 551, s.world.city_width(), s.world.city_height());
    r.centre_on(60 * 96, 50 * 96, 0, 0);
    if (k.area) {
      r.area_drag(300, 300);
      r.area_drag(500, 420);
    }
    game::views::rooftop::draw_layers(r, f, d.art, s, k.overlays, vp::Layers{}, 1000);
    d.frame_around(f, s.world, 2, k.overlays);
    d.save_and_check(f, "rooftop", k.name);
  }
}

}  // namespace
