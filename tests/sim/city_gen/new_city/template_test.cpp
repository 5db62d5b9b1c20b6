// The template world of a new city.
#include "sim/city_gen/new_city/template.hpp"

#include <gtest/gtest.h>

#include "sim/city_gen/new_city/gangs.hpp"

#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/lifecycle/load.hpp"
#include "synth/saved_games.hpp"

namespace {

namespace tw = sim::city_gen::new_city::template_world;
namespace plan = sim::city_gen::new_city::plan;
namespace city = formats::save::city;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;
namespace rec = sim::world::object::rec;

// The kind is written through the record's actor part, whose pointer is used untested, so `d` must
// hold a record that has one.
ObjId actor(World& w, Class c, ObjData d, std::uint8_t kind, std::optional<Owner> owner = std::nullopt) {
  const ObjId id = w.add_object(c, std::move(d), owner);
  w.obj_mut(id).data.actor()->base.kind = kind;
  return id;
}

// A link with a default target, put on the hood, the train and the carriages so that the tests can
// tell a cleared link list from one never filled.
const sim::world::object::Link LINK{"+0x10", {}, sim::world::object::Ref{}};

// A template: a hood, a train with `carriages` carriages, prototypes.
World scene(std::size_t carriages) {
  // Ids follow the order of adding: hood 0, its accountant 1, train 2, carriages from 3, then the
  // informer and a second accountant without owner. Four carriages make nine objects, none makes
  // five.
  World w;
  w.saved_layout = true;
  w.game.city.width = 2;
  w.game.city.height = 1;
  const ObjId hood = actor(w, Class::Hood, ObjData(rec::Hood{}), 0x1D);
  w.obj_mut(hood).links = {LINK};
  w.obj_mut(hood).children = {{"hoods_a", {0}}};
  actor(w, Class::Accountant, ObjData(rec::Type1A{}), 0x1A, Owner{hood, "hoods_a"});
  const ObjId train = w.add_object(Class::Train, ObjData(rec::Train{}));
  w.obj_mut(train).links = {LINK};
  w.obj_mut(train).children = {{"other", {0}}};
  if (carriages) w.obj_mut(train).children.push_back({"carriages", {}});
  for (std::size_t k = 0; k < carriages; ++k) {
    const ObjId c = w.add_object(Class::TrainCarriage, ObjData(rec::TrainCarriage{}), Owner{train, "carriages"});
    w.obj_mut(c).links = {LINK};
  }
  w.lists.train = train;
  actor(w, Class::Informer, ObjData(rec::Type24{}), 0x24);
  actor(w, Class::Accountant, ObjData(rec::Type1A{}), 0x1A);
  // From here to the texts the state gets values unlike those expected after from_template, since
  // a skipped reset would otherwise go unseen.
  w.lists.rows[3] = {0};
  w.lists.police = 1;
  w.gang_slots.resize(4);
  w.gang_pair_values[9] = 3;
  w.week_state.income[2] = 50;
  w.week_state.crimes[1] = 4;
  w.dead.insert(0);
  w.shot_counts[1] = 3;
  w.names_used.slots[0][0].data = {0xFF, 0x0F};
  w.chunk_values.texts.resize(2);
  w.reindex();
  return w;
}

TEST(TemplateWorld, PrototypesTakeTheFirstOfEachKind) {
  const World w = scene(4);
  const auto p = tw::prototypes(w, tw::PROTOTYPE_KINDS);
  // 0x1B has no object: three prototypes, in the order asked for.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].cls, Class::Accountant);
  EXPECT_EQ(p[0], [&] {
    auto o = w.objects[1];
    o.owner.reset();
    return o;
  }());
  EXPECT_EQ(p[1].cls, Class::Hood);
  // The list keeps its field name and loses its ids, which would name objects of the old store.
  EXPECT_EQ(p[1].children, (std::vector<sim::world::object::ChildList>{{"hoods_a", {}}}));
  EXPECT_TRUE(p[1].links.empty());
  EXPECT_EQ(p[2].cls, Class::Informer);
}

TEST(TemplateWorld, KeepsTheTrainAndItsCarriages) {
  for (const std::size_t carriages : {4u, 0u}) {
    auto made = tw::from_template(scene(carriages));
    ASSERT_TRUE(made);
    const World& w = *made;
    ASSERT_EQ(w.objects.size(), 1 + carriages);
    EXPECT_EQ(w.objects[0].cls, Class::Train);
    EXPECT_TRUE(w.objects[0].links.empty());
    EXPECT_EQ(w.lists.train, 0u);
    if (carriages) {
      const auto list = w.objects[0].child_list("carriages");
      // The carriages move from ids 3 to 6 to ids 1 to 4 behind the train, so the child list, the
      // owners and lists.train must be renumbered together.
      EXPECT_EQ(std::vector<ObjId>(list.begin(), list.end()), (std::vector<ObjId>{1, 2, 3, 4}));
      for (ObjId i = 1; i <= 4; ++i) {
        EXPECT_EQ(w.objects[i].cls, Class::TrainCarriage);
        EXPECT_EQ(w.objects[i].owner, (Owner{0, "carriages"}));
        EXPECT_TRUE(w.objects[i].links.empty());
      }
    }
    EXPECT_TRUE(w.lists.rows[3].empty());
    EXPECT_FALSE(w.lists.police);
    EXPECT_TRUE(w.gang_slots.empty());
    // The fresh value is 56, not zero; scene() had put 3 here.
    EXPECT_EQ(w.gang_pair_values[9], 56u);
    EXPECT_EQ(w.week_state.income[2], 0);
    EXPECT_EQ(w.week_state.crimes[1], 0);
    // Id 0 was the dead hood and is now the train: a dead set carried over would mark the train
    // dead.
    EXPECT_FALSE(w.is_dead(0));
    EXPECT_TRUE(w.shot_counts.empty());
    EXPECT_TRUE(w.chunk_values.texts.empty());
    // The bits are cleared in place, so the slot keeps its two bytes.
    EXPECT_EQ(w.names_used.slots[0][0].data, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_TRUE(w.tile_people.sync.all_dirty);
  }
  World none = scene(0);
  // Id 40 lies past the five objects of this scene, so there is no train to keep and the call
  // returns an error.
  none.lists.train = 40;
  const auto failed = tw::from_template(std::move(none));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, sim::city_gen::new_city::build::BuildError::NoPrototype);
}


// The world's own links named objects of the dropped store: afterwards they
// name none (not the train or a carriage that takes their slot), in place;
// a court-case number stays.
TEST(TemplateWorld, WorldLinksToTheDroppedObjectsNameNone) {
  using sim::world::object::Link;
  using sim::world::object::Lookup;
  using sim::world::object::Null;
  using sim::world::object::Ref;
  using sim::world::object::To;
  using sim::world::object::Unresolved;
  World t = scene(4);
  const Ref court{Unresolved{77, Lookup::CourtCase}};
  // Object 2 is the train here and object 5 the third carriage. In the new store id 2 is the
  // second carriage, so a target left as a number would quietly point at another object.
  t.game_links.push(Link{"g_2554", {1, 0, 0}, To{2}});
  t.game_links.push(Link{"g_1e4", {0, 0, 0}, court});
  t.game_links.push(Link{"players", {0, 2, 0}, To{5}});
  const auto made = tw::from_template(std::move(t));
  ASSERT_TRUE(made);
  const auto& links = made->game_links.links();
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0], (Link{"g_2554", {1, 0, 0}, Ref(Null{})}));
  EXPECT_EQ(links[1].target, court);
  EXPECT_EQ(links[2], (Link{"players", {0, 2, 0}, Ref(Null{})}));
}
TEST(TemplateWorld, PrototypesAreKeptDead) {
  World t = scene(4);
  // The prototypes have to be taken first, since the next call moves `t` away.
  auto protos = tw::prototypes(t, tw::PROTOTYPE_KINDS);
  World w = *tw::from_template(std::move(t));
  tw::keep_prototypes(w, protos);
  // Train, four carriages and three prototypes: 1 + 4 + 3 = 8. The prototypes are appended, so ids
  // 0 to 4 stay valid.
  ASSERT_EQ(w.objects.size(), 8u);
  for (ObjId i = 5; i < 8; ++i) EXPECT_TRUE(w.is_dead(i)) << i;
  EXPECT_FALSE(w.is_dead(0));
  EXPECT_EQ(w.objects[7].cls, Class::Informer);
}

