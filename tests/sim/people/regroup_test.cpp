/*
 * Checks how free hoods and their group are drawn, recorded and put into a world. The first tests
 * use scripted doubles and replay each draw on a second generator; the later ones build a small
 * city twice, let kit_draws predict the people on the twin, and compare the real world with them.
 * Both worlds must start with the same generator, kit and counters, because one extra or reordered
 * draw changes everything after it. A group is filled up to eight members, and regroup_home draws
 * the group itself before those members.
 */
#include "sim/people/regroup.hpp"

#include <gtest/gtest.h>

#include "sim/people/person/person_fx.hpp"

namespace {

using person_fx::after;
using sim::core::rng::GameRng;

TEST(Person19GangRolls, RowsByLevelAndTheDefaultForComputerGangs) {
  struct Case {
    std::uint8_t level;
    std::array<bool, 4> computer;
    std::array<std::uint8_t, 4> hostility_base, fear_base;
  };
  // A computer gang gets 118 and 86 at levels 0 and 2 alike, while the other gangs follow the
  // level. Levels 1 and 3 share one row, and at level 4 human gangs have the computer gang's
  // numbers.
  const Case cases[] = {
      {2, {false, true, false, false}, {180, 118, 180, 180}, {40, 86, 40, 40}},
      {0, {false, false, false, true}, {70, 70, 70, 118}, {100, 100, 100, 86}},
      {1, {}, {120, 120, 120, 120}, {86, 86, 86, 86}},
      {3, {}, {120, 120, 120, 120}, {86, 86, 86, 86}},
      {4, {}, {118, 118, 118, 118}, {86, 86, 86, 86}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(int(k.level));
    GameRng g{2024};
    auto got = sim::people::regroup::person19_gang_rolls(k.computer, k.level, g);
    GameRng r{2024};
    std::array<std::uint8_t, 8> want{};
    // Draws alternate, hostility then fear for one gang before the next, but the result keeps the
    // four hostilities first and the four fears after them. Drawing in result order would give
    // other values from the same seed.
    for (std::size_t i = 0; i < 4; ++i) {
      // The mask adds 0 to 31, so the highest value here is 180 + 31 = 211 and the byte cannot
      // wrap.
      want[i] = static_cast<std::uint8_t>(k.hostility_base[i] + (r.next() & 31));
      want[4 + i] = static_cast<std::uint8_t>(k.fear_base[i] + (r.next() & 63));
      EXPECT_GE(want[i], k.hostility_base[i]);
      EXPECT_LE(want[i], k.hostility_base[i] + 31);
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(g, r);
  }
}

TEST(Person19Init, DrawOrderAndAttitudesAtMinusOneWithoutWork) {
  person_fx::World fx;
  fx.draws.actor.flags = 2 * 5 + 1;  // look group 5, sex 1
  fx.areas.in = {false, true, false, false};
  auto pw = fx.person_world();
  const std::array<bool, 4> computer = {false, true, false, false};
  GameRng g{99};
  // Level 2 and base 150 are passed here; the base enters only the attitudes, not the rolls.
  auto p = sim::people::regroup::person19_init(pw, computer, 2, 150, g);

  // The same civilian description on a twin world gives its draws.
  person_fx::World twin;
  twin.draws.actor.flags = fx.draws.actor.flags;
  twin.areas.in = fx.areas.in;
  auto tw = twin.person_world();
  GameRng r{99};
  auto civ = sim::people::person::civilian_init(tw, 0x19, r);
  // Skips the second face and body draws, 2 + 2 with these doubles, which come after the whole
  // civilian and before the animation.
  r = after(r, person_fx::ScriptedDraws::FACE + person_fx::ScriptedDraws::BODY);
  // The animation comes from the first list, so it is 40, 44 or 48, with no variant added.
  std::uint16_t anim = static_cast<std::uint16_t>(fx.list_a[r.next() % 3] * 4);
  auto rolls = sim::people::regroup::person19_gang_rolls(computer, 2, r);
  EXPECT_EQ(g, r);
  EXPECT_EQ(p.civilian, civ);
  EXPECT_EQ(p.anim, anim);
  EXPECT_EQ(p.body, 5u);
  // Twice group 5 plus sex 0: the hood keeps the civilian's look group but drops its sex of 1.
  EXPECT_EQ(p.look, 10);
  EXPECT_EQ(p.sprite_set, 6);
  EXPECT_EQ(p.face, 4);
  // The scripted civilian_init never calls face_pick, so the one request recorded is the hood's
  // own. Bodies are asked for twice, and the second is the hood's.
  EXPECT_EQ(fx.draws.faces, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{5, 0}}));
  ASSERT_EQ(fx.draws.bodies.size(), 2u);
  EXPECT_EQ(fx.draws.bodies[1], (std::pair<std::uint8_t, std::uint8_t>{5, 0}));
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p.hostility4[i], rolls[i]);
    EXPECT_EQ(p.fear4[i], rolls[4 + i]);
    // A gang whose area does not hold the spot adds 20, and the sum is cut to a byte. With the
    // random parts at zero, gang 0 gets 150 + 180 + 20 - 40 = 310, stored as 54, and gang 1 gets
    // 150 + 118 - 86 = 182.
    EXPECT_EQ(p.attitude4[i], static_cast<std::uint8_t>(150 + rolls[i] + (i == 1 ? 0 : 20) - rolls[4 + i]));
  }
  // The civilian's own four area tests at (0, 0), then four at (-1, -1).
  ASSERT_EQ(fx.areas.asked.size(), 8u);
  EXPECT_EQ(fx.areas.asked[4], (std::pair<std::int16_t, std::int16_t>{-1, -1}));
}

}  // namespace

