// A world from a saved game: object numbering, the world's own links and
// tile links, resolution, the lawyers' pruning, the index and the values a
// load sets, and the refusals.
#include <gtest/gtest.h>

#include <numeric>

#include "base/text.hpp"
#include "load_fx.hpp"
#include "sim/world/object_store.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/lifecycle/load.hpp"

namespace {

using namespace sim::world::object;
using load_fx::load;
using load_fx::refusal;
using sim::world::World;
namespace fs = formats::save;
namespace ch = formats::save::objects::chunks;
namespace p = formats::save::objects::person;
namespace v = formats::save::objects::vehicle;
namespace rf = formats::save::refs;

Ref to(ObjId id) { return Ref(To{id}); }
Ref unresolved(std::uint32_t id, Lookup l) { return Ref(Unresolved{id, l}); }
Ref null() { return Ref(Null{}); }
// The numbers a, b and c are the link's place, from the outer list inwards: player 1, list 2,
// position 0 is 1, 2, 0. Parts a link doesn't use are 0, so they can be left out.
Link ln(std::string_view f, Ref t, std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0) {
  return Link{f, {a, b, c}, t};
}

// A save of one block and two gangs and, besides them, only its train.
fs::Save bare() {
  // The one block must match 1 x 1, or the load refuses the city. The chunk 6 gang keeps index 0
  // and the other gets 1, so the two fill slots 0 and 1. Tests that add nothing built before the
  // gangs can count on them being objects 0 and 1.
  fs::Save s;
  s.game.city.width = 1;
  s.game.city.height = 1;
  s.game.city.blocks = fs::city::Blocks(std::vector<fs::city::Block>(1));
  s.objects.gang7.gang.gang_index = 1;
  return s;
}

// A record whose actor part carries the game id.
template <class T>
T with_id(std::uint32_t id, T r = T{}) {
  // Wrapping the record in ObjData reaches the actor part the same way for every record type,
  // however deep it sits. T must have such a part, as the pointer is used at once. The changed
  // record is copied back out, so the argument stays as it was.
  ObjData d(r);
  d.actor()->game_id = id;
  return *d.get_if<T>();
}

// A truck has its id in its course values, so with_id, which writes to an actor part, is not used
// for it.
v::Truck truck_with_id(std::uint32_t id) {
  v::Truck t;
  t.base.course[7] = id;
  return t;
}

// Kind-9 report references are matched against this event id, so events get it here instead of
// through with_id.
p::CrimeEvent event_with_id(std::uint32_t id) {
  p::CrimeEvent e;
  e.event_id = id;
  return e;
}

// ---- numbering ---------------------------------------------------------------------

// Records of most kinds in the chunks the load reads them from.
fs::Save small() {
  // The order of these assignments does not set the numbering; the load's own order of reading
  // does. What matters is which records hold others: an owned record is numbered right after its
  // owner, before the next record of the owner's list. A record added here shifts the number of
  // each later object in the test below.
  fs::Save s = bare();
  auto& o = s.objects;
  auto& c5 = o.chunk5;
  c5.residents = {ch::Resident(p::Civilian{})};
  c5.t24.resize(1);
  c5.junctions.resize(1);
  c5.t23.resize(1);
  c5.t23[0].members.resize(1);
  c5.hoods.resize(1);
  // The accountant brings a car of his own, so he is object 6 and the car 7. The car is reachable
  // through him and doesn't appear in a row of the lists.
  p::Type1A accountant;
  accountant.vehicle = v::RoadVehicle(v::Car{});
  c5.mixed_a = {ch::MixedHood{p::AnyHood(accountant)}};
  c5.t7219.resize(1);
  c5.actors.resize(1);
  c5.t20 = p::Type20{};
  c5.t20->garage.cars.resize(1);
  o.chunk22.t15.resize(1);
  // One squad takes five numbers: itself 14, three members 15 to 17 and its truck 18.
  p::Type12 squad;
  squad.members.resize(3);
  squad.vehicle = v::RoadVehicle(v::Truck{});
  o.chunk15.objects = {ch::Object(formats::save::objects::Entity{}), ch::Object(squad)};
  auto& g0 = o.chunk6.gang.gang;
  g0.t1b = p::Type1B{};
  g0.garage.trucks.resize(1);
  g0.hoods_a.resize(1);
  o.chunk6.gang.stats.deliveries.resize(1);
  // The delivery's vehicle belongs to the gang's statistics and not to its garage, so it is
  // numbered after the gang's lawyer, garage truck and hood, as object 23.
  o.chunk6.gang.stats.deliveries[0].vehicle = v::RoadVehicle(v::Car{});
  o.chunk6.gang.stats.deliveries[0].coord_2 = 7;
  o.chunk9.gang.emplace();  // with no gang in chunk 8
  // Index 2 is valid because the gangs are counted without gaps: chunk 6, gang7 and chunk 9 make
  // three, though chunk 8 has none.
  o.chunk9.gang->gang.gang_index = 2;
  o.chunk10.t22 = p::Type22{};
  o.chunk10.t22->events.resize(1);
  o.chunk10.t21 = p::Type21{};
  o.chunk10.t21->events.resize(1);
  o.chunk10.t21->type12.v[0].resize(1);
  o.chunk10.t21->type12.v[0][0].members.resize(1);
  o.chunk14.trams.resize(1);
  o.chunk14.cars.resize(1);
  return s;
}

// Pins the numbering itself, since links, lists and gang slots all name objects by it. The total
// is checked first, so that a missing or extra object stops the test before indexes past the end
// are read.
TEST(WorldLoad, ObjectsAreNumberedInBuildOrder) {
  World w = load(small());
  const std::vector<Class> expected{
      Class::Civilian,      Class::Informer,  Class::Junction, Class::DockGroup,           Class::DockPerson,           // 0-4
      Class::Hood,          Class::Accountant,  Class::Car,      Class::T7219,         Class::Actor,         // 5-9
      Class::Mayor,           Class::Car,  Class::Judge,      Class::Plain,         Class::PoliceSquad,           // 10-14
      Class::Policeman,           Class::Policeman,  Class::Policeman,      Class::Truck,         Class::Gang,          // 15-19
      Class::Lawyer,           Class::Truck, Class::Hood,    Class::Car,           Class::Gang,          // 20-24
      Class::Gang,          Class::FbiHead,  Class::CrimeEvent, Class::PoliceHead,         Class::CrimeEvent,    // 25-29
      Class::PoliceSquad,           Class::Policeman,  Class::Train,    Class::TrainCarriage, Class::TrainCarriage, // 30-34
      Class::TrainCarriage, Class::TrainCarriage, Class::Tram, Class::Car};                          // 35-38
  ASSERT_EQ(w.objects.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(w.objects[i].cls, expected[i]) << i;

  // Rows hold only the top-level objects of each list. Object 4 is missing because it belongs to
  // group 3, and the mayor, police, FBI and train have fields of their own. The loop runs over the
  // world's rows, so the wanted list needs an entry for each of them, empty ones included.
  const auto& rows = w.lists.rows;
  const std::vector<std::vector<ObjId>> want{{0}, {1}, {2}, {3}, {5}, {6}, {}, {8}, {9}, {12}, {}, {13, 14},
                                             {37}, {}, {38}, {}};
  for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r], want[r]) << "row " << r;
  EXPECT_EQ(w.lists.mayor, 10u);
  EXPECT_EQ(w.lists.fbi, 26u);
  EXPECT_EQ(w.lists.police, 28u);
  EXPECT_EQ(w.lists.train, 32u);

