/*
 * Checks the per-tile lists of people, vehicles, bodies and birds that a World keeps beside its
 * object records. Code writes positions through obj_mut, which marks the object; sync_all_tiles
 * then compares the marked objects with their kept keys and moves those whose tile changed. Most
 * tests start from Synced, whose lists are built and synced once, so later steps exercise only the
 * incremental path. Holds such as off_map and until_moved keep an object off the lists despite its
 * position. The random test at the end ties this together by comparing the synced lists with a
 * fresh rebuild.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "sim/world/world.hpp"
#include "sim/support/city_fx.hpp"
#include "world_fx.hpp"
#include "sim/gangs/remove_object.hpp"

namespace {

using namespace sim::world::object;
using sim::world::World;
using sim::world::tile_people::Tile;
namespace tp = sim::world::tile_people;
using world_fx::obj;

using Ids = std::vector<ObjId>;
Ids ids(std::span<const ObjId> s) { return {s.begin(), s.end()}; }

// The class must have an entity part, since the pointer is used unchecked. A CrimeEvent has none
// and is made with obj instead.
Object at(Class c, std::int16_t x, std::int16_t y, std::uint8_t kind = 0) {
  Object o = obj(c);
  auto* e = o.data.entity();
  e->pos.x = x;
  e->pos.y = y;
  e->kind = kind;
  return o;
}

// A world of w x h blocks of plain tiles holding the objects.
World city(std::vector<Object> objects) {
  // Four by four blocks of five tiles a side make a map of 20 by 20, so 20 is the first coordinate
  // off it. The tile lists are not built here.
  World world = city_fx::city_of(4, 4);
  world.objects = sim::world::object_store::ObjectStore(std::move(objects));
  return world;
}

void move_to(World& w, ObjId id, std::int16_t x, std::int16_t y) {
  // Goes through obj_mut so that the object is marked; a position written straight to the store
  // would be missed by the next sync.
  auto* e = w.obj_mut(id).data.entity();
  e->pos.x = x;
  e->pos.y = y;
}

// Of the values used here, 2 is a dead person who stays on the map and 3 one without a tile. Only
// classes with an actor part may be passed, so not cars.
void set_life(World& w, ObjId id, std::uint8_t life) { w.obj_mut(id).data.actor()->bits_24b = life; }

// A world with its lists built and synced once.
struct Synced {
  World w;
  // The build leaves all_dirty set, and the sync clears it. Without that sync a later one would
  // look at the whole world, not just at marked objects.
  explicit Synced(std::vector<Object> objects) : w(city(std::move(objects))) {
    w.build_tile_people();
    w.sync_all_tiles();
  }
};

TEST(WantedTile, FollowsThePositionLifeAndListingStates) {
  Synced s({at(Class::Civilian, 3, 4), at(Class::Civilian, 3, 4, 15), at(Class::Car, 20, 0), at(Class::Car, -1, 2),
            obj(Class::CrimeEvent), at(Class::Hood, 5, 5), at(Class::Hood, 6, 6)});
  World& w = s.w;
  EXPECT_EQ(w.wanted_tile(0), (Tile{3, 4}));
  EXPECT_EQ(w.wanted_tile(1), std::nullopt);  // not on the street
  EXPECT_EQ(w.wanted_tile(2), std::nullopt);  // x = 5 * width
  EXPECT_EQ(w.wanted_tile(3), std::nullopt);
  EXPECT_EQ(w.wanted_tile(4), std::nullopt);  // no entity
  set_life(w, 5, 2);
  move_to(w, 5, 7, 7);
  EXPECT_EQ(w.wanted_tile(5), (Tile{5, 5}));  // a dead person stays where listed
  set_life(w, 6, 3);
  EXPECT_EQ(w.wanted_tile(6), std::nullopt);
  w.sync_all_tiles();
  EXPECT_EQ(ids(w.tile_people.at(5, 5)), (Ids{5}));
  EXPECT_TRUE(w.tile_people.at(6, 6).empty());
  // Being in the dead set overrides the position, which is still a valid tile.
  w.dead.insert(0);
  EXPECT_EQ(w.wanted_tile(0), std::nullopt);
}

TEST(SyncKey, PacksLifeKindAndTile) {
  World w = city({at(Class::Hood, -2, 7, 5), obj(Class::CrimeEvent), at(Class::Car, 1, 2, 12)});
  w.objects.at_mut(0).data.actor()->bits_24b = 2;
  // From the low end: y 0007, x FFFE for -2 in 16 bits, kind 05, a byte that is 01 in both keys
  // with an entity, and life 02. The top bit is set even for an object without a position, so none
  // of these keys is 0.
  EXPECT_EQ(w.sync_key(0), 0x8102'0105'FFFE'0007ull);
  EXPECT_EQ(w.sync_key(1), 0x8000'0000'0000'0000ull);
  EXPECT_EQ(w.sync_key(2), 0x8000'010C'0001'0002ull);
}

TEST(SyncTile, AnUnchangedWriteIsSkippedAndKeepsItsPlace) {
  Synced s({at(Class::Civilian, 3, 3), at(Class::Civilian, 3, 3)});
  World& w = s.w;
  // Joining puts an object at the front, and the build goes through the ids upwards, so the later
  // id comes first.
  EXPECT_EQ(ids(w.tile_people.at(3, 3)), (Ids{1, 0}));
  auto stamp = w.tile_people.stamp;
  // The write marks the object, but the sprite is not part of the key, so the sync finds it
  // unchanged and only clears the mark.
  w.obj_mut(0).data.entity()->sprite = 7;  // not a position
  w.sync_all_tiles();
  EXPECT_EQ(ids(w.tile_people.at(3, 3)), (Ids{1, 0}));
  // The stamp counts joins; leaving and joining the same tile again would have raised it and moved
  // 0 to the front.
  EXPECT_EQ(w.tile_people.stamp, stamp);
  EXPECT_FALSE(w.tile_people.sync.marked.test(0));
}

TEST(SyncTile, AMoveGoesToTheFrontOfTheNewTileWithANewStamp) {
  Synced s({at(Class::Civilian, 3, 3), at(Class::Civilian, 4, 3), at(Class::Civilian, 3, 3)});
  World& w = s.w;
  auto stamp = w.tile_people.stamp;
  move_to(w, 0, 4, 3);
  w.sync_all_tiles();
  EXPECT_EQ(ids(w.tile_people.at(4, 3)), (Ids{0, 1}));
  EXPECT_EQ(ids(w.tile_people.at(3, 3)), (Ids{2}));
  // One move is one join, and the mover carries the new stamp.
  EXPECT_EQ(*w.tile_people.join_stamp.get(0), stamp + 1);
  move_to(w, 1, 30, 3);  // off the map: taken off
  w.sync_all_tiles();
  EXPECT_EQ(ids(w.tile_people.at(4, 3)), (Ids{0}));
  EXPECT_EQ(w.tile_people.listed_at.get(1), nullptr);
}

TEST(PlaceOnMap, AlwaysGoesToTheFront) {
  Synced s({at(Class::Civilian, 3, 3), at(Class::Civilian, 3, 3)});
  World& w = s.w;
  // The tile is the same, yet 0 moves ahead of 1. A sync would have skipped it, so this call is
  // the way to renew a place.
  w.place_on_map(0);
  EXPECT_EQ(ids(w.tile_people.at(3, 3)), (Ids{0, 1}));
}

TEST(UntilMoved, OffTheListsUntilTheTileChanges) {
  Synced s({at(Class::Civilian, 3, 3), at(Class::Civilian, 8, 8)});
  World& w = s.w;
  w.unlink_until_moved(0);
  EXPECT_TRUE(w.tile_people.at(3, 3).empty());
  // The tile left is remembered, and the hold ends when the object's tile differs from it.
  EXPECT_EQ(w.tile_people.until_moved.at(0), (Tile{3, 3}));
  // Only the position inside the tile changes, so the object is marked and synced but stays off.
  w.obj_mut(0).data.entity()->pos.sx = 40;  // moves within the tile
  w.sync_all_tiles();
  EXPECT_TRUE(w.tile_people.at(3, 3).empty());
  move_to(w, 0, 3, 4);
  w.sync_all_tiles();
  EXPECT_EQ(ids(w.tile_people.at(3, 4)), (Ids{0}));
  EXPECT_FALSE(w.tile_people.until_moved.contains(0));
  EXPECT_FALSE(w.tile_people.off_map.contains(0));

  // A rider (off the map for another reason) is left alone.
  w.unlink_from_map(1);
  // The object is already off the map, so no until_moved hold is added; otherwise the next move
  // would wrongly put the rider back on a tile.
  w.unlink_until_moved(1);
  EXPECT_FALSE(w.tile_people.until_moved.contains(1));
  move_to(w, 1, 9, 9);
  w.sync_all_tiles();
  EXPECT_TRUE(w.tile_people.at(9, 9).empty());
  // Ends the plain hold; the sync that follows lists the object at its present position.
  w.walk_onto_tile(1);
  w.sync_all_tiles();
  EXPECT_EQ(ids(w.tile_people.at(9, 9)), (Ids{1}));

  // unlist_until_moved leaves the bodies alone.
  w.tile_people.add_body(1, 9, 9);
  w.unlist_until_moved(1);
  EXPECT_TRUE(w.tile_people.at(9, 9).empty());
  EXPECT_EQ(ids(w.tile_people.bodies_at(9, 9)), (Ids{1}));
  // The full unlink takes the body off as well, in contrast to unlist_until_moved just before.
  w.unlink_from_map(1);
  EXPECT_TRUE(w.tile_people.bodies_at(9, 9).empty());
}

TEST(Birds, MovedAndPlaced) {
  Object flock = at(Class::Junction, 1, 1);
  auto& chains = *flock.data.get<Class::Junction>();
  // Birds are numbered through the chains in turn: the one in a is 0 and the two in c are 1 and 2.
  // Hence the bird at 4, 4 has the key {0, 2}.
  chains.a.v.resize(1);
  chains.c.v.resize(2);
  chains.a.v[0].base.pos = {2, 2, 0, 0};
  chains.c.v[0].base.pos = {30, 2, 0, 0};  // off the map
  chains.c.v[1].base.pos = {4, 4, 0, 0};
  Synced s({flock, at(Class::Civilian, 3, 3)});
  World& w = s.w;
  EXPECT_EQ(w.tile_people.birds_at(2, 2), (std::vector<tp::BirdKey>{{0, 0}}));
  EXPECT_EQ(w.tile_people.birds_at(4, 4), (std::vector<tp::BirdKey>{{0, 2}}));
  // Bird 1 is off the map and has no entry.
  EXPECT_EQ(w.tile_people.birds.size(), 2u);
  auto stamp = w.tile_people.stamp;
  // Old and new tile are equal, so there is no join and the stamp stays.
  w.bird_moved(0, true, 0, 2, 2, 2, 2);
  EXPECT_EQ(w.tile_people.stamp, stamp);
  w.bird_moved(0, true, 0, 2, 2, 3, 2);
  EXPECT_EQ(w.tile_people.birds_at(3, 2), (std::vector<tp::BirdKey>{{0, 0}}));
  w.bird_moved(0, true, 0, 3, 2, 50, 2);  // off the map: gone
  EXPECT_TRUE(w.tile_people.birds_at(3, 2).empty());
  // The tile comes from the arguments: the record of bird 1 still says 30, 2.
  w.bird_placed(0, true, 1, 5, 5);
  EXPECT_EQ(w.tile_people.birds_at(5, 5), (std::vector<tp::BirdKey>{{0, 1}}));
  move_to(w, 1, 3, 4);
  // No sync_all_tiles follows, so the call itself has to bring the object to its new tile.
  w.bird_moved(1, false, 0, 3, 3, 3, 4);  // not a bird: walks and syncs
  EXPECT_EQ(ids(w.tile_people.at(3, 4)), (Ids{1}));
}

TEST(LayBody, MarksTheTileAndLaysTheBody) {
  Synced s({at(Class::Civilian, 3, 3), at(Class::Civilian, 3, 3)});
  World& w = s.w;
  auto gen = w.game.city.blocks.generation();
  // Off the map nothing is written, so the generation of the blocks must not move.
  w.lay_body(0, 20, 3);  // off the map
  EXPECT_EQ(w.game.city.blocks.generation(), gen);
  w.lay_body(0, 3, 3);
  EXPECT_EQ(ids(w.tile_people.bodies_at(3, 3)), (Ids{0}));
  // Laying the body also takes the person off the list of the living on that tile.
  EXPECT_EQ(ids(w.tile_people.at(3, 3)), (Ids{1}));
  // Five tiles to a row, so 3, 3 in block 0 is tile 3 * 5 + 3 = 18.
  EXPECT_EQ(w.game.city.blocks[0].tiles[18].base.hot_spots, 2);
  EXPECT_GT(w.game.city.blocks.stamps()[0], gen);
  EXPECT_EQ(w.wanted_tile(0), std::nullopt);  // a body has no wanted tile
}

TEST(LoadOrder, GarageAndCrewListsComeBeforeTheirOwner) {
  std::vector<Object> v{obj(Class::Gang), obj(Class::Hood), obj(Class::Accountant), obj(Class::Car), obj(Class::Mayor),
                        obj(Class::Truck), obj(Class::Hood)};
  v[0].children = {ChildList{"hoods_a", {1}}, ChildList{"t1a", {2}}, ChildList{"garage.cars", {3}}};
  v[4].children = {ChildList{"garage.trucks", {5}}};
  v[1].children = {ChildList{"any", {6, 0}}};  // a cycle back to the gang is cut
  World w = city(std::move(v));
  // From gang 0 the t1a list and the garage give 2 and 3 before it, then its hood 1 and that
  // hood's child 6 follow. Truck 5 comes before mayor 4 by the same rule.
  EXPECT_EQ(w.load_order(), (Ids{2, 3, 0, 1, 6, 5, 4}));
}

TEST(BuildTilePeople, BodiesGraveyardRidersEffectsAndPuffs) {
  std::vector<Object> v{at(Class::Civilian, 1, 1), at(Class::Civilian, 1, 1), at(Class::Gang, 1, 1),
                        at(Class::Car, 2, 2),      at(Class::Hood, 2, 2),     at(Class::Hood, 2, 2),
                        at(Class::Hood, 3, 3)};
  v[1].data.actor()->bits_24b = 2;  // dead: laid as a body
  v[2].data.actor()->bits_24b = 2;  // a gang is no body
  World w = city(std::move(v));
  // Car 3 has a valid position, so only its place in list 11 keeps it off the tile.
  w.lists.rows[11] = {3};
  w.dead.insert(6);
  // Effects and puffs take stamps from the same counter as the joins, which gives them an order
  // among the people: 7 and 8, then 9.
  w.markers.effects.resize(2);
  w.game.chunk19.type07s.resize(1);
  // People 4 and 5 ride in a car; 5 is still getting in.
  for (ObjId id : {4u, 5u}) {
    namespace pa = formats::save::objects::person::args;
    formats::save::objects::person::Step ride{10, pa::J{}, 0};
    // The value 2 makes person 4 a seated rider, while 1 leaves person 5 still boarding; only 4 is
    // held off the map below.
    std::get<pa::J>(ride.args).f_0c = static_cast<std::uint8_t>(id == 4 ? 2 : 1);
    auto& route = w.objects.at_mut(id).data.civilian()->base.route.emplace();
    route.steps = {ride};
  }
  w.build_tile_people();
  const auto& tp = w.tile_people;
  EXPECT_TRUE(tp.sync.all_dirty);
  EXPECT_EQ(ids(tp.at(1, 1)), (Ids{2, 0}));
  EXPECT_EQ(ids(tp.bodies_at(1, 1)), (Ids{1}));
  EXPECT_EQ(ids(tp.at(2, 2)), (Ids{5, 4}));  // the car of list 11 is unlinked
  EXPECT_TRUE(tp.off_map.contains(3));
  EXPECT_TRUE(tp.off_map.contains(4));  // a stale rider
  // The rider's tile is kept so that a later sync can tell whether the rider has moved since.
  EXPECT_EQ(*tp.off_pos.get(4), (Tile{2, 2}));
  EXPECT_FALSE(tp.off_pos.has(5));
  EXPECT_TRUE(tp.at(3, 3).empty());
  EXPECT_EQ(tp.effects, (std::vector<std::uint64_t>{7, 8}));  // after six joins
  EXPECT_EQ(tp.puffs, (std::vector<std::uint64_t>{9}));

  // The copy already holds lists, so this shows that a build starts over and does not add to what
  // is there.
  World again = w;
  again.build_tile_people();
  EXPECT_TRUE(again.tile_people.same_lists(w.tile_people));

  w.sync_all_tiles();
  EXPECT_FALSE(w.tile_people.sync.all_dirty);
  EXPECT_EQ(*w.tile_people.listed_at.get(4), (Tile{2, 2}));  // standing on its boarding tile
  EXPECT_EQ(ids(w.tile_people.at(2, 2)), (Ids{5, 4}));
  move_to(w, 4, 2, 3);
  w.sync_all_tiles();
  // The two records part here: the rider no longer counts as listed, while the tile's list keeps
  // the old entry.
  EXPECT_EQ(w.tile_people.listed_at.get(4), nullptr);
  EXPECT_EQ(ids(w.tile_people.at(2, 2)), (Ids{5, 4}));  // the stale list keeps it
  EXPECT_TRUE(w.tile_people.at(2, 3).empty());
}

TEST(BuildTilePeopleIn, JoinsOnlyTheGivenIds) {
  World w = city({at(Class::Civilian, 1, 1), at(Class::Civilian, 1, 1), at(Class::Civilian, 2, 1)});
  w.objects.at_mut(1).data.actor()->bits_24b = 2;
  w.build_tile_people_in(Ids{1, 2});
  // Object 0 stands on this tile too but was not given, and dead object 1 is joined like a living
  // one.
  EXPECT_EQ(ids(w.tile_people.at(1, 1)), (Ids{1}));  // no bodies here
  EXPECT_EQ(ids(w.tile_people.at(2, 1)), (Ids{2}));
}

TEST(VerifySwitches, StopOnAChangeTheSyncDidNotSee) {
  Synced s({at(Class::Hood, 3, 3)});
  World& w = s.w;
  sim::core::EnvCell::Force key(tp::SYNCKEY_VERIFY, true);
  sim::core::EnvCell::Force sync(tp::SYNC_VERIFY, true);
  w.sync_all_tiles();
  // at_mut leaves no mark, so the sync has no reason to look at this object, which is what the
  // check must notice.
  auto& e = *w.objects.at_mut(0).data.entity();  // a move past obj_mut
  e.pos.x = 4;
  EXPECT_DEATH(w.sync_all_tiles(), "QZ_SYNC_VERIFY: an unmarked object changed tile: Some\\(ObjId\\(0\\)\\) Some\\(Hood\\)");
  // The key stays while the listing is forced wrong.
  w.tile_people.listed_at.insert(0, Tile{9, 9});
  // The death test moved nothing in this process. Setting x back makes the record match its kept
  // key again, so the sync would skip the object, and only the forced listing at 9, 9 is wrong.
  e.pos.x = 3;
  w.tile_people.sync.marked.set(0);
  EXPECT_DEATH(w.sync_tile(0),
               "QZ_SYNCKEY_VERIFY: a skipped sync would move ObjId\\(0\\) \\(Some\\(\\(9, 9\\)\\) -> Some\\(\\(3, 3\\)\\)\\)");
}

// A move past the marks whose kept key is written as the moved record's: the
// sync takes the object as settled, and the check's second pass, which
// trusts no kept key, relists it and stops.
TEST(TileSyncDeathTest, TheSyncCheckStopsOnAKeptKeyThatHidesAMove) {
  Synced s({at(Class::Hood, 3, 3)});
  World& w = s.w;
  // The key check is off here, so that the stop comes from the sync check.
  sim::core::EnvCell::Force key(tp::SYNCKEY_VERIFY, false);
  sim::core::EnvCell::Force sync(tp::SYNC_VERIFY, true);
  w.sync_all_tiles();
  w.objects.at_mut(0).data.entity()->pos.x = 4;  // a move past obj_mut
  // With the key already that of the moved record, a comparison of keys sees no change; only a
  // pass that derives the tile anew can find it.
  w.tile_people.sync.keys.at(0) = w.sync_key(0);
  EXPECT_DEATH(w.sync_all_tiles(), "QZ_SYNC_VERIFY: an unmarked object changed tile: Some\\(ObjId\\(0\\)\\) Some\\(Hood\\)");
}

// Moves, kills, unlinks, re-places and removes people over many ticks; after
// each tick the lists must be those a fresh rebuild gives, but for the
// objects held off the map.
TEST(TileSync, RandomTicksMatchAFreshRebuild) {
  sim::core::EnvCell::Force key(tp::SYNCKEY_VERIFY, true);
  sim::core::EnvCell::Force sync(tp::SYNC_VERIFY, true);
  constexpr std::int16_t SIDE = 20;  // 4 x 4 blocks
  // A fixed seed, and a plain remainder instead of a library distribution, give the same run on
  // each platform.
  std::mt19937 rng(12345);
  auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
  std::vector<Object> people;
  for (int i = 0; i < 120; ++i)
    people.push_back(at(i % 7 == 0 ? Class::Car : Class::Civilian, static_cast<std::int16_t>(pick(SIDE)),
                        static_cast<std::int16_t>(pick(SIDE))));
  World w = city(std::move(people));
  w.build_tile_people();
  w.sync_all_tiles();

  for (int tick = 0; tick < 100; ++tick) {
    for (int step = 0; step < 12; ++step) {
      // The range follows the store, so objects added in earlier steps can be picked too.
      auto id = static_cast<ObjId>(pick(static_cast<std::uint32_t>(w.objects.size())));
      if (w.is_dead(id)) continue;
      const auto* actor = w.obj(id).data.actor();
      // Dead people may only be removed, one time in eight. Letting them take the other actions
      // would disturb the body lists.
      if (actor && actor->bits_24b == 2) {  // the dead lie still until removed
        if (pick(8) == 0) sim::gangs::remove_object(w, id);
        continue;
      }
      bool person = actor != nullptr;
      // Bodies are left out of dying and placing below, since a body has no wanted tile.
      bool body = w.tile_people.body_tile.has(id);
      switch (pick(10)) {
        case 0:
        case 1:
        case 2:
          // x runs from -1 to 20, one column beyond the map on either side, so moves off the map
          // and back onto it occur.
          move_to(w, id, static_cast<std::int16_t>(pick(SIDE + 2)) - 1, static_cast<std::int16_t>(pick(SIDE)));
          break;
        case 3:
          if (person && !body && !w.tile_people.off_map.contains(id)) {
            // Copies the position before the writes that follow, so the body is laid where the
            // person stood.
            auto pos = w.obj(id).data.entity()->pos;
            set_life(w, id, 2);
            w.lay_body(id, pos.x, pos.y);
          }
          break;
        case 4:
          w.unlink_from_map(id);
          break;
        case 5:
          w.unlink_until_moved(id);
          break;
        case 6:
          if (!body) w.place_on_map(id);
          break;
        case 7:
          sim::gangs::remove_object(w, id);
          break;
        case 8:
          w.add_object(Class::Civilian, at(Class::Civilian, static_cast<std::int16_t>(pick(SIDE)), 4).data);
          break;
        default:
          w.obj_mut(id);  // a write that moves nothing
          break;
      }
    }
    w.sync_all_tiles();

    // The rebuild works on a copy, so the lists under test carry on to the next tick as they are.
    World fresh = w;
    fresh.build_tile_people();
    // Multisets ignore the order within a tile, which a rebuild need not repeat, but still catch
    // an id listed twice.
    std::map<Tile, std::multiset<ObjId>> want, got;
    // A rebuild takes objects by their records, so those held off the map are filtered here. The
    // other side is not filtered: a held object still listed there must fail.
    for (const auto& [t, list] : fresh.tile_people.tiles())
      for (ObjId id : list)
        if (!w.tile_people.off_map.contains(id)) want[t].insert(id);
    for (const auto& [t, list] : w.tile_people.tiles())
      for (ObjId id : list) got[t].insert(id);
    ASSERT_EQ(got, want) << "tick " << tick;
    std::map<Tile, std::set<ObjId>> want_bodies, got_bodies;
    for (const auto& [t, list] : fresh.tile_people.bodies)
      for (ObjId id : list)
        if (!w.tile_people.off_map.contains(id)) want_bodies[t].insert(id);
    for (const auto& [t, list] : w.tile_people.bodies)
      for (ObjId id : list)
        if (!w.is_dead(id)) got_bodies[t].insert(id);  // removal leaves bodies lying
    ASSERT_EQ(got_bodies, want_bodies) << "tick " << tick;
    // Checks the reverse direction: the tile noted for an object must really have it in its list.
    // A failing assertion leaves only the lambda, so the remaining ids are still visited.
    w.tile_people.listed_at.each([&](ObjId id, const Tile& t) {
      auto list = w.tile_people.at(t.x, t.y);
      ASSERT_NE(std::find(list.begin(), list.end(), id), list.end()) << "tick " << tick << " id " << id;
    });
  }
}

}  // namespace
