// Close combat: the attack-type table, the blow a fighter receives, and one
// exchange from the attack to the blow and a step back.
#include "sim/combat/melee.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/stubs.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/recording_ctx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace melee = sim::combat::melee;
namespace word = sim::combat::melee::word;
namespace gk = sim::world::goals::kind;
using formats::tables::combat::Cart;
using formats::tables::combat::CartResult;
using sim::core::rng::GameRng;
using sim::world::goals::Goal;
using sim::world::object::Class;
using sim::world::object::ObjId;

// The generator of `seed` after `n` draws.
GameRng after(std::uint32_t seed, int n) {
  GameRng g{seed};
  for (int i = 0; i < n; ++i) g.next();
  return g;
}

// Sixteen rows whose every list holds one entry of result byte `m`, count
// 4 and flag 1, damage limit 2; row 14 has a limit of 0 and row 15 empty
// lists.
Cart cart16(std::uint8_t m) {
  Cart c;
  c.types.resize(16);
  for (std::size_t t = 0; t < 14; ++t)
    for (auto& l : c.types[t].lists) l = {CartResult{m, 4, 0, 1, 2}};
  for (auto& l : c.types[14].lists) l = {CartResult{m, 4, 0, 1, 0}};
  return c;
}

Goal fight(std::uint32_t opponent, std::uint8_t facing, std::uint8_t stance, std::uint8_t type = 3, bool landed = false) {
  Goal g = Goal::make(gk::MELEE);
  g.set_u32(0x08, opponent);
  g.set_u8(0x0D, type);
  g.set_u32(0x10, word::with_stance(word::with_facing(0x3C00, facing), stance) | (landed ? word::LANDED : 0));
  return g;
}

TEST(Melee, AttackChoiceBySpriteSetAndGuard) {
  // Seed 1 draws 41, 18467 (odd, odd; mod 3: 2, 2); seed 2 draws 45 (mod 3
  // 0); seed 3 draws 48, 7196 (even, even); seed 6 draws 58, 6673 (mod 3
  // 1, then odd); seed 8 draws 64, 28170 (mod 3 1, then even).
  struct Case {
    std::uint8_t set, guard;
    bool special;
    std::uint32_t seed;
    melee::AttackChoice want;
    int draws;
  };
  const Case cases[] = {
      {0, 0, false, 1, {2, 15, false}, 1},  {0, 0, false, 3, {1, 11, false}, 1},
      {0, 1, false, 1, {5, 16, false}, 0},  {0, 2, true, 1, {12, 14, false}, 1},
      {0, 2, false, 1, {9, 16, false}, 1},  {0, 2, true, 3, {9, 16, false}, 1},
      {0, 3, true, 1, {15, 14, false}, 1},  {0, 3, true, 3, {14, 12, true}, 1},
      {4, 0, false, 1, {3, 8, false}, 1},   {5, 0, false, 3, {0, 7, false}, 1},
      {5, 1, true, 1, {6, 9, false}, 0},    {4, 2, false, 2, {8, 7, false}, 1},
      {4, 2, false, 6, {10, 9, false}, 1},  {4, 2, true, 1, {12, 14, false}, 1},
      {4, 2, false, 1, {8, 7, false}, 2},   {4, 3, false, 2, {13, 7, false}, 1},
      {4, 3, true, 6, {15, 14, false}, 1},  {4, 3, false, 6, {13, 7, false}, 2},
      {4, 3, false, 8, {14, 12, true}, 2},  {4, 3, false, 1, {14, 12, true}, 1},
      {11, 0, false, 1, {4, 15, false}, 0}, {11, 1, false, 1, {7, 16, false}, 0},
      {11, 2, false, 1, {11, 16, false}, 1}, {11, 3, true, 1, {15, 14, false}, 1},
      {7, 0, false, 1, {0, 7, false}, 0},   {1, 3, true, 1, {0, 7, false}, 0},
  };
  for (const Case& c : cases) {
    GameRng g{c.seed};
    EXPECT_EQ(melee::attack_choice(c.set, c.guard, c.special, g), c.want)
        << int(c.set) << " " << int(c.guard) << " " << c.special << " " << c.seed;
    EXPECT_EQ(g, after(c.seed, c.draws)) << int(c.set) << " " << int(c.guard) << " " << c.seed;
  }
}

