// The object builder and its link tables: numbering, ownership, child lists
// and the names, places and lookups of the links.
#include "sim/lifecycle/build/builder.hpp"

#include <gtest/gtest.h>

#include "world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::lifecycle::build::Builder;
using sim::lifecycle::build::L;
using sim::lifecycle::build::Links;
namespace rf = formats::save::refs;
namespace p = formats::save::objects::person;
namespace v = formats::save::objects::vehicle;
namespace ch = formats::save::objects::chunks;

Ref unresolved(std::uint32_t id, Lookup l = Lookup::ById) { return Ref(Unresolved{id, l}); }
Ref null() { return Ref(Null{}); }
// The indexes a, b and c default to zero, so a link written without them matches only a link whose
// three positions are all zero.
Link ln(std::string_view f, Ref t, std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0) {
  return Link{f, {a, b, c}, t};
}

std::vector<std::string_view> names(const std::vector<ChildList>& c) {
  std::vector<std::string_view> out;
  for (const auto& l : c) out.push_back(l.field);
  return out;
}

// ---- link tables ---------------------------------------------------------------

TEST(LinkTables, CivilianWithNothingSetHasTwoNullLinks) {
  Links out;
  L::civ(out, rf::CivRefs{});
  // The two single links are written even when unset, as Null. The +0x2C list and the route are
  // empty here and add nothing, not even a null route.+0x1C.
  EXPECT_EQ(out, (Links{ln("+0x48", null()), ln("+0x68", null())}));
}

TEST(LinkTables, CivilianOrderAndLookups) {
  rf::CivRefs r;
  r.person.actor.f_48 = 7;
  r.person.actor.f_2c = {8, 9};
  r.person.route = rf::RouteRefs{{rf::StepRefs{3, 10}}, std::nullopt};
  r.f_68 = 11;
  Links out;
  L::civ(out, r);
  // The list at +0x2C is indexed by position, 0 and 1, but the route step carries the number
  // stored in its record: StepRefs{3, 10} gives index 3 and id 10 although it is the first step. A
  // route that is present writes its +0x1C link even when that id is unset.
  EXPECT_EQ(out, (Links{ln("+0x48", unresolved(7)), ln("+0x2C", unresolved(8), 0, 0), ln("+0x2C", unresolved(9), 0, 1),
                        ln("route.step", unresolved(10), 0, 3), ln("route.+0x1C", null()),
                        ln("+0x68", unresolved(11, Lookup::Chunk20))}));
}

TEST(LinkTables, SecondRouteOfAPolicemanKeepsItsStepNumbers) {
  rf::Type11Refs r;
  r.routes.resize(2);
  r.routes[1].steps = {rf::StepRefs{4, 1}, rf::StepRefs{5, 2}, rf::StepRefs{9, std::nullopt}};
  r.routes[1].f_1c = 3;
  Links out;
  L::t11(out, r);
  // The first index is the route number, so this keeps the links of route 1 and drops those of the
  // empty route 0. The name prefix takes in both the steps and the closing +0x1C link.
  std::vector<Link> route;
  for (const auto& l : out)
    if (l.field.starts_with("routes_78") && l.at[0] == 1) route.push_back(l);
  // Steps keep their stored numbers 4, 5 and 9 instead of being renumbered 0, 1, 2. Step 9 has no
  // id and still yields a null link, so a gap in the ids does not shift its neighbours.
  EXPECT_EQ(route, (Links{ln("routes_78.step", unresolved(1), 1, 4), ln("routes_78.step", unresolved(2), 1, 5),
                          ln("routes_78.step", null(), 1, 9), ln("routes_78.+0x1C", unresolved(3), 1)}));
  EXPECT_EQ(std::string_view("routes_78.+0x1C").size(), 15u);
  EXPECT_EQ(out.back(), ln("+0x8C", null()));
}

