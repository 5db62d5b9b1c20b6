/*
 * Checks the steps that turn a loaded world into a playable new game: naming the gang leaders,
 * drawing informer levels, thinning out free vehicles and the full tutorial and scenario starts.
 * Small worlds are built in memory, one step is run on them, and the objects, id lists and
 * generator states are compared with values worked out by hand or by a second copy of the random
 * stream. Fixtures are filled with marker values such as 'z' and 0xFF, so that a byte written by
 * mistake shows up as well as one left out. The saved and scenario layouts differ in the length of
 * the looks bytes, so many cases depend on the layout flag given to the fixture.
 */
#include <gtest/gtest.h>

#include <variant>

#include "formats/save/city.hpp"
#include "sim/city_gen/new_game.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace ng = sim::city_gen::new_game;
namespace city = formats::save::city;
using sim::world::object::Class;
using sim::world::object::ObjId;

// Gang slots 0 and 1 hold gangs, slot 2 a car; every name field full of 'z'.
sim::world::World gangs(bool saved_layout) {
  auto w = world_fx::world_of({world_fx::obj(Class::Gang), world_fx::obj(Class::Gang), world_fx::obj(Class::Car)});
  w.saved_layout = saved_layout;
  w.gang_slots.resize(3);
  // Slot i names object i, so slot 2 leads to an object that has no gang data. That is the case in
  // which a leader must be ignored although the slot exists.
  for (ObjId i = 0; i < 3; ++i) w.gang_slots[i].gang = i;
  for (ObjId i = 0; i < 2; ++i) {
    auto& g = *w.objects.at_mut(i).data.get<Class::Gang>();
    g.first_name.fill('z');
    g.second_name.fill('z');
    g.nick_name.fill('z');
    g.shown_name.fill('z');
    g.base.nickname = 9;
    auto& a = g.base.base.base.base;
    a.face = a.face_part = 7;
    // The saved layout has one byte more than the scenario layout, 13 against 12. Starting from
    // all ones makes visible which bits a write keeps.
    a.bits_24.v.assign(saved_layout ? 13 : 12, 0xFF);
  }
  return w;
}

std::string text(std::span<const std::uint8_t> b) { return {b.begin(), b.end()}; }

TEST(ApplyLeader, NamesAreCutAndTheRestKept) {
  auto w = gangs(true);
  // The looks word is split from its low end into fields of 6, 2, 3, 1 and 3 bits, so 0x7FFF gives
  // 0x3F, 3, 7, 1, 7. Of the name group only the low four bits are stored: 0x1A leaves 0xA, and
  // with the high bits kept the byte becomes 0xFA.
  ng::LeaderDetails l{"Maximilianusxyzabcde", "Stone", "Ace", 0x7FFF, 1, 0x1A};
  ASSERT_EQ(l.first.size(), 20u);
  ng::apply_leader(w, 1, l);
  const auto& g = *w.objects[1].data.get<Class::Gang>();
  // The three name fields are 14 bytes: 13 letters at most and a closing zero. A shorter name
  // overwrites up to its zero and leaves the old bytes behind it, hence the trailing 'z's below.
  EXPECT_EQ(text(g.first_name), std::string("Maximilianusx") + '\0');
  EXPECT_EQ(text(g.second_name), std::string("Stone") + '\0' + "zzzzzzzz");
  EXPECT_EQ(text(g.nick_name), std::string("Ace") + '\0' + "zzzzzzzzzz");
  EXPECT_EQ(text(g.shown_name), std::string("M. Stone") + '\0' + "zzzzzzzzzzz");
  EXPECT_EQ(g.base.nickname, 0);
  const auto& a = g.base.base.base.base;
  EXPECT_EQ(a.face, 0);
  EXPECT_EQ(a.face_part, 0);
  // Bytes 0 to 4 the looks; bytes 11 and 12 (one further in the saved
  // layout) the sex bit and name group.
  EXPECT_EQ(a.bits_24.v,
            (std::vector<std::uint8_t>{0x3F, 3, 7, 1, 7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFA}));
  // Slot 0 untouched.
  EXPECT_EQ(w.objects[0], gangs(true).objects[0]);
}

