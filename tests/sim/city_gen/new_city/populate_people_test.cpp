/*
 * Tests the placing of single civilians and of groups. place_civilians lays each record over the
 * civilian prototype and inserts the people into row 0. place_groups takes nine records at a time,
 * the first for the group object and eight for its members, and looks for a free business tile in
 * the group's block. Both take one order serial per person made and leave the random state alone.
 */
#include <gtest/gtest.h>

#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/populate_fx.hpp"
#include "sim/people/person/init.hpp"
#include "sim/people/regroup.hpp"

namespace {

namespace pop = sim::city_gen::new_city::populate;
using namespace populate_fx;
using sim::people::person::CivilianInit;
using sim::people::regroup::Person19Init;

CivilianInit civ_init(std::uint32_t id) {
  CivilianInit c;
  c.actor.game_id = id;
  c.actor.face = 4;
  c.actor.face_part = 5;
  c.actor.tick_counter = 6;
  c.actor.flags = 0x1F;
  c.body = 0x7FFF;
  c.hostility4 = {1, 2, 3, 4};
  c.fear4 = {5, 6, 7, 8};
  c.attitude4 = {9, 10, 11, 12};
  c.anim = 0x44;
  // Home and work differ, so the checks can tell which one is used: a civilian stands at his work
  // tile, and his home goes into the spot bytes.
  c.home = std::pair{-1, 7};
  c.work = std::pair{3, 2};
  c.variant = 3;
  return c;
}

TEST(PlaceCivilians, FieldsFromTheRecordOverThePrototype) {
  auto w = city();
  // The counter starts at its highest value. The first person's order id reads as -1 in signed
  // form, and the counter wraps to 0 for the second.
  w.order_serial = 0xFFFF;
  w.rng.state = 77;
  pop::Protos protos;
  protos.civilian = civilian();
  auto off_map = civ_init(11);
  // A record without a work tile is still placed, at (-1, -1) with street kind 54.
  off_map.work.reset();
  off_map.home.reset();
  const std::vector<CivilianInit> recs{civ_init(10), off_map};
  const auto ids = pop::place_civilians(w, protos, recs);
  ASSERT_EQ(ids.size(), 2u);
  const auto& c = *w.obj(ids[0]).data.get_if<rec::Civilian>();
  const auto& a = c.base.base;
  EXPECT_EQ(a.base.kind, 16);
  EXPECT_EQ(a.base.sprite, 0x44);
  EXPECT_EQ(a.base.pos, (o::Pos{3, 2, 0x30, 0x30}));
  EXPECT_EQ(a.base.back_heading, 5);  // the prototype's
  EXPECT_EQ(a.game_id, 10u);
  EXPECT_EQ(a.hostility.v, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0, 0, 0, 0}));
  EXPECT_EQ(a.attitude.v, (std::array<std::uint8_t, 8>{9, 10, 11, 12, 0, 0, 0, 0}));
  EXPECT_EQ(a.spot_x, 255);  // -1 keeps its low byte
  EXPECT_EQ(a.spot_y, 7);
  // Bytes 6, 8, 9 and 10 are not written and keep the prototype's 9, while bytes 5 and 7 are set
  // to 0.
  EXPECT_EQ(a.bits_24.v, (std::vector<std::uint8_t>{63, 3, 7, 1, 7, 0, 9, 0, 9, 9, 9, 1, 15}));
  EXPECT_EQ(c.street_kind, 41);
  EXPECT_EQ(c.variant, 3);
  // This byte is the prototype's, while the gang sightings are cleared. court_person resets both.
  EXPECT_EQ(c.bits_64[0], 12);
  EXPECT_EQ(c.seen_by_gang, o::GangBytes{});
  ASSERT_TRUE(c.base.route);
  const auto& h = c.base.route->head;
  EXPECT_EQ(h.order_id, -1);  // serial 0xFFFF
  EXPECT_EQ(h.g_79d59c, 0);
  // The prototype's route is replaced: its hire_kind of 99 becomes 16.
  EXPECT_EQ(h.hire_kind, 16);
  EXPECT_EQ(h.setup_kind, 13);
  EXPECT_EQ(h.pos_14, (o::Pos{-1, -1, 0x30, 0x30}));
  const auto& second = *w.obj(ids[1]).data.get_if<rec::Civilian>();
  EXPECT_EQ(second.base.base.base.pos, (o::Pos{-1, -1, 0x30, 0x30}));
  EXPECT_EQ(second.street_kind, 54);
  EXPECT_EQ(second.base.route->head.order_id, 0);
  EXPECT_EQ(w.order_serial, 1);  // one per person, wrapping
  // A placed person must also be found by his game id.
  EXPECT_EQ(w.lookup(10), ids[0]);
  EXPECT_EQ(w.rng.state, 77u);
  EXPECT_EQ(w.rng.drawn, 0u);
}

