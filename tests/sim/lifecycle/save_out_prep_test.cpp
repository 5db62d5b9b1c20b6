#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/people/tick_state.hpp"
#include "sim/world/saved_layout.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "save_out_fx.hpp"

namespace {

using namespace sim::world::object;
using namespace sim::lifecycle::save_out;
using save_fx::Maker;
using save_fx::two_gangs;
using sim::world::World;
namespace city = formats::save::city;
using sim::world::TileMark;

city::body::Kind0 street(std::uint32_t bits) {
  city::body::Kind0 k;
  k.bits_2c = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
               static_cast<std::uint8_t>(bits >> 16)};
  return k;
}
std::uint32_t bits_of(const city::Tile& t) {
  const auto& b = std::get<city::body::Kind0>(t.body).bits_2c;
  return b[0] | b[1] << 8 | b[2] << 16;
}

// A world one block wide and high, every tile a street with no flags.
World one_block() {
  World w = two_gangs();
  w.game.city.width = 1;
  w.game.city.height = 1;
  city::Block b;
  for (std::size_t t = 0; t < 25; ++t) {
    b.tiles[t].body = street(0);
    b.tiles[t].base.own_x = static_cast<std::uint16_t>(t % 5);
    b.tiles[t].base.own_y = static_cast<std::uint16_t>(t / 5);
  }
  b.tiles[6].body = city::body::Kind8{};
  b.tiles[6].kind = 8;
  w.game.city.blocks = city::Blocks::from({b});
  return w;
}

TEST(TileHeaders, SavedHeaderRules) {
  struct Case {
    std::uint8_t kind, flag;
    std::optional<Anchor> anchor;
    TileHeader want;
  };
  for (const Case& c : {Case{0, 1, std::nullopt, {-1, 0, 1}}, Case{8, 0, std::nullopt, {-1, 8, -1}},
                        Case{3, 0, Anchor{3, 7, 12}, {2, 3, 2}}, Case{9, 1, Anchor{0, 1, 1}, {-1, 0, 1}},
                        Case{9, 0, Anchor{5, 1, 1}, {-1, 5, -1}}, Case{3, 0, std::nullopt, {-1, 3, -1}}}) {
    SCOPED_TRACE(int{c.kind});
    EXPECT_EQ(saved_tile_header(c.kind, c.flag, c.anchor), c.want);
  }
}

// Tiles whose recomputed header would name another body than the one they
// hold keep theirs (and are counted); the others take the Part's header.
TEST(TileHeaders, BlockHeadersFromItsTiles) {
  city::Block b;
  auto set = [&](int t, std::uint8_t kind, std::int32_t a, std::int32_t h, city::TileBody body) {
    b.tiles[t].kind = kind;
    b.tiles[t].a = a;
    b.tiles[t].b = h;
    b.tiles[t].body = std::move(body);
  };
  for (int t = 0; t < 25; ++t) {
    b.tiles[t].base.own_x = static_cast<std::uint16_t>(t % 5);
    b.tiles[t].base.own_y = static_cast<std::uint16_t>(t / 5);
  }
  set(0, 0, -1, 0, street(0x10));           // bit 4 over a body without bits_30: kept
  set(1, 0, -1, 1, city::body::Kind0B{});   // flag 1
  set(2, 3, 7, 99, city::body::Kind3{});    // anchor out of the block: kept, not counted
  set(3, 9, 0, 0, city::body::Kind3{});     // anchored on tile 0, a street: kept
  set(4, 3, 1, 1, city::body::Kind3{});     // anchored on tile 6
  set(6, 3, 1, 1, city::body::Kind3{});
  b.tiles[6].base.own_x = 11;
  b.tiles[6].base.own_y = 13;
  set(7, 9, -1, -1, city::body::Kind9{});   // no anchor
  set(8, 3, 4, 1, city::body::Kind3{});     // anchored on tile 9, a building of kind 1: kept
  set(9, 1, -1, -1, city::body::Kind1{});
  set(10, 3, 1, 2, city::body::Kind3{});    // anchored on tile 11, of kind 9: takes its kind
  set(11, 9, 1, 2, city::body::Kind3{});
  set(12, 0, 5, 0, street(0x0F));
  set(13, 9, 4, 2, street(0));              // a street under kind 9 anchored on a street
  EXPECT_EQ(write_tile_headers(b), 3u);
  auto head = [&](int t) { return TileHeader{b.tiles[t].a, b.tiles[t].kind, b.tiles[t].b}; };
  EXPECT_EQ(head(0), (TileHeader{-1, 0, 0}));
  EXPECT_EQ(head(1), (TileHeader{-1, 0, 1}));
  EXPECT_EQ(head(2), (TileHeader{7, 3, 99}));
  EXPECT_EQ(head(3), (TileHeader{0, 9, 0}));
  EXPECT_EQ(head(4), (TileHeader{1, 3, 3}));
  EXPECT_EQ(head(7), (TileHeader{-1, 9, -1}));
  EXPECT_EQ(head(8), (TileHeader{4, 3, 1}));
  EXPECT_EQ(head(10), (TileHeader{1, 9, 2}));
  EXPECT_EQ(head(12), (TileHeader{-1, 0, 0}));
  EXPECT_EQ(head(13), (TileHeader{-1, 0, 0}));
  for (const auto& t : b.tiles) EXPECT_TRUE(city::header_fits(t.kind, t.a, t.b, t.body));
}