  // The squad's members and truck follow it; the gang's delivery follows all
  // it holds; chunk 9's gang is gang 2.
  EXPECT_EQ(w.objects[14].children, (std::vector<ChildList>{{"members", {15, 16, 17}}, {"vehicle", {18}}}));
  ASSERT_EQ(w.gang_slots.size(), 3u);
  EXPECT_EQ(w.gang_slots[0].gang, 19u);
  ASSERT_EQ(w.gang_slots[0].deliveries.size(), 1u);
  EXPECT_EQ(w.gang_slots[0].deliveries[0].vehicle, 23u);
  EXPECT_EQ(w.gang_slots[0].deliveries[0].coords[2], 7u);
  EXPECT_EQ(w.gang_slots[1].gang, 24u);
  EXPECT_EQ(w.gang_slots[2].gang, 25u);
  EXPECT_EQ(w.gang_slots[0].stats_target, null());
  // The police keep their squads in an array of lists, and the child list's name carries the
  // index, here 0. The member below is owned by squad 30, not by the police head, so ownership
  // goes one step at a time.
  auto police = w.objects[28].child_list("type12.0");
  EXPECT_EQ(std::vector<ObjId>(police.begin(), police.end()), (std::vector<ObjId>{30}));
  EXPECT_EQ(w.objects[31].owner, (Owner{30, "members"}));
  EXPECT_EQ(w.crime_event_count, 2u);
}

