/*
 * Posts free policemen to the cells of the police grid and checks the outcome draw by draw. A
 * builder makes a small world with a police head, its free list type11, its squad list type12.1
 * and grid links from cells to squads; area_patrols then changes that world. The expected draws
 * come from replaying the allocation's own pieces on a second generator with the same seed. That
 * replay reads the same world, so it has to finish before area_patrols runs.
 */
#include "sim/city_gen/new_city/patrols.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/law/police_week/area.hpp"
#include "sim/law/police_week/sweep.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/world/map.hpp"

namespace {

using namespace fix_fx;
namespace np = sim::city_gen::new_city::patrols;
namespace a = sim::law::patrol::alloc;
namespace pw = sim::law::police_week;
using sim::core::rng::GameRng;
using Idx = a::Officer<std::uint32_t>;

// Each entry is (256 + hostility - fear) / 2, so equal values give 128. The extremes still fit a
// byte: 255 against 0 gives 511 / 2 = 255, and 0 against 255 gives 0.
TEST(NewCityPatrols, KeyOfActorsOnly) {
  Builder b;
  const ObjId cop = b.add(Class::Policeman, 1), event = b.add(Class::CrimeEvent, 2);
  b[cop].data.actor()->hostility[0] = 10;
  b[cop].data.actor()->fear[0] = 60;
  b[cop].data.actor()->hostility[7] = 255;
  const World w = b.world();
  const auto k = np::key(w, cop);
  EXPECT_EQ(k[0], (256 + 10 - 60) / 2);
  EXPECT_EQ(k[1], 128);
  EXPECT_EQ(k[7], (256 + 255) / 2);
  EXPECT_EQ(np::key(w, event), (std::array<std::uint8_t, 8>{}));
}

// A policeman exists but no police head is set in the lists, so the call must give up before its
// first draw.
TEST(NewCityPatrols, NoneWithoutPolice) {
  Builder b;
  b.add(Class::Policeman, 1);
  World w = b.world();
  const auto before = w.rng.state;
  EXPECT_FALSE(np::area_patrols(w, false));
  EXPECT_EQ(w.rng.state, before);
}

// One cell of 4 x 4 buildings flagged for gangs 0 and 1, three free
// policemen and one squad held there: pass 0 sorts the free list and posts
// all three; pass 1 sorts the four and, unless used cells are skipped,
// dismisses them all (nothing is wanted any more).
TEST(NewCityPatrols, TwoGangCellDrawsAndDismissals) {
  for (const bool skip : {false, true}) {
    Builder b;
    const ObjId police = b.add(Class::PoliceHead, 1);
    std::vector<ObjId> cops;
    // With no fear set, the keys for gang 0 are 133, 228 and 173. The sort puts the lowest first,
    // which gives the order 0, 2, 1 expected below.
    const std::uint8_t hostility[3] = {10, 200, 90};
    for (std::uint32_t k = 0; k < 3; ++k) {
      const ObjId c = b.add(Class::Policeman, 10 + k);
      b[c].data.actor()->base.pos = {2, 2, 48, 48};
      b[c].data.actor()->hostility[0] = hostility[k];
      b.own(police, "type11", c);
      cops.push_back(c);
    }
    const ObjId held = b.add(Class::PoliceSquad, 20);
    b[held].data.actor()->base.pos = {3, 3, 48, 48};
    b.own(police, "type12.1", held);
    // The held squad needs both entries: membership in the list and a grid link that puts it first
    // in cell 0.
    b.link(police, "grid", To{held}, {0, 0, 0});
    World w = b.world();
    w.game.city = city_fx::city_of(4, 4, 5).game.city;
    for (std::size_t i = 0; i < 16; ++i) {
      auto* block = w.game.city.blocks.get_mut(i);
      block->presence[0] = block->presence[1] = 1;
    }
    w.assets = kit_fx::assets(4);
    w.lists.police = police;
    w.rng.state = 777;

    // Replayed with the allocation's own pieces.
    const auto map = w.place_map_shared();
    GameRng want{777};
    // The cells are worked out only for the draws this costs. Without the call, every later state
    // of the replay would be off.
    const a::Input in = pw::area_input(w, police);
    (void)a::cells(in, 4, want);
    const std::uint32_t sort_state = want.state;
    const std::uint64_t drawn = want.drawn;
    std::vector<Idx> free;
    for (std::uint32_t k = 0; k < 3; ++k) free.push_back({k, np::key(w, cops[k])});
    const auto sorted = a::sort_top(want, free, 0);
    EXPECT_EQ(sorted[0].id, 0u);
    EXPECT_EQ(sorted[1].id, 2u);
    EXPECT_EQ(sorted[2].id, 1u);
    const std::uint64_t sort_draws = want.drawn - drawn;
    const formats::save::objects::BitGrid grid = pw::block_area(4, 4, 0, 0, 4, 4);
    std::vector<std::uint32_t> states;
    std::uint32_t misses = 0;
    // Each posting notes the generator state just before its search for a start point. A failed
    // search is only counted; three assignments are expected whatever the number of misses.
    for (std::size_t k = 0; k < 3; ++k) {
      states.push_back(want.state);
      if (!sim::law::patrol::point::start_pos(*map, want, grid, a::START_TRIES)) ++misses;
    }
    // The squad already in the cell comes before the newly posted ones, which follow in their
    // sorted order. Pass 1 sorts this list of four only when used cells are not skipped.
    std::vector<Idx> cell = {Idx{3, np::key(w, held)}};
    for (const auto& o : sorted) cell.push_back(o);
    if (!skip) (void)a::sort_top(want, cell, 1);

    const auto r = np::area_patrols(w, skip);
    ASSERT_TRUE(r) << skip;
    EXPECT_EQ(w.rng.state, want.state) << skip;
    EXPECT_EQ(r->states, states) << skip;
    // Only the sort of the free list is recorded, so there is one entry even when pass 1 has
    // sorted the cell as well.
    EXPECT_EQ(r->sorts, (std::vector<a::FreeSort>{{0, sort_state, sort_draws}})) << skip;
    EXPECT_EQ(r->total, 4u);
    EXPECT_EQ(r->misses, misses);
    // Gang 0 wants all four officers, three free and one held, which leaves none for gang 1. That
    // zero is why pass 1 dismisses the whole cell.
    EXPECT_EQ(r->wanted, (std::array<std::uint32_t, 8>{4, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r->dismissals, skip ? 0u : 4u);
    ASSERT_EQ(r->assignments.size(), 3u);
    for (const auto& s : r->assignments) {
      EXPECT_EQ(w.obj(s.person).cls, Class::PoliceSquad);
      // Dismissed later, the squad has left the list again.
      if (skip) { EXPECT_EQ(w.obj(s.person).owner, (Owner{police, "type12.1"})); }
      EXPECT_EQ(std::make_pair(s.column, s.row), std::make_pair(0, 0));
    }
    const auto type11 = w.obj(police).child_list("type11");
    std::size_t links = 0;
    for (const auto& l : w.obj(police).links)
      if (l.field == "grid") {
        // The middle number is the officer's place in the cell, counted from 0 without gaps.
        EXPECT_EQ(l.at, (std::array<std::uint32_t, 3>{0, static_cast<std::uint32_t>(links), 0}));
        ++links;
      }
    EXPECT_EQ(links, skip ? 4u : 0u);
    // After the dismissals the free list holds four objects of class Policeman, while the assigned
    // persons above are still PoliceSquad. Dismissal therefore puts other objects on the list and
    // does not turn the squads back.
    EXPECT_EQ(type11.size(), skip ? 0u : 4u);
    for (const ObjId id : type11) EXPECT_EQ(w.obj(id).cls, Class::Policeman);
  }
}

}  // namespace

namespace {

// Nobody free: the cell wanting two keeps its one officer, with no start
// search and no draw; its link is written back.
TEST(NewCityPatrols, NoFreeOfficerLeavesTheCellShort) {
  Builder b;
  const ObjId police = b.add(Class::PoliceHead, 1);
  const ObjId held = b.add(Class::PoliceSquad, 20), other = b.add(Class::PoliceSquad, 21);
  b.own(police, "type12.1", held);
  // This squad is in the list but has no grid link. It raises the total to 2, yet it must not be
  // moved into the cell that is short.
  b.own(police, "type12.1", other);
  b.link(police, "grid", To{held}, {0, 0, 0});
  World w = b.world();
  w.game.city = city_fx::city_of(4, 4, 5).game.city;
  w.lists.police = police;
  w.rng.state = 99;
  const auto r = np::area_patrols(w, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(w.rng.state, 99u);
  EXPECT_EQ(r->total, 2u);
  EXPECT_TRUE(r->assignments.empty());
  EXPECT_TRUE(r->states.empty());
  EXPECT_TRUE(r->sorts.empty());
  EXPECT_EQ(r->dismissals, 0u);
  std::vector<sim::world::object::Link> grid;
  for (const auto& l : w.obj(police).links)
    if (l.field == "grid") grid.push_back(l);
  // Had the links been added to without clearing the old ones, the held squad would appear twice
  // here.
  ASSERT_EQ(grid.size(), 1u);
  EXPECT_EQ(grid[0].target.to(), held);
  EXPECT_EQ(grid[0].at, (std::array<std::uint32_t, 3>{0, 0, 0}));
}

}  // namespace
