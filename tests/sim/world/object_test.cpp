/*
 * Checks that an Object's class, record type, nested parts and game id agree for every class, then
 * how its child lists, links, copies and debug text behave. Accessors on the record data return
 * pointers into the one stored record, or null or nullopt when the class lacks that part. Name
 * lookups on children and links are settled by the first entry of a name.
 */
#include "sim/world/object.hpp"

#include <array>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "world_fx.hpp"

namespace {

using namespace sim::world::object;
using world_fx::blank;
using world_fx::obj;

// Class, record type name, whether it has an Actor part, a Civilian part.
struct ClassCase {
  Class c;
  std::string_view record;
};
// The row order matters: row i must be the class with number i, and also the variant's alternative
// i. The index ranges in the test below rely on it.
constexpr ClassCase CLASSES[] = {
    {Class::Plain, "Entity"},      {Class::Smoke, "Type07"},       {Class::Junction, "Junction"},
    {Class::T7219, "Type7219"},    {Class::Tram, "Tram"},        {Class::Train, "Train"},
    {Class::TrainCarriage, "TrainCarriage"}, {Class::Vehicle0B, "Vehicle0B"}, {Class::Truck, "Truck"},
    {Class::Car, "Car"},           {Class::Actor, "Actor"},      {Class::Civilian, "Civilian"},
    {Class::Policeman, "Type11"},        {Class::PoliceSquad, "Type12"},       {Class::FbiAgent, "Type13"},
    {Class::FbiLeader, "Type14"},        {Class::Judge, "Type15"},       {Class::Attorney, "Type16"},
    {Class::CityPerson, "Type18"},        {Class::DockPerson, "Type19"},       {Class::Accountant, "Type1A"},
    {Class::Lawyer, "Type1B"},        {Class::Gangster, "Type1C"},       {Class::Hood, "Hood"},
    {Class::Gang, "Gang"},         {Class::Lieutenant, "Type1F"},       {Class::Mayor, "Type20"},
    {Class::PoliceHead, "Type21"},        {Class::FbiHead, "Type22"},       {Class::DockGroup, "Type23"},
    {Class::Informer, "Type24"},        {Class::CrimeEvent, "CrimeEvent"},
};

TEST(Object, EveryClassHoldsItsRecordAtItsNumberWithItsGameId) {
  // A class added without a row here fails to compile.
  static_assert(std::size(CLASSES) == CLASS_COUNT);
  for (std::size_t i = 0; i < CLASS_COUNT; ++i) {
    const auto& k = CLASSES[i];
    SCOPED_TRACE(class_name(k.c));
    ASSERT_EQ(static_cast<std::size_t>(k.c), i);
    // Each class gets a different id, so an id read from the wrong place shows.
    Object o = obj(k.c, 5000 + static_cast<std::uint32_t>(i));
    EXPECT_EQ(o.cls, k.c);
    EXPECT_EQ(o.data.variant().index(), i);
    // The variant's alternatives are pointer-like, so the record type is taken from the
    // dereferenced value.
    EXPECT_EQ(std::visit([](const auto& b) { return std::remove_cvref_t<decltype(*b)>::tvn_name; }, o.data.variant()),
              k.record);
    bool actor = i >= 10 && i <= 30;
    EXPECT_EQ(is_actor(k.c), actor);
    EXPECT_EQ(o.data.actor() != nullptr, actor);
    // Starts one later than the actor range: class 10, Actor itself, has no civilian part.
    EXPECT_EQ(o.data.civilian() != nullptr, i >= 11 && i <= 30);
    EXPECT_EQ(o.data.entity() != nullptr, k.c != Class::CrimeEvent);
    EXPECT_EQ(o.data.vehicle() != nullptr, i >= 4 && i <= 9);
    std::optional<std::uint32_t> gid;
    // Classes 0 to 3 have no game id, even though obj was given one. CrimeEvent, number 31, has
    // one despite having no entity part.
    if (i >= 4) gid = 5000 + static_cast<std::uint32_t>(i);
    EXPECT_EQ(o.data.game_id(), gid);
    EXPECT_EQ(o.game_id, gid);
  }
}

TEST(Object, AccessorsReachTheNestedParts) {
  // Plain: the entity is the record itself.
  ObjData plain = blank(Class::Plain);
  EXPECT_EQ(plain.entity(), plain.get<Class::Plain>());

  // A civilian's Actor part is Civilian::base (Person) -> base (Actor).
  ObjData civ = blank(Class::Civilian);
  auto* c = civ.get<Class::Civilian>();
  EXPECT_EQ(civ.civilian(), c);
  // Comparing addresses proves that the accessor reaches into the record and does not hand out a
  // copy.
  EXPECT_EQ(civ.actor(), &c->base.base);
  EXPECT_EQ(civ.entity(), &c->base.base.base);

  // A gang's Actor part sits under its hood base.
  ObjData gang = blank(Class::Gang);
  gang.get<Class::Gang>()->base.base.base.base.game_id = 77;
  EXPECT_EQ(gang.game_id(), 77u);

  // A car's game id is word 7 of its vehicle words.
  ObjData car = blank(Class::Car);
  car.get<Class::Car>()->base.course[7] = 0xDEADBEEF;
  // A different value in the neighbouring word, so that reading one word too early gives 1 and
  // fails.
  car.get<Class::Car>()->base.course[6] = 1;
  EXPECT_EQ(car.game_id(), 0xDEADBEEFu);
  EXPECT_EQ(blank(Class::Junction).game_id(), std::nullopt);
}

TEST(Object, LifeStateIsTheWholeByteAndItsLowBits) {
  ObjData hood = blank(Class::Hood);
  // 0x29 is 101001 in binary. Its lowest three bits are 001, giving 1, while a mask of four bits
  // would give 9.
  hood.actor()->bits_24b = 0x29;
  EXPECT_EQ(hood.life_state(), 0x29);
  EXPECT_EQ(hood.life_low_bits(), 1);
  EXPECT_EQ(blank(Class::Car).life_state(), std::nullopt);
  EXPECT_EQ(blank(Class::CrimeEvent).life_low_bits(), std::nullopt);
}

TEST(ObjectDeathTest, VehicleWithoutEightWordsStops) {
  ObjData truck = blank(Class::Truck);
  // The game id is the word at index 7, so seven words are one too few, and the lookup must stop
  // instead of reading past the end.
  truck.vehicle()->course.v.resize(7);
  EXPECT_DEATH((void)truck.game_id(), "vehicle record: course holds 7 words, not 8");
}

TEST(Object, ChildListsAndLinksTakeTheFirstOfAName) {
  Object o = obj(Class::PoliceSquad);
  // The second "vehicle" list is neither merged nor preferred: the answer is {4, 5}, without 7.
  // Names match by exact case, and an unknown name gives an empty list.
  o.children = {{"vehicle", {4, 5}}, {"members", {6}}, {"vehicle", {7}}};
  EXPECT_EQ(std::vector<ObjId>(o.child_list("vehicle").begin(), o.child_list("vehicle").end()),
            (std::vector<ObjId>{4, 5}));
  EXPECT_TRUE(o.child_list("Vehicle").empty());
  EXPECT_TRUE(o.child_list("events").empty());

  EXPECT_EQ(o.link("+0x2C"), std::nullopt);
  // Three answers are kept apart: no link of that name gives nullopt, a null link gives a value
  // whose is_null holds, and to() is filled only for a link to an object. The later To{3} must not
  // show through the null one.
  o.links = {world_fx::link("+0x2C", Null{}), world_fx::link("+0x2C", To{3}, {1, 0, 0})};
  ASSERT_TRUE(o.link("+0x2C"));
  EXPECT_TRUE(o.link("+0x2C")->is_null());
  EXPECT_EQ(o.link("+0x2C")->to(), std::nullopt);
}

// links_to_object answers as link() asked name by name: the first link of
// a name decides, a later one of that name does not count.
TEST(Object, LinksToObjectTakesTheFirstLinkOfEachName) {
  constexpr std::array<std::string_view, 3> NAMES = {"+0x74", "+0xBC", "+0xC0"};
  struct Case {
    std::vector<Link> links;
    bool want;
  };
  // Links under names not asked for, such as +0x48 and +0x7C, do not count, and neither does an
  // unresolved target. A null link hides only later links of its own name, so in the last case
  // +0xBC still answers true.
  const Case cases[] = {
      {{}, false},
      {{world_fx::link("+0x74", Null{}), world_fx::link("+0xBC", Null{}), world_fx::link("+0xC0", Null{})}, false},
      {{world_fx::link("+0x48", To{2}), world_fx::link("+0xC0", To{3})}, true},
      {{world_fx::link("+0xBC", Null{}), world_fx::link("+0xBC", To{3})}, false},
      {{world_fx::link("+0x7C", To{3}), world_fx::link("+0x74", Unresolved{5, Lookup{}})}, false},
      {{world_fx::link("+0x74", Null{}), world_fx::link("+0xBC", To{4})}, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Object o = obj(Class::Hood);
    o.links = cases[i].links;
    // Works out the answer a second way, through link(), so the table itself is checked along with
    // links_to_object.
    bool by_name = false;
    for (std::string_view n : NAMES)
      if (auto r = o.link(n); r && r->to()) by_name = true;
    EXPECT_EQ(by_name, cases[i].want) << i;
    EXPECT_EQ(o.links_to_object(NAMES), cases[i].want) << i;
  }
}

TEST(Object, CopiesAreDeep) {
  Object a = obj(Class::Gang, 9);
  Object b = a;
  // Only the nested record is changed. A copy that shared it would turn a's id into 10 too, and
  // the two would still compare equal.
  b.data.actor()->game_id = 10;
  EXPECT_EQ(a.data.game_id(), 9u);
  EXPECT_NE(a, b);
}

TEST(Object, DebugForm) {
  Object o = obj(Class::Plain);
  o.owner = Owner{3, "members"};
  o.children = {{"any", {1, 2}}};
  o.links = {world_fx::link("+0x48", Unresolved{7, Lookup::CourtCase}, {0, 2, 0})};
  // The text is matched in two pieces, leaving the record's own fields between them unpinned.
  std::string d = debug(o);
  EXPECT_NE(d.find("Object { class: Plain, game_id: None, owner: Some((ObjId(3), \"members\")), data: Plain("),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("children: [ChildList { field: \"any\", ids: [1, 2] }], links: [Link { field: \"+0x48\", at: "
                   "[0, 2, 0], target: Unresolved { id: 7, lookup: CourtCase } }] }"),
            std::string::npos)
      << d;
}

}  // namespace
