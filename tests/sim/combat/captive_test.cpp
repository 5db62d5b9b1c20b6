/*
 * Checks what a kidnapped gang member gives away and how the kidnapping gang records it. `fill`
 * draws names and places from the captive's own gang, `push` stores such a talk as a path of the
 * kidnapper's gang object, and `kidnapped` files one path for a squad leader and one for each of
 * his hoods. The tests share a small fixed world and compare generator states, because the number
 * of draws is part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include "sim/combat/captive.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace world_fx;
using namespace sim::combat::captive;
namespace person = formats::save::objects::person;

// Gang 0 with accountant 1, pool hoods 2 and 3, lieutenant 4 with pool hood
// 5 and squad 6 whose hoods are 7 and 5 again; the gang's tiles lie off the
// saved city (no blocks), so they keep their positions.
struct CaptiveFx {
  // Ids are positions in this list, so the children and links below depend on its order; object 8
  // is the rival gang.
  sim::world::World w = world_of({obj(Class::Gang), obj(Class::Accountant), obj(Class::Hood), obj(Class::Hood),
                                   obj(Class::Lieutenant), obj(Class::Hood), obj(Class::Gangster), obj(Class::Hood),
                                   obj(Class::Gang)});
  CaptiveFx() {
    auto& g = w.obj_mut(0);
    g.children = {{"t1a", {1}}, {"hoods_a", {2, 3}}, {"t1f_a", {4}}};
    w.obj_mut(4).children = {{"hoods_a", {5}}, {"type1c", {6}}};
    w.obj_mut(6).children = {{"hoods", {7, 5}}};
    w.obj_mut(6).data.entity()->kind = 0x1C;
    // A person's gang is found through this link: a hood without it gets an empty path further
    // down.
    for (ObjId id = 1; id <= 7; ++id) w.obj_mut(id).links = {link("+0x74", To{0})};
    w.gang_slots.resize(2);
    w.gang_slots[0].gang = 0;
    // The repeated (10, 11) leaves three distinct places, and y is x + 1 throughout so that a
    // mixed-up pair would show.
    w.gang_slots[0].tiles.tiles_1dc = {{10, 11}, {12, 13}, {10, 11}, {14, 15}};
    w.gang_slots[1].gang = 8;
  }
  // Replays a copy of the old generator until it equals the present one; 99 means no match within
  // 64 steps.
  std::uint32_t draws_since(const sim::core::rng::GameRng& before) const {
    auto r = before;
    for (std::uint32_t n = 0; n < 64; ++n) {
      if (r == w.rng) return n;
      r.next();
    }
    return 99;
  }
};

TEST(Captive, GangPeopleOnceInListOrder) {
  CaptiveFx fx;
  // Hood 5 is reached through both the lieutenant and the squad, and keeps the place where he is
  // met first.
  EXPECT_EQ(sim::gangs::actions::gang_people(fx.w, 0), (std::vector<ObjId>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(Captive, TalkByHowMuchTheCaptiveGivesAway) {
  struct Case {
    const char* what;
    std::uint8_t time_served;
    bool all_known;
    std::size_t names, places;
    std::uint32_t draws;
  };
  // Each name and each place costs one draw, so 4 names and 2 places take 6. Asking for too much
  // stops at the seven gang people and the three distinct tiles without further draws.
  for (const auto& c : std::vector<Case>{{"0x25: four names, two places", 0x25, false, 4, 2, 6},
                                         {"everybody known: places only", 0x25, true, 0, 2, 2},
                                         {"more asked than there are", 0xFF, false, 7, 3, 10},
                                         {"nothing", 0x07, false, 0, 0, 0}}) {
    SCOPED_TRACE(c.what);
    CaptiveFx fx;
    fx.w.obj_mut(2).data.part<person::HoodBase>()->time_served = c.time_served;
    // Bit 8 + gang number marks a person as already known to that gang, here gang 1, the one
    // passed to `fill`. Known people are not named again and cost no draw.
    if (c.all_known)
      for (ObjId id = 1; id <= 7; ++id) fx.w.obj_mut(id).data.part<person::HoodBase>()->flags |= 1u << (8 + 1);
    const auto before = fx.w.rng;
    const auto talk = fill(fx.w, 2, 1);
    EXPECT_EQ(talk.captive, 2u);
    EXPECT_EQ(talk.names.size(), c.names);
    ASSERT_EQ(talk.places.size(), c.places);
    for (const auto& p : talk.places) {
      EXPECT_TRUE(p.x == 10 || p.x == 12 || p.x == 14);
      EXPECT_EQ(p.y, p.x + 1);
      EXPECT_EQ(p.sx, 48);
    }
    EXPECT_EQ(fx.draws_since(before), c.draws);
  }
}

TEST(Captive, KidnappedSquadFilesAPathForEveryHood) {
  CaptiveFx fx;
  fx.w.obj_mut(7).links.clear();  // no gang: an empty path, no draws
  kidnapped(fx.w, 8, 6, 1);
  const auto& paths = fx.w.obj(8).data.get<Class::Gang>()->paths;
  ASSERT_EQ(paths.size(), 3u);
  std::vector<Link> captives;
  for (const auto& l : fx.w.obj(8).links)
    if (l.field == "paths.+0x4") captives.push_back(l);
  // The first index of the triple is the path's number. The leader comes first, then the hoods in
  // his list's order, 7 before 5.
  EXPECT_EQ(captives, (std::vector<Link>{link("paths.+0x4", To{6}, {0, 0, 0}), link("paths.+0x4", To{7}, {1, 0, 0}),
                                          link("paths.+0x4", To{5}, {2, 0, 0})}));
  // Other victims and other kidnappers change nothing.
  const auto before = fx.w;
  kidnapped(fx.w, 8, 2, 1);  // a plain hood
  kidnapped(fx.w, 7, 6, 1);  // no gang object
  EXPECT_EQ(fx.w.obj(8), before.obj(8));
  EXPECT_EQ(fx.w.rng, before.rng);
}

TEST(Captive, NamesAreLinkedByTheirPlace) {
  CaptiveFx fx;
  CaptiveTalk talk;
  talk.captive = 3;
  talk.names = {5, 1};
  talk.places = {{1, 2, 48, 48}};
  push(fx.w, 8, talk);
  // Names carry the path's number and then their place in the talk, so the second name of path 0
  // is {0, 1, 0}.
  EXPECT_EQ(fx.w.obj(8).links, (std::vector<Link>{link("paths.+0x4", To{3}, {0, 0, 0}),
                                                  link("paths.+0xC", To{5}, {0, 0, 0}),
                                                  link("paths.+0xC", To{1}, {0, 1, 0})}));
  EXPECT_EQ(fx.w.obj(8).data.get<Class::Gang>()->paths[0].points, talk.places);
}

}  // namespace
