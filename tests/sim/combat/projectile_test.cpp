// Projectiles: set-up, flight on the arc, landing results by kind, the
// people reached, and the world pass with its removals and calls.
#include "sim/combat/projectile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/combat/building_attack/attacked_at.hpp"
#include "sim/core/rng.hpp"
#include "sim/core/trig.hpp"
#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/vehicles/vehicle/sprite_frames.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/world/person.hpp"

namespace {

namespace pj = sim::combat::projectile;
using pj::Pos;
using pj::State;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

// Row 10 column 1: 3 frames; row 12 column 0: 4 frames; others 2.
struct Frames : sim::vehicles::vehicle::SpriteFrames {
  std::uint8_t anim_frames(std::uint16_t row, std::uint8_t column, std::uint8_t) const override {
    if (row == 10 && column == 1) return 3;
    if (row == 12 && column == 0) return 4;
    return 2;
  }
  std::uint8_t part_frames(std::int16_t, std::uint8_t, std::uint8_t) const override { return 0; }
};

const auto& sine() {
  static const auto t = sim::core::trig::Tables::build();
  return t.sine_256();
}

pj::HitWorld ground(std::uint8_t kind) {
  return [kind](const Pos& p) -> std::optional<std::uint8_t> {
    if (p.x < 0 || p.y < 0) return std::nullopt;
    return kind;
  };
}

TEST(Projectile, ArcAndDirectionTables) {
  struct Arc {
    std::int32_t elapsed, length;
    std::uint8_t h;
  };
  for (auto c : {Arc{0, 34, 0}, Arc{1, 34, 4}, Arc{20, 34, 37}, Arc{34, 34, 21}, Arc{35, 34, 0}, Arc{-1, 34, 0},
                 Arc{5, 0, 0}, Arc{83, 166, 36}})
    EXPECT_EQ(pj::arc_height(c.elapsed, c.length), c.h) << c.elapsed << "/" << c.length;
  struct Dir {
    std::int32_t sx, sy;
    std::uint8_t d, db;
  };
  for (auto c : {Dir{-5, -5, 2, 6}, Dir{-5, 0, 1, 5}, Dir{-1, 7, 0, 4}, Dir{0, -3, 3, 7}, Dir{0, 0, 0, 4},
                 Dir{0, 9, 7, 3}, Dir{4, -1, 4, 0}, Dir{4, 0, 5, 1}, Dir{1, 1, 6, 2}})
    EXPECT_EQ(pj::dir_bytes(c.sx, c.sy), (std::pair<std::uint8_t, std::uint8_t>{c.d, c.db})) << c.sx << "," << c.sy;
}

TEST(Projectile, ThrowNudgesTheStartAndLandsOnTheTarget) {
  Frames f;
  sim::core::rng::GameRng rng;
  const auto before = rng;
  struct Case {
    Pos from, to;
    Pos nudged;
  };
  for (const auto& c : {Case{{2, 2, 48, 48}, {2, 6, 48, 48}, {2, 2, 48, 58}},   // same column: along y
                        Case{{2, 2, 48, 90}, {2, 0, 48, 48}, {2, 2, 48, 80}},
                        Case{{2, 2, 90, 48}, {5, 2, 48, 48}, {3, 2, 4, 48}},    // along x, carried
                        Case{{5, 5, 48, 48}, {1, 8, 10, 20}, {5, 5, 38, 48}}}) {
    State s = pj::setup(3, c.from, c.to, true, 4, 1, sine(), f, rng);
    EXPECT_EQ(s.pos, c.nudged);
    EXPECT_EQ(s.row, 11);
    ASSERT_GT(s.length, 0);
    // Fly it out: the last tick moves only what is left.
    for (int i = 0; i < 1000 && s.elapsed < s.length; ++i) pj::tick(s, 3, f, ground(0));
    // The landing spot is the nudged start plus length steps on both axes.
    EXPECT_EQ(s.pos.x * 96 + s.pos.sx - (c.nudged.x * 96 + c.nudged.sx), s.dx * s.length);
    EXPECT_EQ(s.pos.y * 96 + s.pos.sy - (c.nudged.y * 96 + c.nudged.sy), s.dy * s.length);
    // On the dominant axis it lies less than one step short of the target.
    const bool along_x = std::abs(s.dy) < std::abs(s.dx);
    const std::int32_t left = along_x ? (c.to.x * 96 + c.to.sx) - (s.pos.x * 96 + s.pos.sx)
                                      : (c.to.y * 96 + c.to.sy) - (s.pos.y * 96 + s.pos.sy);
    EXPECT_LT(std::abs(left), along_x ? std::abs(s.dx) : std::abs(s.dy)) << c.to.x << "," << c.to.y;
  }
  EXPECT_EQ(rng, before);  // throws make no draw
}

TEST(Projectile, PlacedFlameMakesSixDrawsAndNoOtherKindDraws) {
  Frames f;
  for (std::uint8_t kind : {0, 1, 2, 3, 4}) {
    sim::core::rng::GameRng rng{12345};
    sim::core::rng::GameRng copy = rng;
    State s = pj::setup(kind, Pos{3, 3, 48, 48}, std::nullopt, true, 1, 1, sine(), f, rng);
    if (kind != 2) {
      EXPECT_EQ(rng, copy) << int(kind);
      EXPECT_EQ(s.length, 166);
      EXPECT_EQ(s.row, kind == 0 ? 10 : kind == 3 ? 11 : 0);
      continue;
    }
    const std::uint32_t a = copy.next(), b = copy.next(), c = copy.next(), d = copy.next(), e = copy.next(),
                        g = copy.next();
    EXPECT_EQ(rng, copy);
    const std::int32_t ox = (b & 1) ? -static_cast<std::int32_t>(a % 15) : static_cast<std::int32_t>(a % 15);
    const std::int32_t oy = (d & 1) ? -static_cast<std::int32_t>(c % 15) : static_cast<std::int32_t>(c % 15);
    EXPECT_EQ(s.pos.sx, 48 + ox);
    EXPECT_EQ(s.pos.sy, 48 + oy);
    EXPECT_EQ(s.length, static_cast<std::int32_t>(e % 25 + 20));
    EXPECT_EQ(s.frame, g % 4);
    EXPECT_EQ(s.row, 12);
  }
}

TEST(Projectile, LandingResultsByKind) {
  Frames f;
  sim::core::rng::GameRng rng;
  auto placed = [&](std::uint8_t kind, std::uint8_t hits) {
    return pj::setup(kind, Pos{3, 3, 48, 48}, std::nullopt, true, 1, hits, sine(), f, rng);
  };
  // Ticks until the result is no longer KEEP.
  auto run = [&](State s, std::uint8_t tile) {
    int ticks = 0;
    pj::TickResult r;
    do {
      r = pj::tick(s, 1, f, ground(tile));
      ++ticks;
    } while (r.result == pj::KEEP && ticks < 1000);
    return std::pair{r, ticks};
  };
  struct Case {
    std::uint8_t kind, hits, tile;
    pj::TickResult want;
    int ticks;
  };
  for (auto c : {
           Case{1, 1, 2, {pj::ATTACK, 3}, 167},  // 166 steps plus one tick
           Case{1, 1, 0, {pj::GONE, 3}, 167},
           Case{1, 0, 2, {pj::GONE, 3}, 167},
           Case{3, 1, 0, {pj::KILL, 1}, 166},
           Case{3, 1, 5, {pj::ATTACK, 1}, 166},
           Case{3, 0, 5, {pj::GONE, 1}, 166},
           Case{0, 1, 0, {pj::BURN, 2}, 167},  // placed: no flight; its two frames, then the burn
           Case{0, 0, 5, {pj::GONE, 2}, 167},
           Case{4, 1, 0, {pj::GONE, 0}, 1},
       }) {
    auto [r, ticks] = run(placed(c.kind, c.hits), c.tile);
    EXPECT_EQ(r, c.want) << "kind " << int(c.kind) << " tile " << int(c.tile);
    EXPECT_EQ(ticks, c.ticks) << "kind " << int(c.kind) << " tile " << int(c.tile);
  }
}

TEST(Projectile, FireBombBurnsOnlyAfterItsLandingAnimation) {
  Frames f;
  sim::core::rng::GameRng rng;
  State s = pj::setup(0, Pos{2, 2, 48, 48}, Pos{4, 2, 48, 48}, true, 1, 0, sine(), f, rng);
  std::vector<std::uint8_t> columns;
  pj::TickResult r;
  int ticks = 0;
  while ((r = pj::tick(s, 1, f, ground(0))).result == pj::KEEP && ticks < 100) {
    ++ticks;
    columns.push_back(s.column);
  }
  ASSERT_EQ(r, (pj::TickResult{pj::BURN, 2}));
  // Flight, then the flames' three frames of column 1 (the first tick of
  // landing turns it to column 1 and two more show frames 1 and 2).
  const auto landed = std::count(columns.begin(), columns.end(), 1);
  EXPECT_EQ(landed, 3);
  EXPECT_EQ(s.height, 0);
}

TEST(Projectile, FlameLoopsThenPlaysOut) {
  Frames f;
  sim::core::rng::GameRng rng{7};
  State s = pj::setup(2, Pos{3, 3, 48, 48}, std::nullopt, false, 0, 0, sine(), f, rng);
  const std::int32_t length = s.length;
  int ticks = 0;
  while (pj::tick(s, 1, f, ground(0)).result == pj::KEEP && ticks < 1000) ++ticks;
  // length + 1 ticks on column 0, then 2 frames of column 1 (2 frames).
  EXPECT_EQ(ticks, length + 1 + 1);
  EXPECT_EQ(s.column, 1);
}

struct Fx {
  World w = city_fx::city_of(2, 2);
  sim::people::PeopleRun run;
  Frames f;

