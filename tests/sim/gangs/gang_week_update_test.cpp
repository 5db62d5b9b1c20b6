/*
 * Checks the steps of a gang's weekly update one at a time: headquarters, income reports, wages,
 * recruits, bribes, staff, hostile blocks and cars. A test builds a fresh city with week_world(),
 * sets the fields that matter straight in the records, calls a gw function, mostly for gang slot
 * 0, and reads the change back from the world. People are tied together by ids, named links and
 * child lists, so a setup often needs a link or list entry as well as a field. Removed people stay
 * readable in the store and are only entered in w.dead.
 */
#include "sim/gangs/gang_week_update.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/police.hpp"
#include "sim/gangs/roster_fx.hpp"

namespace {

using namespace roster_fx;
namespace gw = sim::gangs::gang_week_update;
namespace city = formats::save::city;

// These ids hold only while week_world() adds its objects in this same order, right after FREE,
// the last one of the roster; a new object in between would shift the names behind it.
enum : ObjId { LAWYER = FREE + 1, COP_A, COP_B, COP_C, SHOPKEEPER };

// The roster gang in a 4 x 4-block city with a lawyer, three policemen and
// a shopkeeper (entity kind 15).
World week_world() {
  Builder b = gang_builder();
  b.add(Class::Lawyer, 1010);
  hood_part(b[LAWYER]).flags = 0;
  b.own(GANG, "t1b", LAWYER);
  for (std::uint32_t gid = 1011; gid <= 1013; ++gid) b.add(Class::Policeman, gid);
  b.add(Class::Civilian, 1014);
  for (ObjId id = GANG; id <= LAWYER; ++id) hood_part(b[id]).loyalty = 200;  // nobody leaves in his week
  World w = in_city(b);
  // The kind is set once the world exists, and reindex() follows so that whatever is looked up by
  // kind sees the shopkeeper.
  w.obj_mut(SHOPKEEPER).data.entity()->kind = 15;
  w.reindex();
  return w;
}

roster_fx::rec::Gang& gang(World& w) { return *w.obj_mut(GANG).data.get<Class::Gang>(); }
roster_fx::rec::Actor& actor(World& w, ObjId id) { return *w.obj_mut(id).data.actor(); }

// A building tile with `own_kind` and building state, its body of the kind.
void building(World& w, std::uint32_t x, std::uint32_t y, std::uint8_t own_kind, std::uint8_t state = 0,
              city::TileBody body = city::body::Kind1{}) {
  auto& t = city_fx::tile(w, x, y);
  t.base.own_kind = own_kind;
  // The body is replaced before the state is written, because the state lives inside the body. A
  // body type without a building member takes no state.
  t.body = std::move(body);
  std::visit([&](auto& v) {
    if constexpr (requires { v.building; }) v.building.bits_38_a = state;
  }, t.body);
}

TEST(GangWeekUpdate, KindStatePacksTheTileAndItsBuilding) {
  World w = week_world();
  building(w, 7, 2, 6, 0x0D);
  // Own kind sits from bit 8 and building state from bit 16. Of the state 0x0D only 5 comes
  // through; its bit 3 is not part of the result.
  EXPECT_EQ(gw::kind_state(w, 7, 2), 1u | 6u << 8 | 5u << 16);
  city_fx::tile(w, 8, 2).body = city::body::Kind0{};
  city_fx::tile(w, 8, 2).base.own_kind = 1;
  // With a Kind0 body the low byte is still 1, and the state part is 0.
  EXPECT_EQ(gw::kind_state(w, 8, 2), 1u | 1u << 8);
  // Four blocks of five tiles make coordinates 0 to 19, so 20 is the first one outside. Outside
  // gives 0, which differs from a tile in the city by its low byte.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {20, 0}, {0, 20}}) EXPECT_EQ(gw::kind_state(w, x, y), 0u) << x << "," << y;
}

TEST(GangWeekUpdate, HeadquartersCheck) {
  struct Case {
    const char* name;
    std::uint8_t hq_b7, hq_state;
    bool listed;               // (12, 7) is in list 2
    std::uint8_t list_b7, list_state;
    // The answer: 0 stays, 1 has moved to a list-2 tile, 2 has nowhere to go and dies.
    std::uint8_t want;
  };
  const Case cases[] = {
      {"stands", 2, 0, false, 0, 0, 0},
      {"stands without looking at list 2", 2, 0, true, 3, 0, 0},
      {"own_kind 3 moves to a list-2 tile of any own_kind", 3, 0, true, 3, 0, 1},
      {"a busy building moves", 2, 1, true, 2, 0, 1},
      {"no list-2 tile dies", 3, 0, false, 0, 0, 2},
      {"a busy list-2 tile dies", 3, 0, true, 2, 2, 2},
  };
  for (const Case& c : cases) {
    World w = week_world();
    // The last two numbers differ from the position so that a move can be seen to change x and y
    // and leave the rest alone.
    gang(w).pos_2d0 = {3, 4, 10, 20};
    building(w, 3, 4, c.hq_b7, c.hq_state);
    building(w, 12, 7, c.list_b7, c.list_state);
    if (c.listed) w.gang_slots[0].tiles.tiles_1fc = {{12, 7}};
    // Gives the gang's own spot a known value, to show below that a move does not touch it.
    actor(w, GANG).spot_x = 3;
    EXPECT_EQ(gw::hq_check(w, 0), c.want) << c.name;
    if (c.want != 1) {
      EXPECT_EQ(gang(w).pos_2d0.x, 3) << c.name;
      continue;
    }
    // Moved: the gang and its people stand there; the members' home follows.
    EXPECT_EQ(gang(w).pos_2d0.x, 12) << c.name;
    EXPECT_EQ(gang(w).pos_2d0.y, 7) << c.name;
    EXPECT_EQ(gang(w).pos_2d0.sx, 10) << c.name;
    for (ObjId p : std::initializer_list<ObjId>{LAWYER, ACCOUNTANT, LT, GANGSTER, SQUAD_A, LED, POOL_A}) {
      EXPECT_EQ(actor(w, p).base.pos.x, 12) << c.name << " " << p;
      EXPECT_EQ(actor(w, p).spot_x, 12u) << c.name << " " << p;
      EXPECT_EQ(actor(w, p).spot_y, 7u) << c.name << " " << p;
    }
    EXPECT_EQ(actor(w, GANG).base.pos.x, 12) << c.name;
    // The gang record moves its position only; its spot keeps the 3 set above, unlike those of the
    // people.
    EXPECT_EQ(actor(w, GANG).spot_x, 3u) << c.name;
  }
}

TEST(GangWeekUpdate, GangDie) {
  struct Case {
    std::uint8_t state, want;
  };
  // States 0 and 4 turn into 2, while a gang already in state 1 or 3 keeps that state.
  for (const Case c : {Case{0, 2}, Case{4, 2}, Case{3, 3}, Case{1, 1}}) {
    World w = week_world();
    actor(w, GANG).bits_24b = c.state;
    gw::gang_die(w, 0);
    EXPECT_EQ(actor(w, GANG).bits_24b, c.want) << int{c.state};
  }
}

TEST(GangWeekUpdate, IntelCodes) {
  struct Case {
    std::int32_t m0, m1, sum, code;
  };
  // 55 means that the sum reached its mark. With m0 = 10 and m1 = 20 the mark is 20, and 19 gives
  // 54; with m0 = 100 and m1 = 0 it is 100, and 99 gives 56. A negative m0 comes before both: for
  // -5 the mark is 0 and a sum of -1 gives 57, although m1 is above m0.
  const Case cases[] = {
      {100, 0, 99, 56}, {100, 0, 100, 55}, {-5, 0, -1, 57}, {-5, 0, 0, 55},
      {10, 20, 19, 54}, {10, 20, 20, 55}, {30, 20, 29, 56},  // m1 not above m0: the m0 rule
  };
  for (const Case& c : cases) {
    World w = week_world();
    w.gang_takings[0] = {c.m0, c.m1};
    // The sum: a Kind2 of list 2 and a Kind3 of list 1 (signed 16-bit fields).
    city::body::Kind2 k2;
    // The Kind3 below adds 1, so this field takes one less than the sum. For a sum of -1 it stores
    // -2 as 0xFFFE, which must be read back as signed.
    k2.k2.w_46 = static_cast<std::uint16_t>(c.sum - 1);
    city_fx::tile(w, 7, 2).body = k2;
    city::body::Kind3 k3;
    k3.k3.net = 1;
    city_fx::tile(w, 8, 2).body = k3;
    // (99, 99) lies outside the city and must add nothing to the sum.
    w.gang_slots[0].tiles.tiles_1fc = {{7, 2}, {99, 99}};
    w.gang_slots[0].tiles.tiles_1dc = {{8, 2}};
    EXPECT_EQ(gw::intel_business_sum(w, 0), c.sum);
    EXPECT_EQ(gw::intel_income_type(w, 0), (std::pair<bool, std::int32_t>{true, c.code}))
        << c.m0 << " " << c.m1 << " " << c.sum;
  }
  // One gang slot: the other columns below G = 4 are 56; the gang's own stays.
  World w = week_world();
  w.gang_pair_values.fill(7);
  gw::intel_week(w, 0);
  EXPECT_EQ(w.gang_pair_values[0], 7u);
  for (std::size_t t = 1; t < 4; ++t) EXPECT_EQ(w.gang_pair_values[t], 56u) << t;
  EXPECT_EQ(w.gang_pair_values[4], 7u);
  // There is no slot 1 here. Code 56 is also a normal answer, so only the false tells the two
  // apart.
  EXPECT_EQ(gw::intel_income_type(w, 1), (std::pair<bool, std::int32_t>{false, 56}));
}

TEST(GangWeekUpdate, WageWalkAndHostility) {
  World w = week_world();
  // The order is part of the result: accountant and lawyer first, then the lieutenant, the squad,
  // the gangster and the rest of the people.
  EXPECT_EQ(gw::wage_walk(w, GANG),
            (std::vector<ObjId>{ACCOUNTANT, LAWYER, LT, SQUAD_A, SQUAD_B, GANGSTER, LED, POOL_A, POOL_B}));
  // A change of 0 reports nobody, although the walk has nine people.
  EXPECT_EQ(gw::wage_hostility(w, 0, 0), 0u);
  actor(w, SQUAD_A).hostility[0] = 250;
  actor(w, SQUAD_B).hostility[0] = 5;
  // All nine are counted, even the one whose 250 + 10 stops at 255.
  EXPECT_EQ(gw::wage_hostility(w, 0, 10), 9u);
  EXPECT_EQ(actor(w, SQUAD_A).hostility[0], 255);
  EXPECT_EQ(gw::wage_hostility(w, 0, -20), 9u);
  // 5 + 10 = 15 from the call before, and 15 - 20 stops at 0 instead of wrapping round.
  EXPECT_EQ(actor(w, SQUAD_B).hostility[0], 0);
  w.dead.insert(POOL_B);
  actor(w, POOL_B).hostility[0] = 50;
  EXPECT_EQ(gw::hostility_all(w, GANG, 0, 64), 8);
  EXPECT_EQ(actor(w, POOL_B).hostility[0], 50);  // removed: skipped
  // He went from 0 to 10, was held at 0 by the -20, and now gains the full 64.
  EXPECT_EQ(actor(w, LED).hostility[0], 64);
  // A slot at or past G changes nothing but still counts.
  EXPECT_EQ(gw::hostility_all(w, GANG, 4, 64), 8);
  EXPECT_EQ(actor(w, LED).hostility[4], 0);
  actor(w, LED).fear[1] = 9;
  EXPECT_EQ(gw::bytes_of(w, LED, 5), (std::pair<std::uint8_t, std::uint8_t>{0, 9}));  // 5 & 3
}

TEST(GangWeekUpdate, FreeRecruit) {
  struct Case {
    const char* name;
    bool computer;
    std::size_t squads;      // live entries of the gang's "t1c"
    bool removed_lt;         // the lieutenant stays listed but is removed
    bool offered;            // a live recruit in "any"
    bool want;
  };
  const Case cases[] = {
      {"human, three squads", false, 3, false, false, true},
      {"computer, three squads", true, 3, false, false, false},
      {"computer, one squad", true, 1, false, false, true},
      {"a removed lieutenant counts as none", false, 0, true, false, true},
      {"a live lieutenant", false, 0, false, false, false},
      {"an offered recruit", false, 0, true, true, false},
  };
  for (const Case& c : cases) {
    World w = week_world();
    auto& kids = w.obj_mut(GANG).children;
    // The roster's hoods are taken out so that the lists set below decide the answer.
    std::erase_if(kids, [](const ChildList& l) { return l.field == "hoods_a"; });
    for (auto& l : kids)
      if (l.field == "t1f_a" && !c.removed_lt && c.squads > 0) l.ids.clear();
    if (c.removed_lt) w.dead.insert(LT);
    // The same gangster is entered several times: it is the number of live entries that matters,
    // not that of different people.
    if (c.squads > 0) kids.push_back(ChildList{"t1c", std::vector<ObjId>(c.squads, GANGSTER)});
    if (c.offered) kids.push_back(ChildList{"any", {FREE}});
    w.computer_gangs[0] = c.computer ? 1 : 0;
    EXPECT_EQ(gw::new_recruit_needed(w, 0), c.want) << c.name;
  }
  // The recruit made joins "any" with the gang's slot in his flags.
  World w = week_world();
  auto& kids = w.obj_mut(GANG).children;
  std::erase_if(kids, [](const ChildList& l) { return l.field == "hoods_a" || l.field == "t1f_a"; });
  // The index differs from slot 0 on purpose, to show that the flags take the gang's own index and
  // not the slot passed in.
  gang(w).gang_index = 2;
  hood_part(w.obj_mut(FREE)).flags = 0x10F;
  int asked = 0;
  // The callback stands for the making of a recruit. When it yields nobody the result is 0, and
  // the gang still needs one, so the next call asks again.
  EXPECT_EQ(gw::new_recruit(w, 0, [&](World&) -> std::optional<ObjId> { ++asked; return std::nullopt; }), 0);
  EXPECT_EQ(gw::new_recruit(w, 0, [&](World&) -> std::optional<ObjId> { ++asked; return FREE; }), 1);
  EXPECT_EQ(asked, 2);
  // The low bits 0xF give way to the index 2, while 0x100 above them is kept.
  EXPECT_EQ(hood_part(w, FREE).flags, 0x102u);
  const auto any = w.obj(GANG).child_list("any");
  EXPECT_EQ(std::vector<ObjId>(any.begin(), any.end()), std::vector<ObjId>{FREE});
  // Now the gang has a live recruit: nobody more is asked for.
  EXPECT_EQ(gw::new_recruit(w, 0, [&](World&) -> std::optional<ObjId> { ++asked; return FREE; }), 0);
  EXPECT_EQ(asked, 2);
}

// The lawyer's bribes: amount and official for each pair.
void set_pairs(World& w, std::vector<std::pair<std::uint32_t, ObjId>> pairs, std::uint32_t flag = 0) {
  // The pairs are cleared but the links are only added to, so call this once for each world.
  auto& l = *w.obj_mut(LAWYER).data.get<Class::Lawyer>();
  l.pairs.clear();
  auto& links = w.obj_mut(LAWYER).links;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    l.pairs.push_back({pairs[k].first, flag});
    // The link finds its pair by the index k in its first number. An id of 0 makes no link, which
    // leaves the pair with an unknown official.
    if (pairs[k].second != 0) links.push_back(Link{"pairs.+4", {static_cast<std::uint32_t>(k), 0, 0}, To{pairs[k].second}});
  }
}

