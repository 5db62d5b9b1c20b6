/*
 * Reads a police prototype from a template world with pol::proto and places it in a new city with
 * pol::place_police. The chief's record supplies the personal values, and the prototype supplies
 * the list names and the fields the placer leaves alone. The lists come out empty apart from the
 * placed policemen, who become children of the new chief. apply_civilian, which lays a civilian
 * record over a prototype, is also tested by itself.
 */
#include "sim/city_gen/new_city/police.hpp"

#include <gtest/gtest.h>

#include "sim/city_gen/new_city/populate_fx.hpp"
#include "sim/city_gen/new_city/steps.hpp"

namespace {

namespace pol = sim::city_gen::new_city::police;
namespace steps = sim::city_gen::new_city::steps;
using namespace populate_fx;

// A template police object with its lists and a policeman after a civilian.
sim::world::World template_world() {
  // The vectors and the garage hold marks, so a placed chief who still carries them shows a missed
  // reset. The civilian enters type11 ahead of the policeman, so the search has to check the class
  // and not take the first child.
  sim::world::World w;
  rec::Type21 r;
  r.base = civilian(0x21);
  r.events.resize(2);
  r.type12.v[1].resize(1);
  r.type11.resize(1);
  r.items.v[0].resize(3);
  r.garage.f_4 = 7;
  const ObjId p = w.add_object(Class::PoliceHead, r);
  w.add_object(Class::Civilian, civilian(), sim::world::object::Owner{p, "type11"});
  rec::Type11 man;
  man.base = civilian(0x11);
  man.grade = 66;
  w.add_object(Class::Policeman, man, sim::world::object::Owner{p, "type11"});
  w.add_object(Class::PoliceSquad, rec::Type12{}, sim::world::object::Owner{p, "type12.0"});
  w.lists.police = p;
  return w;
}

TEST(PoliceProto, TheRecordItsListsAndTheFirstPoliceman) {
  auto w = template_world();
  const auto p = pol::proto(w);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->lists, (std::vector<std::string_view>{"type11", "type12.0"}));
  EXPECT_EQ(p->policeman.grade, 66);
  EXPECT_EQ(p->police.garage.f_4, 7);

  // Ids count from 0 in the order of adding, so 1 is the civilian added after the police head. An
  // id of another class gives no prototype, and neither does a world with no police id set.
  w.lists.police = 1;  // a civilian
  EXPECT_FALSE(pol::proto(w));
  sim::world::World none;
  EXPECT_FALSE(pol::proto(none));
}

steps::PoliceChiefInit chief() {
  steps::PoliceChiefInit c;
  c.hostility = {10, 20, 30, 40};
  c.fear = {50, 0, 0, 0};
  c.civilian.actor.game_id = 900;
  c.civilian.actor.tick_counter = 3;
  c.civilian.actor.flags = 0x1F;
  c.civilian.body = 0x7FFF;
  c.civilian.anim = 0x24;
  c.civilian.variant = 2;
  c.face = {5, 6};
  c.mark = 9;
  return c;
}

steps::PolicemanInit policeman(std::uint32_t id) {
  steps::PolicemanInit p;
  p.civilian.actor.game_id = id;
  return p;
}

