#include "sim/people/hood_goals/dying.hpp"

#include <gtest/gtest.h>

#include "../../orders/squad_fx.hpp"
#include "base/text.hpp"
#include "sim/core/rng.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/world/people_anims.hpp"

namespace {

using namespace sim::people::hood_goals;

TEST(Dying, DirectionsAndHeadingsAgree) {
  for (std::uint8_t d = 0; d < 8; ++d) EXPECT_EQ(direction_of(FALL_HEADINGS[d]), d);
  EXPECT_EQ(direction_of({0, 0}), 0);
}

// Expected values worked out from the fall tables by hand, draw by draw.
TEST(Dying, FallDirectionOverHeadingsAndEdges) {
  struct Case {
    std::uint32_t seed;
    std::optional<Heading> known;
    bool edge_known;
    std::uint8_t edge;
    Heading want;
    std::uint64_t draws;
  };
  const std::vector<Case> cases = {
      {6, Heading{1, 0}, false, 0, Heading{1, 0}, 1},     // walking east: no turn
      {0, Heading{1, 0}, false, 0, Heading{1, 1}, 1},     // turned to 6
      {2, Heading{1, 0}, false, 0, Heading{1, -1}, 1},    // turned to 4
      {3, std::nullopt, false, 0, Heading{0, 1}, 3},      // a drawn heading
      {6, Heading{-1, 0}, true, 0, Heading{1, 0}, 2},     // edge 0, g 1: dx from the draw
      {7, Heading{-1, 0}, true, 0, Heading{0, 0}, 2},
      {6, Heading{1, 0}, true, 1, Heading{0, 0}, 2},      // edge 1, g 5
      {6, Heading{0, -1}, true, 2, Heading{0, 1}, 2},     // edge 2, g 3
      {6, Heading{0, 1}, true, 3, Heading{0, 0}, 2},      // edge 3, g 7
      {6, Heading{-1, -1}, true, 4, Heading{-1, 0}, 2},   // edge 4, g 2, odd
      {7, Heading{-1, -1}, true, 4, Heading{0, -1}, 2},   // even
      {6, Heading{1, -1}, true, 5, Heading{1, 0}, 2},     // edge 5, g 4
      {6, Heading{1, 1}, true, 6, Heading{1, 0}, 2},      // edge 6, g 6
      {6, Heading{-1, 1}, true, 7, Heading{-1, 0}, 2},    // edge 7, g 0
      {5, Heading{0, 1}, true, 4, Heading{1, 1}, 1},      // edge 4 away from g 2: no draw
      {7, std::nullopt, true, 9, Heading{-1, 0}, 3},      // another kind: no draw
  };
  for (const auto& c : cases) {
    sim::core::rng::GameRng rng;
    rng.state = c.seed;
    const Heading got = fall_direction(rng, c.known, c.edge_known, c.edge);
    const std::string at = base::cat("seed ", c.seed, " edge ", int{c.edge});
    EXPECT_EQ(got, c.want) << at << " got " << int{got.dx} << "," << int{got.dy};
    EXPECT_EQ(rng.drawn, c.draws) << at;
  }
}

TEST(Dying, BeginDyingTurnsTheFacingIntoAFall) {
  squad_fx::Fx fx;
  auto p = fx.load(1);  // a hood
  p.head.reset();
  p.heading = 2;
  fx.w.rng.state = 5;  // draw 54: no turn
  const std::uint16_t serial = *fx.run.route_counter;
  const squad_fx::Starts st(fx.w, {&p});
  begin_dying(p, fx.w, fx.run);
  // The turn's draw, then the start's two: its own and the fall's action.
  EXPECT_EQ(fx.w.rng.drawn, 3u);
  EXPECT_EQ(p.bits_24b, 1);
  ASSERT_EQ(p.goals.size(), 1u);
  EXPECT_EQ(p.goals.front(), dying_goal({-1, 0}));
  ASSERT_TRUE(p.head);
  EXPECT_EQ(p.head->order_id, static_cast<std::int16_t>(serial));
  EXPECT_EQ(p.head->pos_14, (sim::world::goals::Pos{-1, -1, 48, 48}));
  EXPECT_EQ(p.head->hire_kind, 1);
  EXPECT_EQ(p.head->f_49, 0xD0);
  EXPECT_EQ(*fx.run.route_counter, serial + 1);
  EXPECT_EQ(st.ids({&p}), (std::vector<squad_fx::ObjId>{1}));
}

TEST(Dying, SlideFallsThenLiesThenEnds) {
  const auto anims = sim::world::PeopleAnims::fallback();  // 8 frames, steps of 2
  sim::people::PeopleRun run;
  run.tables.anims = &anims;
  for (std::uint8_t action : {std::uint8_t{5}, std::uint8_t{24}}) {
    sim::world::Person p;
    p.pos = {3, 3, 90, 10};
    p.heading = 2;
    p.action = action;
    p.goals.push_back(dying_goal({1, -1}));
    int calls = 0;
    while (!die_slide(p, run, 1) && calls < 40) ++calls;
    EXPECT_EQ(calls, 13) << int{action};  // 7 falling, 7 lying, the last ends
    // 14 steps of 2 toward (+1, -1), carried into the tiles.
    EXPECT_EQ(p.pos, (sim::world::goals::Pos{4, 2, 22, 78})) << int{action};
    EXPECT_EQ(p.action, 13);
    EXPECT_EQ(p.heading, action == 5 ? 3 : 2);
    EXPECT_EQ(p.back_heading, action == 5 ? 7 : 6);
    EXPECT_EQ(p.frame, 7);
    EXPECT_EQ(p.goals.front().u8(LYING), 1);
  }
}

using sim::world::object::ObjId;

TEST(Dying, AShotHoodFallsAlongHisWalk) {
  squad_fx::Fx fx;
  fx.t.markers.markers.resize(1);
  fx.t.markers.markers[0].people = {2, 1, 3};
  fx.t.markers.person_marker[1] = 0;
  fx.w.obj_mut(1).links.push_back(world_fx::link("+0x68", squad_fx::To{4}));
  fx.w.obj_mut(1).links.push_back(world_fx::link("route.+0x1C", squad_fx::To{4}));
  auto p = fx.load(1);  // a hood at (1, 3)
  auto walk = squad_fx::goal(sim::world::goals::kind::WALK);
  walk.set_u8(8, 1);
  walk.set_u8(9, 0);
  p.goals = {walk, squad_fx::goal(sim::world::goals::kind::STAND)};
  fx.w.rng.state = 6;  // the jitter draw turns by 0
  const squad_fx::Starts st(fx.w, {&p});
  // Squad leaders standing by: on the street at the edge of the 11 x 11
  // square around him, just past it, and in a house inside it.
  squad_fx::ring_city(fx.w);
  const ObjId edge = squad_fx::witness(fx.w, 6, 4), past = squad_fx::witness(fx.w, 7, 4),
              house = squad_fx::witness(fx.w, 6, 8);
  person_die(p, fx.w, fx.run);
  // The known heading: no heading draws, no edge off the map; the jitter
  // draw, then the start's two (its own and the fall's action).
  EXPECT_EQ(fx.w.rng.drawn, 3u);
  EXPECT_EQ(p.bits_24b, 1);
  ASSERT_EQ(p.goals.size(), 1u);
  EXPECT_EQ(p.goals.front(), dying_goal({1, 0}));
  EXPECT_EQ(fx.t.notes.counts["Person_die: held object +0x68 released (slot +4)"], 1u);
  EXPECT_FALSE(fx.w.obj(1).link("+0x68"));
  EXPECT_FALSE(fx.w.obj(1).link("route.+0x1C"));
  EXPECT_FALSE(fx.t.markers.person_marker.contains(1));
  EXPECT_EQ(fx.t.markers.markers[0].people, (std::vector<ObjId>{2, 3}));
  EXPECT_FALSE(fx.t.markers.markers[0].closed);
  // The street alarm (kind 21, queued) on the square, and the start of
  // the dying goal.
  EXPECT_EQ(squad_fx::heard(fx.run, edge), (squad_fx::Heard{{1, 21}}));
  EXPECT_TRUE(squad_fx::heard(fx.run, past).empty());
  EXPECT_TRUE(squad_fx::heard(fx.run, house).empty());
  EXPECT_EQ(st.ids({&p}), (std::vector<ObjId>{1}));
}

TEST(Dying, AFallenHoodIsReportedAndLaidDown) {
  squad_fx::Fx fx;
  fx.w.obj_mut(1).links.push_back(world_fx::link("+0xBC", squad_fx::To{squad_fx::LEADER}));
  fx.w.obj_mut(1).links.push_back(world_fx::link("routes_88.+0x1C", squad_fx::To{4}));
  fx.w.list_add_unique(5, 1);
  auto p = fx.load(1);
  p.hood_flags = (p.hood_flags & ~0x1Fu) | 1;
  auto g = dying_goal({1, 0});
  g.set_u8(LYING, 1);  // lying: this slide ends the fall
  p.goals = {g};
  p.frame = 7;  // the last frame of the fall
  hood_die_tick(p, fx.w, fx.run);
  EXPECT_EQ(p.bits_24b, 2);
  EXPECT_TRUE(p.goals.empty());
  const auto& entries = fx.w.game.report.entries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].kind, 1u);
  EXPECT_EQ(entries[1].kind, 6u);
  EXPECT_EQ(entries[0].v_04, p.game_id);
  const auto hoods = fx.w.obj(squad_fx::LEADER).child_list("hoods");
  EXPECT_EQ(std::vector<ObjId>(hoods.begin(), hoods.end()), (std::vector<ObjId>{2, 3}));
  EXPECT_FALSE(fx.w.obj(1).link("+0xBC"));
  EXPECT_FALSE(fx.w.obj(1).link("routes_88.+0x1C"));
  const auto& rows = fx.w.lists.rows;
  EXPECT_EQ(std::count(rows[5].begin(), rows[5].end(), 1u), 0);
  EXPECT_EQ(std::count(rows[11].begin(), rows[11].end(), 1u), 1);
}