TEST(PlaceCivilians, InsertedBeforeTheFirstPersonOfClass18) {
  struct Case {
    const char* name;
    bool with_18;
  };
  for (const Case k : {Case{"with a person 0x18", true}, Case{"without", false}}) {
    SCOPED_TRACE(k.name);
    auto w = city();
    pop::Protos protos;
    protos.civilian = civilian();
    const ObjId old = w.add_object(Class::Civilian, civilian());
    w.lists.rows[0] = {old};
    ObjId p18 = 0;
    if (k.with_18) {
      rec::Type18 r;
      r.base = civilian(0x18);
      p18 = w.add_object(Class::CityPerson, r);
      w.lists.rows[0].push_back(p18);
      // The row goes on after the person of class 0x18, so inserting before him and appending at
      // the end give different results.
      w.lists.rows[0].push_back(old);
    }
    // Two records show that they keep their order, the second going behind the first and not in
    // front of it.
    const auto ids = pop::place_civilians(w, protos, std::vector<CivilianInit>{civ_init(1), civ_init(2)});
    if (k.with_18)
      EXPECT_EQ(w.lists.rows[0], (std::vector<ObjId>{old, ids[0], ids[1], p18, old}));
    else
      EXPECT_EQ(w.lists.rows[0], (std::vector<ObjId>{old, ids[0], ids[1]}));
  }
}

TEST(PlaceCivilians, WithoutAPrototypeNothingIsMade) {
  auto w = city();
  w.order_serial = 5;
  EXPECT_TRUE(pop::place_civilians(w, pop::Protos{}, std::vector<CivilianInit>{civ_init(1)}).empty());
  EXPECT_EQ(w.objects.size(), 0u);
  // No serial may be used up for a person who is not made.
  EXPECT_EQ(w.order_serial, 5);
}

Person19Init group_rec(std::uint32_t id) {
  Person19Init r;
  r.body = 0x1234;
  r.hostility4 = {1, 1, 1, 1};
  r.fear4 = {2, 2, 2, 2};
  r.attitude4 = {3, 3, 3, 3};
  // The nested civilian record has a body, face and flags of its own. The group's values above and
  // below differ from them, so the checks show which ones are used.
  r.civilian = civ_init(id);
  r.face = 8;
  r.face_part = 9;
  r.anim = 0x20;
  r.look = 5;
  r.sprite_set = 6;
  return r;
}

std::vector<Person19Init> group_recs(std::size_t n) {
  std::vector<Person19Init> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(group_rec(100 + static_cast<std::uint32_t>(i)));
  return v;
}

pop::Protos group_protos() {
  pop::Protos p;
  rec::Type23 g;
  g.base.base = civilian(35);
  // Template members and f_d2 must not reach the new group, whose members are added as child
  // objects.
  g.members.resize(2);
  g.f_d2 = 8;
  p.group = g;
  p.member = civilian(25);
  return p;
}

