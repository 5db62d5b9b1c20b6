#include "game/session/session_launch.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/session/session.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using game::session::session_launch::LaunchBlock;
using game::session::session_launch::leader_from_gang;
using game::shell::setup::Leader;
using sim::world::object::Class;

void put(formats::save::objects::person::Name14& field, std::string_view text) {
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 14), field.begin());
}

// Gang slots holding gangs numbered 0, 1 and 6; slot 3 holds a civilian.
game::session::Session gangs(std::size_t leader_bytes) {
  std::vector<sim::world::object::Object> objs;
  for (std::uint8_t number : {0, 1, 6}) {
    auto o = world_fx::obj(Class::Gang, 600 + number);
    auto* g = o.data.get<Class::Gang>();
    put(g->first_name, "Vito");
    put(g->second_name, "ABCDEFGHIJKLMNOP");  // fills the field
    put(g->nick_name, "Nose");
    g->gang_index = number;
    o.data.actor()->bits_24.v = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x13, 0x2F};
    o.data.actor()->bits_24.v.resize(leader_bytes);
    objs.push_back(std::move(o));
  }
  objs.push_back(world_fx::obj(Class::Civilian, 9));
  game::session::Session s;
  s.world = world_fx::world_of(std::move(objs));
  for (sim::world::ObjId id = 0; id < 4; ++id) {
    s.world.gang_slots.emplace_back();
    s.world.gang_slots.back().gang = id;
  }
  s.world.gang_colours = {5, 6, 7, 4, 3, 2, 1, 0};
  s.world.record_shift = 2;
  return s;
}

TEST(LaunchBlock, LeaderFromTheGangRecord) {
  Leader from = Leader::defaults();
  from.colour = 9;
  from.female = false;
  from.name_group = 0;
  from.face_bits = 0;
  from.male_face = 3;

  const auto s = gangs(14);
  const Leader l = leader_from_gang(s.world, 1, from);
  EXPECT_EQ(l.first, "Vito");
  EXPECT_EQ(l.last, "ABCDEFGHIJKLMN");
  EXPECT_EQ(l.nick, "Nose");
  EXPECT_EQ(l.colour, 6);  // number 1 in four slots
  EXPECT_EQ(l.face_bits, 63u | 3u << 6 | 7u << 8 | 1u << 11 | 7u << 12);
  EXPECT_TRUE(l.female);        // byte 12: shift 2 + 10
  EXPECT_EQ(l.name_group, 15);  // byte 13, low four bits
  EXPECT_EQ(l.male_face, 3u);
  // Number 6 masks to slot 2 among four gang slots.
  EXPECT_EQ(leader_from_gang(s.world, 2, from).colour, 7);

  // Leader bytes too short for the sex and name group give the face only;
  // fewer than five give nothing of them.
  const auto face_only = leader_from_gang(gangs(13).world, 0, from);
  EXPECT_EQ(face_only.face_bits, l.face_bits);
  EXPECT_FALSE(face_only.female);
  EXPECT_EQ(leader_from_gang(gangs(4).world, 0, from).face_bits, 0u);

  // No gang in the slot, or no such slot: the leader as given.
  EXPECT_EQ(leader_from_gang(s.world, 3, from), from);
  EXPECT_EQ(leader_from_gang(s.world, 8, from), from);
}

TEST(LaunchBlock, ColourSlotPastTheGangsKeepsTheColour) {
  auto s = gangs(14);
  s.world.gang_slots.resize(5);  // five slots: numbers masked with 7
  Leader from;
  from.colour = 2;
  EXPECT_EQ(leader_from_gang(s.world, 2, from).colour, 2);  // number 6, only 5 gangs
  EXPECT_EQ(leader_from_gang(s.world, 1, from).colour, 6);
}

TEST(LaunchBlock, AfterASavedLoad) {
  auto s = gangs(14);
  Leader given = Leader::defaults();
  given.first = "Given";

  // The setup comes from the saved settings record; the world keeps no
  // scenario texts.
  s.world.record_shift = 0;
  s.world.game.settings = {1, 100, 2000, 30, 800, 0xAA000302, 5000, 7, 3, 9, std::nullopt, std::nullopt};
  const LaunchBlock plain = LaunchBlock::after_saved_load(s, given);
  EXPECT_EQ(plain.leader, given);
  EXPECT_FALSE(plain.scenario_path || plain.scenario_name);
  game::shell::setup::Setup want;
  want.objective = 1;
  want.territory = 100;
  want.wealth = 2000;
  want.power = 30;
  want.res = 800;
  want.economy = 2;
  want.opponents = 3;
  want.money = 5000;
  want.hoods = 7;
  want.businesses = 3;
  EXPECT_EQ(plain.setup, want);
  EXPECT_EQ(plain.setup_extra, 9u);
  EXPECT_EQ(LaunchBlock::after_saved_load_keep(s, given), plain);

  // A tutorial save takes the leader from gang slot 0.
  s.world.record_shift = 2;
  const LaunchBlock tutorial = LaunchBlock::after_saved_load(s, given);
  EXPECT_EQ(tutorial.leader, leader_from_gang(s.world, 0, given));
  EXPECT_EQ(tutorial.leader.first, "Vito");
}

}  // namespace
