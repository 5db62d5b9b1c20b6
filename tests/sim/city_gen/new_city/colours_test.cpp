/*
 * Exercises the steps that assign gang colours, mark headquarters tiles and link people to their
 * organisations. The headquarters tests share a small city, and read results back from the centre
 * tile of each block. Starts are matched to gang slots by position, so a slot's standing decides
 * what its tile receives. The block generation counter is checked beside the contents, since the
 * two can change independently. The link tests compare whole link lists, so an extra or repeated
 * link fails them.
 */
#include "sim/city_gen/new_city/colours.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "formats/save/city.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace nb = sim::city_gen::new_city::build;
namespace city = formats::save::city;
using sim::world::object::Class;
using sim::world::object::ObjId;

TEST(GangColours, ChosenFirstThenTheRestAscending) {
  struct Case {
    std::uint8_t chosen;
    std::size_t n;
    std::vector<std::uint8_t> want;
  };
  // A choice of 6 among four colours comes out as 2, which then leads the list and is left out of
  // the rest. With a count of 0 the chosen colour is still returned.
  for (const auto& c : {Case{0, 4, {0, 1, 2, 3}}, Case{1, 4, {1, 0, 2, 3}}, Case{2, 4, {2, 0, 1, 3}},
                        Case{3, 4, {3, 0, 1, 2}}, Case{2, 3, {2, 0, 1}}, Case{1, 8, {1, 0, 2, 3, 4, 5, 6, 7}},
                        Case{6, 4, {2, 0, 1, 3}}, Case{3, 0, {3}}, Case{1, 2, {1, 0}}})
    EXPECT_EQ(nb::gang_colours_n(c.chosen, c.n), c.want) << int(c.chosen) << " " << c.n;
  // The packed form holds the first colour in the lowest byte: 02, 00, 01, 03 reading upwards.
  EXPECT_EQ(nb::gang_colours(2), 0x03010002u);
}

// Two gang slots over a 2 x 1 block city whose tiles (2, 2) and (7, 2)
// carry a Kind2 and a Kind4 body; tile (3, 2) a plain one.
sim::world::World hq_city() {
  auto w = world_fx::world_of({world_fx::obj(Class::Gang), world_fx::obj(Class::Gang), world_fx::obj(Class::Car)});
  w.gang_slots.resize(3);
  // Slot 2 deliberately points at the car, so a lookup can find an object that is not a gang.
  for (ObjId i = 0; i < 3; ++i) w.gang_slots[i].gang = i;
  w.game.city.width = 2;
  w.game.city.height = 1;
  std::vector<city::Block> blocks(2);
  // Blocks are 5 by 5 tiles, so index 12 is 2 * 5 + 2, the centre; in block 1 that is map tile (7,
  // 2).
  blocks[0].tiles[12].body = city::body::Kind2{};
  blocks[1].tiles[12].body = city::body::Kind4{};
  w.game.city.blocks = city::Blocks::from(std::move(blocks));
  return w;
}

sim::city_gen::new_city::start::GangStart at(std::int32_t x, std::int32_t y) {
  sim::city_gen::new_city::start::GangStart g;
  g.hq.x = x;
  g.hq.y = y;
  return g;
}

std::uint8_t b44(const sim::world::World& w, std::size_t block) {
  const auto& body = w.game.city.blocks[block].tiles[12].body;
  if (const auto* k2 = std::get_if<city::body::Kind2>(&body)) return k2->k2.suspicion;
  // Kind4 nests the same k2 record. A body of neither kind makes std::get throw, which fails the
  // test.
  return std::get<city::body::Kind4>(body).k2.suspicion;
}

TEST(HqCentre, StandingFromTheHiddenTax) {
  struct Case {
    std::optional<std::uint32_t> tax;
    std::uint8_t standing;
  };
  // The numeric cases fit whole thousands less one, not going below 0: 3500 gives 3 - 1 = 2, and
  // 999 gives 0. Without a value the gang keeps the tax it was built with and yields 255.
  for (const auto& c : {Case{3500, 2}, Case{999, 0}, Case{1000, 0}, Case{std::nullopt, 255}, Case{2000, 1}}) {
    auto w = hq_city();
    if (c.tax) w.objects.at_mut(0).data.get<Class::Gang>()->hidden_tax = *c.tax;
    EXPECT_EQ(nb::gang_standing(w, 0), c.standing);
  }
  const auto w = hq_city();
  EXPECT_EQ(nb::gang_standing(w, 2), 255);  // a car, not a gang
  EXPECT_EQ(nb::gang_standing(w, 9), 255);  // no slot
}