// Eight is the most a world takes: chunk 6, gang7, four fan gangs, gang8 and chunk 9. Ids 44 to 47
// are looked up through the slots, which shows that gang_index picks the slot, whatever number the
// object got.
TEST(WorldLoad, TwoGangsMakeTwoSlotsAndEightMakeEight) {
  World two = load(bare());
  EXPECT_EQ(two.gang_slots.size(), 2u);
  fs::Save s = bare();
  for (std::uint8_t g = 4; g < 8; ++g) {
    s.objects.fan_gangs.emplace_back();
    s.objects.fan_gangs.back().gang = with_id<p::Gang>(40 + g);
    s.objects.fan_gangs.back().gang.gang_index = g;
  }
  s.objects.gang8.emplace();
  s.objects.gang8->gang.gang_index = 2;
  s.objects.chunk9.gang.emplace();
  s.objects.chunk9.gang->gang.gang_index = 3;
  World eight = load(std::move(s));
  ASSERT_EQ(eight.gang_slots.size(), 8u);
  for (std::size_t g = 4; g < 8; ++g) EXPECT_EQ(eight.objects[eight.gang_slots[g].gang].game_id, 40 + g);
}

// A record that is there but empty differs from one that is missing. The first t7219 record has no
// id, so object 2 gets a link with a null target; the third object has no record, so object 4 gets
// no link at all. The same goes for the second hood, object 1.
TEST(WorldLoad, ShortReferenceListsLeaveTheLastRecordsWithoutLinks) {
  fs::Save s = bare();
  s.objects.chunk5.hoods.resize(2);
  s.objects.chunk5.t7219.resize(3);
  s.refs.hoods.resize(1);
  s.refs.t7219 = {std::nullopt, 5};
  // Two reference records for object 0 of chunk 15: the later one counts.
  s.objects.chunk15.objects = {ch::Object(p::Civilian{})};
  rf::CivRefs first, second;
  second.f_68 = 9;
  s.refs.objects = {rf::ObjectAt{0, rf::ObjectRefs{Box<rf::CivRefs>(first)}},
                    rf::ObjectAt{0, rf::ObjectRefs{Box<rf::CivRefs>(second)}}};
  World w = load(std::move(s));
  EXPECT_FALSE(w.objects[0].links.empty());
  EXPECT_TRUE(w.objects[1].links.empty());
  EXPECT_EQ(w.objects[2].links, (std::vector<Link>{ln("+0x28", null())}));
  EXPECT_EQ(w.objects[3].links, (std::vector<Link>{ln("+0x28", unresolved(5, Lookup::ById))}));
  EXPECT_TRUE(w.objects[4].links.empty());
  EXPECT_EQ(w.objects[5].links.back(), ln("+0x68", unresolved(9, Lookup::Chunk20)));
  EXPECT_TRUE(w.lists.rows[6].empty());  // no second mixed list
  EXPECT_FALSE(w.lists.mayor || w.lists.police || w.lists.fbi);
}

// ---- the world's own links and tile links -------------------------------------------