#include "sim/people/spawn.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::people::regroup::Person19Init;
namespace o = formats::save::objects;

// The new free hoods drawn one after the other over the world's person
// kit, as a group of a human gang's level 2 world with attitude base 150
// draws them (gang slot 1 a computer gang's).
std::vector<Person19Init> kit_draws(sim::world::World& w, std::size_t n) {
  // One kit serves the whole loop, so ids and marked faces carry over from one hood to the next.
  // The draws advance w's own generator, which is why callers pass a twin; w must have its assets
  // set.
  auto kit = sim::people::spawn::person_kit(w);
  const auto views = w.assets->views();
  sim::world::assets::KitWorld kw{*kit, views};
  std::vector<Person19Init> out;
  for (std::size_t i = 0; i < n; ++i)
    out.push_back(sim::people::regroup::person19_init_from_kit(kw, {false, true, false, false}, 2, 150, w.rng));
  return out;
}

// A 2 x 2-block city with the assets of a small person kit, a free face in
// every group, and a group (slot 1) at `at` with `members` free hoods.
sim::world::World group_world(std::size_t members, o::Pos at = {6, 6, 20, 30}) {
  auto w = city_fx::city_of(2, 2);
  w.assets = kit_fx::assets(64);
  const std::vector<sim::world::FaceSlot> faces(15, kit_fx::face_slot());
  sim::people::spawn::set_name_pool(w, faces);
  // Has to equal the attitude base that kit_draws passes, or the attitudes compared later would
  // differ.
  w.tables.constants.items[85] = 150;
  // The person world's ranges, as the small kit holds them.
  for (const auto& [i, v] : {std::pair{39, 10}, {38, 20}, {13, 5}, {12, 30}, {37, 10}, {36, 20}, {11, 5}, {10, 30},
                             {63, 100}})
    w.tables.constants.items[i] = v;
  // The first four entries and the level must agree with the arguments in kit_draws, where only
  // slot 1 is a computer gang.
  w.computer_gangs = {0, 1, 0, 0, 1, 1, 1, 1};
  w.level = 2;
  w.saved_layout = true;
  // New people take ids from 500 and new route heads take serials from 40; the tests count on from
  // both.
  w.person_counter = 500;
  w.order_serial = 40;
  auto group = world_fx::obj(Class::DockGroup, 30);
  auto& g = *group.data.get<Class::DockGroup>();
  g.base.base.base.base.base.kind = 0x23;
  g.pos = at;
  // Positions in this list are the object ids: the plain object is 0, the group 1, and the members
  // start at 2.
  std::vector<Object> objects = {world_fx::obj(Class::Plain), group};
  // With no members the group gets no list at all rather than an empty one, so filling it has to
  // create the list.
  if (members > 0) {
    std::vector<ObjId> ids;
    for (std::size_t i = 0; i < members; ++i) {
      ids.push_back(static_cast<ObjId>(2 + i));
      objects.push_back(world_fx::obj(Class::DockPerson, static_cast<std::uint32_t>(40 + i)));
    }
    objects[1].children.push_back({"members", ids});
  }
  // The vector is moved into the store, so every object and child list must be complete before
  // this point.
  w.objects = sim::world::object_store::ObjectStore(std::move(objects));
  w.reindex();
  return w;
}