TEST(ApplyLeader, ScenarioLayoutBitsAndDisplayNames) {
  auto w = gangs(false);
  // 0x0841 has bits 0, 6 and 11 set, which are the lowest bits of the first, second and fourth
  // looks fields: 1, 1, 0, 1, 0. A sex of 0 clears just bit 0 of byte 10 (0xFE), and group 3
  // replaces the low half of byte 11 (0xF3).
  ng::apply_leader(w, 0, ng::LeaderDetails{"Al", "Capone", "", 0x0841, 0, 3});
  const auto& a = w.objects[0].data.get<Class::Gang>()->base.base.base.base;
  EXPECT_EQ(a.bits_24.v, (std::vector<std::uint8_t>{1, 1, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xF3}));
  // The display name keeps 19 bytes; an invalid first byte shows U+FFFD.
  EXPECT_EQ(ng::display_name({"\xC3" "bel", "Long-family-name-here", "", 0, 0, 0}),
            "\xEF\xBF\xBD. Long-family-name-here");
  // The literal is split because a hex escape swallows every hex digit after it, and 'b' and 'e'
  // are hex digits. A lone 0xC3 before 'b' is not valid UTF-8; its replacement character lies
  // above 255 and so is stored as "?".
  ng::apply_leader(w, 1, ng::LeaderDetails{"\xC3" "bel", "Long-family-name-here", "", 0, 0, 0});
  EXPECT_EQ(text(w.objects[1].data.get<Class::Gang>()->shown_name), "?. Long-family-name" + std::string(1, '\0'));
  // Saved names are Latin-1: an accented letter is its one byte, a
  // character above 255 "?", and the display name starts with the first
  // letter, not its first byte.
  ng::apply_leader(w, 1, ng::LeaderDetails{"\xC3\x81" "bel", "Caf\xC3\xA9", "\xE2\x82\xAC" "ddie", 0, 0, 0});
  const auto* g = w.objects[1].data.get<Class::Gang>();
  // Reads up to the first zero, since the fields still hold the tail of the longer names written
  // by the calls before.
  auto name = [](std::span<const std::uint8_t> b) { return std::string(b.begin(), std::ranges::find(b, 0)); };
  EXPECT_EQ(name(g->first_name), "\xC1" "bel");
  EXPECT_EQ(name(g->second_name), "Caf\xE9");
  EXPECT_EQ(name(g->nick_name), "?ddie");
  EXPECT_EQ(name(g->shown_name), "\xC1. Caf\xE9");
}

TEST(ApplyLeader, NothingForAnEmptyFirstNameOrASlotWithoutAGang) {
  auto w = gangs(true);
  const auto before = w.objects;
  ng::apply_leader(w, 0, ng::LeaderDetails{"", "Stone", "Ace", 1, 1, 1});
  ng::apply_leader(w, 2, ng::LeaderDetails{"Al", "Stone", "Ace", 1, 1, 1});
  // Slot 5 lies past the three slots and must be passed over without an access.
  ng::apply_leader(w, 5, ng::LeaderDetails{"Al", "Stone", "Ace", 1, 1, 1});
  for (ObjId i = 0; i < 3; ++i) EXPECT_EQ(w.objects[i], before[i]) << i;
}

TEST(StartTutorial, LeadersWhileTheListAndSlotsLastThenTheFlag) {
  auto w = gangs(true);
  const auto before = w.objects;
  // A list without a single leader still sets the flag. An empty entry means that its slot keeps
  // the gang it has.
  ng::start_tutorial(w, std::vector<std::optional<ng::LeaderDetails>>{std::nullopt});
  EXPECT_EQ(w.tutorial, 1);
  for (ObjId i = 0; i < 3; ++i) EXPECT_EQ(w.objects[i], before[i]) << i;
  // Five entries meet three slots: entry 0 is empty, entry 1 names a gang, entry 2 falls on the
  // car and the last two have no slot.
  std::vector<std::optional<ng::LeaderDetails>> five(5, ng::LeaderDetails{"Al", "B", "C", 0, 0, 0});
  five[0].reset();
  ng::start_tutorial(w, five);
  EXPECT_EQ(w.objects[0], before[0]);
  EXPECT_EQ(text(w.objects[1].data.get<Class::Gang>()->first_name).substr(0, 3), std::string("Al") + '\0');
}