TEST(Melee, ReceiveByBlowResult) {
  // The fighter faces 2 (facing_b 6) with a word facing 2; `of` is the
  // opponent's facing. Seed 1: entry draw 41, damage draw 18467 (2 points).
  struct Case {
    std::uint8_t m, type;
    bool landed;
    std::uint8_t of, stance, action;
    std::uint8_t want_action, want_stance;
    bool want_mark;
    std::uint8_t want_facing, want_facing_b, want_word_facing, want_strength;
    int draws;
  };
  const Case cases[] = {
      {0, 3, false, 2, 0, 0, 2, 0, false, 2, 6, 2, 15, 2},
      {0, 14, false, 2, 1, 0, 2, 0, false, 2, 6, 2, 15, 1},  // a limit of 0: no damage draw
      {0, 3, true, 2, 0, 0, 2, 0, false, 2, 6, 2, 13, 2},
      {1, 3, false, 2, 0, 0, 27, 0, false, 2, 6, 2, 15, 2},
      {2, 3, false, 2, 0, 0, 33, 1, false, 2, 6, 2, 15, 2},
      {3, 3, false, 6, 0, 0, 17, 1, false, 4, 0, 4, 15, 2},  // from the side: turns by 2
      {4, 3, false, 2, 0, 0, 28, 2, true, 2, 6, 2, 15, 2},
      {4, 3, false, 2, 2, 0, 28, 2, false, 2, 6, 2, 15, 2},
      {5, 3, false, 2, 0, 0, 23, 2, true, 2, 6, 6, 15, 2},
      {6, 3, false, 2, 1, 23, 23, 1, false, 2, 6, 2, 15, 2},  // already falling: the word only
      {6, 3, false, 2, 0, 0, 22, 2, true, 2, 6, 2, 15, 2},
      {8, 3, false, 2, 0, 0, 21, 1, false, 2, 6, 2, 15, 2},
      {9, 3, false, 2, 0, 0, 18, 2, true, 2, 6, 2, 15, 2},
      {10, 3, false, 2, 2, 0, 20, 0, false, 2, 6, 2, 15, 2},
      {11, 3, false, 2, 2, 23, 48, 1, true, 6, 2, 6, 15, 2},  // out of a fall: facings swap
      {12, 3, false, 2, 0, 0, 19, 0, false, 2, 6, 2, 15, 2},
      {7, 3, false, 2, 1, 5, 5, 1, false, 2, 6, 2, 15, 2},
      {13, 3, false, 2, 1, 5, 5, 1, false, 2, 6, 2, 15, 2},
      {0, 15, false, 2, 1, 5, 5, 1, false, 2, 6, 2, 15, 0},  // an empty list
      {0, 16, false, 2, 1, 5, 5, 1, false, 2, 6, 2, 15, 0},  // beyond the table
  };
  for (const Case& c : cases) {
    const Cart cart = cart16(c.m);
    tick_fx::RecordingCtx ctx;
    ctx.frames = 6;
    sim::world::Person p = tick_fx::person_at(tick_fx::pos(3, 3));
    p.heading = 2, p.back_heading = 6, p.action = c.action, p.frame = 3, p.anim = 99;
    Goal own = fight(2, 2, c.stance, c.type, c.landed);
    own.set_u8(0x0E, 9);
    Goal other = fight(1, c.of, 0);
    other.set_u32(0x10, other.u32(0x10) | word::STEP_BACK);
    melee::receive(cart, ctx, p, own, &other);
    const std::string at = base::cat("m ", c.m, " type ", c.type, " action ", c.action);
    const std::uint32_t w = own.u32(0x10);
    EXPECT_EQ(p.action, c.want_action) << at;
    EXPECT_EQ(word::stance(w), c.want_stance) << at;
    EXPECT_EQ((other.u32(0x10) & word::STEP_BACK) != 0, c.want_mark) << at;
    EXPECT_EQ(p.heading, c.want_facing) << at;
    EXPECT_EQ(p.back_heading, c.want_facing_b) << at;
    EXPECT_EQ(word::facing(w), c.want_word_facing) << at;
    EXPECT_EQ(word::strength(w), c.want_strength) << at;
    EXPECT_EQ((w & word::FRONT) != 0, c.of == 6) << at;
    EXPECT_EQ(ctx.gen, after(1, c.draws)) << at;
    const bool blow = c.draws > 0;
    EXPECT_EQ(own.u8(0x0D), blow ? c.m : c.type) << at;
    const bool animated = blow && !(c.m == 6 && c.action == 23);
    EXPECT_EQ(own.u8(0x0E), animated ? 6 : 9) << at;
    EXPECT_EQ(p.anim, animated ? c.want_action : 99) << at;
    EXPECT_EQ(p.frame, animated && c.m != 7 ? 0 : 3) << at;
  }
  // No opponent's close-combat goal: a falling fighter's entry only.
  tick_fx::RecordingCtx ctx;
  sim::world::Person p = tick_fx::person_at(tick_fx::pos(3, 3));
  p.action = 23;
  Goal own = fight(2, 2, 0);
  own.set_u8(0x0F, 5);
  Goal walk = Goal::make(gk::WALK);
  melee::receive(cart16(0), ctx, p, own, &walk);
  melee::receive(cart16(0), ctx, p, own, nullptr);
  EXPECT_EQ(own.u8(0x0F), 0);
  EXPECT_EQ(own.u32(0x10), fight(2, 2, 0).u32(0x10));
  EXPECT_EQ(ctx.gen, GameRng{1});
}