TEST(FillMembers, NewFreeHoodsUpToEightFromTheWorldsDraws) {
  struct Case {
    const char* name;
    std::size_t members;
    std::size_t made;
  };
  const Case cases[] = {{"seven members", 7, 1}, {"no members list", 0, 8}, {"full", 8, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto w = group_world(k.members);
    auto twin = group_world(k.members);
    // The twin draws just the missing members: seven present leaves 1, and a full group leaves 0.
    // The min keeps the unsigned subtraction from wrapping above eight.
    const auto want = kit_draws(twin, 8 - std::min<std::size_t>(k.members, 8));
    auto made = sim::people::regroup::fill_members(w, 1);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), k.made);
    for (std::size_t i = 0; i < k.made; ++i) {
      SCOPED_TRACE(i);
      const ObjId id = (*made)[i];
      const auto& o = w.obj(id);
      EXPECT_EQ(o.cls, Class::DockPerson);
      EXPECT_EQ(o.links, (std::vector<Link>{world_fx::link("+0x70", Ref(To{1}))}));
      const auto& c = o.data.get<Class::DockPerson>()->base;
      const auto& a = c.base.base;
      EXPECT_EQ(a.game_id, 500 + i);
      EXPECT_EQ(a.base.kind, 0x19);
      EXPECT_EQ(a.base.pos, (o::Pos{6, 6, 20, 30}));
      EXPECT_EQ(a.base.sprite, want[i].anim);
      EXPECT_EQ(a.spot_x.v, 6);
      EXPECT_EQ(a.tick_counter, want[i].civilian.actor.tick_counter);
      EXPECT_EQ(std::vector<std::uint8_t>(a.hostility.v.begin(), a.hostility.v.begin() + 4),
                std::vector<std::uint8_t>(want[i].hostility4.begin(), want[i].hostility4.end()));
      EXPECT_EQ(a.hostility.v[4], 0);
      EXPECT_EQ(a.attitude.v[0], want[i].attitude4[0]);
      // The body bytes and flags of the member record (checked byte for byte below).
      std::uint16_t serial = static_cast<std::uint16_t>(40 + i);
      // member_record takes the serial by reference and advances it, so each member gets a local
      // copy at the value fill_members had reached for it.
      const auto record = sim::people::regroup::member_record(want[i], 1, 6, 6, serial);
      EXPECT_EQ(a.bits_24, record.base.base.base.bits_24);
      EXPECT_EQ(c.base.look, 6);
      EXPECT_EQ(c.base.route->head, sim::people::regroup::new_route_head(static_cast<std::uint16_t>(40 + i)));
      EXPECT_EQ(c.bits_64, record.base.bits_64);
      EXPECT_EQ(c.street_kind, 0);  // the street tile's own kind
      EXPECT_EQ(c.variant, want[i].civilian.variant);
    }
    // Equal generators show that no draw was added or left out, which for the full group means
    // none at all.
    EXPECT_EQ(w.rng, twin.rng);
    EXPECT_EQ(w.person_counter, 500 + k.made);
    EXPECT_EQ(w.order_serial, 40 + k.made);
    EXPECT_EQ(w.obj(1).child_list("members").size(), std::max<std::size_t>(k.members, 8));
  }
}

