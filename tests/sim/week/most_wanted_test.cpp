#include "sim/week/most_wanted.hpp"

#include <gtest/gtest.h>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace mw = sim::week::most_wanted;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

// Gang 0 with accountant 1 and lawyer 2, lieutenant 3 with hood 4 and
// squad 5 (whose hood is 6); free hoods 7 and 8; a civilian 9 among them.
World city(const std::vector<std::uint16_t>& suspicion) {
  const Class classes[] = {Class::Gang, Class::T1A, Class::T1B, Class::T1F, Class::Hood,
                           Class::T1C,  Class::Hood, Class::Hood, Class::Hood, Class::Civilian};
  std::vector<sim::world::object::Object> objs;
  for (std::uint32_t i = 0; i < 10; ++i) {
    objs.push_back(world_fx::obj(classes[i], 900 + i));
    if (auto* h = objs.back().data.part<formats::save::objects::person::HoodBase>())
      h->suspicion = i < suspicion.size() ? suspicion[i] : 0;
  }
  objs[0].children = {{"t1a", {1}}, {"t1b", {2}}, {"t1f_a", {3}}};
  objs[3].children = {{"hoods_a", {4}}, {"type1c", {5}}};
  objs[5].children = {{"hoods", {6}}};
  World w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(1);
  w.lists.rows[4] = {7, 8, 9};
  w.game_links.push({"g_2554", {0, 0, 0}, sim::world::object::Ref(sim::world::object::To{1})});
  return w;
}

TEST(MostWanted, CandidatesInListOrder) {
  World w = city({});
  EXPECT_EQ(mw::most_wanted_candidates(w), (std::vector<ObjId>{1, 2, 0, 3, 4, 5, 6, 7, 8, 9}));
  w.dead.insert(4);
  EXPECT_EQ(mw::most_wanted_candidates(w), (std::vector<ObjId>{1, 2, 0, 3, 5, 6, 7, 8, 9}));
}

TEST(MostWanted, WeekChoosesTheSixHighest) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> suspicion;
    std::vector<ObjId> want;
  };
  const Case cases[] = {
      {"none at 10", {9, 9, 9, 0, 5}, {}},
      {"equal scores keep the offer order", {50, 50, 50, 50, 50, 50, 50, 50, 50}, {1, 2, 0, 3, 4, 5}},
      {"highest first", {10, 0, 30, 0, 0, 0, 0, 0, 200}, {8, 2, 0}},
  };
  for (const Case& c : cases) {
    World w = city(c.suspicion);
    mw::set_most_wanted(w, {9, 9});
    EXPECT_EQ(mw::most_wanted_week(w), c.want) << c.what;
    EXPECT_EQ(mw::most_wanted(w), c.want) << c.what;
    // Other world links stay; the chosen are known to gangs 0 to 3.
    EXPECT_EQ(w.game_links.links().front().field, "g_2554") << c.what;
    for (ObjId id : c.want)
      EXPECT_EQ(w.obj(id).data.part<formats::save::objects::person::HoodBase>()->flags & 0xF00, 0xF00u) << c.what;
  }
}

TEST(MostWanted, FlaggedPeopleAreLeftOffAndClearEmpties) {
  World w = city({0, 40, 40});
  w.obj_mut(1).data.part<formats::save::objects::person::HoodBase>()->flags = 0x80;
  EXPECT_EQ(mw::most_wanted_week(w), (std::vector<ObjId>{2}));
  mw::clear_most_wanted(w);
  EXPECT_EQ(mw::most_wanted(w), std::vector<ObjId>{});
  EXPECT_EQ(w.game_links.size(), 1u);
}

}  // namespace