struct Fx {
  sim::world::World w = city_fx::city_of(4, 4);
  sim::world::map::Map map = sim::world::map::Map::from_world(w);
  sim::people::Stubs stubs;
  sim::people::PeopleRun run;

  Fx() {
    run.tables.map = &map;
    run.tables.sin = tick_fx::trig().sine_256();
    run.stubs = &stubs;
    w.tables.hit_table.rows.assign(7, std::vector<std::int32_t>(10, 100));
    w.tables.cart = cart16(4);
  }

  ObjId hood(std::int16_t x, std::int16_t y, std::uint8_t facing) {
    auto o = world_fx::person(Class::Hood, x, y);
    o.data.entity()->kind = 0x1D;
    o.data.entity()->heading = facing;
    auto* h = o.data.get<Class::Hood>();
    h->base.flags = 1;
    h->skills[1] = 80;
    const ObjId id = w.add_object(Class::Hood, o.data);
    w.tile_people.join(id, x, y);
    return id;
  }
};

TEST(Melee, ExchangeFromAttackToBlowAndStepBack) {
  Fx fx;
  const ObjId a = fx.hood(5, 5, 1), b = fx.hood(5, 6, 5);
  auto ctx = fx.run.ctx(fx.w);
  auto pa = *ctx.load(a);
  pa.goals = {fight(b + 1, 1, 0)};
  auto pb = *ctx.load(b);
  pb.goals = {fight(a + 1, 0, 0)};
  ctx.store(pb);
  fx.w.rng = GameRng{1};

  // An odd facing strikes: two hit draws (41, 18467), the coin of stance 0
  // (6334 even: guard 0), the fists' attack-type draw (26500 even: type 1,
  // action 11) and the entry draw.
  melee::attack(ctx, pa.goals, pa);
  EXPECT_EQ(fx.w.rng, after(1, 5));
  const Goal& ga = pa.goals.front();
  EXPECT_EQ(ga.u8(0x0D), 1);
  EXPECT_EQ(pa.action, 11);
  EXPECT_EQ(ga.u8(0x0F), 0);
  EXPECT_EQ(ga.u8(0x0E), 4);
  EXPECT_NE(ga.u32(0x10) & word::ENTRY_FLAG, 0u);
  const bool landed = (ga.u32(0x10) & word::LANDED) != 0;
  EXPECT_TRUE(landed);
  EXPECT_EQ(ga.u32(0x10) & word::FRONT, 0u);  // a landed blow drops the front bit
  // The opponent's word took his facing.
  pb = *ctx.load(b);
  EXPECT_EQ(word::facing(pb.goals.front().u32(0x10)), 5);

  // The blow: result 4 marks the attacker for a step back and pushes the
  // opponent into stance 2.
  ctx.store(pa);
  melee::receive_in_ctx(ctx, pb, a + 1, pa.goals.front());
  EXPECT_EQ(pb.action, 28);
  EXPECT_EQ(word::stance(pb.goals.front().u32(0x10)), 2);
  EXPECT_NE(pa.goals.front().u32(0x10) & word::STEP_BACK, 0u);
  EXPECT_EQ(pb.heading, 7);  // struck from the side, he turns by 2
  EXPECT_EQ(word::facing(pb.goals.front().u32(0x10)), 7);
  EXPECT_EQ(pa.goals.front().u8(0x0E), pb.goals.front().u8(0x0E));
  ctx.store(pb);

  // The attacker steps back from a pushed opponent along the opponent's
  // facing 7, out to the next tile and back around the fight.
  pa.pos.sy = 80;
  melee::step_back(ctx, pa.goals, pa);
  ASSERT_GE(pa.goals.size(), 3u);
  EXPECT_EQ(pa.goals.front().u32(0x10) & word::STEP_BACK, 0u);
  std::size_t fights = 0;
  for (const Goal& g : pa.goals) fights += g.kind() == gk::MELEE;
  EXPECT_EQ(fights, 1u);
  EXPECT_NE(pa.goals.front().kind(), gk::MELEE);
  EXPECT_EQ(pa.goals.back().kind(), gk::WALK);
  EXPECT_EQ(fx.stubs.count("Melee_attack: opponent without a head goal (the original reads through NULL)"), 0u);
}