TEST(TileMarks, MarksChangeStreetFlagsOnlyAndStampTheirBlock) {
  World w = one_block();
  auto& blocks = w.game.city.blocks;
  auto before = blocks.stamps()[0];
  std::vector<TileMark> marks = {{0, 0x21, 2, 0}, {0x01, 0x04, 2, 0}, {0, 0xFF, -1, 0}, {0, 0xFF, 1, 1}};
  apply_tile_marks(blocks, 1, marks);
  EXPECT_EQ(bits_of(blocks[0].tiles[2]), 0x24u);
  EXPECT_TRUE(std::holds_alternative<city::body::Kind8>(blocks[0].tiles[6].body));
  EXPECT_GT(blocks.stamps()[0], before);
}

// A pending mark that sets the flag word of tile (3, 0).
sim::world::TileMark mark_3_0(std::uint32_t flags) { return {0, flags, 3, 0}; }

// What the marks' trace writes on standard error, its setting as given.
std::string traced_marks(World& w, const char* setting) {
  setenv("NG_TRACE_WEEKMARKS", setting, 1);
  testing::internal::CaptureStderr();
  apply_week_marks(w);
  std::string err = testing::internal::GetCapturedStderr();
  unsetenv("NG_TRACE_WEEKMARKS");
  return err;
}

TEST(WeekMarks, DifferencesStampAndWriteOnlyTheLow24Bits) {
  World w = one_block();
  w.retired_vehicles.push_back(1);
  w.vehicle_places.push_back(mark_3_0(0xAB000000));  // only the top byte differs: nothing
  auto stamp0 = w.game.city.blocks.stamps()[0];
  apply_week_marks(w);
  EXPECT_TRUE(w.retired_vehicles.empty());
  EXPECT_EQ(w.game.city.blocks.stamps()[0], stamp0);
  EXPECT_EQ(bits_of(w.game.city.blocks[0].tiles[3]), 0u);

  w.vehicle_places.push_back(mark_3_0(0x123456));
  apply_week_marks(w);
  EXPECT_TRUE(w.vehicle_places.empty());
  EXPECT_EQ(bits_of(w.game.city.blocks[0].tiles[3]), 0x123456u);

  w.vehicle_places.push_back(mark_3_0(0x123456));
  apply_week_marks(w);  // nothing differs now: no stamp
  auto stamp1 = w.game.city.blocks.stamps()[0];
  EXPECT_EQ(bits_of(w.game.city.blocks[0].tiles[3]), 0x123456u);
  EXPECT_EQ(w.game.city.blocks.stamps()[0], stamp1);
}