TEST(PlacePolice, TheChiefHisListsAndThePolicemen) {
  struct Case {
    const char* name;
    std::int32_t x, y;
    std::size_t men;
  };
  const Case cases[] = {{"on the map", 3, 4, 2}, {"off the map", -2, 4, 1}, {"no policemen", 3, 4, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto t = template_world();
    const auto proto = *pol::proto(t);
    auto w = city(2, 2);
    w.order_serial = 10;
    w.rng.state = 4;
    // Item 73 enters each of the chief's four attitudes as hostility + 100 - fear.
    w.tables.constants.items[73] = 100;
    w.tables.constants.items[71] = 0x105;
    // The policemen's street kind follows the tile at the given place: this Kind0 body gives 0,
    // and a place off the map gives 54.
    city_fx::tile(w, 3, 4).body = formats::save::city::body::Kind0{};
    std::vector<steps::PolicemanInit> men;
    for (std::size_t i = 0; i < k.men; ++i) men.push_back(policeman(static_cast<std::uint32_t>(1000 + i)));
    const ObjId P = pol::place_police(w, proto, men, chief(), k.x, k.y);
    EXPECT_EQ(w.lists.police, P);
    const auto& obj = w.obj(P);
    const auto& r = *obj.data.get_if<rec::Type21>();
    EXPECT_TRUE(r.events.empty());
    // The outer array keeps its five lists; what is emptied is their content.
    EXPECT_EQ(r.type12.v.size(), 5u);
    EXPECT_TRUE(r.type12.v[1].empty());
    EXPECT_TRUE(r.items.v[0].empty());
    EXPECT_EQ(r.garage.f_4, 9);
    EXPECT_EQ(r.pos, (o::Pos{static_cast<std::int16_t>(k.x), static_cast<std::int16_t>(k.y), 48, 48}));
    const auto& a = r.base.base.base;
    EXPECT_EQ(a.base.kind, 0x21);
    EXPECT_EQ(a.base.sprite, 0x24);
    EXPECT_EQ(a.game_id, 900u);
    EXPECT_EQ(a.face, 5);
    // The position stays signed, but the spot holds one byte, so -2 becomes 0xFE.
    EXPECT_EQ(a.spot_x, k.x < 0 ? 0xFE : k.x);
    // 10 + 100 - 50 = 60; 20 + 100 = 120, ...
    EXPECT_EQ(a.attitude.v, (std::array<std::uint8_t, 8>{60, 120, 130, 140, 0, 0, 0, 0}));
    // The body 0x7FFF is split from its low end into 6, 2, 3, 1 and 3 bits: 63, 3, 7, 1, 7. The
    // flags 0x1F give their low bit to byte 11 and the next four to byte 12. The 9s are the
    // prototype's.
    EXPECT_EQ(a.bits_24.v, (std::vector<std::uint8_t>{63, 3, 7, 1, 7, 0, 9, 0, 9, 9, 9, 1, 15}));
    EXPECT_EQ(r.base.base.route->head.order_id, 10);
    ASSERT_EQ(obj.children.size(), 2u);
    EXPECT_EQ(obj.children[0].field, "type11");
    EXPECT_EQ(obj.children[0].ids.size(), k.men);
    EXPECT_EQ(obj.children[1].field, "type12.0");
    // The list is made again under its name, but the template's squad is not carried over.
    EXPECT_TRUE(obj.children[1].ids.empty());
    for (const ObjId id : obj.children[0].ids) {
      const auto& m = w.obj(id);
      EXPECT_EQ(m.cls, Class::Policeman);
      EXPECT_EQ(m.link("+0x8C"), sim::world::object::Ref(sim::world::object::To{P}));
      EXPECT_EQ(m.data.civilian()->street_kind, k.x < 0 ? 54 : 0);
    }
    // The chief takes serial 10 and each policeman one more, so two men leave the counter at 13.
    // The random state must not move.
    EXPECT_EQ(w.order_serial, 11 + k.men);
    EXPECT_EQ(w.rng.state, 4u);
  }
}

TEST(ApplyCivilian, WritesTheCivilianPart) {
  auto c = civilian();
  sim::people::person::CivilianInit civ;
  civ.actor.game_id = 8;
  civ.actor.face = 1;
  civ.hostility4 = {1, 1, 1, 1};
  civ.anim = 0x30;
  civ.variant = 3;
  civ.home = std::pair{-3, 4};
  pol::apply_civilian(c, civ, 0x13, 5, 6);
  EXPECT_EQ(c.base.base.base.kind, 0x13);
  EXPECT_EQ(c.base.base.base.pos, (o::Pos{5, 6, 48, 48}));
  EXPECT_EQ(c.base.base.spot_x, 0xFD);
  EXPECT_EQ(c.base.base.spot_y, 4);
  EXPECT_EQ(c.base.base.hostility.v, (std::array<std::uint8_t, 8>{1, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(c.base.base.base.back_heading, 5);  // kept
  // The street kind is not part of this step; it needs the city's tile, which apply_civilian is
  // not given.
  EXPECT_EQ(c.street_kind, 77);          // kept
  EXPECT_EQ(c.variant, 3);
  civ.home.reset();
  pol::apply_civilian(c, civ, 0x13, 5, 6);
  EXPECT_EQ(c.base.base.spot_x, 255);
}

}  // namespace
