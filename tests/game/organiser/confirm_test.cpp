#include "game/organiser/base/confirm.hpp"

#include <gtest/gtest.h>

#include "formats/tables/exe_news.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "game/session/session.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/week/access.hpp"

namespace game::organiser::confirm {
namespace {

void name(formats::save::objects::person::Name14& f, std::string_view n) {
  f = {};
  for (std::size_t i = 0; i < n.size() && i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(n[i]);
}

// Four gangs whose leaders are called A, B, C and D, the player in `player`.
sim::world::World four(std::uint8_t player) {
  sim::world::World w;
  for (std::uint8_t i = 0; i < 4; ++i) {
    plan_fx::add_gang(w, i);
    auto& g = sim::week::gang_data_mut(w, i);
    name(g.second_name, std::string(1, static_cast<char>('A' + i)));
    name(g.nick_name, "n");
  }
  w.player_gang = player;
  w.week = 3;
  return w;
}

void stance(sim::world::World& w, std::uint32_t slot, std::uint8_t player, std::uint8_t old_s, std::uint8_t new_s) {
  auto& g = sim::week::gang_data_mut(w, slot);
  g.last_stance[player] = old_s;
  g.stance[player] = new_s;
}

TEST(BoxTexts, ChangeReport) {
  sim::world::World w = four(2);
  EXPECT_EQ(diplomacy_text(w, false), std::nullopt);  // nothing changed
  stance(w, 0, 2, 1, 4);
  stance(w, 3, 2, 4, 3);
  EXPECT_EQ(diplomacy_text(w, false), "A is after our blood! \nD has called off the war");
  stance(w, 3, 2, 2, 1);
  EXPECT_EQ(diplomacy_text(w, false), "A is after our blood! \nD wants to make peace!");
  stance(w, 1, 2, 0, 7);  // a stance above 4 adds an empty line
  EXPECT_EQ(diplomacy_text(w, false), "A is after our blood! \n\nD wants to make peace!");
}

TEST(BoxTexts, FirstWeekListsEveryOtherGang) {
  sim::world::World w = four(0);
  w.week = 0;
  stance(w, 1, 0, 0, 4);
  stance(w, 2, 0, 0, 9);
  const std::string tab(10, '\x01');
  const std::string stance4 = STANCE_NAMES()[4];
  // Ink 8 for colour 1 of slot 1 ... colours left at 0: ink 188 (two bytes).
  const std::string ink = "\x02\xC2\xBC";
  EXPECT_EQ(diplomacy_text(w, false), ink + "\"n\" B:" + tab + stance4 + "\n" + ink + "\"n\" C:" + tab + "\n" + ink +
                                   "\"n\" D:" + tab + STANCE_NAMES()[0] + "\n");
}

TEST(BoxTexts, TooFewSlotsOrAFarPlayerGiveNoReport) {
  sim::world::World w;
  for (std::uint8_t i = 0; i < 3; ++i) plan_fx::add_gang(w, i);
  w.week = 1;
  EXPECT_EQ(diplomacy_text(w, false), std::nullopt);
  sim::world::World far = four(0);
  far.player_gang = 5;
  EXPECT_EQ(diplomacy_text(far, false), std::nullopt);
}

TEST(BoxTexts, GraphRows) {
  EXPECT_EQ(graph_gangs(57 + 56 * 4), 4u);
  EXPECT_EQ(graph_gangs(57 + 56 * 8), 8u);
  EXPECT_EQ(graph_gangs(0), 1u);
  EXPECT_EQ(graph_gangs(281), 4u);
}

}  // namespace
}  // namespace game::organiser::confirm

namespace game::organiser::confirm {
namespace {

TEST(BoxTexts, GraphPacking) {
  std::array<GraphRows, 7> rows;
  for (std::size_t c = 0; c < 7; ++c)
    for (std::int64_t g = 0; g < 4; ++g) rows[c].push_back({100 * g + static_cast<std::int64_t>(c), 7});
  rows[1][2][0] = 0x1'0000'0005;  // cut to its low 32 bits
  std::vector<std::int32_t> series(57 + 56 * 4, 0);
  graph_pack(series, rows, 3, 2);
  EXPECT_EQ(series[0], 3);
  const std::size_t b1 = 1 + 1 * 8 * 5;
  EXPECT_EQ(series[1 + 8 * 3], 300);  // category 0, gang 3, week 0
  EXPECT_EQ(series[1 + 8 * 3 + 1], 7);
  EXPECT_EQ(series[b1 + 8 * 2], 5);
  EXPECT_EQ(series[b1 + 8 * 4], 5);  // the ninth row repeats the player's
  EXPECT_EQ(series[1 + 8 * 4], 200);

  std::vector<std::int32_t> far(57 + 56 * 4, 0);
  graph_pack(far, rows, 3, 4);  // the player at the row count: ninth rows stay
  EXPECT_EQ(far[1 + 8 * 4], 0);
  std::vector<std::int32_t> none;
  graph_pack(none, rows, 3, 0);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace game::organiser::confirm

namespace game::organiser::confirm {
namespace {

TEST(BoxTexts, ObjectivesOfAnUnknownKind) {
  session::Session s;
  s.world = four(0);
  s.world.objective_kind = 7;
  EXPECT_EQ(objectives_text(s, {}, false), "");
  s.launch.scenario_name = "Big City";
  const std::string t = objectives_text(s, {}, false);
  EXPECT_TRUE(t.ends_with("Big City")) << t;
  EXPECT_EQ(t.find("Lead"), std::string::npos);
}

}  // namespace
}  // namespace game::organiser::confirm

namespace game::organiser::confirm {
namespace {

std::string filled_as(std::uint32_t va, const std::vector<std::string>& args) {
  std::string t(formats::tables::ui_text::exe(va));
  for (std::size_t i; (i = t.find("%c")) != std::string::npos;) t[i + 1] = 's';
  return formats::tables::exe_news::format_with(t, args);
}

TEST(BoxTexts, WhoHoldsAPlace) {
  using sim::world::object::Class;
  using sim::world::object::To;
  session::Session s;
  s.world = city_fx::city_of(1, 1, 1, formats::save::city::body::Kind1{});
  sim::world::World& w = s.world;
  const auto mine = plan_fx::add_gang(w, 0), rival = plan_fx::add_gang(w, 1);
  auto& g = sim::week::gang_data_mut(w, 1);
  name(g.first_name, "Al");
  name(g.nick_name, "Scar");
  name(g.second_name, "Brown");
  const auto lt = plan_fx::member(w, Class::Accountant, rival, "t1a", 2, 0);
  // No name entries, whether or not an earlier test of the run read the
  // installed names table: looks bytes too short to name anyone.
  if (auto* actor = w.obj_mut(lt).data.actor()) actor->bits_24.v.clear();
  // Tiles (0..3, 0): the player's gang, the rival gang, the lieutenant, an object past the table.
  for (std::uint8_t c = 0; c < 4; ++c)
    w.tile_links.push_link({0, c, To{std::array{mine, rival, lt, sim::world::ObjId{9999}}[c]}, {}});
  auto at = [&](std::uint8_t kind, std::uint16_t x) { return running_text(s, OrderTarget{kind, x, 0}); };

  EXPECT_EQ(at(2, 0), std::nullopt);  // the player's own
  EXPECT_EQ(at(2, 4), std::nullopt);  // nobody's
  EXPECT_EQ(at(1, 1), std::nullopt);  // not a place
  EXPECT_EQ(at(2, 1), filled_as(0x7A4418, {"Al", "Scar", "Brown"}));
  EXPECT_EQ(at(2, 2), filled_as(0x7A4450, {"", ""}));
  EXPECT_EQ(at(2, 3), filled_as(0x7A4450, {"", ""}));
  w.player_gang = 9;  // limited to the last slot: the rival is the player's
  EXPECT_EQ(at(2, 1), std::nullopt);
  EXPECT_TRUE(at(2, 0));
}

}  // namespace
}  // namespace game::organiser::confirm
