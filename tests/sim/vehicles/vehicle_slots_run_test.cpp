#include "sim/vehicles/vehicle_slots_run.hpp"

#include <gtest/gtest.h>

#include "sim/world/world_fx.hpp"
#include "formats/save/game.hpp"
#include "sim/world/map.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/links.hpp"
#include "sim/world/object_store.hpp"

namespace {

namespace vsr = sim::vehicles::vehicle_slots_run;
namespace lane = sim::vehicles::vehicle::slots::lane;
namespace gf = sim::world::game_fields;
using sim::world::Pos;
using sim::world::object::Class;
using sim::world::object::ObjId;

sim::world::map::Map street_map() {
  sim::world::map::Map m;
  m.width = 2;
  m.height = 1;
  m.blocks.assign(2, {});
  m.tiles.assign(50, {});
  m.index_kinds();
  return m;
}

TEST(SlotsRun, LoadAndStoreConvertTheSavedBitOrders) {
  auto m = street_map();
  vsr::rec::Vehicle v;
  v.tiles[0].x = 3;
  v.tiles[0].y = 2;
  v.tiles[0].bits = {0xA5, 0xD7};  // high byte: bit 8 set, bits 11-15 = 01011, kept bits 6-7
  v.tiles[1].x = 99;                // off the map
  v.tiles[1].y = 0;
  v.bits_140 = 0xB6;  // way 2, side 3, stage 1, queued
  v.flags = 0x1E;       // byte bits 1-4: the gap value 15
  v.bits_158 = 0x20;  // byte bit 5: word bit 2
  v.depth = 9;
  v.junction = 0xFFFFFFFFu;
  vsr::TurnCodes codes{};
  codes[0] = 2;
  std::vector<sim::world::object::Link> links;
  auto s = vsr::load_slots(v, links, m, codes);
  EXPECT_EQ(s.slots[0].x, 3);
  EXPECT_EQ(s.slots[0].bits, 0xA5u | 1u << 8 | 2u << 9 | 11u << 11);
  EXPECT_TRUE(s.slots[0].on_road);
  EXPECT_FALSE(s.slots[1].on_road);
  EXPECT_EQ(s.lane_word, 2u | 3u << 2 | 1u << 4 | lane::QUEUED);
  EXPECT_EQ((s.b0_word >> 3) & 15, 15u);
  EXPECT_EQ(s.b158_word, 4u);
  EXPECT_EQ(s.depth, 9);
  EXPECT_EQ(s.junction, -1);
  EXPECT_FALSE(s.blocked);

  // Storing back gives the same bytes and the turn codes.
  vsr::rec::Vehicle out = v;
  out.bits_140 = 0;
  out.tiles[0].bits = {0, 0xC0};
  EXPECT_EQ(vsr::store_slots(s, out, links), codes);
  EXPECT_EQ(out.tiles, v.tiles);
  EXPECT_EQ(out.bits_140, v.bits_140);
  EXPECT_EQ(out.junction, v.junction);
  EXPECT_TRUE(links.empty()) << "not blocked: no link is made";

  // A blocker makes the link; clearing it keeps the link, pointing nowhere.
  s.blocked = true;
  s.blocker = 7;
  vsr::store_slots(s, out, links);
  EXPECT_EQ(vsr::link_obj(links, vsr::WAITS_BEHIND), ObjId{7});
  EXPECT_EQ(vsr::load_slots(out, links, m, codes).blocker, 7u);
  s.blocked = false;
  vsr::store_slots(s, out, links);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(vsr::link_obj(links, vsr::WAITS_BEHIND), std::nullopt);
}

// A slot is on the road exactly where the map's kind is a street's: at the
// edges and past them, on a building, beyond a short tile list, with the
// kind copy and without it.
TEST(SlotsRun, ASlotsStreetTestIsTheMapsKind) {
  const std::pair<std::uint16_t, std::uint16_t> places[] = {
      {0, 0}, {9, 4}, {10, 0}, {0, 5}, {3, 2}, {5, 3}, {0xFFFF, 0}, {0, 0xFFFF}, {0x7FFF, 0}, {4, 1},
  };
  for (const bool copy : {true, false}) {
    for (const std::size_t tiles : {std::size_t{50}, std::size_t{30}}) {
      auto m = street_map();
      m.tiles.assign(tiles, {});
      m.tiles[3 + 2 * 10].kind = 3;
      m.kinds.entries.clear();
      if (copy) m.index_kinds();
      vsr::rec::Vehicle v;
      for (std::size_t i = 0; i < std::size(places); ++i) {
        v.tiles[i].x = places[i].first;
        v.tiles[i].y = places[i].second;
      }
      const auto s = vsr::load_slots(v, {}, m, {});
      for (std::size_t i = 0; i < std::size(places); ++i) {
        const auto x = static_cast<std::int16_t>(places[i].first), y = static_cast<std::int16_t>(places[i].second);
        EXPECT_EQ(s.slots[i].on_road, m.kind_at(x, y) == std::uint8_t{0})
            << x << "," << y << " copy " << copy << " tiles " << tiles;
      }
      EXPECT_TRUE(s.slots[0].on_road);
      EXPECT_FALSE(s.slots[4].on_road) << "a building";
    }
  }
}

// A set stored as it was loaded, or stored without being read, writes what a
// full store writes, whatever the waiting link held: none, a vehicle,
// nothing, or an unresolved id.
TEST(SlotsRun, AnUnchangedSetStoresAsAFullStore) {
  using sim::world::object::Link;
  using sim::world::object::Ref;
  const auto m = street_map();
  vsr::rec::Vehicle v;
  v.tiles[0].x = 3;
  v.tiles[0].y = 2;
  v.tiles[0].bits = {0xA5, 0xD7};
  v.bits_140 = 0xB6;
  v.depth = 9;
  v.junction = 4;
  vsr::TurnCodes codes{};
  codes[0] = 6;  // only the low two bits are a slot's
  codes[5] = 1;
  const struct {
    const char* name;
    std::optional<Ref> waiting;
  } cases[] = {
      {"no link", std::nullopt},
      {"a vehicle", Ref(sim::world::object::To{7})},
      {"nothing", Ref(sim::world::object::Null{})},
      {"unresolved", Ref(sim::world::object::Unresolved{12})},
  };
  for (const auto& c : cases) {
    std::vector<Link> links = {world_fx::link("+0x88", sim::world::object::To{2})};
    if (c.waiting) links.push_back(world_fx::link(vsr::WAITS_BEHIND, *c.waiting));
    bool clears_wait = true;
    const auto set = vsr::load_slots(v, links, m, codes, clears_wait);
    EXPECT_EQ(set, vsr::load_slots(v, links, m, codes)) << c.name;
    vsr::rec::Vehicle full = v, kept = v, told = v;
    std::vector<Link> full_links = links, kept_links = links, told_links = links;
    const auto want = vsr::store_slots(set, full, full_links);
    EXPECT_EQ(vsr::store_loaded_slots(set, kept, kept_links), want) << c.name;
    EXPECT_EQ(vsr::store_loaded_slots(set, told, told_links, clears_wait), want) << c.name;
    EXPECT_EQ(kept, full) << c.name;
    EXPECT_EQ(told, full) << c.name;
    // Never read: the same store, also under the self-check.
    for (const bool verify : {false, true}) {
      const sim::core::EnvCell::Force check(vsr::SLOTS_VERIFY, verify);
      vsr::rec::Vehicle unread = v;
      std::vector<Link> unread_links = links;
      EXPECT_EQ(vsr::store_unread_slots(unread, unread_links, m, codes), want) << c.name;
      EXPECT_EQ(unread, full) << c.name;
      EXPECT_EQ(unread_links, full_links) << c.name;
    }
    EXPECT_EQ(kept, v) << c.name;
    EXPECT_EQ(kept_links, full_links) << c.name;
    EXPECT_EQ(told_links, full_links) << c.name;
    EXPECT_EQ(clears_wait, c.waiting && c.waiting->unresolved()) << c.name;
  }
}

// A set read in part holds only its first slots; reading the rest gives the
// whole set, and storing it in part writes what the whole store writes.
TEST(SlotsRun, ASetReadInPartIsTheWholeSet) {
  using sim::world::object::Link;
  auto m = street_map();
  m.tiles[4 + 1 * 10].kind = 3;
  m.index_kinds();
  vsr::rec::Vehicle v;
  const std::pair<std::uint16_t, std::uint16_t> places[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {0xFFFF, 0xFFFF}, {30, 2}};
  for (std::size_t i = 0; i < std::size(places); ++i) {
    v.tiles[i].x = places[i].first;
    v.tiles[i].y = places[i].second;
    v.tiles[i].bits = {static_cast<std::uint8_t>(0x11 * i), static_cast<std::uint8_t>(0xC1 + 2 * i)};
  }
  v.bits_140 = 0xB6;
  v.depth = 4;
  v.junction = 2;
  vsr::TurnCodes codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<std::uint8_t>(i * 5);  // high bits dropped
  const std::vector<Link> links = {world_fx::link(vsr::WAITS_BEHIND, sim::world::object::To{7})};
  bool whole_clears = true;
  const auto whole = vsr::load_slots(v, links, m, codes, whole_clears);
  for (const std::size_t head : {std::size_t{0}, std::size_t{1}, vsr::HEAD_SLOTS, std::size_t{5}, std::size_t{12}}) {
    bool clears = true;
    auto part = vsr::load_slots(v, links, m, codes, clears, head);
    EXPECT_EQ(clears, whole_clears) << head;
    for (std::size_t i = 0; i < 12; ++i)
      EXPECT_EQ(part.slots[i], i < head ? whole.slots[i] : sim::vehicles::vehicle::slots::Slot{}) << head << " " << i;
    auto done = part;
    vsr::load_rest_slots(done, v, m, codes, head);
    EXPECT_EQ(done, whole) << head;

    // Unchanged, and changed in its first slots and its own fields.
    {
      vsr::rec::Vehicle a = v, b = v;
      std::vector<Link> la = links, lb = links;
      EXPECT_EQ(vsr::store_loaded_slots(part, a, la, false, head, codes), vsr::store_loaded_slots(whole, b, lb, false))
          << head;
    }
    for (std::size_t i = 0; i < std::min(head, std::size_t{2}); ++i) {
      part.slots[i] = {0x3F7u, 5, 0, true};
      done.slots[i] = part.slots[i];
    }
    part.lane_word = done.lane_word = 0x41;
    part.blocked = done.blocked = false;
    vsr::rec::Vehicle a = v, b = v;
    std::vector<Link> la = links, lb = links;
    EXPECT_EQ(vsr::store_slots(part, a, la, head, codes), vsr::store_slots(done, b, lb)) << head;
    EXPECT_EQ(a, b) << head;
    EXPECT_EQ(la, lb) << head;
  }
}

// A set stored as loaded though it was changed, whole and read in part: the
// self-check stores it into a copy of the record and stops on the change.
TEST(SlotsRunDeathTest, TheSelfCheckStopsOnASetThatIsNotAsLoaded) {
  using sim::world::object::Link;
  const auto m = street_map();
  vsr::rec::Vehicle v;
  v.tiles[0].x = 3;
  v.tiles[0].y = 2;
  v.tiles[0].bits = {0xA5, 0xD7};
  v.depth = 9;
  vsr::TurnCodes codes{};
  codes[0] = 2;
  const std::vector<Link> links;
  struct Case {
    const char* name;
    std::size_t head;  // the slots read, all of them at 12
  };
  const sim::core::EnvCell::Force verify(vsr::SLOTS_VERIFY, true);
  for (const Case c : {Case{"whole", 12}, Case{"in part", 2}}) {
    SCOPED_TRACE(c.name);
    bool clears = false;
    auto set = vsr::load_slots(v, links, m, codes, clears, c.head);
    set.slots[0].bits ^= 1;
    vsr::rec::Vehicle record = v;
    std::vector<Link> record_links = links;
    EXPECT_DEATH((void)vsr::store_loaded_slots(set, record, record_links, clears, c.head, codes),
                 "QZ_SLOTS_VERIFY: a loaded slot set stored differs from its record");
  }
}

// A junction slot of index 2 and three cars in the store.
struct JunctionWorld {
  formats::save::game::GameState game;
  sim::world::GameLinks links;
  sim::world::object_store::ObjectStore objects;
  vsr::JWorld jw{game, links, objects};

