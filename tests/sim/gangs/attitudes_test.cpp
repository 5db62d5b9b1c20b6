/*
 * Checks how people's per-gang attitude bytes settle, how slots four and up are filled from the
 * first four, and how gangs get their first views of one another. The world builders create the
 * gangs first, so a gang's object id equals its slot number, and the tests find objects by that.
 * The calls under test change the world in place, so each case builds a new one.
 */
#include "sim/gangs/attitudes.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using formats::save::objects::GangBytes;
using sim::world::object::Class;
namespace g = sim::gangs::attitudes;

// The cases fit a value above 90 losing 4 but landing no lower than 106: 255 gives 251, 110 gives
// 106, and 91 is raised to 106. 90 is the highest value shown to stay as it is.
TEST(GangAttitudes, WeeklySettling) {
  struct Case {
    std::uint8_t in, out;
  };
  for (const Case c : {Case{90, 90}, Case{91, 106}, Case{95, 106}, Case{110, 106}, Case{111, 107}, Case{255, 251}})
    EXPECT_EQ(g::settled(c.in), c.out) << int(c.in);
}

GangBytes bytes(std::initializer_list<std::uint8_t> v) {
  GangBytes b;
  std::size_t i = 0;
  for (auto x : v) b[i++] = x;
  return b;
}

// `slots` gangs, then a civilian owned by nobody, one owned by gang
// `member`'s object, and one whose fear byte 4 is already set.
sim::world::World people(std::size_t slots, std::size_t member) {
  std::vector<sim::world::object::Object> objs;
  for (std::size_t i = 0; i < slots; ++i) objs.push_back(world_fx::obj(Class::Gang));
  for (int i = 0; i < 3; ++i) objs.push_back(world_fx::obj(Class::Civilian));
  // The civilians have the ids slots, slots + 1 and slots + 2, so this is the middle one. The
  // owner has to be set before objs is moved into the world.
  objs[slots + 1].owner = sim::world::object::Owner{static_cast<sim::world::object::ObjId>(member), "members"};
  auto w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(slots);
  for (std::size_t i = 0; i < slots; ++i) w.gang_slots[i].gang = static_cast<sim::world::object::ObjId>(i);
  for (std::size_t i = 0; i < 3; ++i) {
    auto* a = w.objects.at_mut(slots + i).data.actor();
    a->hostility = a->fear = a->attitude = bytes({10, 11, 12, 13});
  }
  w.objects.at_mut(slots + 2).data.actor()->fear[4] = 1;
  return w;
}

// Column s from 4 up copies column s - 4. For a member, a source that is the own gang's column
// gives way to the next, wrapping after 3: gang 0 fills column 4 from column 1 (11), gang 3 fills
// column 7 from column 0 (10). For a member of gang 5, column 5 gets the old 11 of column 1, and
// column 1 itself becomes 12, the value of column 2.
TEST(GangAttitudes, MirroredColumnsOfSlotsFourAndUp) {
  struct Case {
    std::size_t slots, member;
    GangBytes outsider, member_row;
  };
  for (const Case c : {
           Case{5, 0, bytes({10, 11, 12, 13, 10}), bytes({10, 11, 12, 13, 11})},
           Case{6, 5, bytes({10, 11, 12, 13, 10, 11}), bytes({10, 12, 12, 13, 10, 11})},
           Case{8, 3, bytes({10, 11, 12, 13, 10, 11, 12, 13}), bytes({10, 11, 12, 13, 10, 11, 12, 10})},
       }) {
    auto w = people(c.slots, c.member);
    g::mirror_new_people(w);
    const auto& outsider = *w.objects.get(c.slots)->data.actor();
    const auto& member = *w.objects.get(c.slots + 1)->data.actor();
    EXPECT_EQ(outsider.hostility, c.outsider) << c.slots;
    EXPECT_EQ(outsider.attitude, c.outsider) << c.slots;
    EXPECT_EQ(member.fear, c.member_row) << c.slots << " " << c.member;
    // Not new: left alone.
    EXPECT_EQ(w.objects.get(c.slots + 2)->data.actor()->hostility, bytes({10, 11, 12, 13}));
  }
  // Four slots or fewer: nothing to mirror.
  auto w = people(4, 0);
  g::mirror_attitudes(w);
  EXPECT_EQ(w.objects.get(4)->data.actor()->hostility, bytes({10, 11, 12, 13}));
}

}  // namespace

