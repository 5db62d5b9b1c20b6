/*
 * Checks how guard records are written back to the chief, how a list of changes is searched for
 * people taken again, how attitudes are computed and how a detective becomes a policeman. Each
 * test builds its own small input and calls one function directly. The two that alter the world
 * compare both the records and the links.
 */
#include "sim/law/police_week/guards.hpp"

#include <gtest/gtest.h>

#include "sim/lifecycle/fix_refs_fx.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace p = formats::save::objects::person;
using Rec = sim::law::patrol::business::Record<ObjId>;

TEST(StoreBusinessRecords, ItemsAndGuardLinksWrittenAnew) {
  Builder b;
  const ObjId police = b.add(Class::PoliceHead, 1);
  auto& items = b[police].data.get<Class::PoliceHead>()->items.v;
  // The last two position values, 10 and 20, must reappear in both new items of this group, though
  // the second had no old item of its own.
  items[2] = {p::Type21Item{1, 0, 5, {0, 0, 10, 20}}};
  // This old guard link must vanish, while +0x70 is no guard link and must survive.
  b.link(police, "items.+8", To{police}, {0, 0, 0});
  b.link(police, "+0x70", To{police});
  World w = b.world();
  std::vector<pw::Records> groups(25);
  groups[2] = {Rec{{11, 12}, 3, 8, 4, 5, 1}, Rec{{13}, 2, 7, 6, 7, 14}};
  groups[3] = {Rec{{14}, 1, 1, 1, 1, 1}};  // an empty item list: order 7, offsets 48
  groups[24] = {Rec{{15}, 1, 1, 1, 1, 1}};  // no item list 24: only its link
  pw::store_business_records(w, police, groups);
  const auto& after = w.obj(police).data.get<Class::PoliceHead>()->items.v;
  ASSERT_EQ(after[2].size(), 2u);
  EXPECT_EQ(after[2][0], (p::Type21Item{1, 8, 3, {4, 5, 10, 20}}));
  EXPECT_EQ(after[2][1], (p::Type21Item{14, 7, 2, {6, 7, 10, 20}}));
  EXPECT_EQ(after[3].at(0).pos, (formats::save::objects::Pos{1, 1, 48, 48}));
  std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>> links = {{{0, 0, 0}, To{police}}};
  EXPECT_EQ(named(w, police, "+0x70"), links);
  // The three indexes are group, record and guard: {2, 0, 1} is the second guard of the first
  // record in group 2.
  EXPECT_EQ(named(w, police, "items.+8"), (std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>>{
                                              {{2, 0, 0}, To{11}},
                                              {{2, 0, 1}, To{12}},
                                              {{2, 1, 0}, To{13}},
                                              {{3, 0, 0}, To{14}},
                                              {{24, 0, 0}, To{15}}}));
}

TEST(Retaken, GivenBackThenTakenAgainOnce) {
  using C = pw::Change;
  // True gives a person back and false takes one, so true followed by false counts, and a repeat
  // is reported once. In the second list 5 is taken first and then given back, so it is left out.
  EXPECT_EQ(pw::retaken({C{true, 0, 0, 5}, C{false, 1, 1, 5}, C{true, 0, 0, 5}, C{false, 1, 1, 5}}),
            std::vector<ObjId>{5});
  EXPECT_EQ(pw::retaken({C{false, 1, 1, 5}, C{true, 0, 0, 5}, C{true, 0, 0, 6}, C{false, 1, 1, 6}}),
            std::vector<ObjId>{6});
}

TEST(Attitude, HalfTheDistanceFromFearToHostility) {
  Builder b;
  const ObjId cop = b.add(Class::Policeman, 1);
  const ObjId plain = b.add(world_fx::obj(Class::Plain));
  auto* a = b[cop].data.actor();
  // The results fit (hostility - fear + 256) / 2 rounded down: 1 / 2 = 0, 511 / 2 = 255 and 256 /
  // 2 = 128.
  a->hostility[0] = 0, a->fear[0] = 255;
  a->hostility[1] = 255, a->fear[1] = 0;
  a->hostility[2] = 9, a->fear[2] = 9;
  World w = b.world();
  const auto got = pw::attitude(w, cop);
  EXPECT_EQ(got[0], 0);
  EXPECT_EQ(got[1], 255);
  EXPECT_EQ(got[2], 128);
  EXPECT_EQ(pw::attitude(w, plain), (std::array<std::uint8_t, 8>{}));
}

TEST(PolicemanFromDetective, ASquadKeepsItsOrdersAndRaisesTheSerial) {
  Builder b;
  const ObjId police = b.add(Class::PoliceHead, 1);
  const ObjId squad = b.add(Class::PoliceSquad, 2);
  const ObjId civ = b.add(Class::Civilian, 3);
  auto& s = *b[squad].data.get<Class::PoliceSquad>();
  // This route and the two in the list take a serial each: 10 + 3 = 13.
  s.base.base.base.route = p::Route{};
  s.base.routes.resize(2);
  s.base.grade = 77;
  b.link(squad, "+0xBC", To{civ});
  b.link(squad, "+0x74", To{civ});
  World w = b.world();
  w.order_serial = 10;
  w.tables.constants.items[71] = 30;
  const ObjId id = pw::policeman_from_detective(w, police, squad);
  EXPECT_NE(id, squad);
  EXPECT_EQ(w.order_serial, 13);
  const auto& r = *w.obj(id).data.get<Class::Policeman>();
  EXPECT_EQ(r.routes.size(), 2u);
  EXPECT_TRUE(r.base.base.route);
  EXPECT_EQ(r.grade, 77);
  EXPECT_EQ(r.base.base.base.base.kind, 17);
  EXPECT_EQ(w.obj(id).owner, (Owner{police, "type11"}));
  std::vector<std::string_view> names;
  for (const auto& l : w.obj(id).links) names.push_back(l.field);
  EXPECT_EQ(names, std::vector<std::string_view>{"+0x74"});
  EXPECT_EQ(w.obj(squad).data.actor()->bits_24b & 7, 3);
  // A civilian comes back under its own id and uses up no serial.
  EXPECT_EQ(pw::policeman_from_detective(w, police, civ), civ);
  EXPECT_EQ(w.order_serial, 13);
}

}  // namespace