TEST(InformerLevels, OneDrawPerListEntry) {
  // 0 and 2 informers (2 with a level of 0 and low bits set), 1 a civilian.
  auto w = world_fx::world_of({world_fx::obj(Class::Informer), world_fx::obj(Class::Civilian), world_fx::obj(Class::Informer)});
  w.objects.at_mut(0).data.get<Class::Informer>()->f_90 = 0xAB001234;
  w.objects.at_mut(2).data.get<Class::Informer>()->f_90 = 0x00005678;
  // The level is held above the low 16 bits of f_90; a stored 0 is read as level 1.
  EXPECT_EQ(ng::informer_level(w, 2), 1);
  EXPECT_EQ(ng::informer_level(w, 1), std::nullopt);
  std::uint32_t state = 99;
  EXPECT_TRUE(ng::draw_informer_levels(w, state).empty());
  EXPECT_EQ(state, 99u);
  // The civilian in the middle uses up a draw and gets an entry in the result, though it has
  // nowhere to store a level. Skipping it would shift the level of the informer after it.
  w.lists.rows[1] = {0, 1, 2};
  std::vector<std::uint8_t> want;
  std::uint32_t s = 99;
  for (int i = 0; i < 3; ++i) {
    s = s * 214013u + 2531011u;
    want.push_back(static_cast<std::uint8_t>((s >> 16 & 0x7FFF) % 3 + 1));
  }
  EXPECT_EQ(ng::draw_informer_levels(w, state), want);
  EXPECT_EQ(state, s);
  // The draw replaces the whole upper half, so the 0xAB goes, and the low 16 bits stay. From state
  // 99 the first draw is 361, and 361 % 3 + 1 = 2 gives 0x00021234.
  EXPECT_EQ(w.objects[0].data.get<Class::Informer>()->f_90, std::uint32_t{want[0]} << 16 | 0x1234);
  EXPECT_EQ(w.objects[2].data.get<Class::Informer>()->f_90, std::uint32_t{want[2]} << 16 | 0x5678);
  EXPECT_EQ(ng::informer_level(w, 2), want[2]);
  for (auto l : want) EXPECT_TRUE(l >= 1 && l <= 3);
}

// `blocks` traffic blocks (kind 2) in a row; `cars` cars and `trucks` trucks
// standing on tile (2, 2) whose occupancy bit 7 is set.
sim::world::World street(std::size_t blocks, std::size_t cars, std::size_t trucks) {
  std::vector<sim::world::object::Object> objs;
  for (std::size_t i = 0; i < cars; ++i) objs.push_back(world_fx::obj(Class::Car));
  for (std::size_t i = 0; i < trucks; ++i) objs.push_back(world_fx::obj(Class::Truck));
  for (auto& o : objs) o.data.vehicle()->base.pos = {2, 2, 48, 48};
  auto w = world_fx::world_of(std::move(objs));
  w.game.city.width = static_cast<std::uint32_t>(blocks);
  w.game.city.height = 1;
  std::vector<city::Block> b(blocks);
  for (auto& x : b) x.block_type = 2;
  city::body::Kind0 k0;
  // Bit 0 is set beside the occupancy bit to show that clearing bit 7 leaves the rest of the byte
  // alone.
  k0.bits_2c = {0x81, 0, 0};
  // Index 12 is tile (2, 2) in a block five tiles wide: 2 x 5 + 2.
  if (!b.empty()) b[0].tiles[12].body = k0;
  w.game.city.blocks = city::Blocks::from(std::move(b));
  for (ObjId i = 0; i < cars; ++i) w.lists.rows[14].push_back(i);
  // Truck ids follow the car ids, matching the order in which the objects were pushed above.
  for (ObjId i = 0; i < trucks; ++i) w.lists.rows[13].push_back(static_cast<ObjId>(cars + i));
  return w;
}

TEST(CapFreeVehicles, AFifthOfTheTrafficBlocksAtMost150) {
  struct Case {
    std::size_t blocks, cars, trucks, taken, cars_left, trucks_left;
    bool saved;
  };
  // Nine blocks allow 9 / 5 = 1 vehicle, so 3 of 4 go. The expected split follows each kind's
  // share, with cars rounded down: 10 x 100 / 160 gives 6 cars and leaves 4 trucks. A saved world
  // loses none.
  for (const auto& c : {Case{9, 2, 2, 3, 1, 0, false}, Case{9, 1, 0, 0, 1, 0, false}, Case{4, 2, 1, 3, 0, 0, false},
                        Case{2000, 100, 60, 10, 94, 56, false}, Case{2000, 160, 0, 10, 150, 0, false},
                        Case{9, 2, 2, 0, 2, 2, true}, Case{9, 0, 0, 0, 0, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.blocks) + " " + std::to_string(c.cars) + " " + std::to_string(c.trucks));
    auto w = street(c.blocks, c.cars, c.trucks);
    w.saved_layout = c.saved;
    EXPECT_EQ(ng::cap_free_vehicles(w), c.taken);
    EXPECT_EQ(w.lists.rows[14].size(), c.cars_left);
    EXPECT_EQ(w.lists.rows[13].size(), c.trucks_left);
    EXPECT_EQ(w.lists.rows[11].size(), c.taken);
    const auto& body = std::get<city::body::Kind0>(w.game.city.blocks[0].tiles[12].body);
    // The bit is cleared as soon as a vehicle is taken from the tile, even in the first case,
    // where a car remains standing there.
    EXPECT_EQ(body.bits_2c[0], c.taken ? 0x01 : 0x81);
  }
  // Cars first, from the front of their list, then trucks.
  auto w = street(9, 2, 2);
  ng::cap_free_vehicles(w);
  EXPECT_EQ(w.lists.rows[11], (std::vector<ObjId>{0, 2, 3}));
}