TEST(WorldLoad, WorldLinksInTheOrderOfTheSavedLists) {
  fs::Save s = bare();
  auto& r = s.refs;
  // The None entry makes no link but still takes position 0, so the pair after it is numbered 1
  // and gives two links, 0 and 1 in their second number. No object carries these ids, so the
  // targets stay unresolved and show which lookup each field uses.
  r.report = {rf::report_refs::None{}, rf::report_refs::Pair{3, 4}, rf::report_refs::Id{5},
              rf::report_refs::Object{}, rf::report_refs::Kind9{6}};
  r.g_1e4 = {7};
  r.g_2554[2] = 8;
  r.slots = {rf::SlotRefs{70000, 9, std::nullopt}};
  r.players = {rf::PlayerRefs{}, rf::PlayerRefs{}};
  r.players[1].lists[2] = {10, 11};
  World w = load(std::move(s));
  auto by = [](std::uint32_t id) { return unresolved(id, Lookup::ById); };
  std::vector<Link> want{ln("report.pair", by(3), 1, 0), ln("report.pair", by(4), 1, 1), ln("report.+8", by(5), 2),
                         ln("report.object", null(), 3), ln("report.kind9", unresolved(6, Lookup::AnyEvent), 4),
                         ln("g_1e4", by(7), 0)};
  // This list has six fixed places and gives a link for each, null where nothing is stored, unlike
  // g_1e4, which gives one per stored id. The slot links below are numbered by the slot's own
  // number, 70000, and not by its position in the list.
  for (std::uint32_t k = 0; k < 6; ++k) want.push_back(ln("g_2554", k == 2 ? by(8) : null(), k));
  want.push_back(ln("slots.+0x18", by(9), 70000));
  want.push_back(ln("slots.+0x1C", null(), 70000));
  want.push_back(ln("players", by(10), 1, 2, 0));
  want.push_back(ln("players", by(11), 1, 2, 1));
  EXPECT_EQ(w.game_links.links(), want);
}

// The gang with id 300 is object 0, so the first owner resolves to it. Id 301 belongs to nobody
// and is kept as it is, so the id isn't lost. The two links keep the order of the saved records.
TEST(WorldLoad, TileLinksKeepTheirPlaceAndResolveOwnersToGangs) {
  fs::Save s = bare();
  s.objects.chunk6.gang.gang = with_id<p::Gang>(300);
  s.refs.tiles = {rf::TileRefs{0, 3, std::nullopt, 300}, rf::TileRefs{0, 4, 301, std::nullopt}};
  World w = load(std::move(s));
  ASSERT_EQ(w.tile_links.size(), 2u);
  EXPECT_EQ(w.tile_links.links()[0], (sim::world::TileLink{0, 3, null(), to(0)}));
  EXPECT_EQ(w.tile_links.links()[1], (sim::world::TileLink{0, 4, unresolved(301, Lookup::ById), null()}));
  EXPECT_EQ(w.tile_links.find(0, 3)->owner, to(0));
}

// ---- resolution ---------------------------------------------------------------------

TEST(WorldLoad, EventsResolvePoliceFirst) {
  fs::Save s = bare();
  s.objects.chunk10.t21 = p::Type21{};
  s.objects.chunk10.t21->events = {event_with_id(500)};
  s.objects.chunk10.t22 = p::Type22{};
  s.objects.chunk10.t22->events = {event_with_id(500), event_with_id(600)};
  // Event 500 is held by both, and the police's copy, object 6, wins although the FBI's copy has
  // the lower number 3. Event 600 is found with the FBI as object 4, and 700 with neither, so it
  // stays unresolved.
  s.refs.report = {rf::report_refs::Kind9{600}, rf::report_refs::Kind9{500}, rf::report_refs::Kind9{700}};
  World w = load(std::move(s));
  // gangs 0 and 1, the FBI 2 (events 3, 4), the police 5 (event 6).
  ASSERT_EQ(w.objects[6].cls, Class::CrimeEvent);
  const auto& links = w.game_links.links();
  EXPECT_EQ(links[0].target, to(4));
  EXPECT_EQ(links[1].target, to(6));
  EXPECT_EQ(links[2].target, unresolved(700, Lookup::AnyEvent));
}