// A member's record from its drawn description: body 0x1234 and look 6 go
// to the last two of the saved layout's 13 body bytes.
TEST(MemberRecord, BodyBytesLookAndRoute) {
  Person19Init p;
  p.body = 0x1234;
  p.look = 6;
  p.anim = 44;
  std::uint16_t serial = 40;
  const auto m = sim::people::regroup::member_record(p, 1, 6, 6, serial);
  // The record uses 40 for its route head and leaves the serial at 41 for the next person.
  EXPECT_EQ(serial, 41);
  const auto& c = m.base;
  const auto& a = c.base.base;
  EXPECT_EQ(a.base.kind, 0x19);
  EXPECT_EQ(a.spot_x.v, 6);
  // 0x1234 appears as its low six bits, 52, followed by pairs of bits: 0, 2, 0, 1. Look 6 ends the
  // row as sex 0 and group 3.
  EXPECT_EQ(a.bits_24.v, (std::vector<std::uint8_t>{52, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3}));
  EXPECT_EQ(c.base.look, 6);
  EXPECT_EQ(c.base.route->head, sim::people::regroup::new_route_head(40));
  EXPECT_EQ(c.bits_64, (std::array<std::uint8_t, 12>{0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
}

TEST(FillMembers, NoneWithoutAssetsAndNothingForOtherClasses) {
  auto w = group_world(2);
  w.assets.reset();
  const GameRng before = w.rng;
  EXPECT_FALSE(sim::people::regroup::fill_members(w, 1));
  EXPECT_FALSE(sim::people::regroup::regroup_home(w, 1));
  auto v = group_world(2);
  auto made = sim::people::regroup::fill_members(v, 2);  // a free hood, not a group
  // A wrong class is a success with an empty list, whereas absent assets give a failed result.
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->empty());
  // One saved generator serves both worlds, since group_world starts each from the same state.
  EXPECT_EQ(w.rng, before);
  EXPECT_EQ(v.rng, before);
}

TEST(FillMembers, AGroupAtANegativeXStoresTheLowByteAsHome) {
  auto w = group_world(7, {-2, 6, 20, 30});
  auto made = sim::people::regroup::fill_members(w, 1);
  ASSERT_TRUE(made);
  ASSERT_EQ(made->size(), 1u);
  const auto& c = w.obj(made->front()).data.get<Class::DockPerson>()->base;
  // The home coordinate is one byte, so -2 is kept as 254.
  EXPECT_EQ(c.base.base.spot_x.v, 0xFE);
  EXPECT_EQ(c.base.base.spot_y.v, 6);
  // Placed at (-2, 6): off the map, so only the street kind changes.
  EXPECT_EQ(c.base.base.base.pos, (o::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(c.street_kind, 54);
}

TEST(RegroupHome, TheGroupIsDrawnAgainAtItsPlaceThenFilled) {
  auto w = group_world(0);
  auto twin = group_world(0);
  // Order matters: want[0] describes the group and want[1] onward the members, so the group takes
  // id 500 and serial 40.
  const auto want = kit_draws(twin, 9);  // the group, then its eight members
  ASSERT_TRUE(sim::people::regroup::regroup_home(w, 1));
  EXPECT_EQ(w.rng, twin.rng);
  const auto& g = *w.obj(1).data.get<Class::DockGroup>();
  const auto& a = g.base.base.base.base;
  // The group is redrawn from a hood's description but keeps its own kind, 0x23, and not the
  // hood's 0x19.
  EXPECT_EQ(a.base.kind, 0x23);
  EXPECT_EQ(a.game_id, 500u);
  EXPECT_EQ(a.base.pos, (o::Pos{6, 6, 20, 30}));
  EXPECT_EQ(a.spot_x.v, 6);
  EXPECT_EQ(a.fear.v[1], want[0].fear4[1]);
  EXPECT_EQ(a.base.sprite, want[0].anim);
  EXPECT_EQ(g.base.base.base.look, 6);
  EXPECT_EQ(g.base.base.base.route->head, sim::people::regroup::new_route_head(40));
  EXPECT_EQ(w.obj(1).child_list("members").size(), 8u);
  // Nine route heads were made, one for the group and eight for its members: 40 + 9.
  EXPECT_EQ(w.order_serial, 49);
}

}  // namespace