TEST(CapFreeVehicles, TakenVehiclesLeaveTheirJunctionSlots) {
  auto w = street(9, 2, 2);  // takes 0, 2 and 3; keeps car 1
  w.game_links.junction_set(0, 5, ObjId{0});
  w.game_links.junction_set(1, 5, ObjId{1});
  w.game_links.junction_set(0, 6, ObjId{3});
  ng::cap_free_vehicles(w);
  EXPECT_EQ(w.game_links.junction_get(0, 5), std::nullopt);
  EXPECT_EQ(w.game_links.junction_get(1, 5), ObjId{1});
  EXPECT_EQ(w.game_links.junction_get(0, 6), std::nullopt);
  // Slots of taken vehicles are emptied but not removed, so the count stays at three.
  EXPECT_EQ(w.game_links.size(), 3u);
}

}  // namespace

namespace {

// Two gangs; groups 2 (members 3, a free hood, and 4, a civilian) and 7;
// informer 5; the train 6 heading one way with 2 carriages' worth in carriage_count.
sim::world::World scenario_start(bool saved_layout) {
  auto w = world_fx::world_of({world_fx::obj(Class::Gang), world_fx::obj(Class::Gang), world_fx::obj(Class::DockGroup),
                               world_fx::obj(Class::DockPerson), world_fx::obj(Class::Civilian), world_fx::obj(Class::Informer),
                               world_fx::obj(Class::Train), world_fx::obj(Class::DockGroup)});
  w.objects.at_mut(2).children.push_back(sim::world::object::ChildList{"members", {3, 4}});
  w.saved_layout = saved_layout;
  w.game.save_layout = saved_layout;
  w.gang_slots.resize(2);
  w.gang_slots[1].gang = 1;
  for (ObjId i = 0; i < 2; ++i)
    w.objects.at_mut(i).data.get<Class::Gang>()->base.base.base.base.bits_24.v.assign(saved_layout ? 13 : 12, 0);
  w.game.city.width = 2;
  w.game.city.height = 2;
  w.game.city.blocks = city::Blocks::from(std::vector<city::Block>(4));
  w.game.city.stored_random = 4242;  // the stored seed
  auto& places = w.game.city.rec6s.v;
  // Places 21 and 22 receive the first and second group of list row 3, here groups 2 and 7.
  places[21] = {10, 11, 20, 30};
  places[22] = {12, 13, 1, 2};
  places[35] = {0, 12, 0, 0};
  w.railway_column = 3;
  w.lists.rows[3] = {2, 7};
  w.lists.rows[1] = {5};
  w.lists.train = 6;
  auto& t = *w.objects.at_mut(6).data.get<Class::Train>();
  t.direction = 1;
  t.carriage_count = 2;
  w.rng.state = 99;
  return w;
}

// Advances the caller's state, wrapping at 32 bits, and returns 15 bits of it, 0 to 32767. Tests
// use it to follow a stream apart from the code they check.
std::uint32_t lcg(std::uint32_t& s) {
  s = s * 214013u + 2531011u;
  return s >> 16 & 0x7FFF;
}

TEST(StartScenario, GroupsTrainInformersHistoryLeaderThenTheSavedLayout) {
  auto w = scenario_start(false);
  const std::vector<std::optional<ng::LeaderDetails>> leader{ng::LeaderDetails{"Al", "Stone", "Ace", 0, 0, 0}};
  std::uint32_t state = 5;
  const auto levels = ng::start_scenario(w, leader, state);
  std::uint32_t s = 5;
  EXPECT_EQ(levels, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(lcg(s) % 3 + 1)}));
  EXPECT_EQ(state, s);
  // Neither the informer levels, drawn from the caller's state, nor the train, drawn from the
  // stored seed, may touch the world's own generator.
  EXPECT_EQ(w.rng.state, 99u);
  EXPECT_EQ(w.rng.drawn, 0u);

  const formats::save::objects::Pos at{10, 11, 20, 30}, at2{12, 13, 1, 2};
  EXPECT_EQ(w.objects[2].data.get<Class::DockGroup>()->pos, at);
  EXPECT_EQ(w.objects[2].data.actor()->base.pos, at);
  EXPECT_EQ(w.objects[3].data.actor()->base.pos, at);
  // The civilian is listed as a member of group 2 too, yet it is not moved with the group.
  EXPECT_EQ(w.objects[4].data.actor()->base.pos, formats::save::objects::Pos{});
  EXPECT_EQ(w.objects[7].data.get<Class::DockGroup>()->pos, at2);

  // The loader draws 4 (blocks) + 2 (gangs) + 8 (train) + 1 here; with no
  // free vehicles the train takes the 15th draw of the stored seed.
  std::uint32_t t = 4242;
  std::uint32_t m = 0;
  for (int i = 0; i < 15; ++i) m = lcg(t);
  const auto& train = *w.objects[6].data.get<Class::Train>();
  EXPECT_EQ(train.base.base.pos.x, 17);
  EXPECT_EQ(train.station_row, 2u);
  EXPECT_EQ(train.stop_b, 828u);
  // The draw shifts this stop by 0 to 31, so it lies between 181 and 212.
  EXPECT_EQ(train.stop_a, 828u - (m & 31) - 616);

  EXPECT_EQ(w.game.report.tail_a, 1u);
  EXPECT_EQ(text(w.objects[0].data.get<Class::Gang>()->first_name).substr(0, 3), std::string("Al") + '\0');
  // The flag and the looks bytes must change together: 13 bytes read as the scenario layout would
  // put the last two fields one byte off.
  EXPECT_TRUE(w.saved_layout);
  EXPECT_EQ(w.objects[0].data.get<Class::Gang>()->base.base.base.base.bits_24.v.size(), 13u);
}