TEST(HqCentre, KindTwoAndFourBodiesTakeBasePlusStanding) {
  auto w = hq_city();
  w.objects.at_mut(0).data.get<Class::Gang>()->hidden_tax = 3500u;
  const std::vector starts{at(2, 2), at(7, 2)};
  const auto g0 = w.game.city.blocks.generation();
  // Slot 0 has standing 2, so its tile gets 252. Slot 1's tax was never set, so its standing is
  // 255, and 505 - 256 leaves 249 in the byte.
  nb::hq_centre_suspicion(w, starts, 250);
  EXPECT_EQ(b44(w, 0), 252);
  EXPECT_EQ(b44(w, 1), 249);  // 250 + 255 wraps
  // Each of the two starts raises the generation once.
  EXPECT_EQ(w.game.city.blocks.generation(), g0 + 2);
}

TEST(HqCentre, OffTheMapOrAnotherBodyChangesOnlyTheStamp) {
  auto w = hq_city();
  const auto before = w.game.city.blocks;
  const auto g0 = w.game.city.blocks.generation();
  // The map is 10 by 5 tiles, so these starts fall off the left, right and bottom edges, and none
  // may touch the generation.
  nb::hq_centre_suspicion(w, std::vector{at(-1, 2), at(10, 2), at(2, 5)}, 8);
  EXPECT_EQ(w.game.city.blocks.generation(), g0);
  nb::hq_centre_suspicion(w, std::vector{at(3, 2)}, 8);
  EXPECT_EQ(w.game.city.blocks.generation(), g0 + 1);
  // The start at (3, 2) is on the map, so the generation rose, yet the contents still compare
  // equal: a new generation alone does not prove a changed tile.
  EXPECT_EQ(w.game.city.blocks, before);
  nb::hq_centre_suspicion(w, {}, 8);
  EXPECT_EQ(w.game.city.blocks.generation(), g0 + 1);
}

TEST(OwnerRefs, GangsPoliceAndFbiPeopleLinkedOnce) {
  // 0 gang, 1 police department, 2 FBI, 3 policeman, 4 squad, 5 dead
  // policeman, 6 agent, 7 FBI leader, 8 civilian.
  auto w = world_fx::world_of({world_fx::obj(Class::Gang), world_fx::obj(Class::PoliceHead), world_fx::obj(Class::FbiHead),
                               world_fx::obj(Class::Policeman), world_fx::obj(Class::PoliceSquad), world_fx::obj(Class::Policeman),
                               world_fx::obj(Class::FbiAgent), world_fx::obj(Class::FbiLeader), world_fx::obj(Class::Civilian)});
  w.gang_slots.resize(1);
  w.lists.police = 1;
  w.lists.fbi = 2;
  w.dead.insert(5);
  nb::owner_refs(w);
  // This copy is taken between the two calls, so the loop below shows that repeating the call adds
  // no second link.
  const auto once = w.objects;
  nb::owner_refs(w);
  EXPECT_EQ(w.objects.all().size(), once.all().size());
  for (ObjId i = 0; i < once.size(); ++i) EXPECT_EQ(w.objects[i].links, once[i].links) << i;
  using L = std::vector<sim::world::object::Link>;
  // The gang's link points at the gang itself, object 0, whereas police and FBI people point at
  // their head's id.
  EXPECT_EQ(w.objects[0].links, (L{world_fx::link("tree.+0x4", sim::world::object::To{0})}));
  EXPECT_EQ(w.objects[3].links, (L{world_fx::link("+0x8C", sim::world::object::To{1})}));
  EXPECT_EQ(w.objects[4].links, (L{world_fx::link("+0x8C", sim::world::object::To{1})}));
  // Object 5 has the same class as object 3; being in the dead set is what keeps it unlinked.
  EXPECT_TRUE(w.objects[5].links.empty());
  EXPECT_EQ(w.objects[6].links, (L{world_fx::link("+0x8C", sim::world::object::To{2})}));
  EXPECT_EQ(w.objects[7].links, (L{world_fx::link("+0x8C", sim::world::object::To{2})}));
  EXPECT_TRUE(w.objects[8].links.empty());
  EXPECT_TRUE(w.objects[1].links.empty());
}

TEST(OwnerRefs, NoPoliceDepartmentNoPoliceLinks) {
  auto w = world_fx::world_of({world_fx::obj(Class::Civilian), world_fx::obj(Class::Policeman)});
  // Id 0 is a valid object but a civilian, so the head's class has to be checked before the
  // policeman is linked to it.
  w.lists.police = 0;  // not a police department
  nb::owner_refs(w);
  EXPECT_TRUE(w.objects[1].links.empty());
}

}  // namespace
