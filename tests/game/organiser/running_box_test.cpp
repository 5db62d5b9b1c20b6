// The order box's question as a play script prints it: the lieutenant and
// the target tile from the order asked about, who holds the tile and whose
// the target is.
#include "game/organiser/box_info.hpp"

#include <gtest/gtest.h>

#include <array>

#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/support/city_fx.hpp"

namespace game::organiser {
namespace {

using sim::world::object::Class;
using sim::world::object::To;

TEST(RunningBox, TheAskedOrdersTargetAndWhoHoldsIt) {
  session::Session s;
  s.world = city_fx::city_of(1, 1, 1, formats::save::city::body::Kind1{});
  sim::world::World& w = s.world;
  const auto mine = plan_fx::add_gang(w, 0), rival = plan_fx::add_gang(w, 1);
  const auto lt = plan_fx::member(w, Class::Accountant, rival, "t1a", 2, 0);
  const auto own = plan_fx::member(w, Class::Accountant, mine, "t1a", 2, 0);
  // Tiles (0..4, 0): the player's gang, the rival gang, the rival's
  // lieutenant, an object past the table; tile 4 nobody's.
  for (std::uint8_t c = 0; c < 4; ++c)
    w.tile_links.push_link({0, c, To{std::array{mine, rival, lt, sim::world::ObjId{9999}}[c]}, {}});

  Organiser o = Organiser::make();
  EXPECT_EQ(running_box_info(o.boxes, o.orders, s), std::nullopt);  // no box
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::Info), "note", 200, 200, 0);
  o.open_box(confirm::Ask::of(confirm::Ask::Kind::GiveOrder), "held", 258, 206, 4);
  EXPECT_EQ(running_box_info(o.boxes, o.orders, s), std::nullopt);  // a box without its order

  struct Case {
    std::int16_t x;
    std::optional<std::uint32_t> person;
    const char* want;
  } cases[] = {
      {0, std::nullopt, "lieutenant #7 place 0,0 controller Some(0) gang Some(0) mine true"},
      {1, std::nullopt, "lieutenant #7 place 1,0 controller Some(1) gang Some(1) mine false"},
      {2, std::nullopt, "lieutenant #7 place 2,0 controller Some(1) gang Some(1) mine false"},
      {3, std::nullopt, "lieutenant #7 place 3,0 controller None gang None mine false"},
      {4, std::nullopt, "lieutenant #7 place 4,0 controller None gang None mine false"},
      // The card's own target person counts before the tile's holder.
      {1, own, "lieutenant #7 place 1,0 controller Some(1) gang Some(0) mine true"},
      {-1, lt, "lieutenant #7 place -1,-1 controller None gang Some(1) mine false"},
  };
  for (const Case& c : cases) {
    orders::AskedOrder asked;
    asked.lt = 7;
    asked.card.target_pos = sim::world::Pos::at(c.x, c.x < 0 ? -1 : 0, 0x30, 0x30);
    asked.card.target_person = c.person;
    o.orders.ord.asked_give = asked;
    EXPECT_EQ(running_box_info(o.boxes, o.orders, s), std::optional<std::string>(c.want)) << c.x;
  }
}

}  // namespace
}  // namespace game::organiser