// The civilian really has id 5, so an ordinary lookup would find object 0. These three fields hold
// numbers of another kind, and resolving them by object id would tie them to an unrelated person.
TEST(WorldLoad, MarkerAndCourtCaseIdsStayUnresolved) {
  fs::Save s = bare();
  s.objects.chunk5.residents = {ch::Resident(with_id<p::Civilian>(5))};
  rf::CivRefs civ;
  civ.f_68 = 5;
  s.refs.residents = {civ};
  s.refs.gangs.resize(1);
  auto& tree = s.refs.gangs[0].gang.tree;
  tree.root = rf::TreeNodeRefs{};
  tree.root->court_case = rf::OptId{5};
  tree.root->ids_20 = {5};
  World w = load(std::move(s));
  EXPECT_EQ(w.objects[0].links.back(), ln("+0x68", unresolved(5, Lookup::Chunk20)));
  const auto& gang = w.objects[w.gang_slots[0].gang].links;
  // The node's list of ids comes before its court case, which makes these the last two links of
  // the gang.
  EXPECT_EQ(gang[gang.size() - 2], ln("tree.node.+0x20", unresolved(5, Lookup::Ignored)));
  EXPECT_EQ(gang.back(), ln("tree.node.+0xC", unresolved(5, Lookup::CourtCase)));
}

// Both ids are given to two objects each. The lower row wins: row 0 over row 4 for 77, and row 1
// over row 8 for 0x200000. The large id is far beyond the 1024 places of the direct table and must
// still follow the same rule.
TEST(WorldLoad, FirstInSearchOrderWinsSmallAndLargeIds) {
  fs::Save s = bare();
  auto& c5 = s.objects.chunk5;
  c5.residents = {ch::Resident(with_id<p::Civilian>(77))};  // 0, row 0
  c5.t24 = {with_id<p::Type24>(0x200000)};                  // 1, row 1
  c5.hoods = {with_id<p::Hood>(77)};                        // 2, row 4
  c5.actors = {with_id<p::Actor>(0x200000)};                // 3, row 8
  s.refs.g_1e4 = {77, 0x200000};
  World w = load(std::move(s));
  EXPECT_EQ(w.game_links.links()[0].target, to(0));
  EXPECT_EQ(w.game_links.links()[1].target, to(1));
  EXPECT_EQ(w.lookup(77), 0u);
  EXPECT_EQ(w.lookup(0x200000), 1u);
  EXPECT_EQ(w.index.by_id.table.size(), 1024u);
  EXPECT_FALSE(w.index.dirty);
  EXPECT_TRUE(w.index.event_slots.empty());
}

// The largest id is 5000, so 4096 places are too few and the table gets 8192. The order of the ids
// doesn't matter, as the smaller one comes last here.
TEST(WorldLoad, DirectTableGrowsToThePowerOfTwoAboveTheLargestSmallId) {
  fs::Save s = bare();
  s.objects.chunk5.residents = {ch::Resident(with_id<p::Civilian>(5000)), ch::Resident(with_id<p::Civilian>(3))};
  EXPECT_EQ(load(std::move(s)).index.by_id.table.size(), 8192u);
}

// Of the three ids 9999 matches nothing, 200 is a truck and 100 a person. Only the last link is
// left and its place goes from 2 to 0. The other lawyer names the same person twice, and both
// links stay, since pruning doesn't remove duplicates.
TEST(WorldLoad, LawyerKeepsOnlyItsLinksToPeopleRenumbered) {
  fs::Save s = bare();
  s.objects.chunk5.residents = {ch::Resident(with_id<p::Civilian>(100))};  // 0
  s.objects.chunk5.mixed_a = {ch::MixedHood{p::AnyHood(p::Type1B{})},      // 1
                              ch::MixedHood{p::AnyHood(p::Type1B{})}};     // 2
  s.objects.chunk14.trucks = {truck_with_id(200)};
  rf::Type1BRefs pruned, kept;
  pruned.ids_ac = {9999, 200, 100};
  kept.ids_ac = {100, 100};
  s.refs.mixed_a = {rf::AnyHoodRefs(pruned), rf::AnyHoodRefs(kept)};
  World w = load(std::move(s));
  auto ac = [&](ObjId id) {
    std::vector<Link> out;
    for (const auto& l : w.objects[id].links)
      if (l.field == "+0xAC") out.push_back(l);
    return out;
  };
  EXPECT_EQ(ac(1), (std::vector<Link>{ln("+0xAC", to(0), 0, 0)}));
  EXPECT_EQ(ac(2), (std::vector<Link>{ln("+0xAC", to(0), 0, 0), ln("+0xAC", to(0), 0, 1)}));
  // The write count shows that a lawyer is written only when a link really goes; the second one is
  // never touched.
  EXPECT_EQ(w.objects.write_count(1), 1u);
  EXPECT_EQ(w.objects.write_count(2), 0u);
}