  explicit JunctionWorld(std::uint8_t kind = 0) {
    game.city.slots.resize(4);
    formats::save::city::Slot s;
    s.kind = kind;
    game.city.slots[2] = s;
    objects = sim::world::object_store::ObjectStore(
        {world_fx::obj(Class::Car), world_fx::obj(Class::Car), world_fx::obj(Class::Car), world_fx::obj(Class::Plain)});
  }
  std::optional<ObjId> next(ObjId v) const { return vsr::link_obj(objects[v].links, vsr::QUEUE_NEXT); }
  std::optional<ObjId> prev(ObjId v) const { return vsr::link_obj(objects[v].links, vsr::QUEUE_PREV); }
  std::uint8_t lane_byte(ObjId v) const { return objects[v].data.vehicle()->bits_140; }
  void set_lane(ObjId v, std::uint8_t b) { objects.get_mut(v)->data.vehicle()->bits_140 = b; }
  // One junction operation for v as its driving does it: the lane word taken
  // out of the record for the call and put back after it.
  std::uint32_t drive(std::uint8_t op, ObjId v) {
    std::uint32_t scratch = 0;
    std::uint32_t word = vsr::Lanes(objects, scratch, objects.size()).get(v);
    const std::uint32_t r = jw.call(op, 2, v, word);
    set_lane(v, sim::vehicles::vehicle::flag_bytes::narrow(word, sim::vehicles::vehicle::flag_bytes::LANE));
    return r;
  }
};

TEST(SlotsRun, JunctionCallsKeepMasksAndQueueLinks) {
  JunctionWorld w;
  w.set_lane(0, 0x40);  // way 1, side 0
  w.set_lane(1, 0x50);  // way 1, side 1: crosses vehicle 0
  w.set_lane(2, 0x60);  // way 1, side 2: opposite straight on
  EXPECT_EQ(w.drive(0, 0), 1u);
  EXPECT_EQ(w.drive(0, 1), 0u);
  EXPECT_EQ(w.drive(0, 2), 1u);  // to the head
  // Masks are stored high byte first.
  EXPECT_EQ(gf::junction_mask(*w.game.city.slots[2], 0), 0x2223u);
  EXPECT_EQ(w.game.city.slots[2]->words[0], 0x2322u);
  auto j = vsr::load_junction(w.game, w.links, w.objects, 2);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->queue, (std::vector<ObjId>{2, 0, 1}));
  EXPECT_EQ(w.links.junction_get(0, 2), ObjId{2});
  EXPECT_EQ(w.links.junction_get(1, 2), ObjId{1});
  EXPECT_EQ(w.prev(2), std::nullopt);
  EXPECT_EQ(w.next(2), ObjId{0});
  EXPECT_EQ(w.prev(1), ObjId{0});
  EXPECT_EQ(w.next(1), std::nullopt);
  EXPECT_EQ(w.lane_byte(1), 0x52);  // queued is byte bit 1