// Record order differs from core order: records 0 to 5 hold cores 3, 2, 0, 1, 5 and 4. A site not
// taken is a block position and becomes the tile (5x + 1, 5y + 2), so block (5, 6) gives (26, 32).
// A taken one is written as it stands, and one at -1 becomes 0xFFFF twice.
TEST(TemplateWorld, CivicRecords) {
  plan::CityPlan p;
  p.core_sites = {plan::Pos{1, 2}, plan::Pos{3, 4}, plan::Pos{-1, -1}, plan::Pos{5, 6}, plan::Pos{7, 8}, plan::Pos{9, 10}};
  p.core_taken = {false, true, false, false, false, true};
  p.centre = {20, 16};
  p.landmarks[0] = {-1, 3};
  p.landmarks[1] = {11, 12};
  p.dock = {30, 9};
  p.station = plan::Pos{6, 7};
  p.has_river = true;
  const auto r = tw::civic_records(p);
  ASSERT_EQ(r.size(), 37u);
  using formats::save::report::Rec6;
  EXPECT_EQ(r[0], (Rec6{26, 32, 48, 48}));      // core 3 (kind 44)
  EXPECT_EQ(r[1], (Rec6{0xFFFF, 0xFFFF, 48, 48}));  // core 2: not placed
  EXPECT_EQ(r[2], (Rec6{6, 12, 48, 48}));
  EXPECT_EQ(r[3], (Rec6{3, 4, 48, 48}));        // taken: as stored
  EXPECT_EQ(r[4], (Rec6{9, 10, 48, 48}));       // core 5, taken
  EXPECT_EQ(r[5], (Rec6{36, 42, 48, 48}));
  EXPECT_EQ(r[6], (Rec6{20, 16, 48, 48}));
  // Landmark 0 has x = -1 but y = 3: a negative x alone makes both coordinates 0xFFFF.
  EXPECT_EQ(r[11], (Rec6{0xFFFF, 0xFFFF, 48, 48}));
  EXPECT_EQ(r[12], (Rec6{11, 12, 48, 48}));
  EXPECT_EQ(r[29], (Rec6{0xFFFF, 0xFFFF, 48, 48}));
  EXPECT_EQ(r[34], (Rec6{30, 9, 48, 48}));
  // Station block (6, 7) gives 5 * 6 + 2 = 32 and 5 * 7 + 2 = 37; the x offset is 2, not the
  // cores' 1.
  EXPECT_EQ(r[35], (Rec6{32, 37, 48, 48}));
  // The figures are the dock block (30, 9) in tiles: 5 * 30 + 2 = 152 and 5 * 9 + 2 = 47. Record
  // 34 keeps the dock as stored.
  EXPECT_EQ(r[36], (Rec6{152, 47, 48, 48}));
  p.has_river = false;
  p.station.reset();
  const auto q = tw::civic_records(p);
  EXPECT_EQ(q[35], (Rec6{0xFFFF, 0xFFFF, 48, 48}));
  EXPECT_EQ(q[36], (Rec6{0xFFFF, 0xFFFF, 48, 48}));
}

