#include "sim/world/id_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "sim/world/victims.hpp"
#include "sim/world/resolve.hpp"
#include "sim/world/world.hpp"
#include "world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::world::GangSlot;
using sim::world::World;
using sim::world::id_table::IdTable;
using world_fx::link;
using world_fx::obj;

void kids(Object& o, std::string_view field, std::vector<ObjId> ids) { o.children.push_back(ChildList{field, ids}); }

// Marks a person dead the way step 13 of the search order tests it.
void victim_mark(Object& o) { o.data.actor()->bits_24.v[9] = 6; }

// One object of every list and child list that the search order walks,
// numbered in the order the search visits them (see the expected list).
World every_list() {
  std::vector<Object> v;
  auto add = [&](Class c) {
    v.push_back(obj(c, static_cast<std::uint32_t>(1000 + v.size())));
    return v.size() - 1;
  };
  add(Class::Civilian);  // 0 list 0
  add(Class::Informer);       // 1 list 1
  add(Class::DockGroup);       // 2 list 3, members [3]
  add(Class::Civilian);  // 3
  add(Class::Hood);      // 4 list 4
  add(Class::Accountant);       // 5 list 5
  add(Class::Lawyer);       // 6 list 6
  add(Class::Judge);       // 7 list 9
  add(Class::Attorney);       // 8 list 10
  add(Class::Gang);      // 9 gang slot 0
  add(Class::Accountant);       // 10 t1a, vehicle [11]
  add(Class::Car);       // 11
  add(Class::Lawyer);       // 12 t1b, vehicle [13]
  add(Class::Car);       // 13
  add(Class::Hood);      // 14 hoods_a
  add(Class::Hood);      // 15 hoods_b
  add(Class::Lieutenant);       // 16 t1f_a: hoods [17], hoods_a [18], hoods_b [19], type1c [20], vehicles [22]
  add(Class::Hood);      // 17
  add(Class::Hood);      // 18
  add(Class::Hood);      // 19
  add(Class::Gangster);       // 20 hoods [21]
  add(Class::Hood);      // 21
  add(Class::Car);       // 22
  add(Class::Lieutenant);       // 23 t1f_b
  add(Class::Gangster);       // 24 t1c, hoods [25]
  add(Class::Hood);      // 25
  add(Class::Hood);      // 26 any
  add(Class::Car);       // 27 vehicles
  add(Class::PoliceHead);       // 28 police: type12.0 [29], type12.4 [32], type11 [33], vehicles [34]
  add(Class::PoliceSquad);       // 29 members [30], vehicle [31]
  add(Class::Policeman);       // 30
  add(Class::Car);       // 31
  add(Class::PoliceSquad);       // 32
  add(Class::Policeman);       // 33
  add(Class::Car);       // 34
  add(Class::FbiHead);       // 35 FBI: type14 [36], type13 [38], vehicles [39]
  add(Class::FbiLeader);       // 36 members [37]
  add(Class::FbiAgent);       // 37
  add(Class::FbiAgent);       // 38
  add(Class::Car);       // 39
  add(Class::Mayor);       // 40
  add(Class::Actor);     // 41 list 8
  add(Class::Train);     // 42 carriages [43]
  add(Class::TrainCarriage);  // 43
  add(Class::Tram);           // 44 list 12
  add(Class::Truck);          // 45 list 13
  add(Class::Car);            // 46 list 14
  add(Class::Truck);          // 47 delivery of slot 0
  add(Class::Plain);          // 48 list 15
  add(Class::Civilian);       // 49 late ids
  add(Class::Civilian);       // 50 list 11, alive
  add(Class::Civilian);       // 51 list 11, dead, no victim of any event
  add(Class::Civilian);       // 52 list 11, dead, victim of event 54
  add(Class::Car);            // 53 list 11, not a person
  add(Class::CrimeEvent);     // 54 victim +0x44 -> 52
  add(Class::Civilian);       // 55 list 11, dead, victim of the removed event 56
  add(Class::CrimeEvent);     // 56 removed
  kids(v[2], "members", {3});
  kids(v[9], "t1a", {10});
  kids(v[9], "t1b", {12});
  kids(v[9], "hoods_a", {14});
  kids(v[9], "hoods_b", {15});
  kids(v[9], "t1f_a", {16});
  kids(v[9], "t1f_b", {23});
  kids(v[9], "t1c", {24});
  kids(v[9], "any", {26});
  kids(v[9], "vehicles", {27});
  kids(v[10], "vehicle", {11});
  kids(v[12], "vehicle", {13});
  kids(v[16], "vehicles", {22});  // the lists walked in the search's order, not the object's
  kids(v[16], "type1c", {20});
  kids(v[16], "hoods_b", {19});
  kids(v[16], "hoods_a", {18});
  kids(v[16], "hoods", {17});
  kids(v[20], "hoods", {21});
  kids(v[24], "hoods", {25});
  kids(v[28], "type12.4", {32});
  kids(v[28], "type12.0", {29});
  kids(v[28], "type11", {33});
  kids(v[28], "vehicles", {34});
  kids(v[29], "vehicle", {31});
  kids(v[29], "members", {30});
  kids(v[35], "type14", {36});
  kids(v[35], "type13", {38});
  kids(v[35], "vehicles", {39});
  kids(v[36], "members", {37});
  kids(v[42], "carriages", {43});
  for (ObjId p : {51u, 52u, 55u}) victim_mark(v[p]);
  v[54].links.push_back(link("+0x44", To{52}));
  v[56].links.push_back(link("+0x44", To{55}));

  World w = world_fx::world_of(std::move(v));
  auto& r = w.lists.rows;
  r[0] = {0};
  r[1] = {1};
  r[3] = {2};
  r[4] = {4};
  r[5] = {5};
  r[6] = {6};
  r[9] = {7};
  r[10] = {8};
  r[8] = {41};
  r[12] = {44};
  r[13] = {45};
  r[14] = {46};
  r[15] = {48};
  r[11] = {50, 51, 52, 53, 55};
  w.late_ids = {49};
  w.lists.police = 28;
  w.lists.fbi = 35;
  w.lists.mayor = 40;
  w.lists.train = 42;
  GangSlot g;
  g.gang = 9;
  g.deliveries = {sim::world::Delivery{47}};
  w.gang_slots.push_back(g);
  w.dead.insert(56);
  return w;
}