  // Vehicle 0 leaves: it loses both links, the rest are relinked.
  w.drive(1, 0);
  EXPECT_EQ(w.lane_byte(0) & 0x02, 0);
  EXPECT_EQ(w.next(0), std::nullopt);
  EXPECT_EQ(w.prev(0), std::nullopt);
  EXPECT_EQ(w.next(2), ObjId{1});
  EXPECT_EQ(w.prev(1), ObjId{2});

  // Leaving without the queued bit changes nothing.
  const auto slot_before = w.game.city.slots[2];
  const auto links_before = w.links;
  const auto objects_before = w.objects;
  w.drive(1, 0);
  EXPECT_EQ(w.game.city.slots[2], slot_before);
  EXPECT_EQ(w.links, links_before);
  for (ObjId v = 0; v < 3; ++v) EXPECT_EQ(w.objects[v], objects_before[v]);

  // Emptying the queue keeps the world links, pointing nowhere.
  w.drive(1, 1);
  w.drive(1, 2);
  EXPECT_EQ(w.links.junction_get(0, 2), std::nullopt);
  EXPECT_EQ(w.links.junction_get(1, 2), std::nullopt);
  EXPECT_EQ(w.links.links().size(), 2u);
  EXPECT_EQ(w.next(2), std::nullopt);
  EXPECT_EQ(w.prev(1), std::nullopt);