TEST(LinkTables, VehicleWithNoListedIdsHasThreeLinks) {
  rf::VehicleRefs r;
  r.queue_prev = 5;
  Links out;
  L::vehicle(out, r);
  EXPECT_EQ(out, (Links{ln("+0x134", null()), ln("+0x138", unresolved(5)), ln("+0x148", null())}));
  EXPECT_EQ(out[0].field.size(), 6u);
  r.ids_28 = {1, 2};
  out.clear();
  L::vehicle(out, r);
  // Entry 1 of the +0x28 list, id 2, sits at position 1 of the output, so the list comes ahead of
  // the three single links.
  EXPECT_EQ(out[1], ln("+0x28", unresolved(2), 0, 1));
}

TEST(LinkTables, CrimeEventOwnerChoosesTheFirstLookup) {
  rf::CrimeEventRefs r;
  r.f_2c = 4;
  r.links_3c = {rf::EventLink{7, 0, 20}};
  r.ids_10 = {30};
  r.links_1c = {rf::EventLink{2, 0, 40}, rf::EventLink{9, 0, 41}};
  // The owner argument changes how the id at +0x2C is to be looked up, not the id itself: owners 0
  // and 1 give ById, owners 2 and 3 give Ignored, with id 4 in all four cases.
  for (auto [owner, lookup] : {std::pair{0u, Lookup::ById}, std::pair{1u, Lookup::ById},
                               std::pair{2u, Lookup::Ignored}, std::pair{3u, Lookup::Ignored}}) {
    Links out;
    L::event(out, r, owner);
    EXPECT_EQ(out[0], ln("+0x2C", unresolved(4, lookup))) << owner;
  }
  Links out;
  L::event(out, r, 1);
  // The links do not follow ascending offsets: the lists at +0x10 and +0x1C come last. In the
  // EventLink lists the first index is the position and the second is the entry's first number, so
  // EventLink{9, 0, 41} as the second entry becomes indexes 1 and 9 with id 41.
  EXPECT_EQ(out, (Links{ln("+0x2C", unresolved(4)), ln("+0x30", null()), ln("+0x34", null()),
                        ln("+0x3C", unresolved(20), 0, 7), ln("+0x44", null()), ln("+0x10", unresolved(30), 0, 0),
                        ln("+0x1C", unresolved(40), 0, 2), ln("+0x1C", unresolved(41), 1, 9)}));
  // With no id there is nothing to look up, so the link is plain Null even for owner 3, which
  // would otherwise give Ignored.
  r.f_2c.reset();
  out.clear();
  L::event(out, r, 3);
  EXPECT_EQ(out[0], ln("+0x2C", null()));
}

// ---- numbering and ownership ------------------------------------------------------

TEST(Builder, TrainAloneTakesIdZeroAndItsCarriagesFollow) {
  Builder b;
  EXPECT_EQ(b.train(rec::Train{}, nullptr, std::nullopt), 0u);
  auto objects = std::move(b).into_objects();
  // A default train record still makes four carriages, so one call fills five slots.
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(objects[0].cls, Class::Train);
  EXPECT_EQ(objects[0].children, (std::vector<ChildList>{{"carriages", {1, 2, 3, 4}}}));
  // A null reference pointer means no links at all. That differs from a reference record with
  // nothing set, which gives the null links checked further down.
  EXPECT_TRUE(objects[0].links.empty());
  // The carriages now exist as objects of their own, so the train's record must no longer hold
  // them; the child list of ids is the one way from the train to its carriages.
  EXPECT_TRUE(objects[0].data.get<Class::Train>()->carriages.v.empty());
  for (ObjId i = 1; i < 5; ++i) {
    EXPECT_EQ(objects[i].cls, Class::TrainCarriage);
    EXPECT_EQ(objects[i].owner, (Owner{0, "carriages"}));
  }
  // With its reference record the train has its three single links.
  Builder c;
  rf::VehicleRefs refs;
  c.train(rec::Train{}, &refs, std::nullopt);
  EXPECT_EQ(std::move(c).into_objects()[0].links,
            (Links{ln("+0x134", null()), ln("+0x138", null()), ln("+0x148", null())}));
}