std::uint8_t payroll(World& w, ObjId cop) { return w.obj(cop).data.get<Class::Policeman>()->bits_90; }

TEST(GangWeekUpdate, BribesPaidHalfPaidAndDropped) {
  World w = week_world();
  // Equal weights (hostility 100, fear 100): Q = (128 / 4 + 50) / 5 = 16.
  for (ObjId c : {COP_A, COP_B, COP_C}) {
    actor(w, c).hostility[0] = 100;
    actor(w, c).fear[0] = 100;
    w.obj_mut(c).data.get<Class::Policeman>()->bits_90 = 1;
  }
  set_pairs(w, {{600, COP_A}, {600, COP_B}, {600, COP_C}});
  ::setenv("WF_TRACE_PAIRS", "", 1);
  // Capturing must start before the call, since the trace line is written while the bribes are
  // handled.
  testing::internal::CaptureStderr();
  // Of the 1000, the first official takes 600. The 400 left does not cover the second in full but
  // covers his half, 300. The last 100 is less than half of the third bribe, so he is dropped, and
  // 600 + 300 = 900 is spent.
  const auto [ran, paid] = gw::lawyer_bribes_week(w, 0, 1000);
  // 1010 is the number week_world() gave the lawyer, and n counts the pairs left after the drop,
  // not the three set above.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "SET_BRIBES id=1010 n=2\n");
  ::unsetenv("WF_TRACE_PAIRS");
  EXPECT_TRUE(ran);
  EXPECT_EQ(paid, 900);
  const auto& pairs = w.obj(LAWYER).data.get<Class::Lawyer>()->pairs;
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].underpaid, 0u);
  EXPECT_EQ(pairs[1].underpaid, 1u);
  // The links are renumbered 0 and 1; the dropped official leaves the payroll.
  std::vector<std::array<std::uint32_t, 3>> at;
  std::vector<ObjId> kept;
  for (const auto& l : w.obj(LAWYER).links)
    if (l.field == "pairs.+4") {
      at.push_back(l.at);
      kept.push_back(*l.target.to());
    }
  EXPECT_EQ(at, (std::vector<std::array<std::uint32_t, 3>>{{0, 0, 0}, {1, 0, 0}}));
  ASSERT_EQ(kept.size(), 2u);
  // With equal weights the test does not fix who ends up in which place, so the dropped one is
  // found by taking the two kept ids from the sum of the three.
  const ObjId dropped = static_cast<ObjId>(COP_A + COP_B + COP_C - kept[0] - kept[1]);
  EXPECT_EQ(payroll(w, dropped), 0);
  EXPECT_EQ(payroll(w, kept[0]), 1);
  // Hostility: the half-paid one gains half his hostility (100 -> 150), the
  // dropped one half and then the whole (100 -> 150 -> 255).
  EXPECT_EQ(actor(w, kept[0]).hostility[0], 100);
  EXPECT_EQ(actor(w, kept[1]).hostility[0], 150);
  EXPECT_EQ(actor(w, dropped).hostility[0], 255);
}

