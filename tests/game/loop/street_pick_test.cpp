// Lieutenants and targets found on the street picture and pressed there.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/views/street/balloons.hpp"
#include "game/views/street/orders_column.hpp"
#include "game/ui/uiscale.hpp"
#include "game/loop/views.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/week/access.hpp"
#include "support/street_host.hpp"
#include "support/street_world.hpp"

namespace {

using fix_fx::Builder;
using formats::save::objects::person::HoodBase;
using sim::world::object::Class;
using sim::world::object::ObjId;

void place(Builder& b, ObjId id, std::int16_t tx, std::int16_t ty, std::uint8_t sx = 0, std::uint8_t sy = 0) {
  auto& pos = b[id].data.entity()->pos;
  pos.x = tx, pos.y = ty, pos.sx = sx, pos.sy = sy;
}
void flags(Builder& b, ObjId id, std::uint32_t f) { b[id].data.part<HoodBase>()->flags = f; }

// The player's gang (gang number 2) with one lieutenant and its hoods.
struct StreetPick : ::testing::Test {
  game::gfx::Art art;
  game::session::Session s;
  game::loop::Ui ui;
  game::gfx::Frame f{800, 600};
  ObjId gang = 0, lt = 0, rival = 0, off_map = 0, hood = 0, dead = 0;