// A saved city of 2 by 1 blocks whose tiles are business tiles (Kind3)
// of record 1, but tile 2 of block 0 is a part (a = 0) and tile 3 a Kind9.
World business_city() {
  World w;
  w.game.city.width = 2;
  w.game.city.height = 1;
  std::vector<city::Block> blocks(2);
  for (auto& b : blocks)
    for (auto& t : b.tiles) {
      t.kind = 3;
      t.a = t.b = -1;
      city::body::Kind3 k;
      k.k3.business = 1;
      t.body = k;
    }
  blocks[0].tiles[2].a = 0;
  city::body::Kind9 k9;
  k9.k3.business = 7;  // no such record
  blocks[0].tiles[3].body = k9;
  w.game.city.blocks = city::Blocks(std::move(blocks));
  w.game.economy.businesses.resize(3);
  w.game.economy.businesses[1].v_29 = 1000;
  w.game.economy.businesses[1].w_05 = 77;
  return w;
}

const city::Kind3& k3_at(const World& w, std::size_t b, std::size_t t) {
  const auto& tile = w.game.city.blocks[b].tiles[t];
  // A Kind9 body wraps the same business part as a Kind3; for any other body std::get throws,
  // which fails the test.
  if (const auto* k = std::get_if<city::body::Kind9>(&tile.body)) return k->k3;
  return std::get<city::body::Kind3>(tile.body).k3;
}