TEST(GangWeekUpdate, BribesUnderpaymentTurningAndOrder) {
  {
    // One bribe of 5 at hostility 0 and fear 0: Q = 22, hostility + 17; no draw.
    World w = week_world();
    set_pairs(w, {{5, COP_A}});
    // A copy of the generator's state; comparing it afterwards shows whether the week drew a
    // random number.
    const auto rng = w.rng;
    EXPECT_EQ(gw::lawyer_bribes_week(w, 0, 1000), (std::pair<bool, std::int32_t>{true, 5}));
    EXPECT_EQ(actor(w, COP_A).hostility[0], 17);
    EXPECT_EQ(w.rng, rng);
  }
  {
    // The most friendly (weight 200) first; he turns (200 - 40 > 128) and
    // lowers the next one's fear by 32.
    World w = week_world();
    actor(w, COP_A).hostility[0] = 200;
    actor(w, COP_A).fear[0] = 40;
    actor(w, COP_B).hostility[0] = 0;
    actor(w, COP_B).fear[0] = 76;   // weight 90
    actor(w, COP_C).hostility[0] = 0;
    actor(w, COP_C).fear[0] = 200;  // weight 28
    w.obj_mut(COP_A).data.get<Class::Policeman>()->bits_90 = 1;
    // The pairs are listed against the expected order, so the results below can only come from
    // sorting by weight.
    set_pairs(w, {{100, COP_C}, {100, COP_B}, {100, COP_A}});
    const auto rng = w.rng;
    // Three bribes of 100 were set, but the one for the official who turns is neither spent nor
    // kept: two pairs and 200 remain.
    EXPECT_EQ(gw::lawyer_bribes_week(w, 0, 1000), (std::pair<bool, std::int32_t>{true, 200}));
    EXPECT_NE(w.rng, rng);
    EXPECT_EQ(actor(w, COP_A).hostility[0], 232);
    EXPECT_EQ(payroll(w, COP_A), 1);  // GL6 off: stays on the payroll
    EXPECT_EQ(actor(w, COP_B).fear[0], 76 - 32);
    EXPECT_EQ(actor(w, COP_C).fear[0], 200 - 32);  // B did not turn: still 32
    EXPECT_EQ(w.obj(LAWYER).data.get<Class::Lawyer>()->pairs.size(), 2u);
  }
  {
    World w = week_world();
    w.faults.set("GL6", true);
    actor(w, COP_A).hostility[0] = 200;
    actor(w, COP_A).fear[0] = 40;
    w.obj_mut(COP_A).data.get<Class::Policeman>()->bits_90 = 1;
    set_pairs(w, {{100, COP_A}});
    (void)gw::lawyer_bribes_week(w, 0, 1000);
    // With GL6 on, the official who turns leaves the payroll as well as losing his bribe; the
    // block above has the same numbers with it off.
    EXPECT_EQ(payroll(w, COP_A), 0);
  }
  {
    // An unknown official's bribe stays as it is and costs nothing; without
    // a live lawyer nothing runs.
    World w = week_world();
    // The flag 7 is an odd value on purpose: the pair must survive a week in which no official can
    // be found for it.
    set_pairs(w, {{100, 0}}, 7);
    EXPECT_EQ(gw::lawyer_bribes_week(w, 0, 1000), (std::pair<bool, std::int32_t>{true, 0}));
    EXPECT_EQ(w.obj(LAWYER).data.get<Class::Lawyer>()->pairs.size(), 1u);
    w.dead.insert(LAWYER);
    EXPECT_EQ(gw::lawyer_bribes_week(w, 0, 1000), (std::pair<bool, std::int32_t>{false, 0}));
  }
}