  ObjId person(std::int16_t x, std::int16_t y, std::uint8_t sx, std::uint8_t sy) {
    auto o = world_fx::person(Class::Hood, x, y);
    o.data.entity()->kind = 0x1D;
    o.data.entity()->pos = {x, y, sx, sy};
    const ObjId id = w.add_object(Class::Hood, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }
};


TEST(Projectile, ReachedByTilesAndDistance) {
  Fx fx;
  const ObjId near = fx.person(3, 3, 60, 30);
  fx.person(3, 3, 90, 48);             // 42 away in x
  const ObjId next = fx.person(4, 3, 10, 48);  // one tile on, 58 in x
  const Pos at{3, 3, 48, 48};
  EXPECT_EQ(pj::reached(fx.w, at, 0), std::vector<ObjId>(9, near));
  // Around (3, 3, 90, 48) with reach 1: all but the first, then the first.
  const auto around = pj::reached(fx.w, Pos{3, 3, 90, 48}, 1);
  EXPECT_EQ(around.size(), 3u);
  EXPECT_NE(std::find(around.begin(), around.end(), next), around.end());
}

TEST(Projectile, WorldStepKillsAttacksAndRemoves) {
  Fx fx;
  const ObjId victim = fx.person(1, 1, 48, 48);
  fx.w.sound_switch = 1;
  auto& struck = city_fx::tile(fx.w, 7, 8);
  struck.kind = 2;
  formats::save::city::body::Kind2 smashed;
  smashed.building.bits_38_a = 1;
  struck.body = smashed;
  sim::core::rng::GameRng rng;
  const ObjId bomb = pj::spawn(fx.w, pj::setup(3, Pos{1, 1, 48, 48}, std::nullopt, true, victim, 1, sine(), fx.f, rng));
  const ObjId charge = pj::spawn(fx.w, pj::setup(1, Pos{7, 8, 48, 48}, std::nullopt, true, 42, 1, sine(), fx.f, rng));
  EXPECT_EQ(fx.w.projectile_marks.at(charge), 1);
  EXPECT_EQ(pj::load(fx.w, charge)->thrower, 42u);
  EXPECT_EQ(fx.w.lists.rows[7], (std::vector<ObjId>{bomb, charge}));
  for (int i = 0; i < 165; ++i) pj::world_step(fx.w, fx.run, fx.f, false);
  EXPECT_EQ(pj::load(fx.w, bomb)->elapsed, 165);
  // The bomb goes off: it reaches the victim nine times, the first kills him
  // (a dying hood is listed once among the late steps).
  pj::world_step(fx.w, fx.run, fx.f, false);
  const auto killed = sim::world::Person::load(fx.w, victim);
  ASSERT_TRUE(killed);
  EXPECT_TRUE(killed->bits_24b == 1 || killed->bits_24b == 2) << int(killed->bits_24b);
  EXPECT_EQ(std::count(fx.w.late_ids.begin(), fx.w.late_ids.end(), victim), 1);
  pj::world_step(fx.w, fx.run, fx.f, false);  // the charge goes off
  // The charge smashes the building of its tile: one smash sound there.
  ASSERT_EQ(fx.w.sound_queues.effects.size(), 1u);
  EXPECT_EQ(fx.w.sound_queues.effects[0].sample, 74);
  EXPECT_EQ(std::pair(fx.w.sound_queues.effects[0].x, fx.w.sound_queues.effects[0].y), std::pair(7 * 96, 8 * 96));
  EXPECT_EQ(city_fx::tile(fx.w, 7, 8).base.path_12 & 1, 1);  // the block's looks refreshed
  EXPECT_TRUE(fx.w.is_dead(bomb));
  EXPECT_TRUE(fx.w.is_dead(charge));
  EXPECT_TRUE(fx.w.projectile_marks.empty());
}

TEST(Projectile, KindFourIsRemovedAtItsFirstTick) {
  Fx fx;
  sim::core::rng::GameRng rng;
  const ObjId id = pj::spawn(fx.w, pj::setup(4, Pos{1, 1, 48, 48}, std::nullopt, false, 0, 0, sine(), fx.f, rng));
  pj::world_step(fx.w, fx.run, fx.f, false);
  EXPECT_TRUE(fx.w.is_dead(id));
}

}  // namespace