// The marks reach the city in tile order whatever order they came in; a
// tile marked and cleared again, and a tile without street flags, write
// nothing. The self-check compares with the whole-map walk.
TEST(WeekMarks, WrittenInTileOrder) {
  World w = one_block();
  w.vehicle_places = {{0, 0x7, 2, 3}, {0, 0x30, 4, 0}, {0, 0x9, 1, 1}, {0, 0x5, 1, 0}, {0x30, 0, 4, 0}};
  sim::core::EnvCell::Force check(sim::world::map::MAPCACHE_VERIFY, true);
  EXPECT_EQ(traced_marks(w, "1"), "WEEKMARK (1,0) -> 0x5\nWEEKMARK (1,1) -> 0x9\nWEEKMARK (2,3) -> 0x7\n");
  EXPECT_EQ(bits_of(w.game.city.blocks[0].tiles[1]), 0x5u);
  EXPECT_EQ(bits_of(w.game.city.blocks[0].tiles[17]), 0x7u);
  EXPECT_EQ(bits_of(w.game.city.blocks[0].tiles[4]), 0u);
  EXPECT_TRUE(std::holds_alternative<city::body::Kind8>(w.game.city.blocks[0].tiles[6].body));
}

TEST(WeekMarks, TraceWithAnEmptySettingToo) {
  World w = one_block();
  w.retired_vehicles.push_back(1);
  w.vehicle_places.push_back(mark_3_0(0xAB));
  EXPECT_EQ(traced_marks(w, ""), "WEEKMARK (3,0) -> 0xab\n");
}

// The tick map's street flags reach the city, and the city's come back to
// the tick map, at the positions both maps hold: a tick map short of tiles
// leaves the rest of the city alone.
TEST(WeekMarks, TickMapFlagsAtThePositionsBothMapsHold) {
  World w = one_block();
  auto tick = sim::people::TickState::make(w);
  tick.map.tiles.resize(12);  // rows 0 and 1, and (0, 2) and (1, 2)
  for (auto& t : tick.map.tiles) t.flags2c = 0xFF000021;
  sync_tick_map(w, tick);
  for (std::size_t t = 0; t < 25; ++t)
    if (t != 6) {
      EXPECT_EQ(bits_of(w.game.city.blocks[0].tiles[t]), t < 12 ? 0x21u : 0u) << t;
    }
  tick.map.tiles[3].flags2c = 0x5;
  world_flags_into_map(w, tick);
  EXPECT_EQ(tick.map.tiles[3].flags2c, 0x21u);
  EXPECT_EQ(tick.map.tiles[11].flags2c, 0xFF000021u);  // its low 24 bits match: kept
}

// The lane counters (the street bytes 1 and 2) of a tile of the block.
std::uint32_t lanes(const World& w, std::size_t tile) { return bits_of(w.game.city.blocks[0].tiles[tile]) >> 8; }

struct SaveSteps : testing::Test {};

TEST_F(SaveSteps, OrderRawWordsRotationAndChunk20) {
  World w = one_block();
  w.objects.push(world_fx::obj(Class::Civilian, 0));
  auto dead = world_fx::obj(Class::Mayor, 0);
  dead.data.actor()->bits_24b = 1;
  const ObjId mayor = w.add_object(Class::Mayor, dead.data);
  auto& b = *w.game.city.blocks.get_mut(0);
  b.tiles[4].body = street(0x2100);  // counters no vehicle names
  b.b_69 = 1;
  b.b_6e = 2;
  b.b_6f = 3;
  w.saved_layout = false;
  w.retired_vehicles.push_back(1);
  sim::people::TickState tick;
  sim::combat::arrest_marker::Marker marker;
  marker.people = {1, 3};
  tick.markers.markers.push_back(marker);
  std::vector<formats::chunks::Chunk> raw(2);
  raw[0].word = 7;
  raw[1].word = 9;
  raw[1].id = 4;
  for (bool gz3 : {false, true}) {
    SCOPED_TRACE(gz3);
    w.faults.set("GZ3", gz3);
    w.lists.mayor = mayor;
    auto s = game_save_with(w, raw, &tick);
    EXPECT_TRUE(w.retired_vehicles.empty());  // the week marks applied
    EXPECT_EQ(lanes(w, 4), 0u);               // the lanes repaired
    EXPECT_FALSE(w.lists.mayor);              // the references repaired
    EXPECT_TRUE(w.saved_layout);
    EXPECT_EQ(w.game.version.text, sim::world::saved_layout::SAVED_VERSION);
    ASSERT_EQ(s.raw.size(), 2u);
    EXPECT_EQ(s.raw[0].word, 0u);
    EXPECT_EQ(s.raw[1].word, 0u);
    EXPECT_EQ(s.raw[1].id, 4);
    EXPECT_EQ(s.game.chunk20.entries.size(), 1u);
    using Ids = std::vector<std::uint32_t>;
    EXPECT_EQ(s.game.chunk20.markers, gz3 ? Ids{} : (Ids{100, 0}));
  }
  w.faults.set("GZ3", false);
  // each save turns the three bytes one step; the world keeps its own
  auto first = game_save_with(w, raw, &tick);
  const auto& out = first.game.city.blocks[0];
  EXPECT_EQ((std::array{out.b_69, out.b_6e, out.b_6f}), (std::array<std::uint8_t, 3>{3, 1, 2}));
  EXPECT_EQ(w.game.city.blocks[0].b_69, 1);
}

}  // namespace