// Places 3 and 7 have gaps before and between them, yet they stay, because renumbering happens
// only along with a removal.
TEST(WorldResolve, LawyerWhoseLinksAllNamePeopleIsLeftAlone) {
  auto lawyer = world_fx::obj(Class::Lawyer);
  lawyer.links = {ln("+0xAC", to(1), 0, 3), ln("+0xAC", to(1), 0, 7)};
  World w = world_fx::world_of({lawyer, world_fx::obj(Class::Civilian, 1)});
  sim::lifecycle::resolve_all(w);
  EXPECT_EQ(w.objects[0].links, lawyer.links);
  EXPECT_EQ(w.objects.write_count(0), 0u);
}

// Null targets count too: the tile link adds two references though neither is set, and g_2554 adds
// six. Each gang slot adds its stats target, so the part beyond the objects' links is 2 + 6 + 2 +
// 2 = 12.
TEST(WorldLoad, AllRefsCountsEveryTarget) {
  fs::Save s = bare();
  s.refs.tiles = {rf::TileRefs{0, 3, std::nullopt, std::nullopt}};
  s.refs.g_1e4 = {1, 2};
  s.refs.gangs.resize(2);
  s.refs.gangs[1].stats.f_88 = 4;
  World w = load(std::move(s));
  std::size_t object_links = 0;
  for (const auto& o : w.objects) object_links += o.links.size();
  EXPECT_EQ(sim::lifecycle::all_refs(w).size(), object_links + 2 + 6 + 2 + 2);  // g_1e4, g_2554, tile, gang slots
  EXPECT_EQ(w.gang_slots[1].stats_target, unresolved(4, Lookup::ById));
}

// ---- values after the load ------------------------------------------------------------

TEST(WorldLoad, StartingValues) {
  fs::Save s = bare();
  s.game.city.stored_random = 0x12345678;
  s.game.save_layout = false;
  s.game.chunk19.map_markers.resize(2);
  s.game.chunk19.map_markers[0].effect_counter = 4;
  s.game.chunk19.map_markers[1].effect_counter = 9;
  s.game.chunk19.effects.resize(3);
  s.objects.chunk5.residents = {ch::Resident(p::Civilian{})};
  auto& civ = std::get<0>(s.objects.chunk5.residents[0].v);
  civ->base.route.emplace();
  civ->base.route->head.order_id = 33;
  // Read right before the load and compared right after it, because each further load, such as
  // those at the end of this test, moves the shared counter on. The load uses three epochs, and
  // the world's store ends up with the last of them.
  const auto before = sim::world::object_store::NEXT_EPOCH.load();
  World w = load(std::move(s));
  EXPECT_EQ(sim::world::object_store::NEXT_EPOCH.load() - before, 3u);
  EXPECT_EQ(w.objects.epoch(), before + 2);
  EXPECT_TRUE(w.objects.all_touched());
  EXPECT_EQ(w.rng.state, 0x12345678u);
  EXPECT_EQ(w.rng_b, 0x12345678u);
  EXPECT_EQ(w.crt_word, 1u);
  EXPECT_TRUE(std::all_of(w.gang_pair_values.begin(), w.gang_pair_values.end(), [](auto x) { return x == 56; }));
  EXPECT_FALSE(w.saved_layout);
  EXPECT_EQ(w.markers.markers.size(), 2u);
  EXPECT_EQ(w.markers.effects.size(), 3u);
  // The markers' counters are 4 and 9, and numbering goes on from 9; a save without markers starts
  // at 0, as checked below.
  EXPECT_EQ(w.markers.next_effect, 9u);
  EXPECT_EQ(w.tile_people.effects.size(), 3u);
  EXPECT_EQ(w.order_serial, 33u);
  EXPECT_EQ(w.crime_event_count, 0u);
  EXPECT_FALSE(w.assets);
  EXPECT_EQ(load(bare()).markers.next_effect, 0u);
  EXPECT_TRUE(load(bare()).saved_layout);
}