TEST(GangWeekUpdate, LawyerWeeks) {
  struct Case {
    const char* name;
    std::uint32_t weeks;
    bool held, removed, kind2_shop;
    std::int32_t want;
  };
  // A count of 0 means the gang has not begun and stays at 0. A restart goes back to 1 and not to
  // 0, so the gang is still going straight afterwards.
  const Case cases[] = {
      {"not going straight", 0, false, false, false, 0},
      {"counts on", 3, false, false, false, 4},
      {"a held lawyer restarts it", 3, true, false, false, 1},
      {"an illegal business restarts it", 3, false, false, true, 1},
      {"no live lawyer: counts on", 3, true, true, false, 4},
  };
  for (const Case& c : cases) {
    World w = week_world();
    gang(w).lawyer_weeks = c.weeks;
    // Bit 0x80 marks him as held. The last case sets it on a removed lawyer, where it must have no
    // effect.
    if (c.held) hood_part(w.obj_mut(LAWYER)).flags |= 0x80;
    if (c.removed) w.dead.insert(LAWYER);
    if (c.kind2_shop) {
      city_fx::tile(w, 7, 2).body = city::body::Kind2{};
      w.gang_slots[0].tiles.tiles_1fc = {{7, 2}};
    }
    EXPECT_EQ(gw::lawyer_weeks(w, 0), c.want) << c.name;
    EXPECT_EQ(gang(w).lawyer_weeks, static_cast<std::uint32_t>(c.want)) << c.name;
  }
  // A gang worth less than 250000 and not yet going straight cannot start.
  World w = week_world();
  // The gang's worth moves with its cash.
  const std::int32_t rest = gw::gang_worth(w, 0).total() - static_cast<std::int32_t>(gang(w).cash);
  gang(w).cash = static_cast<std::uint32_t>(249999 - rest);
  ASSERT_EQ(gw::gang_worth(w, 0).total(), 249999);
  EXPECT_EQ(gw::lawyer_can_go_straight(w, 0, LAWYER), -7);
  gang(w).cash += 1;
  EXPECT_EQ(gw::lawyer_can_go_straight(w, 0, LAWYER), 1);
  // A crime event of the gang's in the police's list, in state 1.
  const ObjId holder = w.add_object(Class::PoliceHead, ObjData(formats::save::objects::person::Type21{}));
  const ObjId event = w.add_object(Class::CrimeEvent, ObjData(formats::save::objects::person::CrimeEvent{}),
                                   sim::world::object::Owner{holder, "events"});
  // The police's list has to name the holder, or the event would not be found through it.
  w.lists.police = holder;
  // The event names a squad member and not the gang, so the check has to trace him back to his
  // gang.
  w.obj_mut(event).links.push_back(Link{"+0x10", {0, 0, 0}, To{SQUAD_A}});
  // The state starts at bit 2, so 0x04 is state 1, which blocks the start with -11, and 0x08 below
  // is a state that does not.
  w.obj_mut(event).data.get<Class::CrimeEvent>()->bits_14a = 0x04;
  EXPECT_EQ(gw::lawyer_can_go_straight(w, 0, LAWYER), -11);
  w.obj_mut(event).data.get<Class::CrimeEvent>()->bits_14a = 0x08;
  EXPECT_EQ(gw::lawyer_can_go_straight(w, 0, LAWYER), 1);
  city::body::Kind2 legal;
  // Kind2 alone does not make a business illegal: with business 10 it does not stand in the way,
  // while the default one restarted the count in the table above.
  legal.k2.business = 10;
  city_fx::tile(w, 7, 2).body = legal;
  w.gang_slots[0].tiles.tiles_1fc = {{7, 2}};
  gang(w).lawyer_weeks = 1;
  EXPECT_EQ(gw::lawyer_can_go_straight(w, 0, LAWYER), 1);
}