TEST(Builder, SquadMembersThenVehicleTakeTheFollowingIds) {
  rec::Type12 squad;
  squad.members.resize(3);
  squad.members[0].base.base.base.game_id = 71;
  squad.vehicle = v::RoadVehicle(v::Car{});
  rf::Type12Refs refs;
  refs.members.resize(2);  // the third member has none
  refs.f_b = 9;
  refs.f_a = 8;
  Builder b;
  // This object takes id 0, so the squad becomes 1 and the owner ids below can't pass by being
  // zero by default.
  b.leaf(std::nullopt, world_fx::blank(Class::Plain), {});
  EXPECT_EQ(b.t12(std::move(squad), &refs, std::nullopt), 1u);
  auto o = std::move(b).into_objects();
  ASSERT_EQ(o.size(), 6u);
  // Members are numbered before the vehicle: 2, 3 and 4, then 5.
  EXPECT_EQ(o[1].children, (std::vector<ChildList>{{"members", {2, 3, 4}}, {"vehicle", {5}}}));
  EXPECT_TRUE(o[1].data.get<Class::PoliceSquad>()->members.empty());
  EXPECT_FALSE(o[1].data.get<Class::PoliceSquad>()->vehicle);
  EXPECT_EQ(o[2].game_id, 71u);
  EXPECT_EQ(o[2].owner, (Owner{1, "members"}));
  // A default reference record is enough to give the member links; the member at id 4 lies past
  // the end of refs.members, which holds two, and gets none.
  EXPECT_FALSE(o[2].links.empty());
  EXPECT_TRUE(o[4].links.empty());
  EXPECT_EQ(o[5].cls, Class::Car);
  EXPECT_EQ(o[5].owner, (Owner{1, "vehicle"}));
  EXPECT_TRUE(o[5].links.empty());  // the squad's reference record has no vehicle
  // The squad's own two references close its link list. f_a goes to +0xBC by id, while f_b goes to
  // +0xC0 and is looked up as an event.
  EXPECT_EQ(o[1].links[o[1].links.size() - 2], ln("+0xBC", unresolved(8)));
  EXPECT_EQ(o[1].links.back(), ln("+0xC0", unresolved(9, Lookup::EventOf21)));
}

// This squad takes the same reference type as t12, but its last two links lie four bytes lower, at
// +0xB8 and +0xBC, and the event lookup is EventOf22 instead of EventOf21.
TEST(Builder, FbiSquadLooksItsEventUpAmongTheFbiEvents) {
  rf::Type12Refs refs;
  refs.f_a = 3;
  refs.f_b = 4;
  refs.vehicle = rf::VehicleRefs{};
  rec::Type14 squad;
  squad.vehicle = v::RoadVehicle(v::Truck{});
  Builder b;
  b.t14(std::move(squad), &refs, std::nullopt);
  auto o = std::move(b).into_objects();
  ASSERT_EQ(o.size(), 2u);
  // The empty members list is kept in the children, and since it uses no ids the vehicle follows
  // directly at 1.
  EXPECT_EQ(o[0].children, (std::vector<ChildList>{{"members", {}}, {"vehicle", {1}}}));
  EXPECT_EQ(o[0].links[o[0].links.size() - 2], ln("+0xB8", unresolved(3)));
  EXPECT_EQ(o[0].links.back(), ln("+0xBC", unresolved(4, Lookup::EventOf22)));
  EXPECT_EQ(o[1].cls, Class::Truck);
  EXPECT_EQ(o[1].links.size(), 3u);  // the squad's vehicle has its links
}

