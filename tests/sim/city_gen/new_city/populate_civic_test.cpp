/*
 * Tests the placers for court staff, mayor, FBI office and the persons of class 0x18, which build
 * people from CourtStart records laid over prototypes. court_person makes the shared person part,
 * and the placers then add the object to the world and enter it in its list or slot. A missing
 * prototype makes nothing, except that judges can fall back on the civilian one. The prototypes
 * carry marks from populate_fx, so the checks can tell a cleared field from a kept one.
 */
#include <gtest/gtest.h>

#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/populate_fx.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/law/judge.hpp"

namespace {

namespace pop = sim::city_gen::new_city::populate;
namespace steps = sim::city_gen::new_city::steps;
using namespace populate_fx;
using sim::law::judge::CourtStart;

CourtStart start(std::uint32_t id) {
  CourtStart s;
  s.body = 0x7FFF;
  s.hostility = {1, 2, 3, 4};
  s.fear = {5, 6, 7, 8};
  s.balance = {9, 9, 9, 9};
  s.civilian.actor.game_id = id;
  s.civilian.actor.tick_counter = 3;
  s.civilian.variant = 2;
  s.face = 11;
  s.face_part = 12;
  s.body_second = 0x40;
  s.look = 0x1F;
  return s;
}

TEST(CourtPerson, TheFieldsOfTheBuild) {
  std::uint16_t serial = 9;
  // The serial is passed by reference: the person gets 9 as his order id and the counter moves on
  // to 10.
  const auto c = pop::court_person(civilian(), start(5), 0x15, 1, serial, o::Pos{-3, 4, 1, 2}, false);
  const auto& a = c.base.base;
  EXPECT_EQ(serial, 10);
  EXPECT_EQ(a.base.kind, 0x15);
  EXPECT_EQ(a.base.sprite, 0x40);
  EXPECT_EQ(a.base.pos, (o::Pos{-3, 4, 1, 2}));
  EXPECT_EQ(a.spot_x, 0xFD);
  EXPECT_EQ(a.base.back_heading, 0);
  EXPECT_EQ(a.base.action, 0);
  EXPECT_EQ(a.message_kind, 0);
  EXPECT_EQ(a.bits_24b, 0);
  EXPECT_EQ(a.hostility.v, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0, 0, 0, 0}));
  // The attitudes are the record's balance as given; hostility and fear are not worked into them
  // as they are for the police chief.
  EXPECT_EQ(a.attitude.v, (std::array<std::uint8_t, 8>{9, 9, 9, 9, 0, 0, 0, 0}));
  EXPECT_EQ(a.game_id, 5u);
  EXPECT_EQ(c.base.anim, 0);
  EXPECT_EQ(c.base.look, 0);
  EXPECT_EQ(c.variant, 2);
  EXPECT_EQ(c.seen_by_gang, o::GangBytes{});
  // The whole array is rewritten: the prototype's 12 in byte 0 is gone, and bytes 2 and 10 get
  // fixed values.
  EXPECT_EQ(c.bits_64, (std::array<std::uint8_t, 12>{0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(c.street_kind, 54);
  // The bytes that neither the body nor the look fills are 0 here, while a placed police chief
  // keeps the prototype's 9 in bytes 6, 8, 9 and 10.
  EXPECT_EQ(a.bits_24.v, (std::vector<std::uint8_t>{63, 3, 7, 1, 7, 0, 0, 0, 0, 0, 0, 1, 15}));
  EXPECT_EQ(c.base.route->head.order_id, 9);
  // Too short for the flag bytes: cleared only.
  const auto s = pop::court_person(civilian(16, 12), start(5), 0x15, 1, serial, o::Pos{}, true);
  // Writing the split values takes the 13-byte layout. With 12 bytes the old marks are still
  // wiped, but no body or look value is stored.
  EXPECT_EQ(s.base.base.bits_24.v, std::vector<std::uint8_t>(12, 0));
  EXPECT_EQ(s.street_kind, 41);
}

TEST(PlaceCourtStaff, JudgesThenAttorneysAtTheCourt) {
  struct Case {
    const char* name;
    bool judge, attorney, civilian;
    std::size_t made;
  };
  const Case cases[] = {
      {"all prototypes", true, true, true, 3},
      {"judges from the civilian", false, true, true, 3},
      {"no judge nor civilian", false, true, false, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto w = city();
    w.order_serial = 100;
    // Record 3 holds the court's place, and the staff stand exactly there, including the last two
    // parts of the position.
    w.game.city.rec6s[3] = formats::save::report::Rec6{7, 8, 9, 10};
    pop::Protos p;
    if (k.judge) p.judge = civilian(0x15);
    if (k.attorney) p.attorney = civilian(0x16);
    // This prototype has kind 16, so a judge made from it must still come out with kind 0x15,
    // which the check on kind below covers.
    if (k.civilian) p.civilian = civilian(16);
    const std::vector<CourtStart> judges{start(1), start(2)};
    const std::vector<std::pair<CourtStart, std::uint8_t>> attorneys{{start(3), 0x85}};
    const auto ids = pop::place_court_staff(w, p, judges, attorneys);
    ASSERT_EQ(ids.size(), k.made);
    EXPECT_EQ(w.order_serial, 100 + k.made);
    // The ids come back with the judges first, so the attorney is last even when no judge was
    // made.
    const ObjId att = ids.back();
    EXPECT_EQ(w.lists.rows[10], std::vector<ObjId>{att});
    const auto& r = *w.obj(att).data.get_if<rec::Type16>();
    EXPECT_EQ(r.rank, 0x85);
    EXPECT_EQ(r.base.base.base.base.pos, (o::Pos{7, 8, 9, 10}));
    EXPECT_EQ(r.base.street_kind, 41);
    // Judges go to row 9 and attorneys to row 10. With no judge prototype and no civilian, row 9
    // stays empty and the serial moves by one, for the attorney.
    EXPECT_EQ(w.lists.rows[9].size(), k.made - 1);
    if (k.made == 3) {
      const auto& j = *w.obj(ids[0]).data.get_if<rec::Type15>();
      EXPECT_EQ(j.base.base.base.base.kind, 0x15);
      EXPECT_EQ(j.candidate, 0);
    }
  }
}

TEST(PlaceCourtStaff, ACourtOffTheMapGivesStreetKind54) {
  auto w = city(2, 2);
  // The place is stored unsigned, so 0xFFFF has to be read as -1. Taken as 65535 it would also lie
  // off the map, but the position check below would fail.
  w.game.city.rec6s[3] = formats::save::report::Rec6{0xFFFF, 0, 48, 48};
  pop::Protos p;
  p.civilian = civilian();
  const auto ids = pop::place_court_staff(w, p, std::vector<CourtStart>{start(1)}, {});
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(w.obj(ids[0]).data.civilian()->street_kind, 54);
  EXPECT_EQ(w.obj(ids[0]).data.actor()->base.pos.x, -1);
}

TEST(PlaceMayor, TheMayorSlotAndTheTilesController) {
  auto w = city();
  // The link must exist before the mayor is placed, because his id is written into it as the
  // tile's controller.
  tile_link(w, 4, 6);
  pop::Protos none;
  EXPECT_FALSE(pop::place_mayor(w, none, 4, 6, start(1)));
  // The refusal comes before any object is added, so the world is unchanged.
  EXPECT_EQ(w.objects.size(), 0u);
  pop::Protos p;
  rec::Type20 m;
  m.base = civilian(0x20);
  m.garage.f_4 = 3;
  m.garage.cars.resize(2);
  m.term_weeks = 9;
  p.mayor = m;
  ASSERT_TRUE(pop::place_mayor(w, p, 4, 6, start(1)));
  ASSERT_TRUE(w.lists.mayor);
  const auto& r = *w.obj(*w.lists.mayor).data.get_if<rec::Type20>();
  EXPECT_TRUE(r.garage.cars.empty());
  EXPECT_EQ(r.garage.f_4, 0);
  // The prototype's 9 weeks are not inherited; a new mayor starts at 4.
  EXPECT_EQ(r.term_weeks, 4u);
  EXPECT_EQ(r.base.base.base.base.kind, 0x20);
  EXPECT_EQ(r.base.base.base.base.pos, (o::Pos{4, 6, 0x30, 0x30}));
  EXPECT_EQ(controller(w, 4, 6), *w.lists.mayor);
}

TEST(PlaceFbi, TheOfficeItsListsAndItsAgents) {
  auto w = city();
  w.order_serial = 10;
  w.rng.state = 2;
  // Rows 0 and 1 have no usable animation; row 2's is 0x117 (low byte 0x17);
  // row 5's is 0x33.
  w.tables.actions.rows.assign(13, {});
  // -1 stands for no animation. It is written to all rows first, so that rows 2 and 5 are the only
  // ones a lookup can use.
  for (auto& row : w.tables.actions.rows) row[2] = -1;
  w.tables.actions.rows[2][2] = 0x117;
  w.tables.actions.rows[5][2] = 0x33;
  pop::Protos p;
  rec::Type22 office;
  office.base = civilian(0x22);
  office.purge_due = 6;
  office.f_15e[0] = 1;
  office.type13.resize(1);
  // The order of these names fixes the order of the office's child lists, although agents go into
  // the second one.
  p.fbi.emplace(office, std::vector<std::string_view>{"type14", "type13", "vehicles"});
  rec::Type13 agent;
  agent.base = civilian(0x13);
  agent.routes.resize(1);
  agent.bits_90 = {1, 1, 1};
  p.agent = agent;
  steps::FbiHeadInit fbi;
  fbi.head = start(1);
  fbi.mark = 4;
  // The last number of each agent's four is his weapon: 5 has a row in the 13-row table, 20 has
  // none.
  fbi.agents = {{start(2), {1, 2, 3, 5}}, {start(3), {1, 2, 3, 20}}};
  ASSERT_TRUE(pop::place_fbi(w, p, 6, 7, fbi));
  ASSERT_TRUE(w.lists.fbi);
  const auto& o = w.obj(*w.lists.fbi);
  const auto& r = *o.data.get_if<rec::Type22>();
  EXPECT_EQ(r.garage.f_4, 4);
  // The purge date is kept from the prototype, while the bytes of f_15e and the record's own
  // type13 list are cleared. The agents live on as child objects.
  EXPECT_EQ(r.purge_due, 6u);
  EXPECT_EQ(r.f_15e, o::GangBytes{});
  EXPECT_TRUE(r.type13.empty());
  EXPECT_EQ(r.pos, (o::Pos{6, 7, 0x30, 0x30}));
  ASSERT_EQ(o.children.size(), 3u);
  EXPECT_EQ(o.children[0].field, "type14");
  EXPECT_TRUE(o.children[0].ids.empty());
  EXPECT_EQ(o.children[1].field, "type13");
  ASSERT_EQ(o.children[1].ids.size(), 2u);
  const auto& a5 = *w.obj(o.children[1].ids[0]).data.get_if<rec::Type13>();
  EXPECT_EQ(a5.weapon, 5);
  EXPECT_EQ(a5.base.base.look, 5);
  EXPECT_EQ(a5.base.base.anim, 0x33);
  EXPECT_EQ(a5.base.base.base.base.action, 2);
  // The record asks for variant 2, but an agent gets 0.
  EXPECT_EQ(a5.base.variant, 0);
  EXPECT_EQ(a5.bits_90, (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_TRUE(a5.routes.empty());
  EXPECT_EQ(a5.base.base.base.base.kind, 0x13);
  // Weapon 20 is beyond the table: the first row with a value 2.
  const auto& a20 = *w.obj(o.children[1].ids[1]).data.get_if<rec::Type13>();
  EXPECT_EQ(a20.base.base.anim, 0x17);
  // The head and his two agents take one serial each, 10 to 12.
  EXPECT_EQ(w.order_serial, 13);
  EXPECT_EQ(w.rng.state, 2u);
  EXPECT_FALSE(pop::place_fbi(w, pop::Protos{}, 6, 7, fbi));
}

TEST(PlacePerson18, AtMostFourAndTheirGrid) {
  struct Case {
    const char* name;
    std::uint32_t w, h;
    std::uint32_t gw, gh;
  };
  // The grid does not shrink with the city: 30 x 20 blocks still get 40 x 32 bits, or 160 bytes. A
  // 48 x 32 city gets a grid of its own size, 192 bytes.
  const Case cases[] = {{"30 x 20", 30, 20, 40, 32}, {"48 x 32", 48, 32, 48, 32}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto w = city(k.w, k.h);
    const ObjId old = w.add_object(Class::Civilian, civilian());
    w.lists.rows[0] = {old};
    pop::Protos p;
    rec::Type18 r;
    r.base = civilian(0x18);
    r.f_88 = 5;
    p.person18 = r;
    // Places and records are paired by index, and the fifth pair is dropped. The last person made
    // therefore stands at (4, 4) with game id 4.
    const std::vector<std::pair<std::int32_t, std::int32_t>> at{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    std::vector<CourtStart> recs;
    for (std::uint32_t i = 0; i < 5; ++i) recs.push_back(start(i + 1));
    const auto ids = pop::place_person18(w, p, at, recs);
    ASSERT_EQ(ids.size(), 4u);
    // New persons go behind those already in row 0. place_civilians relies on finding this class
    // there, since it inserts ahead of the first one.
    EXPECT_EQ(w.lists.rows[0], (std::vector<ObjId>{old, ids[0], ids[1], ids[2], ids[3]}));
    const auto& q = *w.obj(ids[3]).data.get_if<rec::Type18>();
    EXPECT_EQ(q.grid_78.w, k.gw);
    EXPECT_EQ(q.grid_78.h, k.gh);
    EXPECT_EQ(q.grid_78.data.size(), k.gw * k.gh / 8);
    EXPECT_EQ(q.pos_70, (o::Pos{4, 4, 0x30, 0x30}));
    EXPECT_EQ(q.f_88, 0u);
    EXPECT_EQ(q.base.base.base.game_id, 4u);
    EXPECT_EQ(q.base.base.base.base.kind, 0x18);
  }
}

}  // namespace
