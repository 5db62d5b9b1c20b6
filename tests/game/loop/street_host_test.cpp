// The loop's street view: the frame the loop composes, and the scripted
// steps that pick a lieutenant's man on the street and send him off with
// the orders column.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>

#include "base/text.hpp"
#include "formats/save/write.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/headless.hpp"
#include "game/loop/render.hpp"
#include "game/loop/scripted.hpp"
#include "game/loop/views.hpp"
#include "game/session/session.hpp"
#include "game/views/street/orders_column.hpp"
#include "game/windows/status.hpp"
#include "game/ui/uiscale.hpp"
#include "support/street_host.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"
#include "synth/save.hpp"

namespace {


struct StreetLoop : test_support::StreetSuite<StreetLoop> {
  std::vector<std::string> lines;

  void SetUp() override {
    StreetSuite::SetUp();
    if (HasFatalFailure()) return;
    ui.double_click.interval_ms = 500;
    ASSERT_TRUE(game::loop::street_view(game, *art, *s, ui, 800, 600));
    ui.in_street = true;
  }
  void run(std::vector<std::string> args, game::gfx::Frame& f) {
    args.insert(args.begin(), "tolvane");
    game::loop::scripted::Run r{args, *s, *art, ui, 800, 600, 1, [this](std::string_view l) { lines.emplace_back(l); },
                                &f, {}, &game};
    ASSERT_TRUE(game::loop::scripted::run_all(r));
  }
};

TEST_F(StreetLoop, TheLoopsFrameShowsTheStreetAtItsPlace) {
  const auto info = ui.view.street.info();
  EXPECT_EQ(info.screen.x, 4);
  EXPECT_GT(info.screen.y, 0);
  game::gfx::Frame f(800, 600);
  game::loop::render(f, *art, *s, ui, {});
  // The same street drawn alone into a frame of its own.
  game::loop::view::Street alone;
  ASSERT_TRUE(alone.make(game, *s, info.screen.w, info.screen.h));
  alone.place(info.screen.x, info.screen.y);
  alone.centre_on(*s, 0, 0);
  const auto st = ui.view.street.info();
  alone.zoom_at(*art, st.zoom, info.screen.w, info.screen.h, info.screen.w / 2, info.screen.h / 2, *s);
  alone.set_origin(st.origin_x, st.origin_y);
  game::gfx::Frame g(800, 600);
  alone.render(g, *art, *s, false);
  std::size_t differ = 0;
  // Below the street's first row, which the toolbar overlaps at the right.
  for (std::int32_t y = info.screen.y + 1; y < info.screen.y + info.screen.h; ++y)
    for (std::int32_t x = info.screen.x; x < info.screen.x + info.screen.w; ++x)
      if (f.pixels[std::size_t(y) * 800 + std::size_t(x)] != g.pixels[std::size_t(y) * 800 + std::size_t(x)]) ++differ;
  EXPECT_EQ(differ, 0u);
  // The toolbar is drawn over the top.
  const std::ptrdiff_t top = std::ptrdiff_t(info.screen.y + 1) * 800;
  EXPECT_FALSE(std::equal(f.pixels.begin(), f.pixels.begin() + top, g.pixels.begin()));
}

// The fine position of a person.
std::pair<std::int32_t, std::int32_t> fine(const sim::world::World& w, sim::world::object::ObjId p) {
  const auto* e = w.obj(p).data.entity();
  return {e->pos.x * 96 + std::int8_t(e->pos.sx), e->pos.y * 96 + std::int8_t(e->pos.sy)};
}

TEST_F(StreetLoop, ALieutenantsManSentOffWithGoTo) {
  game::gfx::Frame f(800, 600);
  run({"--in-street", "--select-lieutenant", "1"}, f);
  ASSERT_FALSE(lines.empty());
  std::smatch m;
  const std::string said = lines.back();
  ASSERT_TRUE(std::regex_search(said, m, std::regex("hood #([0-9]+) clicked at ([0-9]+),([0-9]+); selected 1, order column open")))
      << said;
  const auto man = static_cast<sim::world::object::ObjId>(std::stoul(m[1]));
  const std::int32_t px = std::stoi(m[2]), py = std::stoi(m[3]);
  const auto picked = ui.view.street.picked();
  ASSERT_EQ(picked, (std::vector<std::uint32_t>{man}));
  // The column opened at the press, kept inside the street's area; Go to is
  // its fourth button. The place: a street tile 8 tiles away.
  const auto area = ui.view.street.info().screen;
  const std::int32_t cx = std::clamp(px, area.x, area.x + area.w - 30), cy = std::clamp(py, area.y, area.y + area.h - 140);
  std::pair<std::int32_t, std::int32_t> go{cx + 10, cy + 4 + 22 * 3 + 8};
  ASSERT_EQ(ui.view.street.column_hit(go.first, go.second, false), 416);
  const auto [mx, my] = fine(s->world, man);
  const std::int32_t tx = (mx / 96 + 8) / 5 * 5 + 4, ty = my / 96;  // a street column to the east
  const std::int32_t a = tx * 96 + 48, b = ty * 96 + 48;
  const auto st = ui.view.street.info();
  auto [wx, wy] = ui.view.street.to_screen(a + b - st.origin_x, (b - a) / 2 - st.origin_y - 48);
  lines.clear();
  run({"--in-street", "--click", std::to_string(go.first) + "," + std::to_string(go.second) + ";" + std::to_string(wx) +
                                    "," + std::to_string(wy)},
      f);
  EXPECT_EQ(ui.title_text, "Go to / Flee order given to 1 squad(s)");
  // The man's squad took a go-to order for that place (the street next to
  // it when the place is no street); the squad's gangster may be a new
  // object made from the hood.
  std::optional<sim::world::object::ObjId> taker;
  for (sim::world::object::ObjId id = 0; id < s->world.objects.size(); ++id) {
    const auto* p = s->world.obj(id).data.part<formats::save::objects::person::Person>();
    if (!p || !p->route || p->route->head.order_type != 0 || s->world.is_dead(id)) continue;
    const auto& at = p->route->head.pos_14;
    if (std::abs(at.x - tx) <= 1 && std::abs(at.y - ty) <= 1) taker = id;
  }
  ASSERT_TRUE(taker);
  // The hood himself went to the graveyard row when the squad was made.
  const auto& graveyard = s->world.lists.rows[11];
  EXPECT_NE(std::find(graveyard.begin(), graveyard.end(), man), graveyard.end());
  (void)mx, (void)my, (void)a, (void)b;
}

// A rival found where the street shows him: his line names him, his class
// and gang and the frame point pressed; a lieutenant's man likewise.
TEST_F(StreetLoop, PeopleFoundOnTheStreetAreNamedWithTheirPoint) {
  game::gfx::Frame f(800, 600);
  run({"--in-street", "--select-lieutenant", "+1"}, f);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(std::regex_match(lines.back(), std::regex("lieutenant 1: hood #[0-9]+ clicked at [0-9]+,[0-9]+; selected 1, order column open")))
      << lines.back();
  // A rival gang's man on the map, the first the street shows.
  const std::uint32_t own = game::loop::player_gang_number(*s);
  std::smatch m;
  std::string said;
  for (sim::world::object::ObjId id = 0; id < s->world.objects.size() && said.empty(); ++id) {
    const std::uint32_t g = game::views::street::f84(s->world, id) & 0x1F;
    if (g == 0 || g == own || game::views::street::kind(s->world, id) != 0x1d || !game::loop::street_point(s->world, id))
      continue;
    lines.clear();
    run({"--in-street", "--target-hood", base::cat("+", id)}, f);
    if (!lines.empty() && lines.back().find("none on the street") == std::string::npos) said = lines.back();
  }
  ASSERT_TRUE(std::regex_match(said, m,
                               std::regex("target hood #([0-9]+) \"(.+)\" \\(class 0x1d, gang ([0-9]+)\\) at [0-9]+,[0-9]+")))
      << said;
  const auto named = sim::world::object::ObjId(std::stoul(m[1]));
  EXPECT_EQ(m[2].str(), base::trim(game::windows::person_popup::title(s->world, named)));
  EXPECT_NE(std::stoul(m[3]), game::loop::player_gang_number(*s));
}

}  // namespace