// The second set takes the place of the first as a whole: the values end up as 2 and 3, with no 1
// left in front.
TEST(WorldLoad, AssetsReplaceEarlierOnes) {
  sim::world::assets::GameAssets a, b;
  a.values_a = {1};
  b.values_a = {2, 3};
  World w = sim::lifecycle::with_assets(sim::lifecycle::with_assets(World{}, a), b);
  ASSERT_TRUE(w.assets);
  EXPECT_EQ(w.assets->values_a, b.values_a);
}

// ---- refusals -------------------------------------------------------------------------

TEST(WorldLoad, RefusesWhatTheWorldCannotHold) {
  struct Case {
    const char* what;
    void (*broken)(fs::Save&);
    std::string_view message;
  };
  // Each case breaks one thing in an otherwise loadable save, and the whole message is compared,
  // so the wording and numbers are pinned too. The too high city also has too few blocks, but the
  // message is about its height, so that check has to come first. The lambdas capture nothing,
  // which lets them be plain function pointers.
  const Case cases[] = {
      {"no width", [](fs::Save& s) { s.game.city.width = 0; }, "invalid data: world: city of 0 x 1 blocks holds 1 blocks"},
      {"too high", [](fs::Save& s) { s.game.city.height = 6554; },
       "invalid data: world: city height 6554 blocks is outside 0 to 6553"},
      {"blocks missing", [](fs::Save& s) { s.game.city.width = 2; },
       "invalid data: world: city of 2 x 1 blocks holds 1 blocks"},
      {"tiles missing",
       [](fs::Save& s) {
         // The city's size and block count are right here, so the load gets as far as counting the
         // tiles inside the block.
         std::vector<fs::city::Block> blocks(1);
         blocks[0].tiles.v.resize(24);
         s.game.city.blocks = fs::city::Blocks(std::move(blocks));
       },
       "invalid data: world: block 0 holds 24 tiles, not 25"},
      {"nine gangs", [](fs::Save& s) { s.objects.fan_gangs.resize(7); }, "invalid data: world: 9 gangs (2 to 8)"},
      {"gang slot", [](fs::Save& s) { s.objects.gang7.gang.gang_index = 5; },
       "invalid data: world: gang 1 field gang_index is 5, not below the gang count 2"},
      {"tile block", [](fs::Save& s) { s.refs.tiles = {rf::TileRefs{1, 0, {}, {}}}; },
       "invalid data: world: tile link 0 field block is 1, outside the city's 1 blocks"},
      {"tile index", [](fs::Save& s) { s.refs.tiles = {rf::TileRefs{0, 25, {}, {}}}; },
       "invalid data: world: tile link 0 field tile is 25, not below 25"},
      {"tile twice", [](fs::Save& s) { s.refs.tiles = {{0, 3, {}, {}}, {0, 4, {}, {}}, {0, 3, {}, {}}}; },
       "invalid data: world: tile link 2 repeats block 0 tile 3 of tile link 0"},
      {"owner not a gang",
       [](fs::Save& s) {
         // The id does resolve, to object 0, and the load refuses it for its class. The message
         // can name the object and class only because the owner is looked up first.
         s.objects.chunk5.residents = {ch::Resident(with_id<p::Civilian>(40))};
         s.refs.tiles = {rf::TileRefs{0, 2, std::nullopt, 40}};
       },
       "invalid data: world: tile link 0 (block 0, tile 2) owner names object 0 of class Civilian, not a gang"},
  };
  for (const auto& c : cases) {
    // A fresh save for each case keeps one breakage from leaking into the next. A save that loads
    // after all gives the text "loaded", which fails the comparison.
    fs::Save s = bare();
    c.broken(s);
    EXPECT_EQ(refusal(std::move(s)), c.message) << c.what;
  }
}

}  // namespace
