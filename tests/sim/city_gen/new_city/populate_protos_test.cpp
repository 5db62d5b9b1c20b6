/*
 * Checks how pop::Protos::from_scenario picks prototype records out of a loaded world. Each test
 * builds a World, adds typed objects to its store, points list rows or single slots at their ids,
 * and then reads the optional members of the result. A prototype that has no fitting source stays
 * empty instead of being filled with defaults. The helpers at the top make records that differ
 * only in kind, so a kind value tells which object was chosen.
 */
#include <gtest/gtest.h>

#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/populate_fx.hpp"

namespace {

namespace pop = sim::city_gen::new_city::populate;
using namespace populate_fx;

o::chunks::Marker marker(std::uint8_t kind) {
  o::chunks::Marker m;
  m.base.kind = kind;
  return m;
}

rec::Hood hood(std::uint8_t kind) {
  rec::Hood h;
  h.base.base = civilian(kind);
  return h;
}

TEST(Protos, AnEmptyTemplateHoldsNone) {
  sim::world::World w;
  const auto p = pop::Protos::from_scenario(w);
  EXPECT_FALSE(p.junction || p.marker || p.civilian || p.tram || p.group || p.member || p.judge || p.attorney ||
               p.person18 || p.mayor || p.hood || p.fbi || p.agent || p.lt_grid);
}

TEST(Protos, EachIsTheFirstOfItsClassInItsListOrInTheStore) {
  sim::world::World w;
  // Row 0 lists a kind-0x18 person first, then two civilians: the first
  // civilian of the list wins, not the first of the store.
  const ObjId c1 = w.add_object(Class::Civilian, civilian(16));
  // A CityPerson wraps a civilian record, so it could pass for one if the search went by layout
  // and not by class.
  rec::Type18 p18;
  p18.base = civilian(0x18);
  const ObjId t18 = w.add_object(Class::CityPerson, p18);
  const ObjId c2 = w.add_object(Class::Civilian, civilian(17));
  w.lists.rows[0] = {t18, c2, c1};
  // Hoods of other kinds come first in the store.
  w.add_object(Class::Hood, hood(0x1C));
  w.add_object(Class::Hood, hood(0x1D));
  // The lieutenant's grid gives only its size.
  rec::Type1F lt;
  // 16 by 2 cells at one bit each need 4 bytes. The bytes 1 to 4 are set so that a copied grid
  // would show, since the prototype must come out as four zero bytes.
  lt.grid.w = 16;
  lt.grid.h = 2;
  lt.grid.data = o::GridBytes(std::vector<std::uint8_t>{1, 2, 3, 4});
  w.add_object(Class::Lieutenant, lt);
  rec::Type15 judge;
  judge.base = civilian(0x15);
  judge.candidate = 9;
  // The civilian in front of the judge must be passed over, because the row is filtered by class.
  w.lists.rows[9] = {c1, w.add_object(Class::Judge, judge)};
  const auto p = pop::Protos::from_scenario(w);
  ASSERT_TRUE(p.civilian);
  EXPECT_EQ(p.civilian->base.base.base.kind, 17);
  ASSERT_TRUE(p.person18);
  ASSERT_TRUE(p.hood);
  EXPECT_EQ(p.hood->base.base.base.base.base.kind, 0x1D);
  ASSERT_TRUE(p.lt_grid);
  EXPECT_EQ(p.lt_grid->w, 16u);
  EXPECT_EQ(p.lt_grid->h, 2u);
  EXPECT_EQ(p.lt_grid->data.bytes(), std::vector<std::uint8_t>(4, 0));
  ASSERT_TRUE(p.judge);
  EXPECT_EQ(p.judge->base.base.base.kind, 0x15);
  EXPECT_FALSE(p.attorney);
  EXPECT_FALSE(p.member);
}

TEST(Protos, HoodsOfOtherKindsGiveNoHood) {
  sim::world::World w;
  w.add_object(Class::Hood, hood(0x1C));
  w.add_object(Class::Hood, hood(0x1E));
  EXPECT_FALSE(pop::Protos::from_scenario(w).hood);
}

TEST(Protos, TheMarkerIsTheJunctionsMarkerBElseC) {
  struct Case {
    const char* name;
    bool a, b, c;
    std::optional<std::uint8_t> want;
  };
  // Each row gives the lists to fill and the expected marker kind. With b holding kinds 2 and 9,
  // the first entry wins and gives 2. List a alone never supplies a marker.
  const Case cases[] = {
      {"b and c", true, true, true, 2},
      {"c only", false, false, true, 3},
      {"a only", true, false, false, std::nullopt},
      {"none", false, false, false, std::nullopt},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    sim::world::World w;
    rec::Junction j;
    if (k.a) j.a.v = {marker(1)};
    if (k.b) j.b.v = {marker(2), marker(9)};
    if (k.c) j.c.v = {marker(3)};
    w.lists.rows[2] = {w.add_object(Class::Junction, j)};
    const auto p = pop::Protos::from_scenario(w);
    // The junction prototype is found even where no marker is.
    ASSERT_TRUE(p.junction);
    ASSERT_EQ(p.marker.has_value(), k.want.has_value());
    if (k.want) {
      EXPECT_EQ(p.marker->base.kind, *k.want);
    }
  }
}

TEST(Protos, TheMayorAndFbiSlotsMustHoldTheirClasses) {
  sim::world::World w;
  const ObjId civ = w.add_object(Class::Civilian, civilian());
  // Both slots hold a valid id of the wrong class, which must give no prototype and no fault.
  w.lists.mayor = civ;
  w.lists.fbi = civ;
  auto p = pop::Protos::from_scenario(w);
  EXPECT_FALSE(p.mayor);
  EXPECT_FALSE(p.fbi);

  w.lists.mayor = w.add_object(Class::Mayor, rec::Type20{});
  rec::Type22 fbi;
  fbi.purge_due = 5;
  const ObjId office = w.add_object(Class::FbiHead, fbi);
  w.lists.fbi = office;
  // The two agents hang on the office under different owner fields. Those field names come back in
  // the second half of the fbi pair, in the order the agents were added.
  w.add_object(Class::FbiAgent, rec::Type13{}, sim::world::object::Owner{office, "type13"});
  w.add_object(Class::FbiAgent, rec::Type13{}, sim::world::object::Owner{office, "type14"});
  p = pop::Protos::from_scenario(w);
  EXPECT_TRUE(p.mayor);
  ASSERT_TRUE(p.fbi);
  EXPECT_EQ(p.fbi->first.purge_due, 5u);
  EXPECT_EQ(p.fbi->second, (std::vector<std::string_view>{"type13", "type14"}));
  EXPECT_TRUE(p.agent);
}

TEST(ProtosDeathTest, AListIdBeyondTheStoreIsAFault) {
  sim::world::World w;
  // The store of this world is empty, so id 5 has no object. Unlike a wrong class, this ends the
  // process with a message.
  w.lists.rows[12] = {5};
  EXPECT_DEATH((void)pop::Protos::from_scenario(w), "beyond the store");
}

}  // namespace
