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
    for (std::size_t i = 0; i < 4; ++i) {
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
  auto p = sim::people::regroup::person19_init(pw, computer, 2, 150, g);

  // The same civilian description on a twin world gives its draws.
  person_fx::World twin;
  twin.draws.actor.flags = fx.draws.actor.flags;
  twin.areas.in = fx.areas.in;
  auto tw = twin.person_world();
  GameRng r{99};
  auto civ = sim::people::person::civilian_init(tw, 0x19, r);
  r = after(r, person_fx::ScriptedDraws::FACE + person_fx::ScriptedDraws::BODY);
  std::uint16_t anim = static_cast<std::uint16_t>(fx.list_a[r.next() % 3] * 4);
  auto rolls = sim::people::regroup::person19_gang_rolls(computer, 2, r);
  EXPECT_EQ(g, r);
  EXPECT_EQ(p.civilian, civ);
  EXPECT_EQ(p.anim, anim);
  EXPECT_EQ(p.body, 5u);
  EXPECT_EQ(p.look, 10);
  EXPECT_EQ(p.sprite_set, 6);
  EXPECT_EQ(p.face, 4);
  EXPECT_EQ(fx.draws.faces, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{5, 0}}));
  ASSERT_EQ(fx.draws.bodies.size(), 2u);
  EXPECT_EQ(fx.draws.bodies[1], (std::pair<std::uint8_t, std::uint8_t>{5, 0}));
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p.hostility4[i], rolls[i]);
    EXPECT_EQ(p.fear4[i], rolls[4 + i]);
    EXPECT_EQ(p.attitude4[i], static_cast<std::uint8_t>(150 + rolls[i] + (i == 1 ? 0 : 20) - rolls[4 + i]));
  }
  // The civilian's own four area tests at (0, 0), then four at (-1, -1).
  ASSERT_EQ(fx.areas.asked.size(), 8u);
  EXPECT_EQ(fx.areas.asked[4], (std::pair<std::int16_t, std::int16_t>{-1, -1}));
}

}  // namespace

#include "sim/support/city_fx.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::people::regroup::Person19Init;
namespace o = formats::save::objects;

struct Asked {
  std::array<bool, 4> computer;
  std::uint8_t level;
  std::int32_t base;
};
thread_local std::vector<Asked> ASKED;

// The real draws over a person world of doubles, with the kit's counter.
Person19Init drawn(sim::world::assets::KitWorld& kw, const std::array<bool, 4>& computer, std::uint8_t level,
                   std::int32_t base, GameRng& rng) {
  ASKED.push_back({computer, level, base});
  person_fx::World fx;
  fx.draws.actor.flags = 2 * 3;
  fx.draws.actor.tick_counter = 9;
  fx.draws.body = 0x1234;
  fx.counter = kw.kit.next_id;
  auto p = sim::people::regroup::person19_init(fx.person_world(), computer, level, base, rng);
  kw.kit.next_id = fx.counter;
  return p;
}

sim::people::regroup::Services services() { return {&drawn}; }

// The draws and result of one new free hood on a twin generator.
Person19Init twin_draw(GameRng& r, std::uint32_t id, std::uint8_t level = 2) {
  sim::world::assets::PersonKit kit;
  kit.next_id = id;
  sim::world::assets::GameAssets assets;
  const auto views = assets.views();
  sim::world::assets::KitWorld kw{kit, views};
  auto p = drawn(kw, {false, true, false, false}, level, 150, r);
  ASKED.pop_back();
  return p;
}