TEST(Melee, AttackNotesAndApproach) {
  Fx fx;
  const ObjId a = fx.hood(5, 5, 1), b = fx.hood(5, 6, 5);
  auto ctx = fx.run.ctx(fx.w);
  // An opponent without goals.
  auto pa = *ctx.load(a);
  pa.goals = {fight(b + 1, 1, 0)};
  melee::attack(ctx, pa.goals, pa);
  EXPECT_EQ(fx.stubs.count("Melee_attack: opponent without a head goal (the original reads through NULL)"), 1u);
  // An attack type beyond the table: the action is set, the entry kept.
  auto pb = *ctx.load(b);
  pb.goals = {fight(a + 1, 0, 0)};
  ctx.store(pb);
  fx.w.tables.cart.types.resize(1);
  pa.goals = {fight(b + 1, 1, 0, 7)};
  fx.w.rng = GameRng{1};  // hit draws 41, 18467; coin 6334 (guard 0); 26500 even: type 1
  melee::attack(ctx, pa.goals, pa);
  EXPECT_EQ(fx.stubs.count("Melee_attack: attack type beyond CART (no tables)"), 1u);
  EXPECT_EQ(pa.goals.front().u8(0x0D), 7);
  EXPECT_EQ(pa.action, 11);
  // An even facing approaches: one draw, a path, the fight back at phase 0.
  fx.w.tables.cart = cart16(0);
  pa.heading = 0;
  pa.goals = {fight(b + 1, 0, 0)};
  pa.goals.front().set_u8(0x0C, 1);
  melee::attack(ctx, pa.goals, pa);
  std::size_t at = 0;
  while (at < pa.goals.size() && pa.goals[at].kind() != gk::MELEE) ++at;
  ASSERT_LT(at, pa.goals.size());
  EXPECT_EQ(pa.goals[at].u8(0x0C), 0);
}

}  // namespace
