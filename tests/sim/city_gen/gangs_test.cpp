/*
 * Checks how a person's attitude byte settles from week to week, and how the columns of gang slots
 * 4 and up are filled from the first four when new people appear.
 */
#include "sim/city_gen/gangs.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using formats::save::objects::GangBytes;
using sim::world::object::Class;
namespace g = sim::city_gen::gangs;

TEST(GangAttitudes, WeeklySettling) {
  struct Case {
    std::uint8_t in, out;
  };
  // Up to 90 a value stays. Above that it becomes the larger of 106 and the value less 4: 95 goes
  // up to 106, 111 goes down to 107.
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
  // The gangs come first, so gang slot i is object i and a member number doubles as an object id.
  std::vector<sim::world::object::Object> objs;
  for (std::size_t i = 0; i < slots; ++i) objs.push_back(world_fx::obj(Class::Gang));
  for (int i = 0; i < 3; ++i) objs.push_back(world_fx::obj(Class::Civilian));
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

TEST(GangAttitudes, MirroredColumnsOfSlotsFourAndUp) {
  struct Case {
    std::size_t slots, member;
    GangBytes outsider, member_row;
  };
  for (const Case c : {
           // Column 4 copies column 0 and so on. Where a pair includes the person's own gang, the
           // other column of the pair takes the next of the first four instead: a member of gang 0
           // gets 11 from column 1, and a member of gang 3 wraps round to 10 from column 0.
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