using Blocks = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST(PlaceGroups, CountsOfRecordsAndTiles) {
  struct Case {
    const char* name;
    std::size_t records;
    bool block1_has_tile;
    std::size_t groups;
    std::vector<std::uint32_t> heads;  // game ids of the group objects
  };
  // With nine records to a group, 8 make none and 18 make two, whose heads are records 0 and 9. A
  // skipped group uses up its nine as well, so the next head is record 18, game id 118.
  const Case cases[] = {
      {"fewer than nine records", 8, true, 0, {}},
      {"two groups", 18, true, 2, {100, 109}},
      {"45 records make four", 45, true, 4, {100, 109, 118, 127}},
      {"a group without a tile is skipped, its records too", 27, false, 2, {100, 118}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto w = city();
    w.rng.state = 3;
    for (const auto& [bx, by] : Blocks{{0, 0}, {1, 0}, {2, 2}, {0, 3}}) {
      // Group 1 then finds no business tile in its block, while its neighbours keep theirs.
      if (bx == 1 && !k.block1_has_tile) continue;
      business(w, 5 * bx + 3, 5 * by + 3);
    }
    // A linked part and a tile outside the nine middle tiles are passed over.
    city_fx::tile(w, 1, 1).kind = 3;
    // This tile is free and of the right kind, but it lies on the edge of block (0, 0). The group
    // must still stand at (3, 3).
    business(w, 0, 0);
    const auto ids = pop::place_groups(w, group_protos(), Blocks{{0, 0}, {1, 0}, {2, 2}, {0, 3}, {1, 1}},
                                       group_recs(k.records));
    ASSERT_EQ(ids.size(), k.groups);
    std::vector<std::uint32_t> heads;
    for (const ObjId id : ids) heads.push_back(w.obj(id).data.actor()->game_id);
    EXPECT_EQ(heads, k.heads);
    if (!ids.empty()) {
      EXPECT_EQ(w.obj(ids[0]).data.get_if<rec::Type23>()->pos, (o::Pos{3, 3, 0x30, 0x30}));
    }
    EXPECT_EQ(w.lists.rows[3], ids);
    EXPECT_EQ(w.order_serial, 9 * k.groups);
    // The world starts without objects, so nine per group also proves that a skipped group leaves
    // nothing behind.
    EXPECT_EQ(w.objects.size(), 9 * k.groups);
    EXPECT_EQ(w.rng.state, 3u);
  }
}

TEST(PlaceGroups, TheGroupItsQuarterAndItsMembers) {
  auto w = city(4, 4);
  business(w, 12, 11);  // block (2, 2): x 11 has no tile, x 12 first at y 11
  business(w, 13, 11);
  // Blocks (0, 0) and (1, 0) have no business tile, so the first 18 records go unused and the one
  // group made starts at record 18.
  const auto recs = group_recs(27);
  const auto ids = pop::place_groups(w, group_protos(), Blocks{{0, 0}, {1, 0}, {2, 2}}, recs);
  ASSERT_EQ(ids.size(), 1u);
  const auto& g = w.obj(ids[0]);
  const auto& r = *g.data.get_if<rec::Type23>();
  EXPECT_EQ(r.pos, (o::Pos{12, 11, 0x30, 0x30}));
  EXPECT_TRUE(r.members.empty());
  EXPECT_EQ(r.f_d2, 0u);
  // Group 2 keeps blocks (2..3, 2..3) of 4 x 4: bits 10, 11, 14, 15.
  EXPECT_EQ(r.grid.w, 4u);
  // A block's bit is 4 * y + x, counted from the high end of each byte. Bits 10 and 11 give 0x20
  // and 0x10 in the second byte, and bits 14 and 15 give 0x02 and 0x01, together 0x33.
  EXPECT_EQ(r.grid.data.bytes(), (std::vector<std::uint8_t>{0x00, 0x33}));
  const auto& a = r.base.base.base.base;
  EXPECT_EQ(a.base.kind, 35);
  EXPECT_EQ(a.game_id, 118u);
  // The look field takes the record's sprite_set of 6. The record's own look of 5 goes into the
  // last two body bytes.
  EXPECT_EQ(r.base.base.base.look, 6);
  // The spot is the group's tile, not the home of the nested civilian record, which would give
  // 255.
  EXPECT_EQ(a.spot_x, 12);
  // 0x1234 split into 6, 2, 3, 1 and 3 bits gives 52, 0, 2, 0, 1. The look 5 gives low bit 1 and
  // then 2.
  EXPECT_EQ(a.bits_24.v, (std::vector<std::uint8_t>{52, 0, 2, 0, 1, 0, 9, 0, 9, 9, 9, 1, 2}));
  const auto members = g.child_list("members");
  ASSERT_EQ(members.size(), 8u);
  for (std::size_t m = 0; m < 8; ++m) {
    const auto& mo = w.obj(members[m]);
    EXPECT_EQ(mo.cls, Class::DockPerson);
    EXPECT_EQ(mo.owner, (sim::world::object::Owner{ids[0], "members"}));
    EXPECT_EQ(mo.link("+0x70"), sim::world::object::Ref(sim::world::object::To{ids[0]}));
    const auto& c = mo.data.get_if<rec::Type19>()->base;
    // Record 18 went to the group, so its members have records 19 to 26.
    EXPECT_EQ(c.base.base.game_id, 119u + m);
    EXPECT_EQ(c.base.base.base.kind, 25);
    EXPECT_EQ(c.base.base.base.back_heading, 5);  // the prototype's
    EXPECT_EQ(c.base.base.bits_24b, 0);
    // Members keep the prototype's street kind, unlike single civilians, who get one for their
    // place.
    EXPECT_EQ(c.street_kind, 77);  // the prototype's
    // The group object is built first and takes serial 0, so member m has m + 1.
    EXPECT_EQ(c.base.route->head.order_id, static_cast<std::int16_t>(m + 1));
    // The members must be entered with the tile's people too, not just in the group's child list.
    EXPECT_TRUE(w.tile_people.at(12, 11).size() >= 1);
  }
}

}  // namespace