// A 2 x 2-block city with game assets and a group (slot 1) at `at` with
// `members` free hoods.
sim::world::World group_world(std::size_t members, o::Pos at = {6, 6, 20, 30}) {
  auto w = city_fx::city_of(2, 2);
  w.assets.emplace();
  w.tables.constants.items[85] = 150;
  w.computer_gangs = {0, 1, 0, 0, 1, 1, 1, 1};
  w.level = 2;
  w.saved_layout = true;
  w.person_counter = 500;
  w.order_serial = 40;
  auto group = world_fx::obj(Class::DockGroup, 30);
  auto& g = *group.data.get<Class::DockGroup>();
  g.base.base.base.base.base.kind = 0x23;
  g.pos = at;
  std::vector<Object> objects = {world_fx::obj(Class::Plain), group};
  if (members > 0) {
    std::vector<ObjId> ids;
    for (std::size_t i = 0; i < members; ++i) {
      ids.push_back(static_cast<ObjId>(2 + i));
      objects.push_back(world_fx::obj(Class::DockPerson, static_cast<std::uint32_t>(40 + i)));
    }
    objects[1].children.push_back({"members", ids});
  }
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
    ASKED.clear();
    auto w = group_world(k.members);
    GameRng r = w.rng;
    auto made = sim::people::regroup::fill_members_with(w, 1, services());
    ASSERT_TRUE(made);
    ASSERT_EQ(made->size(), k.made);
    ASSERT_EQ(ASKED.size(), k.made);
    for (const auto& a : ASKED) {
      EXPECT_EQ(a.computer, (std::array<bool, 4>{false, true, false, false}));
      EXPECT_EQ(a.level, 2);
      EXPECT_EQ(a.base, 150);
    }
    for (std::size_t i = 0; i < k.made; ++i) {
      const ObjId id = (*made)[i];
      const auto want = twin_draw(r, static_cast<std::uint32_t>(500 + i));
      const auto& o = w.obj(id);
      EXPECT_EQ(o.cls, Class::DockPerson);
      EXPECT_EQ(o.links, (std::vector<Link>{world_fx::link("+0x70", Ref(To{1}))}));
      const auto& c = o.data.get<Class::DockPerson>()->base;
      const auto& a = c.base.base;
      EXPECT_EQ(a.game_id, 500 + i);
      EXPECT_EQ(a.base.kind, 0x19);
      EXPECT_EQ(a.base.pos, (o::Pos{6, 6, 20, 30}));
      EXPECT_EQ(a.base.sprite, want.anim);
      EXPECT_EQ(a.spot_x.v, 6);
      EXPECT_EQ(a.tick_counter, 9);
      EXPECT_EQ(std::vector<std::uint8_t>(a.hostility.v.begin(), a.hostility.v.begin() + 4),
                std::vector<std::uint8_t>(want.hostility4.begin(), want.hostility4.end()));
      EXPECT_EQ(a.hostility.v[4], 0);
      EXPECT_EQ(a.attitude.v[0], want.attitude4[0]);
      // Body 0x1234, look 6: the last two of the saved layout's 13 bytes.
      EXPECT_EQ(a.bits_24.v, (std::vector<std::uint8_t>{52, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3}));
      EXPECT_EQ(c.base.look, 6);
      EXPECT_EQ(c.base.route->head, sim::people::regroup::new_route_head(static_cast<std::uint16_t>(40 + i)));
      EXPECT_EQ(c.bits_64, (std::array<std::uint8_t, 12>{0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
      EXPECT_EQ(c.street_kind, 0);  // the street tile's own kind
      EXPECT_EQ(c.f_60, want.civilian.variant);
    }
    EXPECT_EQ(w.rng, r);
    EXPECT_EQ(w.person_counter, 500 + k.made);
    EXPECT_EQ(w.order_serial, 40 + k.made);
    EXPECT_EQ(w.obj(1).child_list("members").size(), std::max<std::size_t>(k.members, 8));
  }
}

TEST(FillMembers, NoneWithoutAssetsAndNothingForOtherClasses) {
  auto w = group_world(2);
  w.assets.reset();
  const GameRng before = w.rng;
  EXPECT_FALSE(sim::people::regroup::fill_members_with(w, 1, services()));
  EXPECT_FALSE(sim::people::regroup::regroup_home_with(w, 1, services()));
  auto v = group_world(2);
  auto made = sim::people::regroup::fill_members_with(v, 2, services());  // a free hood, not a group
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->empty());
  EXPECT_EQ(w.rng, before);
  EXPECT_EQ(v.rng, before);
}

TEST(FillMembers, AGroupAtANegativeXStoresTheLowByteAsHome) {
  auto w = group_world(7, {-2, 6, 20, 30});
  auto made = sim::people::regroup::fill_members_with(w, 1, services());
  ASSERT_TRUE(made);
  ASSERT_EQ(made->size(), 1u);
  const auto& c = w.obj(made->front()).data.get<Class::DockPerson>()->base;
  EXPECT_EQ(c.base.base.spot_x.v, 0xFE);
  EXPECT_EQ(c.base.base.spot_y.v, 6);
  // Placed at (-2, 6): off the map, so only the street kind changes.
  EXPECT_EQ(c.base.base.base.pos, (o::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(c.street_kind, 54);
}

TEST(RegroupHome, TheGroupIsDrawnAgainAtItsPlaceThenFilled) {
  ASKED.clear();
  auto w = group_world(0);
  GameRng r = w.rng;
  ASSERT_TRUE(sim::people::regroup::regroup_home_with(w, 1, services()));
  const auto want = twin_draw(r, 500);
  EXPECT_EQ(ASKED.size(), 9u);
  const auto& g = *w.obj(1).data.get<Class::DockGroup>();
  const auto& a = g.base.base.base.base;
  EXPECT_EQ(a.base.kind, 0x23);
  EXPECT_EQ(a.game_id, 500u);
  EXPECT_EQ(a.base.pos, (o::Pos{6, 6, 20, 30}));
  EXPECT_EQ(a.spot_x.v, 6);
  EXPECT_EQ(a.fear.v[1], want.fear4[1]);
  EXPECT_EQ(a.base.sprite, want.anim);
  EXPECT_EQ(g.base.base.base.look, 6);
  EXPECT_EQ(g.base.base.base.route->head, sim::people::regroup::new_route_head(40));
  EXPECT_EQ(w.obj(1).child_list("members").size(), 8u);
  EXPECT_EQ(w.order_serial, 49);
}

}  // namespace