  // No junction at the index, or a negative one: nothing happens.
  std::uint32_t lw = 1;
  EXPECT_EQ(w.jw.call(0, 1, 0, lw), 0u);
  EXPECT_EQ(w.jw.call(0, -1, 0, lw), 0u);
  EXPECT_EQ(w.jw.call(0, 9, 0, lw), 0u);
  EXPECT_EQ(lw, 1u);
  EXPECT_EQ(w.jw.junction_kind(2 | 0x30000), std::uint8_t{0});
  EXPECT_EQ(w.jw.junction_kind(1), std::nullopt);
}

TEST(SlotsRun, QueueLinksInACycleLoadEachVehicleOnce) {
  JunctionWorld w;
  w.links.junction_set(0, 2, 1);
  vsr::set_link(w.objects.get_mut(1)->links, vsr::QUEUE_NEXT, {}, 2);
  vsr::set_link(w.objects.get_mut(2)->links, vsr::QUEUE_NEXT, {}, 1);
  auto j = vsr::load_junction(w.game, w.links, w.objects, 2);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->queue, (std::vector<ObjId>{1, 2}));
  // A link to a slot outside the store ends the walk with that vehicle taken.
  vsr::set_link(w.objects.get_mut(2)->links, vsr::QUEUE_NEXT, {}, 40);
  EXPECT_EQ(vsr::load_junction(w.game, w.links, w.objects, 2)->queue, (std::vector<ObjId>{1, 2, 40}));
  EXPECT_EQ(vsr::load_junction(w.game, w.links, w.objects, 3), std::nullopt);
  EXPECT_EQ(vsr::load_junction(w.game, w.links, w.objects, 17), std::nullopt);
}

