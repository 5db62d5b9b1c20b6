/*
 * Tests how a gang's people are built and placed. member_values and member_wage work out numbers,
 * member_hood lays them and a HoodInit over the hood prototype, and place_gang_members does this
 * for each gang's boss, lieutenant, first hood and further hoods in turn. The gangs must already
 * stand in the world's slots, since the new people are owned by them or by their lieutenant.
 * Serials come from a given list for the first bosses and from the world's counter for the others.
 */
#include <gtest/gtest.h>

#include "sim/city_gen/new_city/people.hpp"
#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/populate_fx.hpp"
#include "sim/city_gen/new_city/start.hpp"

namespace {

namespace pop = sim::city_gen::new_city::populate;
namespace hq = sim::city_gen::new_city::hq;
using namespace populate_fx;
using sim::city_gen::new_city::people::GangMembers;
using sim::city_gen::new_city::start::GangStart;

hq::HoodInit init(std::uint32_t id) {
  hq::HoodInit h;
  h.game_id = id;
  h.body = 0x7FFF;
  h.hostility = {10, 11, 12, 13};
  h.fear = {30, 0, 0, 0};
  h.face = 1;
  // The fears differ between gang 0 and the rest, so a wage or attitude worked out for the wrong
  // gang gives another number.
  h.face_part = 2;
  h.sprite = 0x21;
  h.skills = {60, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  h.body_flag = 0x1F;
  h.variant = 2;
  h.nickname = 7;
  h.loyalty_bonus = 3;
  h.intelligence = 40;
  h.tick_counter = 9;
  return h;
}

rec::Hood proto() {
  rec::Hood h;
  // The marks fall in two groups: turf_slot and b_2 must survive the build, while the routes,
  // weapon and f_c6 must be reset.
  h.base.base = civilian(0x1D);
  h.base.routes.resize(2);
  h.base.turf_slot = 4;
  h.base.attack_marks = 5;
  h.b_2 = 6;
  h.weapon = 9;
  h.f_c6 = 9;
  return h;
}

TEST(MemberHood, ValuesAttitudesAndBodyBits) {
  std::uint16_t serial = 40;
  // These four come back as flags, bits_a0, time served and base loyalty. The loyalty bonus is
  // added later, in member_hood.
  const auto values = pop::member_values(0x220F00, 32, 101, 4);
  auto s = init(5);
  s.loyalty_bonus = 253;
  // Of the numbers after the values, 300 is used for both wages, 10 is the attitude base towards
  // his own gang and 30 the base towards the others.
  const auto h = pop::member_hood(proto(), s, 0x1F, -2, 3, 0, values, 300, 10, 30, 1, serial);
  EXPECT_EQ(serial, 41);
  const auto& hb = h.base;
  EXPECT_EQ(hb.flags, 0x220F00u);
  EXPECT_EQ(hb.bits_a0, 32);
  EXPECT_EQ(hb.time_served, 101);
  EXPECT_EQ(hb.loyalty, 255);  // 4 + 253 capped
  EXPECT_EQ(hb.wage_paid, 300);
  EXPECT_EQ(hb.wage_demanded, 300);
  EXPECT_TRUE(hb.routes.empty());
  EXPECT_EQ(hb.turf_slot, 4);
  EXPECT_EQ(h.b_2, 6);
  EXPECT_EQ(h.weapon, 0);
  EXPECT_EQ(h.f_c6, 0);
  EXPECT_EQ(h.skills, s.skills);
  const auto& a = hb.base.base.base;
  // Own gang 0: 10 + 10 - 30 wraps to 246; others 11 + 30 - 0.
  EXPECT_EQ(a.attitude.v, (std::array<std::uint8_t, 8>{246, 41, 42, 43, 0, 0, 0, 0}));
  EXPECT_EQ(a.base.pos, (o::Pos{-2, 3, 0x30, 0x30}));
  // The position keeps -2, and the spot keeps its low byte.
  EXPECT_EQ(a.spot_x, 0xFE);
  EXPECT_EQ(a.base.action, 2);
  EXPECT_EQ(hb.base.base.anim, 15);
  EXPECT_EQ(hb.base.street_kind, 41);
  // Unlike a placed civilian, who keeps some of the prototype's bytes, a member has the unfilled
  // ones set to 0.
  EXPECT_EQ(a.bits_24.v, (std::vector<std::uint8_t>{63, 3, 7, 1, 7, 0, 0, 0, 0, 0, 0, 1, 15}));
  EXPECT_EQ(hb.base.base.route->head.order_id, 40);

  // A boss: anim 0, f_11 0; a short body image is kept.
  auto p = proto();
  // Eleven bytes are too few for the body layout. member_hood then leaves them as they are, where
  // court_person would clear them.
  p.base.base.base.base.bits_24.v.assign(11, 9);
  const auto boss = pop::member_hood(p, init(6), 0x1C, 1, 1, 0, pop::member_values(0x20100, 0, 100, 0), 1, 70,
                                     70, 1, serial);
  EXPECT_EQ(boss.base.base.base.anim, 0);
  EXPECT_EQ(boss.base.base.base.base.base.action, 0);
  EXPECT_EQ(boss.base.base.base.base.bits_24.v, std::vector<std::uint8_t>(11, 9));
  // The base loyalty is 0 here, so what remains is the record's bonus of 3.
  EXPECT_EQ(boss.base.loyalty, 3);
}

TEST(MemberHood, WagesByCategory) {
  // Skills given: T + 10 per skill above 52 + (e + a + g + h - f) / 4 with
  // e the largest skill (60), g = (150 + 10) / 11 = 14, a 40.
  const auto s = init(1);
  // 60 + 40 + 14 + 10 - 30 is 94, and 94 / 4 drops to 23, so the wage is 83. Hostility 10 and fear
  // 30 are those towards gang 0.
  EXPECT_EQ(pop::member_wage(s, 2, 0), 50 + 10 + (60 + 40 + 14 + 10 - 30) / 4);
  // Category 5 starts from 100 instead of 50. Gang 4 has no entry in the four-value arrays and
  // gets the numbers of gang 0, which gives 133.
  EXPECT_EQ(pop::member_wage(s, 5, 4), 100 + 10 + (60 + 40 + 14 + 10 - 30) / 4);
  // Gang 1 has hostility 11 and no fear: 125 / 4 is 31, and the wage is 91.
  EXPECT_EQ(pop::member_wage(s, 3, 1), 50 + 10 + (60 + 40 + 14 + 11) / 4);
}

struct Gangs {
  sim::world::World w = city(4, 4);
  std::vector<GangStart> starts;
  std::vector<GangMembers> members;
  std::vector<ObjId> gangs;
};

Gangs gangs(std::size_t slots, std::size_t starts, std::size_t hoods) {
  Gangs g;
  for (std::size_t i = 0; i < slots; ++i) {
    // The gangs are the first objects added, so slot i holds object i. The taken-tile test uses
    // this when it names object 0.
    g.gangs.push_back(g.w.add_object(Class::Gang, rec::Gang{}));
    g.w.gang_slots.emplace_back();
    g.w.gang_slots.back().gang = g.gangs.back();
  }
  for (std::size_t i = 0; i < starts; ++i) {
    GangStart s;
    // The first pair is the boss's tile, the second the tile of his hoods. The headquarters lie
    // five tiles apart, one block each.
    s.hq = {static_cast<std::int32_t>(5 * i + 1), 2, static_cast<std::int32_t>(5 * i + 2), 2};
    s.boss = init(static_cast<std::uint32_t>(100 * i + 1));
    g.starts.push_back(s);
    GangMembers m;
    m.lieutenant = init(static_cast<std::uint32_t>(100 * i + 2));
    m.first_hood = init(static_cast<std::uint32_t>(100 * i + 3));
    // Game ids start at 100 times the gang index, with the boss at 1, the lieutenant at 2, the
    // first hood at 3 and the others from 4.
    for (std::size_t k = 0; k < hoods; ++k) m.hoods.push_back(init(static_cast<std::uint32_t>(100 * i + 4 + k)));
    g.members.push_back(m);
  }
  return g;
}

TEST(PlaceGangMembers, EachGangsBossLieutenantAndHoods) {
  auto g = gangs(2, 2, 2);
  auto& w = g.w;
  w.order_serial = 50;
  w.rng.state = 9;
  // Only gang 0's headquarters gets a link. The boss of gang 1 has none to control and is placed
  // all the same.
  tile_link(w, 1, 2);
  pop::Protos protos;
  protos.hood = proto();
  o::BitGrid zero;
  zero.w = 8;
  zero.h = 1;
  zero.data = o::GridBytes(std::vector<std::uint8_t>{0});
  protos.lt_grid = zero;
  const std::vector<std::uint16_t> serials{7, 8, 9, 10};
  const auto ids = pop::place_gang_members(w, protos, g.starts, g.members, serials);
  // Each gang fills five places in a row: boss, lieutenant, first hood and two more. Gang 1
  // therefore starts at ids[5].
  ASSERT_EQ(ids.size(), 10u);
  // Boss of gang 0: flags 0 | 0x100 | 0x20000, his route dropped.
  const auto& boss = w.obj(ids[0]);
  EXPECT_EQ(boss.cls, Class::Gangster);
  EXPECT_EQ(boss.owner, (sim::world::object::Owner{g.gangs[0], "t1c"}));
  const auto& b = *boss.data.get_if<rec::Type1C>();
  EXPECT_EQ(b.base.base.flags, 0x20100u);
  EXPECT_EQ(b.squad_flags, 1);
  EXPECT_FALSE(b.base.base.base.base.route);
  EXPECT_EQ(b.base.base.base.base.base.base.pos, (o::Pos{1, 2, 0x30, 0x30}));
  EXPECT_EQ(boss.link("+0x74"), sim::world::object::Ref(sim::world::object::To{g.gangs[0]}));
  EXPECT_EQ(controller(w, 1, 2), ids[0]);
  // Low bits 1 for the gang index, 0x100 shifted by 1 for the gang's own bit, and 0x20000 as for
  // the first boss.
  EXPECT_EQ(w.obj(ids[5]).data.get_if<rec::Type1C>()->base.base.flags, 0x20201u);
  // Lieutenant: the shared zero grid, links to the gang and to himself.
  const auto& lt = w.obj(ids[1]);
  EXPECT_EQ(lt.cls, Class::Lieutenant);
  EXPECT_EQ(lt.owner, (sim::world::object::Owner{g.gangs[0], "t1f_a"}));
  const auto& l = *lt.data.get_if<rec::Type1F>();
  EXPECT_EQ(l.base.base.base.flags, 0x220F00u);
  EXPECT_EQ(l.base.squad_flags, 0);
  // Equal holder counts are what copies of one buffer show. Copying the bytes for each lieutenant
  // would cost a whole grid per gang.
  EXPECT_EQ(l.grid.data.holders(), protos.lt_grid->data.holders());
  EXPECT_GE(l.grid.data.holders(), 3);  // one buffer for the prototype and both lieutenants
  EXPECT_EQ(lt.link("+0xC0"), sim::world::object::Ref(sim::world::object::To{ids[1]}));
  // First hood under the lieutenant, further hoods under the gang.
  const auto& first = w.obj(ids[2]);
  EXPECT_EQ(first.owner, (sim::world::object::Owner{ids[1], "hoods_a"}));
  EXPECT_EQ(first.link("+0xC0"), sim::world::object::Ref(sim::world::object::To{ids[1]}));
  const auto& further = w.obj(ids[3]);
  EXPECT_EQ(further.owner, (sim::world::object::Owner{g.gangs[0], "hoods_a"}));
  // The +0xC0 link names the lieutenant a person belongs to, himself included. A hood directly
  // under the gang has none.
  EXPECT_FALSE(further.link("+0xC0"));
  EXPECT_FALSE(further.data.get_if<rec::Hood>()->base.base.base.route);
  EXPECT_EQ(further.data.get_if<rec::Hood>()->base.base.base.base.base.pos, (o::Pos{2, 2, 0x30, 0x30}));
  // Given serials for the bosses; four persons per gang from the counter.
  EXPECT_EQ(w.order_serial, 58);
  EXPECT_EQ(w.rng.state, 9u);
  EXPECT_EQ(w.rng.drawn, 0u);
}

TEST(PlaceGangMembers, CountsAndTheFifthGang) {
  struct Case {
    const char* name;
    std::size_t slots, starts, members;
    std::size_t made;
    std::uint16_t serial;
  };
  // The smallest of the three counts decides how many gangs are filled. Each makes four persons
  // here, three of them with counter serials: two gangs give 8 and 6.
  const Case cases[] = {
      {"more starts than slots", 2, 3, 3, 8, 6},
      {"more members than starts", 3, 2, 3, 8, 6},
      {"a fifth gang takes its boss serial from the counter", 5, 5, 5, 20, 16},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The helper makes equal numbers of starts and members, so the larger count is built and each
    // list is then cut to its own length.
    auto g = gangs(k.slots, std::max(k.starts, k.members), 1);
    g.starts.resize(k.starts);
    g.members.resize(k.members);
    pop::Protos protos;
    protos.hood = proto();
    const std::vector<std::uint16_t> serials{7, 8, 9, 10};
    const auto ids = pop::place_gang_members(g.w, protos, g.starts, g.members, serials);
    EXPECT_EQ(ids.size(), k.made);
    EXPECT_EQ(g.w.order_serial, k.serial);
    if (k.slots == 5) {
      const auto& boss = *g.w.obj(ids[16]).data.get_if<rec::Type1C>();
      // The flags hold index 4 and 0x20000, but no gang bit: 0x100 shifted by 4 is not set. The
      // boss gets an entry in person_known_bits instead, under his object id.
      EXPECT_EQ(boss.base.base.flags, 0x20004u);
      // Without a prototype grid the lieutenant gets an empty one.
      EXPECT_EQ(g.w.obj(ids[17]).data.get_if<rec::Type1F>()->grid, o::BitGrid{});
      EXPECT_EQ(g.w.wide_bits.person_known_bits.count(ids[16]), 1u);
    }
  }
}

TEST(PlaceGangMembers, WithoutAHoodPrototypeOrWithATakenTile) {
  auto g = gangs(1, 1, 0);
  EXPECT_TRUE(pop::place_gang_members(g.w, pop::Protos{}, g.starts, g.members, {}).empty());
  EXPECT_EQ(g.w.objects.size(), 1u);
  tile_link(g.w, 1, 2);
  // Object 0 is the gang itself, standing in for an earlier controller. Placing the boss must not
  // replace it.
  g.w.tile_links.find_mut(block_of(g.w, 1, 2), tile_of(1, 2))->controller = sim::world::object::To{0};
  pop::Protos protos;
  protos.hood = proto();
  pop::place_gang_members(g.w, protos, g.starts, g.members, {});
  EXPECT_EQ(controller(g.w, 1, 2), 0u);
}

}  // namespace