// Each kind's death shows in what it leaves: the life state, the
// lieutenant's flag, and the hood link (+0xA4) that only a gang's staff
// gives up.
TEST(Dying, DieHandsEachKindOn) {
  using sim::world::object::Class;
  struct Case {
    Class cls;
    std::uint8_t kind;
    std::uint8_t life;
    std::string want;  // "" for a head
    bool head = false;  // the police chief or FBI head: replaced by a new one
  };
  const std::vector<Case> cases = {
      {Class::PoliceSquad, 0x12, 0, "life 1 lt flag 0 hood kept"},  // falls
      {Class::PoliceHead, 0x21, 0, "", true},
      {Class::FbiHead, 0x22, 0, "", true},
      {Class::Accountant, 0x1A, 0, "life 1 lt flag 0 hood cleared"},  // falls and leaves his place
      {Class::Lieutenant, 0x1F, 0, "life 2 lt flag 1 hood kept"},     // marked, his body left
      {Class::Lieutenant, 0x1F, 1, "life 1 lt flag 0 hood kept"},     // already dying: nothing
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(int{k.kind});
    auto o = world_fx::obj(k.cls, 5);
    o.data.entity()->kind = k.kind;
    o.data.actor()->bits_24b = k.life;
    o.links.push_back(world_fx::link("+0xA4", squad_fx::To{1}));
    auto w = world_fx::world_of({o, world_fx::obj(Class::Civilian, 6)});
    if (k.head) {
      w.game.city = city_fx::city_of(4, 3).game.city;
      police_fx::equip(w);
      (k.cls == Class::PoliceHead ? w.lists.police : w.lists.fbi) = 0;
    }
    auto t = sim::people::TickState::make(w);
    auto run = sim::people::people_run(t);
    die(w, run, 0);
    if (k.head) {
      const auto heir = k.cls == Class::PoliceHead ? w.lists.police : w.lists.fbi;
      ASSERT_TRUE(heir);
      EXPECT_NE(*heir, 0u);
      EXPECT_EQ(w.obj(*heir).cls, k.cls);
      continue;
    }
    const auto l = w.obj(0).link("+0xA4");
    const std::string left = base::cat("life ", w.obj(0).data.life_state().value_or(9), " lt flag ",
                                       w.lt_flags.contains(0) ? w.lt_flags.at(0) & 1 : 0, " hood ",
                                       l && l->to() ? "kept" : "cleared");
    EXPECT_EQ(left, k.want) << k.want;
  }
}