const std::vector<ObjId> EVERY_LIST_ORDER = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,                                                   // steps 1-3
    9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,          // step 4
    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,  // steps 5-12
    49, 50, 52};                                                                         // step 13

TEST(SearchOrder, WalksEveryListInThePlayedGamesOrder) {
  World w = every_list();
  EXPECT_EQ(w.id_search_order(), EVERY_LIST_ORDER);
  std::vector<ObjId> events{54, 56};
  EXPECT_EQ(w.id_search_order_with(std::span<const ObjId>(events)), EVERY_LIST_ORDER);
  // With only the removed event kept, 52 is nobody's victim.
  sim::core::EnvCell::Force off(sim::world::IDX_VERIFY, false);
  std::vector<ObjId> removed_only{56};
  auto order = w.id_search_order_with(std::span<const ObjId>(removed_only));
  EXPECT_EQ(order.back(), 50u);
}

TEST(SearchOrder, TheVerifySwitchComparesTheKeptEventsWithAFullCount) {
  World w = every_list();
  sim::core::EnvCell::Force on(sim::world::IDX_VERIFY, true);
  std::vector<ObjId> events{54, 56};
  EXPECT_EQ(w.id_search_order_with(std::span<const ObjId>(events)), EVERY_LIST_ORDER);
  std::vector<ObjId> missing{56};
  EXPECT_DEATH(w.id_search_order_with(std::span<const ObjId>(missing)),
               "QZ_IDX_VERIFY: victim counts of the kept events differ");
}

TEST(SearchOrder, ASquadGivesItselfItsMembersThenItsVehicle) {
  World w = world_fx::world_of({obj(Class::PoliceSquad), obj(Class::Policeman), obj(Class::Policeman), obj(Class::Car)});
  w.objects.at_mut(0).children = {ChildList{"vehicle", {3}}, ChildList{"members", {2, 1}}};
  std::vector<ObjId> out;
  std::vector<ObjId> squads{0};
  w.order_squads(squads, out);
  EXPECT_EQ(out, (std::vector<ObjId>{0, 2, 1, 3}));
}

TEST(VictimCounts, CountLiveEventsBelowTheSlotCount) {
  World w = every_list();
  auto counts = sim::world::victim_counts_by_index(w);
  ASSERT_EQ(counts.size(), w.objects.size());
  EXPECT_EQ(counts[52], 1u);
  EXPECT_EQ(counts[55], 0u);  // its event is removed
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0u), 1u);
  std::vector<ObjId> listed{54, 54, 0, 56};  // a repeat counts twice; a non-event nothing
  EXPECT_EQ(sim::world::victim_counts_of(w, listed)[52], 2u);
  std::vector<ObjId> beyond{57};
  EXPECT_DEATH(sim::world::victim_counts_of(w, beyond), "object 57 out of range \\(57\\)");
}