TEST(GangWeekUpdate, HostileBlocks) {
  struct Case {
    std::size_t slots;
    std::array<std::uint8_t, 4> want;
  };
  // With a single slot the shopkeeper's hostility rises towards all four gangs; with two or three
  // slots it rises only towards those that exist.
  for (const Case c : {Case{1, {16, 16, 16, 16}}, Case{2, {16, 16, 0, 0}}, Case{3, {16, 16, 16, 0}}}) {
    World w = week_world();
    w.gang_slots.resize(c.slots);
    // The added slots share the one gang record, since only the number of slots matters here.
    for (std::size_t s = 1; s < c.slots; ++s) w.gang_slots[s].gang = GANG;
    // Block 5 (column 1, row 1): a marked building of the gang on tile 0,
    // and a two-tile shop of the shopkeeper on inner tiles 6 and 11.
    building(w, 5, 5, 3);
    // This is the mark. Block 0 below gets the same gang building and a link to the same
    // shopkeeper without it.
    std::get<city::body::Kind1>(city_fx::tile(w, 5, 5).body).building.bits_38_b = 8;
    w.tile_links.push_link({5, 0, To{GANG}, Null{}});
    building(w, 6, 6, 3);
    // The second tile has no link of its own. Its a and b of 1 and 1 match the column and row of
    // inner tile 6, the one that carries the shop's link: 1 * 5 + 1 = 6.
    auto& part = city_fx::tile(w, 6, 7);
    part.base.own_kind = 3;
    part.kind = 3;
    part.a = 1;
    part.b = 1;
    w.tile_links.push_link({5, 6, To{SHOPKEEPER}, Null{}});
    // An unmarked building of the gang in block 0 raises nobody.
    building(w, 1, 1, 3);
    w.tile_links.push_link({0, 0, To{GANG}, Null{}});
    w.tile_links.push_link({0, 6, To{SHOPKEEPER}, Null{}});
    EXPECT_EQ(gw::hostile_blocks(w, 0), 2u) << c.slots;
    for (std::size_t s = 0; s < 4; ++s) EXPECT_EQ(actor(w, SHOPKEEPER).hostility[s], c.want[s]) << c.slots << " " << s;
  }
}

}  // namespace

