/*
 * Checks how objects enter and leave a World and how the bookkeeping follows: owner child lists,
 * numbered world lists, the game id index, the dead set, retired vehicles and sync marks.
 * RemovalWorld is one fixed population whose object ids are positions. The removal cases drive
 * remove_object on a fresh one and read the world back, and the batch test expects Removals to end
 * in an equal world. Index checks depend on order: a removal clears an entry, but only a refresh
 * of a dirty index finds another holder of the id. The remaining tests cover small World helpers,
 * copying and the place map.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sim/world/edit.hpp"
#include "sim/world/world.hpp"
#include "world_fx.hpp"
#include "sim/gangs/remove_object.hpp"

namespace {

using namespace sim::world::object;
using sim::world::Delivery;
using sim::world::GangSlot;
using sim::world::World;
using world_fx::link;
using world_fx::obj;

// Strips a fixture object down to its record, since add_object takes the class, the record and the
// owner as separate arguments.
ObjData data(Class c, std::uint32_t gid = 0) { return obj(c, gid).data; }

// Sets only the child's side of the ownership. The owner's child list of the same field name has
// to be filled by the caller, or the two sides disagree.
Object owned(Class c, std::uint32_t gid, ObjId owner, std::string_view field) {
  Object o = obj(c, gid);
  o.owner = Owner{owner, field};
  return o;
}

TEST(AddObject, NumbersSlotsFillsTheOwnerListAndIndexesFirstWins) {
  World w = world_fx::world_of({obj(Class::Gang, 7), obj(Class::Hood, 5)});
  // The index is built from the world lists, so hood 1 must stand in one before reindex can make
  // id 5 resolve to it.
  w.lists.rows[4] = {1};
  w.reindex();
  ObjId a = w.add_object(Class::Hood, data(Class::Hood, 5), Owner{0, "hoods_a"});
  ObjId b = w.add_object(Class::Hood, data(Class::Hood, 9), Owner{0, "hoods_a"});
  ObjId c = w.add_object(Class::Car, data(Class::Car, 0x100000));
  // Two objects exist already, so new ones take the next positions in the store: 2, 3 and 4.
  EXPECT_EQ(a, 2u);
  EXPECT_EQ(b, 3u);
  EXPECT_EQ(c, 4u);
  EXPECT_EQ(std::vector<ObjId>(w.obj(0).child_list("hoods_a").begin(), w.obj(0).child_list("hoods_a").end()),
            (std::vector<ObjId>{2, 3}));
  ASSERT_EQ(w.obj(0).children.size(), 1u);
  EXPECT_EQ(w.obj(3).owner, (Owner{0, "hoods_a"}));
  EXPECT_EQ(w.obj(3).game_id, 9u);
  EXPECT_EQ(w.lookup(5), 1u);  // the older object keeps the id
  EXPECT_EQ(w.lookup(9), 3u);
  EXPECT_EQ(w.lookup(0x100000), 4u);
  // Ids 9 and 0x100000 resolve although this map still holds the single entry from reindex, so an
  // added object is found without being put into the map.
  EXPECT_EQ(w.index.by_id.map.size(), 1u);
  // The flag makes the next refresh rebuild the index from the lists.
  EXPECT_TRUE(w.index.dirty);
  EXPECT_TRUE(w.tile_people.sync.marked.test(3));
  EXPECT_TRUE(w.tile_people.sync.relisted.test(3));
  // One write for each of the two hoods added under gang 0; the car has no owner and adds none.
  EXPECT_EQ(w.objects.write_count(0), 2u);  // the owner was written twice
}

TEST(AddObject, AVehicleWithoutEightWordsStops) {
  World w;
  // The fixture truck starts with a course of 8 words; dropping one gives the 7 that the message
  // reports.
  ObjData truck = data(Class::Truck);
  truck.vehicle()->course.v.pop_back();
  // A death test runs its statement in a child process, so the stop and the moved-from truck do
  // not reach the parent.
  EXPECT_DEATH(w.add_object(Class::Truck, std::move(truck)), "vehicle record: course holds 7 words, not 8");
}

// Writing to an object may change its tile, so it needs a sync mark; a relist mark belongs to
// objects that are added or removed.
TEST(ObjMut, MarksForTheSyncButDoesNotRelist) {
  World w = world_fx::world_of({obj(Class::Hood), obj(Class::Hood)});
  w.obj_mut(1);
  EXPECT_TRUE(w.tile_people.sync.marked.test(1));
  EXPECT_FALSE(w.tile_people.sync.relisted.test(1));
  EXPECT_EQ(w.objects.write_count(1), 1u);
  // With the whole world already due for a sync, a mark for a single object would add nothing, and
  // obj_mut leaves it out.
  w.tile_people.sync.all_dirty = true;
  w.obj_mut(0);
  EXPECT_FALSE(w.tile_people.sync.marked.test(0));
  // An id equal to the store size is the first invalid one. The parentheses are escaped because
  // the expected text is a regular expression.
  EXPECT_DEATH(w.obj_mut(2), "object 2 out of range \\(2\\)");
}

// A world for the removal cases:
//  0 gang (100; hoods_a [1, 2])  1 hood (101)  2 hood (102)
//  3 T12 squad (103; members [4], vehicle [5, 6])  4 civilian  5, 6 cars
//  7 car in lists 11 and 14   8 car in list 14   9 event with owner -> 10
//  10 investigator with +0xBC and +0xC0   11 event without owner -> 10
//  12 hood (101 again, list 8)  13 tram  14 truck (delivery of slot 0)
//  15 Vehicle0B   16 police (T21)
struct RemovalWorld {
  World w;
  // Object ids are push order. Inserting an object anywhere but at the end shifts the ids used in
  // the lists, links and cases below.
  RemovalWorld() {
    std::vector<Object> v;
    v.push_back(obj(Class::Gang, 100));
    // Both sides of each ownership are written by hand here: the ids in the parent's list, and the
    // matching Owner in the children made by owned().
    v[0].children.push_back(ChildList{"hoods_a", {1, 2}});
    v.push_back(owned(Class::Hood, 101, 0, "hoods_a"));
    v.push_back(owned(Class::Hood, 102, 0, "hoods_a"));
    v.push_back(obj(Class::PoliceSquad, 103));
    v[3].children.push_back(ChildList{"members", {4}});
    v[3].children.push_back(ChildList{"vehicle", {5, 6}});
    v.push_back(owned(Class::Civilian, 104, 3, "members"));
    v.push_back(owned(Class::Car, 105, 3, "vehicle"));
    v.push_back(owned(Class::Car, 106, 3, "vehicle"));
    v.push_back(obj(Class::Car, 107));
    v.push_back(obj(Class::Car, 108));
    v.push_back(obj(Class::CrimeEvent, 109));
    // This is a field of the event's own record, not the Object owner. Event 11 leaves it unset,
    // and that difference decides which link name a removal drops from investigator 10.
    v[9].data.get<Class::CrimeEvent>()->owner = 1;
    v[9].links.push_back(link("+0x2C", To{10}));
    v.push_back(obj(Class::Hood, 110));
    // The third link shares its name with the first but points nowhere, which shows whether a
    // removal goes by name or by target.
    v[10].links = {link("+0xBC", To{9}), link("+0xC0", To{11}), link("+0xBC", Null{})};
    v.push_back(obj(Class::CrimeEvent, 111));
    v[11].links.push_back(link("+0x2C", To{10}));
    // Shares game id 101 with object 1, so the index has a second candidate once object 1 is gone.
    v.push_back(obj(Class::Hood, 101));
    v.push_back(obj(Class::Tram, 113));
    v.push_back(obj(Class::Truck, 114));
    v.push_back(obj(Class::Vehicle0B, 115));
    v.push_back(obj(Class::PoliceHead, 116));
    w = world_fx::world_of(std::move(v));
    auto& rows = w.lists.rows;
    // Hoods 1 and 2 stand in lists 4 and 5 in opposite orders, so a removal has to find the id at
    // either position.
    rows[4] = {1, 2};
    rows[5] = {2, 1};
    rows[15] = {1};
    rows[8] = {12};
    rows[11] = {7};
    rows[12] = {13};
    rows[13] = {14};
    rows[14] = {7, 8};
    w.lists.police = 16;
    w.lists.train = 15;
    GangSlot g;
    g.gang = 0;
    // One delivery names a truck and one a car, so removing either vehicle must leave the other's
    // delivery in place.
    g.deliveries = {Delivery{14}, Delivery{8}};
    w.gang_slots.push_back(g);
    // Has to come after the lists are filled, because the index is derived from them.
    w.reindex();
  }
};

// One row of the removal table: the object to remove, the state of the index beforehand and the
// checks on the world afterwards.
struct RemovalCase {
  const char* name;
  ObjId x;
  bool dirty;  // the index is dirty when the removal starts
  std::function<void(const World&)> check;
};

// Copies a child list view into a vector, so that it can be compared with an expected vector and
// printed on failure.
std::vector<ObjId> ids(std::span<const ObjId> s) { return {s.begin(), s.end()}; }

// Each row gets its own world, so no row sees the effects of another.
TEST(RemoveObject, Cases) {
  const RemovalCase cases[] = {
      {"a gang member leaves its owner, the world lists and the index", 1, false,
       [](const World& w) {
         EXPECT_EQ(ids(w.obj(0).child_list("hoods_a")), (std::vector<ObjId>{2}));
         EXPECT_EQ(w.lists.rows[4], (std::vector<ObjId>{2}));
         EXPECT_EQ(w.lists.rows[5], (std::vector<ObjId>{2}));
         EXPECT_EQ(w.lists.rows[15], (std::vector<ObjId>{1}));  // list 15 stays
         EXPECT_TRUE(w.is_dead(1));
         EXPECT_EQ(w.lookup(101), std::nullopt);  // object 12 carries it but waits for a rebuild
         EXPECT_FALSE(w.index.dirty);
         EXPECT_EQ(w.obj(1).game_id, 101u);  // the record stays in its slot
       }},
      {"the same with a dirty index clears by slot", 1, true,
       [](const World& w) {
         EXPECT_EQ(w.lookup(101), std::nullopt);
         // Only the removed object's entry is cleared; its neighbour's stays usable even while the
         // index is marked dirty.
         EXPECT_EQ(w.lookup(102), 2u);
         EXPECT_TRUE(w.index.dirty);
       }},
      {"a squad retires its cars and removes its members", 3, false,
       [](const World& w) {
         EXPECT_FALSE(w.obj(5).owner);  // the retired cars leave their owner
         EXPECT_FALSE(w.obj(6).owner);
         // The cars are appended behind 7 in the order of the squad's vehicle list.
         EXPECT_EQ(w.lists.rows[11], (std::vector<ObjId>{7, 5, 6}));  // retired into the graveyard
         EXPECT_TRUE(w.is_dead(3));
         EXPECT_TRUE(w.is_dead(4));
         EXPECT_FALSE(w.is_dead(5));
         EXPECT_FALSE(w.is_dead(6));
         EXPECT_TRUE(w.obj(3).child_list("vehicle").empty());
         EXPECT_EQ(w.obj(3).children.size(), 2u);  // the emptied list stays
         EXPECT_EQ(w.lookup(104), std::nullopt);   // cleared by slot: the double made the index dirty
       }},
      {"a car in list 11 is not a week mark", 7, false,
       [](const World& w) {
         // Being in list 11 when removed is what keeps car 7 out of retired_vehicles; car 8 below
         // is the same class but only in list 14, and is recorded.
         EXPECT_TRUE(w.retired_vehicles.empty());
         EXPECT_TRUE(w.lists.rows[11].empty());
         EXPECT_EQ(w.lists.rows[14], (std::vector<ObjId>{8}));
       }},
      {"a car off list 11 is, and its deliveries go", 8, false,
       [](const World& w) {
         EXPECT_EQ(w.retired_vehicles, (std::vector<ObjId>{8}));
         EXPECT_EQ(w.gang_slots[0].deliveries, (std::vector<Delivery>{Delivery{14}}));
       }},
      {"a truck is a week mark", 14, false,
       [](const World& w) {
         EXPECT_EQ(w.retired_vehicles, (std::vector<ObjId>{14}));
         EXPECT_EQ(w.gang_slots[0].deliveries, (std::vector<Delivery>{Delivery{8}}));
       }},
      {"a tram is a week mark", 13, false,
       [](const World& w) { EXPECT_EQ(w.retired_vehicles, (std::vector<ObjId>{13})); }},
      {"a Vehicle0B is not", 15, false,
       [](const World& w) {
         EXPECT_TRUE(w.retired_vehicles.empty());
         // Unlike the police entry in the last row, the train entry is not cleared when its object
         // goes.
         EXPECT_EQ(w.lists.train, 15u);  // the train stays named
       }},
      {"an event with an owner drops the investigator's +0xBC links", 9, false,
       [](const World& w) {
         // Both +0xBC links go, including the Null one, so the removal matches the link name and
         // not the target. The event reaches object 10 through its own +0x2C link.
         EXPECT_EQ(w.obj(10).links, (std::vector<Link>{link("+0xC0", To{11})}));
         EXPECT_EQ(w.lookup(109), std::nullopt);
       }},
      {"an event without one drops the +0xC0 links", 11, false,
       [](const World& w) { EXPECT_EQ(w.obj(10).links.size(), 2u); }},
      {"the police object is no longer named", 16, false,
       [](const World& w) { EXPECT_EQ(w.lists.police, std::nullopt); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RemovalWorld rw;
    // Set after the constructor's reindex, so the entries are still correct and only the flag
    // differs between rows.
    rw.w.index.dirty = c.dirty;
    sim::gangs::remove_object(rw.w, c.x);
    // The removed object is relisted too, so that the next tile sync takes it up.
    EXPECT_TRUE(rw.w.tile_people.sync.relisted.test(c.x));
    c.check(rw.w);
  }
}

TEST(RemoveObject, TheSameIdIsFoundAgainAfterTheNextRefresh) {
  RemovalWorld rw;
  World& w = rw.w;
  EXPECT_EQ(w.lookup(101), 1u);  // list 4 wins over list 8
  sim::gangs::remove_object(w, 1);
  w.refresh_index();  // clean: nothing happens
  EXPECT_EQ(w.lookup(101), std::nullopt);
  // Hood 2 is already in list 4, so the list does not change; the call is made because it marks
  // the index dirty either way.
  w.list_add_unique(4, 2);
  w.refresh_index();
  // With object 1 out of the lists, the rebuild reaches object 12 through list 8.
  EXPECT_EQ(w.lookup(101), 12u);
}

TEST(RemoveObject, AnObjectAlreadyDeadOnlyLeavesItsOwnerAgain) {
  RemovalWorld rw;
  World& w = rw.w;
  sim::gangs::remove_object(w, 2);
  // Goes straight to the store, so the stale entry appears without the sync marks that obj_mut
  // would leave.
  w.objects.at_mut(0).children[0].ids.push_back(2);  // listed again by some other code
  w.lists.rows[4].push_back(2);
  auto writes = w.objects.write_count(2);
  sim::gangs::remove_object(w, 2);
  EXPECT_EQ(ids(w.obj(0).child_list("hoods_a")), (std::vector<ObjId>{1}));
  // The stale entry in the world list stays: for a dead object the second removal repairs the
  // owner's list and nothing else.
  EXPECT_EQ(w.lists.rows[4], (std::vector<ObjId>{1, 2}));
  EXPECT_EQ(w.objects.write_count(2), writes);
}

TEST(RemoveObject, ChildrenGoLastFirstThroughADeepChain) {
  // 0 owns 1 and 2, 1 owns 3: removal order 0, 2, 1, 3 (last child first).
  std::vector<Object> v{obj(Class::Hood), obj(Class::Hood), obj(Class::Hood), obj(Class::Hood)};
  // No Owner is set on the children, so the removal has to walk down by the child lists alone.
  v[0].children = {ChildList{"a", {1}}, ChildList{"b", {2}}};
  v[1].children = {ChildList{"a", {3}}};
  World w = world_fx::world_of(std::move(v));
  sim::gangs::remove_object(w, 0);
  EXPECT_EQ(w.objects.write_count(0), 1u);
  for (ObjId i : {0u, 1u, 2u, 3u}) EXPECT_TRUE(w.is_dead(i));

  constexpr ObjId N = 100000;  // a chain far deeper than the call stack allows
  std::vector<Object> chain(N, obj(Class::Plain));
  // The bound stops one short, so the last object has no child and the chain ends inside the
  // store.
  for (ObjId i = 0; i + 1 < N; ++i) chain[i].children.push_back(ChildList{"hoods", {i + 1}});
  World deep = world_fx::world_of(std::move(chain));
  sim::gangs::remove_object(deep, 0);
  // The walk must keep its pending objects in a container; one recursive call per level would
  // overflow the stack.
  EXPECT_EQ(deep.dead.size(), N);
}

// A batch of removals ends where the same removals one by one end: the
// lists (duplicates too), the dead set, the index, the graveyard, the marks.
TEST(RemoveObject, ABatchEndsLikeOneRemovalAfterAnother) {
  // Ids to remove in the given order, and the index state at the start. The order matters, since
  // removing a squad also removes its members and dirties the index for what follows.
  struct Batch {
    const char* name;
    std::vector<ObjId> ids;
    bool dirty;
  };
  const Batch batches[] = {
      {"two hoods of one gang", {1, 2}, false},
      {"a hood, then a squad whose cars make the index dirty, then another hood", {1, 3, 2}, false},
      {"a car of the squad, the squad, then a car of the graveyard", {5, 3, 7}, false},
      {"the gang, then its hood already gone", {0, 2, 12}, true},
      {"the events, their investigator and the police object", {9, 16, 11, 10}, false},
      {"a truck of a delivery and the rest", {14, 8, 13, 15, 4}, true},
  };
  for (const auto& b : batches) {
    SCOPED_TRACE(b.name);
    RemovalWorld one, all;
    for (World* w : {&one.w, &all.w}) {
      // Ids 1 and 2 stand here twice, so the batch has to drop exactly as many copies as the
      // single removals do.
      w->lists.rows[6] = {2, 1, 2, 7, 12, 1};
      // A long run of one id with a single 4 in the middle, which tests batches that remove 9 or 4
      // against a list of many equal entries.
      w->lists.rows[0] = std::vector<ObjId>(40, 9);
      w->lists.rows[0][17] = 4;
      w->index.dirty = b.dirty;
    }
    for (ObjId x : b.ids) sim::gangs::remove_object(one.w, x);
    {
      sim::gangs::Removals batch(all.w);
      for (ObjId x : b.ids) {
        batch.remove(x);
        // Death must show at once, before finish, because later removals in the same batch depend
        // on it.
        EXPECT_TRUE(all.w.is_dead(x));
      }
      batch.finish();
      // A second finish must change nothing, or the worlds compared below would differ.
      batch.finish();  // nothing left to do
    }
    EXPECT_EQ(all.w.lists, one.w.lists);
    EXPECT_EQ(all.w.dead, one.w.dead);
    EXPECT_EQ(all.w.index.by_id, one.w.index.by_id);  // the epoch differs from world to world
    EXPECT_EQ(all.w.index.events_21, one.w.index.events_21);
    EXPECT_EQ(all.w.index.events_22, one.w.index.events_22);
    EXPECT_EQ(all.w.index.dirty, one.w.index.dirty);
    EXPECT_EQ(all.w.retired_vehicles, one.w.retired_vehicles);
    EXPECT_EQ(all.w.gang_slots, one.w.gang_slots);
    EXPECT_EQ(all.w.objects, one.w.objects);
    // The marks are compared id by id, so a failure names the object.
    for (ObjId i = 0; i < all.w.objects.size(); ++i) {
      EXPECT_EQ(all.w.tile_people.sync.marked.test(i), one.w.tile_people.sync.marked.test(i)) << i;
      EXPECT_EQ(all.w.tile_people.sync.relisted.test(i), one.w.tile_people.sync.relisted.test(i)) << i;
    }
  }
}

TEST(RemoveObject, IdsBeyondTheStoreStop) {
  World w = world_fx::world_of({obj(Class::Hood)});
  EXPECT_DEATH(sim::gangs::remove_object(w, 1), "object 1 out of range \\(1\\)");
  // The root is valid but its child is not: ids met on the way down are checked like the one
  // passed in.
  w.objects.at_mut(0).children.push_back(ChildList{"hoods", {7}});
  EXPECT_DEATH(sim::gangs::remove_object(w, 0), "object 7 out of range \\(1\\)");
}

TEST(WorldLists, AddUniqueAndRemoveMarkTheIndexEitherWay) {
  World w;
  EXPECT_TRUE(w.list_add_unique(3, 8));
  w.index.dirty = false;
  // The return value says whether the list changed, while the index is marked dirty even when it
  // did not.
  EXPECT_FALSE(w.list_add_unique(3, 8));
  EXPECT_TRUE(w.index.dirty);
  w.lists.rows[3] = {8, 9, 8};
  w.index.dirty = false;
  EXPECT_TRUE(w.list_remove(3, 8));
  // Only the first 8 is taken out; the later duplicate and the order of the rest stay.
  EXPECT_EQ(w.lists.rows[3], (std::vector<ObjId>{9, 8}));
  w.index.dirty = false;
  EXPECT_FALSE(w.list_remove(3, 4));
  EXPECT_TRUE(w.index.dirty);
  // live filters by the dead set, not by existence: this world has no objects, yet both ids pass.
  EXPECT_EQ(w.live(std::vector<ObjId>{9, 8}), (std::vector<ObjId>{9, 8}));
}

TEST(GangSlots, WidthsAndIndices) {
  struct Case {
    std::size_t slots, bytes;
    bool few;
  };
  // Two and three slots give their own number of bytes, zero and one give 4, and from four on the
  // width follows the slots up to 8. Only two and three count as few.
  for (auto c : {Case{0, 4, false}, Case{1, 4, false}, Case{2, 2, true}, Case{3, 3, true}, Case{4, 4, false},
                 Case{5, 5, false}, Case{8, 8, false}, Case{9, 8, false}}) {
    World w;
    w.gang_slots.resize(c.slots);
    EXPECT_EQ(w.gang_bytes(), c.bytes) << c.slots;
    EXPECT_EQ(w.few_gangs(), c.few) << c.slots;
    EXPECT_EQ(w.gang_count(), std::min<std::size_t>(c.slots, 8));
  }
  World w;
  w.gang_slots.resize(4);
  // With four slots 6 wraps to 2, while with five it is returned as it is.
  EXPECT_EQ(w.gang_slot_index(6), 2u);
  w.gang_slots.resize(5);
  EXPECT_EQ(w.gang_slot_index(6), 6u);
}

TEST(Shots, CountsWrapAtAByte) {
  World w;
  w.count_shot(4);
  EXPECT_EQ(w.shot_count(4), 1);
  // One shot is counted already, so 255 more make 256, which a byte holds as 0.
  for (int i = 1; i < 256; ++i) w.count_shot(4);
  EXPECT_EQ(w.shot_count(4), 0);
}

TEST(Edit, VehicleChildrenOfSquadsOnly) {
  Object squad = obj(Class::FbiLeader);
  // Two lists share the name, so the test can tell that only the first one is emptied.
  squad.children = {ChildList{"members", {1}}, ChildList{"vehicle", {2, 3}}, ChildList{"vehicle", {4}}};
  EXPECT_EQ(sim::world::edit::dtor_vehicle_children(squad), (std::vector<ObjId>{2, 3}));
  EXPECT_TRUE(squad.children[1].ids.empty());
  EXPECT_EQ(squad.children[2].ids, (std::vector<ObjId>{4}));
  Object hood = obj(Class::Hood);
  hood.children = {ChildList{"vehicle", {2}}};
  // A list named vehicle is not enough; the class has to be a squad's.
  EXPECT_TRUE(sim::world::edit::dtor_vehicle_children(hood).empty());
}

TEST(WorldCopy, TakesANewEpochAndCopiesEveryField) {
  RemovalWorld rw;
  rw.w.count_shot(3);
  World copy = rw.w;
  EXPECT_NE(copy.objects.epoch(), rw.w.objects.epoch());
  // Store equality compares the contents and leaves the epoch out, which is why it holds right
  // after the epochs were found to differ.
  EXPECT_EQ(copy.objects, rw.w.objects);
  EXPECT_EQ(copy.index.by_id, rw.w.index.by_id);
  EXPECT_EQ(copy.shot_counts, rw.w.shot_counts);
  // Nothing in this test sets the value, so it comes from the world's construction and has to
  // survive the copy.
  EXPECT_EQ(copy.gang_pair_values[63], 56u);
}

}  // namespace

namespace {

TEST(PlaceMap, TheCachedMapWithTheAssetsDoors) {
  World w;
  w.game.city.width = 2;
  w.game.city.height = 1;
  w.game.city.blocks = formats::save::city::Blocks(std::vector<formats::save::city::Block>(2));
  // Asking before the assets exist matters: the later call must not answer with this earlier map
  // without doors.
  EXPECT_TRUE(w.place_map().doors.empty());
  EXPECT_TRUE(w.place_map_shared()->doors.empty());
  sim::world::assets::GameAssets a;
  // Record bytes are signed and doors unsigned, so -1 comes out as 255.
  a.record_bytes = {{1, 2, 3, -1}};
  w.assets = std::move(a);
  auto m = w.place_map();
  ASSERT_EQ(m.doors.size(), 1u);
  EXPECT_EQ(m.doors[0], (std::array<std::uint8_t, 4>{1, 2, 3, 255}));
  auto shared = w.place_map_shared();
  EXPECT_EQ(shared->doors, m.doors);
  EXPECT_EQ(shared->tiles, m.tiles);
}

}  // namespace