  StreetPick() {
    Builder b;
    gang = b.add(Class::Gang, 11);
    lt = b.add(Class::Lieutenant, 12);
    rival = b.add(Class::Hood, 13);
    off_map = b.add(Class::Hood, 14);
    hood = b.add(Class::Hood, 15);
    dead = b.add(Class::Hood, 16, 1);
    b.own(gang, "t1f_a", lt);
    for (ObjId h : {rival, off_map, hood}) b.own(lt, "hoods", h);
    b.own(lt, "type1c", dead);
    for (ObjId h : {lt, off_map, hood, dead}) flags(b, h, 2);
    flags(b, rival, 3);
    for (ObjId h : {lt, rival, hood, dead}) place(b, h, 2, 3, 10, 20);
    place(b, off_map, -1, 3);
    s.world = b.world();
    s.world.gang_slots.resize(1);
    s.world.gang_slots[0].gang = gang;
    s.world.game.city = test_support::tile_world(10, 8).game.city;
    s.world.tile_people = sim::world::tile_people::TilePeople::fresh(10, 8);
    sim::week::gang_data_mut(s.world, 0).gang_index = 2;
    // A real street with no art: it shows nobody.
    test_support::open_bare_street(ui, s);
    ui.view.street.set_origin(100, 50);
    ui.in_street = true;
    game::ui::uiscale::set_scale(1);
  }
};

TEST_F(StreetPick, OwnHoodsArePeopleOfTheGangAlive) {
  using game::views::street::is_own_hood;
  EXPECT_TRUE(is_own_hood(s.world, hood, 2));
  EXPECT_TRUE(is_own_hood(s.world, lt, 2));
  EXPECT_FALSE(is_own_hood(s.world, rival, 2));
  EXPECT_FALSE(is_own_hood(s.world, dead, 2));
  // The gang object is of a gang class but without the number: gang 0.
  EXPECT_TRUE(is_own_hood(s.world, gang, 0));
  EXPECT_FALSE(is_own_hood(s.world, gang, 2));
  EXPECT_FALSE(is_own_hood(s.world, 999, 2));
}

TEST_F(StreetPick, ScreenPointOfAStreetPoint) {
  game::loop::StreetInfo st;
  st.origin_x = 100, st.origin_y = 50;
  EXPECT_EQ(game::loop::street_screen_point(st, 202, 308), (game::loop::Point{410, -45}));
  EXPECT_EQ(game::loop::street_screen_point(st, 308, 203), (game::loop::Point{411, -52 - 98}));  // -105 / 2 truncates
  st.mirrored = true;
  EXPECT_EQ(game::loop::street_screen_point(st, 202, 308), (game::loop::Point{100 - 510, 50 - 53 - 144}));
  EXPECT_EQ(game::loop::street_point(s.world, hood), (game::loop::Point{2 * 96 + 10, 3 * 96 + 20}));
  EXPECT_EQ(game::loop::street_point(s.world, off_map), std::nullopt);
}

TEST_F(StreetPick, NoSuchLieutenantSelectsNobody) {
  for (std::int32_t n : {0, 2, 9}) EXPECT_EQ(game::loop::select_lieutenant(f, s, ui, art, {}, n), std::nullopt) << n;
  EXPECT_EQ(ui.view.street.info().origin_x, 100);  // nobody was looked for
  EXPECT_EQ(ui.view.street.orders()->lt_cycle[0], 0u);
}

TEST_F(StreetPick, TheSearchWindowReachesSixtyThreeRowsUpAndSixteenColumnsAside) {
  struct Case {
    std::int32_t dx, dy;
    bool found;
  } cases[] = {{0, 0, true}, {16, -63, true}, {-16, -63, true}, {17, 0, false}, {0, -64, false}, {0, 1, false}};
  for (const Case& c : cases) {
    // The picture shows the hood at one point only; the rival everywhere
    // else, whom the search passes over.
    const game::loop::Point at{410 + c.dx, -45 + c.dy};
    const auto shown = [&](std::int32_t x, std::int32_t y) -> std::optional<std::uint32_t> {
      return x == at.x && y == at.y ? hood : rival;
    };
    const auto got = game::loop::find_on_street(shown, hood, game::loop::Point{410, -45});
    EXPECT_EQ(got, c.found ? std::optional(at) : std::nullopt) << c.dx << "," << c.dy;
  }
}

// The lieutenant key's man comes first (its crew steps), rivals and men
// off the map are skipped; the own hood is looked for where the view is
// centred on him. A street that shows nobody selects nobody, and without
// a street nobody is looked for.
TEST_F(StreetPick, TheLieutenantKeysChoiceComesFirstAndRivalsAreSkipped) {
  EXPECT_EQ(game::loop::select_lieutenant(f, s, ui, art, {}, 1), std::nullopt);
  EXPECT_EQ(ui.view.street.orders()->lt_cycle[0], 1u);
  EXPECT_EQ(ui.view.street.info().origin_x, ui.view.street.centred_origin(s, 202, 308).first);
  game::loop::Ui bare;
  EXPECT_EQ(game::loop::select_lieutenant(f, s, bare, art, {}, 1), std::nullopt);
  EXPECT_FALSE(bare.view.street.present());
}

TEST(TargetSlot, Forms) {
  struct Case {
    std::string_view arg;
    std::optional<std::uint32_t> want;
  } cases[] = {{"+12", 12},  {"12", 12},  {"12x", {}},         {"", {}},         {"+", {}},
               {"-", {}},    {"-3", {}},  {"+0", 0u},          {"4294967295", 4294967295u},
               {"4294967296", {}},        {"99999999999", {}}, {" 1", {}}};
  for (const Case& c : cases) EXPECT_EQ(game::loop::target_slot(c.arg), c.want) << c.arg;
}

TEST_F(StreetPick, TheNearestRivalOfTheMarkersIsTheTarget) {
  Builder b;
  const ObjId g = b.add(Class::Gang);
  const ObjId near_a = b.add(Class::Hood), near_b = b.add(Class::Lieutenant), mine = b.add(Class::Hood),
              out = b.add(Class::Hood), removed = b.add(Class::Hood), dying = b.add(Class::Hood, 0, 3),
              civ = b.add(Class::Civilian), away = b.add(Class::Accountant), picked = b.add(Class::Hood);
  flags(b, near_a, 5), flags(b, near_b, 1), flags(b, mine, 2), flags(b, out, 0x85);
  for (ObjId o : {mine, out, removed, dying, civ, picked}) place(b, o, 4, 4);
  place(b, near_a, 6, 4), place(b, near_b, 4, 6), place(b, away, 1, 1);
  s.world = b.world({removed});
  s.world.gang_slots.resize(1);
  s.world.gang_slots[0].gang = g;
  sim::week::gang_data_mut(s.world, 0).gang_index = 2;
  std::vector<game::loop::plan::Marker> markers;
  for (ObjId o : {mine, out, removed, dying, civ, away, near_b, near_a}) markers.emplace_back().id = o;
  const std::vector<std::uint32_t> at_picked{picked};
  // Both at distance 4 from the picked hood's tile: the earlier marker wins.
  EXPECT_EQ(game::loop::nearest_target(s, at_picked, markers), near_b);
  // From the map's corner the T1A (no hood record: gang 0) is nearer.
  EXPECT_EQ(game::loop::nearest_target(s, {}, markers), away);
  markers.resize(6);
  EXPECT_EQ(game::loop::nearest_target(s, at_picked, markers), away);
  markers.resize(5);
  EXPECT_EQ(game::loop::nearest_target(s, at_picked, markers), std::nullopt);
}

// Targets nobody can be shown as: past the object table, off the map, or
// where the street shows nobody.
TEST_F(StreetPick, TargetsNotShownOnTheStreetAreNone) {
  EXPECT_EQ(game::loop::target_hood(f, s, ui, art, {}, "+99999"), std::nullopt);  // past the object table
  EXPECT_EQ(game::loop::target_hood(f, s, ui, art, {}, base::cat("+", off_map)), std::nullopt);
  EXPECT_EQ(game::loop::target_hood(f, s, ui, art, {}, base::cat("+", rival)), std::nullopt);
  // The view was centred on the rival to look for him.
  EXPECT_EQ(ui.view.street.info().origin_x, ui.view.street.centred_origin(s, 202, 308).first);
}

}  // namespace