TEST(TemplateWorld, ApplySetups) {
  World w = business_city();
  const std::vector<tw::SetupRecord> setups = {
      {1, 0, 0, 40, 30, 90},   // tile 1 of block 0: the first share for both
      {5, 0, 1, 40, 30, 91},   // tile 0 of block 1: the second share for the income
      {2, 0, 1, 40, 30, 92},   // a part: block stamped only
      {3, 0, 1, 40, 30, 93},   // Kind9 of no record: income and base 0
      {-1, 0, 1, 40, 30, 94},  // off the city
      {12, 0, 1, 40, 30, 95},
  };
  // Read before the call to count changes: four setups and one lot value fall inside the city,
  // hence at least five. The entries at x = -1, 12 and -6 lie outside its 10 tiles.
  const auto stamp = w.game.city.blocks.generation();
  tw::apply_setups(w, setups, std::vector<tw::LotValue>{{2, 0, 0x1FF}, {-6, 1, 5}});
  EXPECT_EQ(k3_at(w, 0, 1).share, 30);
  // The third setup field picks the percentage for the cash: 0 takes the 30, so 1000 * 30 / 100 =
  // 300; 1 takes the 40 and gives 400 below. The stored share is 30 both times.
  EXPECT_EQ(k3_at(w, 0, 1).cash, 300u);
  EXPECT_EQ(k3_at(w, 0, 1).income_factor, 90);
  EXPECT_EQ(k3_at(w, 0, 1).protection_fee, 77);
  EXPECT_EQ(k3_at(w, 1, 0).share, 30);
  EXPECT_EQ(k3_at(w, 1, 0).cash, 400u);
  // Business 7 is past the three records, so the amounts taken from a record become 0, while the
  // factor comes from the setup itself and is still written.
  EXPECT_EQ(k3_at(w, 0, 3).cash, 0u);
  EXPECT_EQ(k3_at(w, 0, 3).protection_fee, 0);
  EXPECT_EQ(k3_at(w, 0, 3).income_factor, 93);
  // The part's record: only the lot value (no test of a), low byte.
  EXPECT_EQ(k3_at(w, 0, 2).share, 0);
  EXPECT_EQ(k3_at(w, 0, 2).income_factor, 0xFF);
  EXPECT_GE(w.game.city.blocks.generation(), stamp + 5);
}

TEST(TemplateWorld, FreshBusinessRecords) {
  World w = business_city();
  w.game.economy.businesses.resize(126);
  w.game.economy.group_sizes[0] = 2;
  w.game.economy.group_sizes[1] = 1;
  formats::tables::Tables tables;
  tables.economics.businesses.resize(126);
  tables.economics.businesses[0].t3 = 0;
  tables.economics.businesses[1].t3 = 10;
  tables.economics.businesses[1].t4 = 11;
  tables.economics.businesses[1].t5 = 12;
  tables.economics.businesses[124].t3 = 5;
  w.game.economy.businesses[1].drift = 9;
  tw::fresh_business_records(w, tables, std::nullopt, false);
  // 48 business tiles of record 1 (not the part, not the Kind9 of 7).
  const auto& r = w.game.economy.businesses;
  // Each counted tile adds 64, so 48 * 64 = 3072. This count is used where no supply is given.
  EXPECT_EQ(r[1].held, 48u * 64u);
  EXPECT_EQ(r[1].capacity, 10u);
  EXPECT_EQ(r[1].capacity_a, 11u);
  EXPECT_EQ(r[1].capacity_b, 12u);
  EXPECT_EQ(r[1].drift, 0);
  EXPECT_EQ(r[124].capacity, 5u);
  // A supply shorter than the records replaces the first counts only; the
  // group rule gives record 0 its supply as capacity.
  tw::fresh_business_records(w, tables, std::vector<std::uint32_t>{640}, true);
  EXPECT_EQ(r[0].held, 640u);
  EXPECT_EQ(r[0].capacity, 640u);
  EXPECT_EQ(r[1].held, 48u * 64u);
  // The first call gave this record its t3 of 5; with the last argument true and more than 124
  // records it is zeroed.
  EXPECT_EQ(r[124].capacity, 0u);
  // Exactly 124 records: nothing is zeroed for the docks.
  w.game.economy.businesses.resize(124);
  // The tables keep 126 entries while the world now has 124, so index 123 is the last record and
  // takes its t3 unchanged.
  tables.economics.businesses[123].t3 = 6;
  tw::fresh_business_records(w, tables, std::nullopt, true);
  EXPECT_EQ(r[123].capacity, 6u);
}