TEST(Dying, DroppedWeaponsGoBackToTheStock) {
  using sim::world::object::Class;
  struct Case {
    std::uint8_t weapon;
    bool gang;
    std::uint32_t lt_count, stock;
    std::uint8_t want_weapon;
    std::uint32_t want_lt, want_stock;
  };
  // weapon 9 is stock slot 1: the lieutenant's stock_weapon9, the gang's stock_weapon9
  const std::vector<Case> cases = {
      {11, true, 0, 0, 0, 0, 0},  // no slot: dropped all the same
      {11, false, 0, 0, 11, 0, 0},  // no gang: kept
      {9, true, 0, 3, 0, 0, 2},
      {9, true, 0, 0, 0, 0, 0},
      {9, true, 2, 3, 0, 1, 3},  // the lieutenant's first
  };
  for (const auto& c : cases) {
    auto hood = world_fx::obj(Class::Hood, 1);
    hood.data.part<formats::save::objects::person::Hood>()->weapon = c.weapon;
    hood.links.push_back(world_fx::link("+0xC0", squad_fx::To{1}));
    if (c.gang) hood.links.push_back(world_fx::link("+0x74", squad_fx::To{2}));
    auto lt = world_fx::obj(Class::Lieutenant, 2);
    lt.data.get<Class::Lieutenant>()->stock_weapon9 = c.lt_count;
    auto gang = world_fx::obj(Class::Gang, 3);
    gang.data.get<Class::Gang>()->stock_weapon9 = c.stock;
    auto w = world_fx::world_of({hood, lt, gang});
    hood_drop_weapon(w, 0);
    const std::string at = base::cat("weapon ", int{c.weapon}, " gang ", c.gang, " lt ", c.lt_count);
    EXPECT_EQ(w.obj(0).data.part<formats::save::objects::person::Hood>()->weapon, c.want_weapon) << at;
    EXPECT_EQ(w.obj(1).data.get<Class::Lieutenant>()->stock_weapon9, c.want_lt) << at;
    EXPECT_EQ(w.obj(2).data.get<Class::Gang>()->stock_weapon9, c.want_stock) << at;
  }
}

}  // namespace