// A call that leaves the queue's order as its next links gave it: the next
// links stay as they are, wrong or missing previous links are set, and the
// last vehicle's next link, which ended the walk on a vehicle already queued,
// is cleared.
TEST(SlotsRun, AJunctionCallThatKeepsTheOrderRepairsTheOtherLinks) {
  // The last one requeued, or entering again while queued: the order stays.
  for (const std::uint8_t op : {2, 0}) {
    SCOPED_TRACE(int{op});
    JunctionWorld w;
    w.links.junction_set(0, 2, 2);
    w.links.junction_set(1, 2, 1);
    vsr::set_link(w.objects.get_mut(2)->links, vsr::QUEUE_NEXT, {}, 0);
    vsr::set_link(w.objects.get_mut(0)->links, vsr::QUEUE_NEXT, {}, 1);
    vsr::set_link(w.objects.get_mut(0)->links, vsr::QUEUE_PREV, {}, 2);
    vsr::set_link(w.objects.get_mut(1)->links, vsr::QUEUE_NEXT, {}, 2);  // back to the head
    vsr::set_link(w.objects.get_mut(1)->links, vsr::QUEUE_PREV, {}, 2);  // not its predecessor
    for (ObjId v : {0, 1, 2}) w.set_lane(v, 0x42);  // queued, way 1, side 0
    w.drive(op, 1);
    ASSERT_EQ(vsr::load_junction(w.game, w.links, w.objects, 2)->queue, (std::vector<ObjId>{2, 0, 1}));
    EXPECT_EQ(w.next(2), ObjId{0});
    EXPECT_EQ(w.prev(2), std::nullopt);
    EXPECT_EQ(w.next(0), ObjId{1});
    EXPECT_EQ(w.prev(0), ObjId{2});
    EXPECT_EQ(w.next(1), std::nullopt);
    EXPECT_EQ(w.prev(1), ObjId{0});
  }
}