namespace {

// Gangs in `slots` slots with the attitude bases given.
sim::world::World gangs_with(std::vector<std::uint8_t> bases) {
  std::vector<sim::world::object::Object> objs;
  for (std::size_t i = 0; i < bases.size(); ++i) {
    objs.push_back(world_fx::obj(Class::Gang));
    objs.back().data.get<Class::Gang>()->personality[g::ATTITUDE_BASE] = bases[i];
  }
  auto w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(bases.size());
  for (std::size_t i = 0; i < bases.size(); ++i) w.gang_slots[i].gang = static_cast<sim::world::object::ObjId>(i);
  return w;
}

const formats::save::objects::person::Gang& gang(const sim::world::World& w, std::size_t i) {
  return *w.objects.get(i)->data.get<Class::Gang>();
}

// The numbers fit 122 + 33 * (sum of both bases / 126), with a flat 122 between computer gangs and
// 126 as the human base. In the third case gang 0 still reads 255 + 63 = 318 and gets 188; gang
// 1's base is replaced on its own turn, so it reads 255 + 126 = 381 and gets 221.
TEST(GangAttitudes, StartViewsFromTheAttitudeBases) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bases;
    std::vector<bool> computer;
    std::vector<std::vector<std::uint8_t>> views;  // per gang, columns 0 to 3
  };
  const Case cases[] = {
      {"computer gangs see each other with 122", {63, 63, 63, 63}, {true, true, true, true},
       {{122, 122, 122, 122}, {122, 122, 122, 122}, {122, 122, 122, 122}, {122, 122, 122, 122}}},
      {"a human gang among computer gangs", {63, 63, 63, 63}, {false, true, true, true},
       {{188, 155, 155, 155}, {155, 122, 122, 122}, {155, 122, 122, 122}, {155, 122, 122, 122}}},
      {"bases as they stand at each slot's turn", {255, 63}, {true, false},
       {{122, 188, 0, 0}, {221, 188, 0, 0}}},
      {"one slot writes four columns", {63}, {true}, {{122, 122, 122, 122}}},
  };
  for (const Case& c : cases) {
    auto w = gangs_with(c.bases);
    const std::vector<bool> computer = c.computer;
    // std::vector<bool> packs its bits and cannot back a span of bool, so the flags pass through a
    // plain array, which limits a case to eight gangs.
    bool buf[8] = {};
    for (std::size_t i = 0; i < computer.size(); ++i) buf[i] = computer[i];
    g::init_attitudes(w, std::span<const bool>(buf, computer.size()));
    for (std::size_t i = 0; i < c.views.size(); ++i) {
      const auto& r = gang(w, i);
      for (std::size_t j = 0; j < 4; ++j) {
        const std::uint8_t v = c.views[i][j];
        EXPECT_EQ(r.base.base.base.base.hostility[j], v) << c.name << " gang " << i << " column " << j;
        // A 0 stands for a column that gets no view, so its stance fields are not compared.
        if (v == 0) continue;
        const std::uint8_t stance = v < 156 ? 1 : v < 189 ? 2 : v < 222 ? 3 : 4;
        // Weights split the lowest stance in two: 122 and 155 both have stance 1 but weigh 2 and
        // 7.
        const std::uint8_t weight = v <= 122 ? 2 : v <= 155 ? 7 : v <= 188 ? 12 : v <= 221 ? 17 : 22;
        EXPECT_EQ(r.stance[j], stance) << c.name;
        EXPECT_EQ(r.last_stance[j], stance) << c.name;
        EXPECT_EQ(r.stance_weight[j], weight) << c.name;
        EXPECT_EQ(r.f_490[j], 127) << c.name;
      }
      EXPECT_EQ(w.computer_gangs[i], computer[i] ? 1 : 0) << c.name;
      if (!computer[i]) { EXPECT_EQ(r.personality[g::ATTITUDE_BASE], g::HUMAN_BASE) << c.name; }
    }
  }
}

}  // namespace
