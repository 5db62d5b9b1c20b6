/*
 * Checks the informer's visits with hand-built worlds and chosen draws: which headquarters have a
 * door to call at, how those doors become an ordered list of waypoints, and in what order a gang's
 * people are walked. A builder makes the objects, the world is taken from it, and the tests then
 * edit that world directly before asking. A slot without a door is empty in the door list and
 * becomes an off-map position among the waypoints.
 */
#include "sim/law/informer_visits.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/support/city_fx.hpp"

namespace {

using namespace fix_fx;
namespace inf = sim::law::informer;
namespace city = formats::save::city;
using Pos = formats::save::objects::Pos;
using sim::core::rng::GameRng;

TEST(Informer, HeadquartersDoors) {
  Builder b;
  for (int g = 0; g < 5; ++g) b.add(Class::Gang);
  World w = b.world();
  w.game.city = city_fx::city_of(2, 2, 1, city::body::Kind1{}).game.city;
  w.gang_slots.resize(5);
  for (std::size_t g = 0; g < 5; ++g) w.gang_slots[g].gang = static_cast<ObjId>(g + 1);
  city::body::Kind2 hq;
  hq.k2.rec_56 = {4, 6, 48, 49};
  city_fx::tile(w, 3, 3).body = hq;
  city::body::Kind4 hq4;
  hq4.k2.rec_56 = {0xFFFF, 6, 48, 48};  // no door
  city_fx::tile(w, 7, 7).body = hq4;
  const auto at = [&](ObjId g, std::int16_t x, std::int16_t y) {
    w.obj_mut(g).data.get<Class::Gang>()->pos_2d0 = Pos{x, y, 48, 48};
  };
  at(1, 3, 3);
  // Gang 2 stands on the same headquarters tile as gang 1, so its missing door can come only from
  // the state set next.
  at(2, 3, 3);
  w.obj_mut(2).data.actor()->bits_24b = 2;  // out
  at(3, 7, 7);
  at(4, 1, 1);  // an empty lot
  at(5, 3, 3);  // slot 4: never
  const auto doors = inf::hq_doors(w);
  EXPECT_EQ(doors[0], (Pos{4, 6, 48, 49}));
  EXPECT_FALSE(doors[1]);
  EXPECT_FALSE(doors[2]);
  EXPECT_FALSE(doors[3]);
  at(1, -1, -1);
  EXPECT_FALSE(inf::hq_doors(w)[0]);
}

// Tries seeds from 0 upward until the first draw ends in the wanted five bits. The probe has used
// up that draw, so a fresh generator with the same seed is handed back.
GameRng with_draw(std::uint32_t low5) {
  for (std::uint32_t s = 0;; ++s) {
    GameRng probe{s};
    if ((probe.next() & 31) == low5) return GameRng{s};
  }
}

TEST(Informer, VisitOrderAndLook) {
  const std::array<std::optional<Pos>, 4> doors{Pos{1, 1, 0, 0}, std::nullopt, Pos{3, 3, 0, 0}, Pos{4, 4, 0, 0}};
  // Four doors have 24 orders and 29 - 24 = 5, so both draws must choose the same one.
  auto a = with_draw(5), b = with_draw(29);
  const auto order = inf::pick_waypoints(doors, a);
  EXPECT_EQ(order, inf::pick_waypoints(doors, b));
  // Order 5 is (0, 3, 2, 1): door 1 (absent) goes to waypoint 3.
  EXPECT_EQ(order, (std::array<Pos, 4>{Pos{1, 1, 0, 0}, Pos{4, 4, 0, 0}, Pos{3, 3, 0, 0}, Pos{-1, -1, 48, 48}}));
  auto c = with_draw(0);
  EXPECT_EQ(inf::pick_waypoints(doors, c)[1], (Pos{-1, -1, 48, 48}));

  struct Case {
    std::vector<std::uint32_t> values;
    std::uint8_t mode;
  };
  // In these rows a list without a zero gives 0, and a list holding one gives its length less one:
  // {1, 0, 7} gives 2.
  for (const Case& k : {Case{{}, 0}, Case{{1, 2}, 0}, Case{{0, 2}, 1}, Case{{1, 0, 7}, 2}, Case{{2, 0, 1, 0}, 3}})
    EXPECT_EQ(inf::spawn_mode(k.values), k.mode) << k.values.size();
}

TEST(Informer, WhatALevelOffers) {
  struct Case {
    std::size_t unknown;
    std::int32_t level, offer;
  };
  // The offer does not rise steadily with the count: at level 3, 7 gives 1, 8 gives 0 and 9 gives
  // 3.
  for (const Case& c : {Case{9, 3, 3}, Case{20, 3, 3}, Case{8, 3, 0}, Case{7, 3, 1}, Case{4, 2, 1}, Case{5, 1, 0},
                        Case{3, 3, 0}, Case{0, 3, 0}})
    EXPECT_EQ(inf::knows_of(c.unknown, c.level), c.offer) << c.unknown << " " << c.level;
}

TEST(Informer, WalkOrderOfAGang) {
  Builder b;
  const ObjId gang = b.add(Class::Gang);
  const ObjId h1 = b.add(Class::Hood), h2 = b.add(Class::Hood), lt = b.add(Class::Lieutenant), lh = b.add(Class::Hood),
              sq = b.add(Class::Gangster), sh = b.add(Class::Hood), own = b.add(Class::Gangster), oh = b.add(Class::Hood),
              free1 = b.add(Class::Hood), free2 = b.add(Class::Hood), other = b.add(Class::DockPerson);
  // h2 is attached before h1 but walked after it: the field decides, hoods_a before hoods_b.
  b.own(gang, "hoods_b", h2);
  b.own(gang, "hoods_a", h1);
  b.own(gang, "t1f_a", lt);
  b.own(lt, "hoods_a", lh);
  b.own(lt, "type1c", sq);
  b.own(sq, "hoods", sh);
  b.own(gang, "t1c", own);
  b.own(own, "hoods", oh);
  World w = b.world();
  w.gang_slots.resize(1);
  w.gang_slots[0].gang = gang;
  EXPECT_EQ(inf::gang_walk(w, 0), (std::vector<ObjId>{h1, h2, lt, lh, sq, sh, own, oh}));
  EXPECT_TRUE(inf::gang_walk(w, 3).empty());
  for (const ObjId id : {free1, free2}) w.obj_mut(id).data.entity()->kind = 0x1D;
  // Row 5 is walked before row 4, and the DockPerson drops out.
  w.lists.rows[4] = {free1, other};
  w.lists.rows[5] = {free2};
  EXPECT_EQ(inf::gang_walk(w, inf::FREE_HOODS), (std::vector<ObjId>{free2, free1}));
}

}  // namespace