TEST(Reindex, FirstInSearchOrderWinsAndDeadObjectsStayOut) {
  World w = every_list();
  // 17 (a lieutenant's hood) takes the id of 4 (list 4); 3 (a group member) is removed.
  w.objects.at_mut(17).data.actor()->game_id = 1004;
  w.sync_game_id(17);
  w.dead.insert(3);
  w.reindex();
  EXPECT_FALSE(w.index.dirty);
  EXPECT_EQ(w.lookup(1004), 4u);
  EXPECT_EQ(w.lookup(1003), std::nullopt);
  EXPECT_EQ(w.lookup(1051), std::nullopt);  // not in the search order
  EXPECT_EQ(w.lookup(1052), 52u);
  EXPECT_EQ(w.lookup(1053), std::nullopt);  // a car of list 11
  EXPECT_EQ(w.lookup(1056), std::nullopt);  // the removed event
  EXPECT_EQ(w.index.event_slots, (std::vector<ObjId>{54, 56}));
}

TEST(Reindex, EventTablesTakeDeadEventsOfTheEventsLists) {
  World w = world_fx::world_of({obj(Class::PoliceHead), obj(Class::FbiHead), obj(Class::CrimeEvent, 7),
                                obj(Class::CrimeEvent, 7), obj(Class::CrimeEvent, 8)});
  w.objects.at_mut(0).children = {ChildList{"events", {2, 4}}};
  w.objects.at_mut(1).children = {ChildList{"events", {3}}};
  w.lists.police = 0;
  w.lists.fbi = 1;
  w.dead.insert(4);
  w.reindex();
  EXPECT_EQ(w.event_of_21(8), 4u);  // dead, still entered
  EXPECT_EQ(w.event_of_22(7), 3u);
  EXPECT_EQ(w.find(7, Lookup::AnyEvent), 2u);  // the police's first
  EXPECT_EQ(w.find(8, Lookup::AnyEvent), 4u);
  EXPECT_EQ(w.find(7, Lookup::EventOf22), 3u);
  for (auto l : {Lookup::Chunk20, Lookup::CourtCase, Lookup::Ignored}) EXPECT_EQ(w.find(7, l), std::nullopt);
  w.lists.fbi.reset();
  w.index_events();
  EXPECT_EQ(w.event_of_22(7), std::nullopt);
  EXPECT_EQ(w.index.events_22.table.size(), 1024u);  // cleared, length kept
}

TEST(Reindex, TheEventSlotScanOnlyReadsNewSlotsWhileTheEpochStays) {
  World w = world_fx::world_of({obj(Class::CrimeEvent, 1), obj(Class::Hood)});
  w.reindex();
  EXPECT_EQ(w.index.event_slots, (std::vector<ObjId>{0}));
  w.objects.at_mut(1).data = obj(Class::CrimeEvent, 2).data;  // an old slot: not rescanned
  w.add_object(Class::CrimeEvent, obj(Class::CrimeEvent, 3).data);
  w.reindex();
  EXPECT_EQ(w.index.event_slots, (std::vector<ObjId>{0, 2}));
  EXPECT_EQ(w.index.event_slots_scanned, 3u);
  w.objects.all_mut();  // a new epoch: scanned again from slot 0
  w.reindex();
  EXPECT_EQ(w.index.event_slots, (std::vector<ObjId>{0, 1, 2}));
}

TEST(LookupLive, AnswersFromTheSearchOrderWhileDirty) {
  World w = world_fx::world_of({obj(Class::Hood, 5)});
  w.lists.rows[4] = {0};
  w.reindex();
  ObjId later = w.add_object(Class::Hood, obj(Class::Hood, 5).data);
  w.lists.rows[0] = {later};  // list 0 comes before list 4
  EXPECT_EQ(w.lookup(5), 0u);
  EXPECT_EQ(w.lookup_live(5), later);
  w.dead.insert(later);
  EXPECT_EQ(w.lookup_live(5), 0u);
  w.reindex();
  EXPECT_EQ(w.lookup_live(5), 0u);
  EXPECT_EQ(w.lookup_live(6), std::nullopt);
}