TEST(Builder, GangChildListsInBuildOrder) {
  rec::Gang gang;
  gang.t1b = p::Type1B{};
  gang.t1b->vehicle = v::RoadVehicle(v::Car{});
  gang.garage.cars.resize(1);
  gang.garage.trucks.resize(1);
  gang.t1f_a.resize(1);
  gang.t1c.resize(1);
  gang.hoods_b.resize(1);
  gang.any.v = {p::AnyHood(p::Hood{})};
  gang.vehicles = {v::RoadVehicle(v::Truck{})};
  rf::GangRefs refs;
  refs.t1b = rf::Type1BRefs{};
  refs.tiles_23c = {{3, 4}};
  Builder b;
  auto [id, tiles] = b.gang(std::move(gang), &refs, std::nullopt);
  EXPECT_EQ(id, 0u);
  // The tile lists come back beside the id instead of going into the object, so the caller has to
  // keep them.
  EXPECT_EQ(tiles.tiles_23c, (std::vector<rf::TilePos>{{3, 4}}));
  auto o = std::move(b).into_objects();
  const std::vector<std::string_view> order{"t1a",    "t1b", "garage.cars", "garage.trucks", "t1f_a", "t1f_b",
                                            "t1c",    "hoods_a", "hoods_b", "any",        "vehicles"};
  // The names appear whether or not a list has entries: t1a, t1f_b and hoods_a are empty here. The
  // indexes used below depend on this fixed order.
  EXPECT_EQ(names(o[0].children), order);
  // t1b 1 (its car 2), cars 3, trucks 4, the lieutenant 5, the gangster 6,
  // the hood 7, the mixed hood 8, the truck 9.
  EXPECT_EQ(o[0].children[1].ids, (std::vector<ObjId>{1}));
  // Numbering goes depth first: the car owned by t1b takes id 2 before the gang's own garage gets
  // 3 and 4.
  EXPECT_EQ(o[1].children, (std::vector<ChildList>{{"vehicle", {2}}}));
  EXPECT_TRUE(o[2].links.empty());  // a lawyer's car never has links
  EXPECT_EQ(o[0].children[2].ids, (std::vector<ObjId>{3}));
  EXPECT_EQ(o[0].children[3].ids, (std::vector<ObjId>{4}));
  EXPECT_EQ(o[4].owner, (Owner{0, "garage.trucks"}));
  EXPECT_EQ(o[0].children[4].ids, (std::vector<ObjId>{5}));
  EXPECT_EQ(names(o[5].children),
            (std::vector<std::string_view>{"garage.cars", "garage.trucks", "hoods", "hoods_a", "hoods_b", "type1c",
                                           "vehicles"}));
  EXPECT_EQ(o[0].children[6].ids, (std::vector<ObjId>{6}));
  EXPECT_EQ(names(o[6].children), (std::vector<std::string_view>{"garage.cars", "garage.trucks", "hoods"}));
  EXPECT_EQ(o[0].children[8].ids, (std::vector<ObjId>{7}));
  EXPECT_EQ(o[0].children[9].ids, (std::vector<ObjId>{8}));
  // An entry of the mixed list takes the class of the person it holds, here a hood.
  EXPECT_EQ(o[8].cls, Class::Hood);
  EXPECT_EQ(o[0].children[10].ids, (std::vector<ObjId>{9}));
  EXPECT_TRUE(o[5].links.empty());  // the lieutenant's list had no references
  auto* record = o[0].data.get<Class::Gang>();
  // Children are taken out of the gang's record as they become objects, so none of them is stored
  // twice.
  EXPECT_FALSE(record->t1b);
  EXPECT_TRUE(record->garage.cars.empty());
  EXPECT_TRUE(record->any.v.empty());
}