// An enter of a vehicle already queued behind the head changes nothing and
// answers its granted bit; a link the whole call would set is still set.
TEST(SlotsRun, AnEnterWhileQueuedWritesOnlyWhatTheCallChanges) {
  // Queue 2, 0, 1; 1 not granted.
  auto queue = [](JunctionWorld& j) {
    j.set_lane(0, 0x40);
    j.set_lane(1, 0x50);
    j.set_lane(2, 0x60);
    for (ObjId v : {0, 1, 2}) j.drive(0, v);
  };
  JunctionWorld w;
  queue(w);
  const auto slot = w.game.city.slots[2];
  const auto links = w.links;
  const auto objects = w.objects;
  EXPECT_EQ(w.drive(0, 0), 1u);
  EXPECT_EQ(w.drive(0, 1), 0u);
  EXPECT_EQ(w.game.city.slots[2], slot);
  EXPECT_EQ(w.links, links);
  for (ObjId v = 0; v < 3; ++v) EXPECT_EQ(w.objects[v], objects[v]);

  struct Case {
    const char* name;
    void (*spoil)(JunctionWorld&);
  };
  const Case cases[] = {
      {"tail link on another", [](JunctionWorld& j) { j.links.junction_set(1, 2, 0); }},
      {"previous link missing",
       [](JunctionWorld& j) { vsr::set_link(j.objects.get_mut(0)->links, vsr::QUEUE_PREV, {}, std::nullopt); }},
      {"head with a previous link",
       [](JunctionWorld& j) { vsr::set_link(j.objects.get_mut(2)->links, vsr::QUEUE_PREV, {}, 1); }},
      {"last next link unresolved",
       [](JunctionWorld& j) {
         j.objects.get_mut(1)->links.push_back(
             {vsr::QUEUE_NEXT, {}, sim::world::object::Ref(sim::world::object::Unresolved{7})});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JunctionWorld s;  // its call refers to its own parts
    queue(s);
    c.spoil(s);
    EXPECT_EQ(s.drive(0, 1), 0u);
    EXPECT_EQ(s.links, links);
    EXPECT_EQ(s.next(2), ObjId{0});
    EXPECT_EQ(s.prev(2), std::nullopt);
    EXPECT_EQ(s.next(0), ObjId{1});
    EXPECT_EQ(s.prev(0), ObjId{2});
    EXPECT_EQ(s.prev(1), ObjId{0});
    for (ObjId v = 0; v < 3; ++v)
      for (const auto& l : s.objects[v].links) EXPECT_FALSE(l.target.unresolved()) << v;
  }
}

TEST(SlotsRun, LaneWordsOfOtherObjects) {
  JunctionWorld w;
  std::uint32_t driven = 0x41;
  vsr::Lanes lanes(w.objects, driven, 0);
  EXPECT_EQ(lanes.get(0), 0x41u);
  lanes.set(0, 0x81);
  EXPECT_EQ(driven, 0x81u);
  lanes.set(3, 0xFF);  // not a vehicle: left alone, reads 0
  EXPECT_EQ(lanes.get(3), 0u);
  lanes.set(1, 0xC1);  // way 1, queued, granted
  EXPECT_EQ(w.lane_byte(1), 0x43);
  EXPECT_EQ(lanes.get(1), 0xC1u);
  EXPECT_EQ(lanes.get(99), 0u);
}

TEST(SlotsRun, JunctionStageByPlaceInTheBlock) {
  struct Case {
    std::uint8_t kind;
    std::uint32_t side;
    std::int16_t x, y;
    std::int8_t sx, sy;
    std::optional<std::uint32_t> stage;  // none: unchanged
  };
  const Case cases[] = {
      {0, 0, 10, 0, 0, 0, 0},   {0, 0, 11, 0, 47, 0, 1},  {3, 0, 11, 0, 48, 0, 2},  {0, 0, 12, 0, 0, 0, 3},
      {0, 0, 13, 0, 0, 0, {}},  {0, 0, 14, 0, 0, 0, {}},  {2, 2, 14, 0, 0, 0, 0},   {2, 2, 13, 0, 10, 0, 2},
      {2, 2, 13, 0, 60, 0, 1},  {2, 2, 12, 0, 0, 0, 3},   {2, 2, 11, 0, 0, 0, {}},  {0, 1, 0, 5, 0, 0, 0},
      {4, 1, 0, 6, 0, 47, 1},   {6, 1, 0, 6, 0, 48, 2},   {5, 1, 0, 7, 0, 0, 3},    {0, 1, 0, 8, 0, 0, {}},
      {0, 3, 0, 9, 0, 0, 0},    {4, 3, 0, 8, 0, 10, 2},   {4, 3, 0, 8, 0, 60, 1},   {4, 3, 0, 7, 0, 0, 3},
      {4, 3, 0, 6, 0, 0, {}},   {4, 0, 11, 0, 0, 0, 0},   {1, 1, 0, 6, 0, 0, 0},    {15, 3, 0, 7, 0, 0, 0},
      {16, 0, 11, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    const std::uint32_t in = 1 | c.side << 2 | 2u << 4 | lane::QUEUED;
    const std::uint32_t want = c.stage ? (in & ~(3u << 4)) | *c.stage << 4 : in;
    EXPECT_EQ(vsr::junction_lane(c.kind, in, Pos::at(c.x, c.y, c.sx, c.sy)), want)
        << int(c.kind) << " side " << c.side << " at " << c.x << "," << c.y;
  }
}

}  // namespace