TEST(SyncGameId, WritesOnlyAChange) {
  World w = world_fx::world_of({obj(Class::Hood, 5), obj(Class::Junction)});
  w.sync_game_id(0);
  w.sync_game_id(1);
  EXPECT_EQ(w.objects.write_count(0), 0u);
  EXPECT_FALSE(w.index.dirty);
  w.objects.at_mut(0).data.actor()->game_id = 6;
  w.sync_game_id(0);
  EXPECT_EQ(w.obj(0).game_id, 6u);
  EXPECT_EQ(w.objects.write_count(0), 2u);
  EXPECT_TRUE(w.index.dirty);
  w.objects.at_mut(0).game_id.reset();  // present in the record, absent on the object
  w.index.dirty = false;
  w.sync_game_id(0);
  EXPECT_TRUE(w.index.dirty);
}

TEST(IdTable, DirectTableGrowthAndTheHashMap) {
  struct Case {
    std::uint32_t id;
    std::size_t table;
  };
  for (auto c : {Case{0, 1024}, Case{3, 1024}, Case{1023, 1024}, Case{1024, 2048}, Case{5000, 8192},
                 Case{0xFFFFF, 0x100000}, Case{0x100000, 0}, Case{0xFFFFFFFF, 0}}) {
    IdTable t;
    EXPECT_TRUE(t.insert(c.id, 9));
    EXPECT_EQ(t.table.size(), c.table) << c.id;
    EXPECT_EQ(t.map.size(), c.table == 0 ? 1u : 0u) << c.id;
    EXPECT_FALSE(t.insert(c.id, 10));
    EXPECT_EQ(t.get(c.id), 9u);
    t.erase_if(c.id, 10);
    EXPECT_EQ(t.get(c.id), 9u);
    t.erase_if(c.id, 9);
    EXPECT_EQ(t.get(c.id), std::nullopt);
  }
}

// A clear zeroes every entry whether it zeroes the entered ones or the whole
// table: few entries, either side of an eighth of the table, entries from
// before the table grew, erased and entered again, and a second round.
TEST(IdTable, ClearEmptiesEveryEntryAndKeepsTheLength) {
  for (std::size_t n : {0u, 1u, 127u, 128u, 129u, 1000u}) {
    IdTable t;
    t.insert(5, 1);
    t.insert(0x100005, 2);
    for (std::uint32_t i = 0; i < n; ++i) t.insert(i * 7 % 1024, i + 3);
    t.erase_if(5, 1);
    t.insert(5, 4);
    t.insert(3000, 5);  // the table grows to 4096 entries
    for (int round = 0; round < 2; ++round) {
      t.clear();
      EXPECT_EQ(t.table.size(), 4096u) << n;
      EXPECT_TRUE(std::ranges::all_of(t.table, [](std::uint32_t e) { return e == 0; })) << n << " round " << round;
      EXPECT_TRUE(t.map.empty());
      EXPECT_EQ(t.get(5), std::nullopt);
      EXPECT_TRUE(t.insert(5, 6));
      EXPECT_EQ(t.get(5), 6u);
      for (std::uint32_t i = 0; i < n; ++i) t.insert(4095 - i, i);
    }
  }
  // An entry written past `insert` is one a clear of the entered ones misses;
  // the self-check stops on it.
  sim::core::EnvCell::Force verify(sim::world::IDX_VERIFY, true);
  IdTable t;
  t.insert(1, 0);
  t.table[9] = 3;
  EXPECT_DEATH(t.clear(), "QZ_IDX_VERIFY: a cleared identifier table keeps an entry");
}

TEST(FirstById, ClearsThenEntersListedSlotsFirstWins) {
  std::vector<Object> v{obj(Class::CrimeEvent, 4), obj(Class::Junction), obj(Class::CrimeEvent, 4),
                        obj(Class::CrimeEvent, 0x200000)};
  IdTable t;
  t.insert(9, 0);
  std::vector<ObjId> slots{2, 1, 0, 3};
  sim::world::resolve::first_by_id(v, slots, t);
  EXPECT_EQ(t.get(9), std::nullopt);
  EXPECT_EQ(t.get(4), 2u);
  EXPECT_EQ(t.get(0x200000), 3u);
  std::vector<ObjId> beyond{4};
  EXPECT_DEATH(sim::world::resolve::first_by_id(v, beyond, t), "object 4 out of range \\(4\\)");
}

}  // namespace