namespace {

TEST_F(SaveSteps, MarksLeftAfterTheRepairChangeOnlyTheOutput) {
  World w = one_block();
  sim::people::TickState tick;
  auto quiet = game_save_with(w, {}, &tick);
  EXPECT_EQ(bits_of(quiet.game.city.blocks[0].tiles[3]), 0u);  // nothing was pending
  auto s = game_save_with(w, {}, &tick);
  w.vehicle_places.push_back(mark_3_0(0x55));  // a mark the steps after the week marks left
  marks_into_output(s, w);
  EXPECT_EQ(bits_of(s.game.city.blocks[0].tiles[3]), 0x55u);
  EXPECT_EQ(bits_of(w.game.city.blocks[0].tiles[3]), 0u);
  const auto& t6 = s.game.city.blocks[0].tiles[6];
  EXPECT_EQ((TileHeader{t6.a, t6.kind, t6.b}), (TileHeader{-1, 8, -1}));
}

// The lanes are repaired over the city the week marks left: a car standing
// at its stop on a tile the pending marks flag (0x80) keeps no counters.
TEST_F(SaveSteps, LanesAreRepairedAfterTheWeekMarks) {
  for (bool pending : {false, true}) {
    SCOPED_TRACE(pending);
    World w = one_block();
    auto car = world_fx::obj(Class::Car);
    auto& v = *car.data.vehicle();
    v.base.pos = {3, 1, 10, 20};
    v.tiles[0] = {3, 1, {5, 0}};
    v.tiles[1] = {4, 1, {5, 0}};
    v.depth = 2;
    v.waypoints.resize(1);
    v.waypoints[0].head.kind = 2;
    v.waypoints[0].f_08 = std::array<std::uint8_t, 2>{0, 0};
    w.objects.push(std::move(car));
    w.game.city.blocks.get_mut(0)->tiles[9].body = street(0x1100);  // (4, 1): what the car reserves
    if (pending) w.vehicle_places.push_back(TileMark{0, 0x80, 3, 1});
    game_save_with(w, {}, nullptr);
    EXPECT_EQ(lanes(w, 9), pending ? 0u : 0x11u);
  }
}

// The tiles that keep their header are counted in the tick state's notes.
TEST_F(SaveSteps, KeptTileHeadersAreCounted) {
  World w = one_block();
  auto& t = w.game.city.blocks.get_mut(0)->tiles[2];
  t.body = street(0x10);
  sim::people::TickState tick;
  auto s = game_save_with(w, {}, &tick);
  const auto& out = s.game.city.blocks[0].tiles[2];
  EXPECT_EQ((TileHeader{out.a, out.kind, out.b}), (TileHeader{0, 0, 0}));
  EXPECT_EQ(tick.notes.count(KEPT_TILE_HEADER), 1u);
  game_save_with(w, {}, &tick);
  EXPECT_EQ(tick.notes.count(KEPT_TILE_HEADER), 2u);
}

}  // namespace