namespace {

roster_fx::rec::Type1A& acc(World& w) { return *w.obj_mut(ACCOUNTANT).data.get<Class::Accountant>(); }

TEST(GangWeekUpdate, AccountantsWeek) {
  struct Case {
    const char* name;
    bool in_gang, held;
    std::optional<std::uint32_t> hidden;
    std::int32_t legal;
    std::optional<std::uint32_t> want_hidden;
    std::int32_t want_change;
  };
  // The change reported is the one that took effect: 20 - 32 stops at 0, so it is -20 and not -32.
  // A legal loss turns the sign, and 50 becomes 82.
  const Case cases[] = {
      {"hides less", true, false, 50, 100, 18, -32},
      {"not below 0", true, false, 20, 100, 0, -20},
      {"a loss raises it", true, false, 50, -100, 82, 32},
      {"held: unchanged", true, true, 50, 100, 50, 0},
      {"no hidden tax", true, false, std::nullopt, 100, std::nullopt, 0},
      {"no gang link: unchanged", false, false, 50, 100, 50, 0},
  };
  for (const Case& c : cases) {
    World w = week_world();
    // This link is what makes him an accountant of a gang; being in the gang's list is not enough
    // for the tax work.
    if (c.in_gang) w.obj_mut(ACCOUNTANT).links.push_back(Link{"+0x74", {0, 0, 0}, To{GANG}});
    hood_part(w.obj_mut(ACCOUNTANT)).intelligence = 10;
    if (c.held) hood_part(w.obj_mut(ACCOUNTANT)).flags |= 0x80;
    auto& g = gang(w);
    g.legal_income = static_cast<std::uint32_t>(c.legal);
    if (c.hidden) g.hidden_tax = *c.hidden;
    // 15 is the last place of the ring, so the step has to wrap to 0, and the 9 left there must be
    // cleared for the new week.
    acc(w).tax_cut_index = 15;
    acc(w).tax_cut_history[0] = 9;
    acc(w).week_time = 4;
    acc(w).routes.resize(1);
    hood_part(w.obj_mut(ACCOUNTANT)).routes.resize(1);
    auto& links = w.obj_mut(ACCOUNTANT).links;
    links.push_back(Link{"routes_88.0", {0, 0, 0}, To{FREE}});
    links.push_back(Link{"routes_fc.1", {0, 0, 0}, To{FREE}});
    links.push_back(Link{"+0xF4", {0, 0, 0}, To{POOL_A}});  // a hood: not kept
    const auto s = gw::staff_week(w, 0);
    EXPECT_EQ(s.has_accountant, 1) << c.name;
    EXPECT_EQ(s.has_lawyer, 1) << c.name;
    EXPECT_EQ(s.hidden_tax_change, c.want_change) << c.name;
    EXPECT_EQ(gang(w).hidden_tax.has_value(), c.want_hidden.has_value()) << c.name;
    if (c.want_hidden) { EXPECT_EQ(*gang(w).hidden_tax, *c.want_hidden) << c.name; }
    // The tax-cut ring moves on only for an accountant of a gang.
    EXPECT_EQ(acc(w).tax_cut_index, c.in_gang ? 0 : 15) << c.name;
    EXPECT_EQ(acc(w).tax_cut_history[0], c.in_gang ? 0 : 9) << c.name;
    // His working time starts again in each case, held or not, with or without a gang.
    EXPECT_EQ(acc(w).week_time, 0u) << c.name;
    // Routes and route links go in every case; "+0xF4" only in a gang.
    EXPECT_TRUE(acc(w).routes.empty()) << c.name;
    EXPECT_TRUE(hood_part(w, ACCOUNTANT).routes.empty()) << c.name;
    std::vector<std::string_view> left;
    for (const auto& l : w.obj(ACCOUNTANT).links) left.push_back(l.field);
    if (c.in_gang)
      EXPECT_EQ(left, std::vector<std::string_view>{"+0x74"}) << c.name;
    else
      EXPECT_EQ(left, std::vector<std::string_view>{"+0xF4"}) << c.name;
  }
}

TEST(GangWeekUpdate, StaffWeekRunsOnARemovedAccountantButNotOnARemovedLawyer) {
  World w = week_world();
  // Both are only marked as removed; their records and their places in the gang's lists stay as
  // they were.
  w.dead.insert(ACCOUNTANT);
  w.dead.insert(LAWYER);
  acc(w).week_time = 4;
  auto& l = *w.obj_mut(LAWYER).data.get<Class::Lawyer>();
  l.week_time = 3;
  const auto s = gw::staff_week(w, 0);
  EXPECT_EQ(s.has_accountant, 1);
  EXPECT_EQ(acc(w).week_time, 0u);  // the store keeps the removed record readable
  EXPECT_EQ(s.has_lawyer, 0);
  // The 3 is untouched because the lawyer's part is skipped as a whole, not just left out of the
  // count.
  EXPECT_EQ(w.obj(LAWYER).data.get<Class::Lawyer>()->week_time, 3u);
  // A live lawyer's jobs are cleared.
  World v = week_world();
  auto& lv = *v.obj_mut(LAWYER).data.get<Class::Lawyer>();
  lv.week_time = 3;
  lv.items.resize(2);
  lv.routes.resize(1);
  v.obj_mut(LAWYER).links.push_back(Link{"items", {0, 0, 0}, To{FREE}});
  v.obj_mut(LAWYER).links.push_back(Link{"routes_110.0", {0, 0, 0}, To{FREE}});
  v.obj_mut(LAWYER).links.push_back(Link{"routes_fc.0", {0, 0, 0}, To{FREE}});  // an accountant's name: kept
  EXPECT_EQ(gw::staff_week(v, 0).has_lawyer, 1);
  const auto& after = *v.obj(LAWYER).data.get<Class::Lawyer>();
  EXPECT_EQ(after.week_time, 0u);
  EXPECT_TRUE(after.items.empty());
  EXPECT_TRUE(after.routes.empty());
  ASSERT_EQ(v.obj(LAWYER).links.size(), 1u);
  EXPECT_EQ(v.obj(LAWYER).links[0].field, "routes_fc.0");
}

TEST(GangWeekUpdate, OfferedRecruits) {
  World w = week_world();
  // FREE is fine; POOL_A is in state 1; POOL_B's twin SQUAD_B (same game
  // id, searched first) is in state 1.
  auto& kids = w.obj_mut(GANG).children;
  // The old "any" list goes too, or the gang would have two lists of that name after the next
  // line.
  std::erase_if(kids, [](const ChildList& l) { return l.field == "any" || l.field == "hoods_a"; });
  kids.push_back(ChildList{"any", {FREE, POOL_A, POOL_B, FREE}});
  // The list was edited by hand, so the owner must be set to match it; the clearing of that owner
  // is checked at the end.
  w.obj_mut(POOL_B).owner = sim::world::object::Owner{GANG, "any"};
  actor(w, POOL_A).bits_24b = 1;
  actor(w, SQUAD_B).bits_24b = 1;
  // People are looked up by game id. SQUAD_B stands before POOL_B in row 15, so his state 1 is
  // what is found for POOL_B, whose own state would have let him stay.
  actor(w, SQUAD_B).game_id = actor(w, POOL_B).game_id;
  w.lists.rows[15] = {SQUAD_B, POOL_B, FREE};
  w.lists.rows[5] = {SQUAD_B, FREE};
  sim::gangs::takings::MemberWeekRecord record;
  const auto [dropped, handled] = gw::candidates_week(w, 0, record);
  EXPECT_EQ(dropped, 2u);
  // FREE is listed twice: four entries give three handled, and he is left in the list once.
  EXPECT_EQ(handled, 3u);
  const auto any = w.obj(GANG).child_list("any");
  EXPECT_EQ(std::vector<ObjId>(any.begin(), any.end()), std::vector<ObjId>{FREE});
  EXPECT_FALSE(w.obj(POOL_B).owner.has_value());  // his twin was gone: his owner is cleared
  EXPECT_EQ(w.lists.rows[5], std::vector<ObjId>{});  // the twin and FREE leave the free list
}

TEST(GangWeekUpdate, VehiclesWeekWalksTheLiveCarsAndDropsArrivalLinks) {
  World w = week_world();
  EXPECT_EQ(gw::vehicles_week(w, 0), (gw::VehicleCounts{}));
  EXPECT_TRUE(w.vehicle_places.empty());
  const ObjId a = w.add_object(Class::Plain, ObjData{}, sim::world::object::Owner{GANG, "vehicles"});
  const ObjId b = w.add_object(Class::Plain, ObjData{}, sim::world::object::Owner{GANG, "vehicles"});
  // Only the two "+0x28" links are to go; "x" is there to show that other links stay.
  w.obj_mut(a).links = {Link{"+0x28", {0, 0, 0}, To{FREE}}, Link{"+0x28", {1, 0, 0}, To{LED}}, Link{"x", {}, To{LED}}};
  w.obj_mut(b).links = {Link{"+0x28", {0, 0, 0}, To{FREE}}};
  w.dead.insert(b);
  // One live car and two dropped links. The removed car b is not walked, so its "+0x28" link is
  // still there afterwards.
  EXPECT_EQ(gw::vehicles_week(w, 0), (gw::VehicleCounts{1, 0, 2}));
  EXPECT_EQ(w.obj(a).links.size(), 1u);
  EXPECT_EQ(w.obj(b).links.size(), 1u);
  EXPECT_TRUE(w.vehicle_places.empty());
}

}  // namespace