TEST(TemplateWorld, SetCityWritesTheMap) {
  World w = business_city();
  // One per-block array is filled and one is empty: the first must come back zeroed at the new
  // block count, the second must stay empty.
  w.game.block_maps.maps[0] = {1, 2};
  w.game.block_maps.maps[1] = {};
  w.game.chunk0.entries.resize(40);
  w.game.city.cart_attacks.resize(1);
  sim::world::map::Map m;
  m.width = 3;
  m.height = 1;
  m.blocks.assign(3, {});
  m.tiles.assign(75, sim::world::map::Tile{});
  m.bands = {{7, -1}, {254, 0}, {255, 3}};
  tw::set_city(w, m, 2, [](std::int32_t, std::int32_t) { return std::nullopt; });
  EXPECT_EQ(w.game.city.width, 3u);
  EXPECT_EQ(w.game.city.blocks.size(), 3u);
  EXPECT_EQ(w.game.block_maps.maps[0], (std::vector<std::uint8_t>{0, 0, 0}));
  EXPECT_TRUE(w.game.block_maps.maps[1].empty());
  EXPECT_TRUE(w.game.city.cart_attacks.empty());
  ASSERT_EQ(w.game.chunk0.entries.size(), 3u);
  EXPECT_EQ(w.game.chunk0.entries[0].v_0, 7);
  // The band's -1 is stored as the byte value 255. The 40 old entries give way to one per band.
  EXPECT_EQ(w.game.chunk0.entries[0].v_4, 255u);
  EXPECT_EQ(w.game.chunk0.entries[2].v_4, 3u);
  EXPECT_EQ(w.railway_column, 2u);
  // A map without blocks empties every per-block byte array.
  tw::set_city(w, sim::world::map::Map{}, 0, [](std::int32_t, std::int32_t) { return std::nullopt; });
  EXPECT_TRUE(w.game.block_maps.maps[0].empty());
  EXPECT_TRUE(w.game.city.blocks.empty());
}

}  // namespace

namespace {

TEST(TemplateWorld, TheSyntheticBaseSceneHoldsWhatANewCityTakes) {
  auto save = synth::base_scene();
  ASSERT_TRUE(save) << save.error().display();
  auto loaded = sim::lifecycle::from_save(std::move(*save), {});
  ASSERT_TRUE(loaded) << loaded.error().display();
  const auto protos = tw::prototypes(*loaded, tw::PROTOTYPE_KINDS);
  ASSERT_EQ(protos.size(), 4u);
  EXPECT_EQ(protos[2].cls, Class::Hood);
  EXPECT_EQ(protos[3].cls, Class::Informer);
  for (const auto& r : loaded->game.city.rec6s) {
    const bool absent = r.a == 0xFFFF && r.b == 0xFFFF;
    EXPECT_TRUE(absent || (r.a < 40 && r.b < 30));
    EXPECT_EQ(r.c, 48);
  }
  EXPECT_FALSE(loaded->game.economy.businesses.empty());
  // The prototype gang's area grids are a standard city's: a new city's
  // gangs mark their headquarters block in them.
  const auto proto = sim::city_gen::new_city::gangs::proto(*loaded);
  ASSERT_TRUE(proto);
  // 40 * 32 = 1280 cells in 160 bytes is one bit per cell. grid_c has five times as many cells on
  // each side, one per tile.
  EXPECT_EQ(std::pair(proto->record.grid_b.w, proto->record.grid_b.h), std::pair(40u, 32u));
  EXPECT_EQ(proto->record.grid_b.data.size(), 160u);
  EXPECT_EQ(std::pair(proto->record.grid_c.w, proto->record.grid_c.h), std::pair(200u, 160u));
  auto made = tw::from_template(std::move(*loaded));
  ASSERT_TRUE(made);
  ASSERT_EQ(made->objects.size(), 5u);
  EXPECT_EQ(made->objects[0].data.get<Class::Train>()->base.base.kind, 9);
  for (ObjId i = 1; i < 5; ++i) EXPECT_EQ(made->objects[i].cls, Class::TrainCarriage);
  tw::keep_prototypes(*made, protos);
  EXPECT_EQ(made->objects.size(), 9u);
}

}  // namespace