TEST(StartScenario, ASavedWorldKeepsItsTrainButDrawsLevelsAndTakesTheLeader) {
  auto w = scenario_start(true);
  const auto train = w.objects[6];
  std::uint32_t state = 5;
  const std::vector<std::optional<ng::LeaderDetails>> leader{std::nullopt,
                                                             ng::LeaderDetails{"Bo", "Stone", "", 0, 0, 0}};
  EXPECT_EQ(ng::start_scenario(w, leader, state).size(), 1u);
  EXPECT_EQ(w.objects[6], train);
  EXPECT_EQ(w.rng.drawn, 0u);
  EXPECT_EQ(text(w.objects[1].data.get<Class::Gang>()->first_name).substr(0, 3), std::string("Bo") + '\0');
  EXPECT_EQ(w.objects[0].data.get<Class::Gang>()->first_name[0], 0);
}

// The train's draw is the (h - e)-th of the stored seed's stream, e the
// free vehicles (cars, trams, twice the trucks); h = 15 here.
TEST(StartScenario, TrainDrawCountsTheFreeVehicles) {
  struct Case {
    std::size_t cars, trucks;
    int draw;  // 0: the train stays
  };
  // Four cars and five trucks count as 4 + 2 x 5 = 14, which leaves the first draw; one car and
  // seven trucks make 15, and no draw is left for the train.
  for (const auto& c : {Case{0, 0, 15}, Case{14, 0, 1}, Case{4, 5, 1}, Case{15, 0, 0}, Case{1, 7, 0}}) {
    SCOPED_TRACE(std::to_string(c.cars) + " " + std::to_string(c.trucks));
    auto w = scenario_start(false);
    // The rows repeat id 4, a civilian, because the count rests on the length of the lists and not
    // on what they name.
    w.lists.rows[14].assign(c.cars, 4);
    w.lists.rows[13].assign(c.trucks, 4);
    std::uint32_t state = 5;
    ng::start_scenario(w, {}, state);
    const auto& train = *w.objects[6].data.get<Class::Train>();
    if (c.draw == 0) {
      EXPECT_EQ(train, *scenario_start(false).objects[6].data.get<Class::Train>());
      continue;
    }
    std::uint32_t t = 4242, m = 0;
    for (int i = 0; i < c.draw; ++i) m = lcg(t);
    EXPECT_EQ(train.stop_a, 828u - (m & 31) - 616);
    EXPECT_EQ(w.rng.drawn, 0u);
  }
}

}  // namespace