TEST(Builder, GangWithoutReferencesHasNoLinksAndEmptyTileLists) {
  Builder b;
  auto [id, tiles] = b.gang(rec::Gang{}, nullptr, std::nullopt);
  auto o = std::move(b).into_objects();
  EXPECT_TRUE(o[id].links.empty());
  EXPECT_EQ(tiles, sim::world::GangTiles{});
  ASSERT_EQ(o[id].children.size(), 11u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(o[id].children[i].ids.empty());
}

TEST(Builder, GoalTreeNodesInPreOrderWithTheRootsListLast) {
  rf::TreeNodeRefs root;
  root.f_10 = 1;
  root.ids_20 = {50};
  root.children.resize(2);
  root.children[0].children.resize(1);
  root.children[0].f_8 = rf::OptId{};  // present, unset
  root.children[1].court_case = rf::OptId{60};
  Links out;
  std::uint32_t counter = 0;
  // The counter is shared by the whole recursion and numbers nodes as they are entered: the root
  // 0, its first child 1, the grandchild 2, the second child 3. It ends at the node count, 4.
  Builder::tree_node(out, root, counter);
  EXPECT_EQ(counter, 4u);
  // A node writes +0x10 on entry and its optional links after its subtree, which is why node 1's
  // +0x8 comes after node 2's +0x10. The first index is the node number. A present but unset f_8
  // gives a null link, while an absent one gives none.
  EXPECT_EQ(out, (Links{ln("tree.node.+0x10", unresolved(1), 0), ln("tree.node.+0x10", null(), 1),
                        ln("tree.node.+0x10", null(), 2), ln("tree.node.+0x8", null(), 1),
                        ln("tree.node.+0x10", null(), 3), ln("tree.node.+0xC", unresolved(60, Lookup::CourtCase), 3),
                        ln("tree.node.+0x20", unresolved(50, Lookup::Ignored), 0, 0)}));
}

TEST(Builder, GangLinksPathsThenTree) {
  rf::GangRefs refs;
  refs.paths = {rf::GangPathRefs{5, {6, 7}}};
  refs.tree.f_4 = 8;
  refs.tree.root = rf::TreeNodeRefs{};
  Builder b;
  auto [id, tiles] = b.gang(rec::Gang{}, &refs, std::nullopt);
  auto links = std::move(b).into_objects()[id].links;
  // The last five links are three for the single path, one for the tree and one for its root. The
  // subtraction needs at least five links in the list.
  Links tail(links.end() - 5, links.end());
  EXPECT_EQ(tail, (Links{ln("paths.+0x4", unresolved(5)), ln("paths.+0xC", unresolved(6), 0, 0),
                         ln("paths.+0xC", unresolved(7), 0, 1), ln("tree.+0x4", unresolved(8)),
                         ln("tree.node.+0x10", null(), 0)}));
}

TEST(Builder, LieutenantPlansAndSlots) {
  rf::Type1FRefs refs;
  refs.plans_a = {rf::PlanRefs{std::nullopt, 1, std::nullopt}, rf::PlanRefs{rf::OptId{2}, std::nullopt, 3}};
  refs.plans_b = {rf::PlanRefs{std::nullopt, 4, 5}};
  refs.slots = {rf::SlotPairRefs{6, std::nullopt}};
  Builder b;
  b.t1f(rec::Type1F{}, &refs, std::nullopt);
  auto links = std::move(b).into_objects()[0].links;
  Links tail(links.end() - 10, links.end());
  // A plan in plans_a writes its head link even when it is unset, as plan 0 shows. In plans_b the
  // unset head leaves no link at all. The ten links are two plans of three, one of two and one
  // slot pair.
  EXPECT_EQ(tail, (Links{ln("plans_a.head", null(), 0), ln("plans_a.+0x58", unresolved(1), 0),
                         ln("plans_a.+0x6C", null(), 0), ln("plans_a.head", unresolved(2), 1),
                         ln("plans_a.+0x58", null(), 1), ln("plans_a.+0x6C", unresolved(3), 1),
                         ln("plans_b.+0x58", unresolved(4), 0), ln("plans_b.+0x6C", unresolved(5), 0),
                         ln("slots.+0", unresolved(6), 0), ln("slots.+0x14", null(), 0)}));
}

TEST(Builder, PoliceSquadGroupsBeyondTheFifthShareTheLastName) {
  rec::Type21 police;
  police.type12.v.resize(7);
  for (auto& g : police.type12.v) g.resize(1);
  police.garage.cars.resize(1);
  police.events.resize(1);
  police.type11.resize(1);
  rf::Type21Refs refs;
  // Six reference groups stand against seven squad groups, and only group 5 has an entry. Squad
  // ids are 3 plus the group, so id 8 gets links and id 9, in group 6, has no references to read.
  refs.type12.resize(6);
  refs.type12[5].resize(1);
  refs.grid[2] = {10, 11};
  refs.items = {{}, {{12}, {13, 14}}};
  Builder b;
  b.t21(std::move(police), &refs, std::nullopt);
  auto o = std::move(b).into_objects();
  EXPECT_EQ(names(o[0].children),
            (std::vector<std::string_view>{"garage.cars", "garage.trucks", "events", "type12.0", "type12.1",
                                           "type12.2", "type12.3", "type12.4", "type12.4", "type12.4", "type11",
                                           "vehicles"}));
  // The car 1, the event 2, then one squad per group: 3 to 9.
  EXPECT_EQ(o[0].children[2].ids, (std::vector<ObjId>{2}));
  for (std::size_t g = 0; g < 7; ++g) EXPECT_EQ(o[0].children[3 + g].ids, (std::vector<ObjId>{ObjId(3 + g)}));
  EXPECT_FALSE(o[8].links.empty());  // group 5 had its reference record
  EXPECT_TRUE(o[9].links.empty());
  EXPECT_EQ(o[2].cls, Class::CrimeEvent);
  EXPECT_TRUE(o[2].links.empty());
  Links tail(o[0].links.end() - 5, o[0].links.end());
  // Grid links carry the cell and the position in it. Items need all three indexes: the empty
  // first item writes nothing but still counts, so id 14 is found at item 1, inner list 1,
  // position 1.
  EXPECT_EQ(tail, (Links{ln("grid", unresolved(10), 2, 0), ln("grid", unresolved(11), 2, 1),
                         ln("items.+8", unresolved(12), 1, 0, 0), ln("items.+8", unresolved(13), 1, 1, 0),
                         ln("items.+8", unresolved(14), 1, 1, 1)}));
}

TEST(Builder, GroupEventsLookedUpByTheirFlag) {
  rf::Type23Refs refs;
  // Each entry is a flag and an id: flag 0 sends id 5 to EventOf21, flag 1 sends id 6 to
  // EventOf22.
  refs.events = {{0, 5}, {1, 6}};
  rec::Type23 group;
  group.members.resize(2);
  Builder b;
  b.t23(std::move(group), &refs, std::nullopt);
  auto o = std::move(b).into_objects();
  EXPECT_EQ(o[0].children, (std::vector<ChildList>{{"members", {1, 2}}}));
  Links tail(o[0].links.end() - 2, o[0].links.end());
  EXPECT_EQ(tail, (Links{ln("+0x9C", unresolved(5, Lookup::EventOf21), 0, 0),
                         ln("+0x9C", unresolved(6, Lookup::EventOf22), 1, 1)}));
}

TEST(Builder, InformerStateWordIsMended) {
  auto mended = [](std::uint32_t f_90, std::uint8_t f_9a) {
    rec::Type24 t;
    t.f_90 = f_90;
    t.f_9a = f_9a;
    Builder b;
    b.civ(ObjData(t), nullptr, std::nullopt);
    return std::move(b).into_objects()[0].data.get<Class::Informer>()->f_90;
  };
  // With f_9a at 1 the top byte 0x12 is cleared and the low half 0x0034 stays. The byte between
  // them becomes 1 if it was 0, and keeps its value otherwise, as the 5 in the next case does.
  // With f_9a at 0 the word is left alone.
  EXPECT_EQ(mended(0x12000034, 1), 0x00010034u);
  EXPECT_EQ(mended(0x12050034, 1), 0x00050034u);
  EXPECT_EQ(mended(0x12000034, 0), 0x12000034u);
}

TEST(Builder, LawyerLinks) {
  rf::Type1BRefs refs;
  refs.ids_ac = {1, 2};
  refs.items = {std::nullopt, 3};
  refs.pairs = {4};
  Builder b;
  b.t1b(rec::Type1B{}, &refs, std::nullopt);
  auto links = std::move(b).into_objects()[0].links;
  Links tail(links.end() - 5, links.end());
  // The unset first item still gets a null link, so id 3 keeps its index 1.
  EXPECT_EQ(tail, (Links{ln("+0xAC", unresolved(1), 0, 0), ln("+0xAC", unresolved(2), 0, 1), ln("items", null(), 0),
                         ln("items", unresolved(3), 1), ln("pairs.+4", unresolved(4), 0)}));
}

TEST(Builder, T7219LinkOnlyWithAnEntry) {
  Builder b;
  b.t7219({}, std::nullopt);
  // An engaged but empty id differs from nullopt: the entry exists and gives a null link, whereas
  // nullopt gives no link.
  b.t7219({}, rf::OptId{});
  b.t7219({}, rf::OptId{9});
  auto o = std::move(b).into_objects();
  EXPECT_TRUE(o[0].links.empty());
  EXPECT_EQ(o[1].links, (Links{ln("+0x28", null())}));
  EXPECT_EQ(o[2].links, (Links{ln("+0x28", unresolved(9))}));
  EXPECT_FALSE(o[2].game_id);
}

// References of another kind are dropped without an error: the object is still built, only without
// links. For hoods the kind inside AnyHoodRefs has to match too, so a lawyer's references do not
// serve a hood.
TEST(Builder, GenericObjectsUseOnlyReferencesOfTheirKind) {
  rf::ObjectRefs civ{Box<rf::CivRefs>(rf::CivRefs{})};
  rf::ObjectRefs police{Box<rf::Type11Refs>(rf::Type11Refs{})};
  rf::ObjectRefs lawyer{Box<rf::AnyHoodRefs>(rf::AnyHoodRefs(rf::Type1BRefs{}))};
  rf::ObjectRefs hood{Box<rf::AnyHoodRefs>(rf::AnyHoodRefs(rf::HoodRefs{}))};
  Builder b;
  b.object(ch::Object(p::Type11{}), &civ);      // 0: wrong kind
  b.object(ch::Object(p::Type11{}), &police);   // 1
  b.object(ch::Object(p::Hood{}), &lawyer);     // 2: wrong kind
  b.object(ch::Object(p::Hood{}), &hood);       // 3
  b.object(ch::Object(v::Train{}), &civ);       // 4, carriages 5 to 8
  b.object(ch::Object(p::Type24{}), &civ);      // 9
  b.object(ch::Object(v::Car{}), &civ);         // 10
  auto o = std::move(b).into_objects();
  ASSERT_EQ(o.size(), 11u);
  EXPECT_TRUE(o[0].links.empty());
  EXPECT_FALSE(o[1].links.empty());
  EXPECT_TRUE(o[2].links.empty());
  EXPECT_EQ(o[3].cls, Class::Hood);
  EXPECT_FALSE(o[3].links.empty());
  EXPECT_EQ(o[4].cls, Class::Train);
  EXPECT_TRUE(o[4].links.empty());
  EXPECT_EQ(o[9].cls, Class::Informer);
  // The informer accepts civilian references, and an empty CivRefs gives its two null links.
  EXPECT_EQ(o[9].links.size(), 2u);
  EXPECT_TRUE(o[10].links.empty());
}

TEST(Builder, GameIdsComeFromTheRecords) {
  rec::CrimeEvent e;
  e.event_id = 44;
  v::Truck truck;
  // A truck's game id is read from entry 7 of its course array, unlike the event and the hood,
  // which have a field for it.
  truck.base.course[7] = 45;
  rec::Hood h;
  h.base.base.base.base.game_id = 46;
  Builder b;
  b.leaf(std::nullopt, ObjData(e), {});
  b.road_vehicle(v::RoadVehicle(truck), nullptr, std::nullopt);
  b.hood(std::move(h), nullptr, std::nullopt);
  b.junction(rec::Junction{});
  b.leaf(std::nullopt, ObjData(ch::Type07{}), {});
  auto o = std::move(b).into_objects();
  EXPECT_EQ(o[0].game_id, 44u);
  EXPECT_EQ(o[1].game_id, 45u);
  EXPECT_EQ(o[1].cls, Class::Truck);
  EXPECT_EQ(o[2].game_id, 46u);
  // A record with no id of its own leaves game_id unset, which is distinct from an id of 0.
  EXPECT_FALSE(o[3].game_id);
  EXPECT_FALSE(o[4].game_id);
}

// reserve() claims a slot and puts nothing in it. into_objects() must then end the process with
// this message instead of handing out a list with a hole.
TEST(BuilderDeath, UnfilledSlotStopsTheLoad) {
  EXPECT_DEATH(
      {
        Builder b;
        b.reserve();
        (void)std::move(b).into_objects();
      },
      "world: object slot never filled");
}

}  // namespace
