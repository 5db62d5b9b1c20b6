/*
 * Checks how a gang pays and disciplines its people, which businesses it closes, opens or visits,
 * and what bribe candidates cost. Rules with many branches run on a fake world of plain records,
 * where acts on people and tiles add lines to a log that the tests compare with the expected
 * order. Other tests run the same rules on a built world and read the changed objects back. Limits
 * are mostly pinned by neighbouring values on either side, so a changed comparison fails one named
 * row.
 */
#include "sim/ai/assets.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "ai_fx.hpp"
#include "sim/ai/assets_goal.hpp"
#include "sim/core/divergence.hpp"
#include "sim/map/map_size.hpp"
#include "sim/world/links.hpp"

namespace {

namespace as = sim::ai::assets;
namespace ag = sim::ai::assets_goal;
namespace city = formats::save::city;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;

// A wages world of plain records that logs every change.
struct FakeWages final : as::WagesWorld {
  std::optional<ObjId> lawyer_id, accountant_id;
  std::int32_t money = 0;
  std::uint8_t mood = 0;
  // Indexed without a bounds check, so a list number must stay below 5. The wage round pays lists
  // 0 to 3 and culls list 4 by skill; the skimming tests put their squad in list 1.
  std::array<std::vector<ObjId>, 5> lists;
  // Keyed by leader and sub-list number. Reading a missing key creates an empty list, so a test
  // fills in just the groups it needs.
  std::map<std::pair<ObjId, std::uint8_t>, std::vector<ObjId>> subs;
  std::map<ObjId, as::WageSnapshot> people;
  std::map<ObjId, std::uint32_t> skills;  // absent: no gang person
  std::pair<std::uint8_t, std::uint8_t> tile_answer{0, 0};
  bool kill_keeps = false;  // a killed member stays listed
  std::vector<std::string> log;

  std::optional<ObjId> accountant() override { return accountant_id; }
  std::optional<ObjId> lawyer() override { return lawyer_id; }
  std::int32_t allowance() override { return money; }
  // Leaves no log entry: tests read the money from the field, and a log compared whole holds acts
  // on people and tiles alone.
  void set_allowance(std::int32_t v) override { money = v; }
  std::uint8_t temper() override { return mood; }
  std::vector<ObjId> list(std::uint8_t k) override { return lists[k]; }
  std::vector<ObjId> sub(ObjId id, std::uint8_t k) override { return subs[{id, k}]; }
  // Hands out a copy, and a default record for an unknown id. Changes come back through or_flags,
  // set_paid and clear_150_bit0, which write to the stored record.
  as::WageSnapshot person(ObjId id) override { return people[id]; }
  std::pair<std::uint8_t, std::uint8_t> tile(std::uint16_t x, std::uint16_t y, ObjId) override {
    log.push_back("tile " + std::to_string(x) + "," + std::to_string(y));
    return tile_answer;
  }
  void tile_to_gang(std::uint16_t x, std::uint16_t y) override {
    log.push_back("to_gang " + std::to_string(x) + "," + std::to_string(y));
  }
  void kill(ObjId id) override {
    log.push_back("kill " + std::to_string(id));
    // Shortens list 4 while the cull is still working through it, so a walk that held on to old
    // positions would skip or repeat members.
    if (!kill_keeps) std::erase(lists[4], id);
  }
  // Lists and records stay as they are; a sacking shows in the log alone.
  void remove(ObjId id) override { log.push_back("sack " + std::to_string(id)); }
  void or_flags(ObjId id, std::uint32_t bits) override {
    people[id].flags |= bits;
    log.push_back("mark " + std::to_string(id));
  }
  void set_paid(ObjId id, std::int16_t v) override {
    people[id].wage_paid = v;
    log.push_back("paid " + std::to_string(id));
  }
  void clear_150_bit0(ObjId id) override {
    // Drops bit 0 and keeps the rest, so flags 3 become 2. The cast narrows the inverted mask to
    // 0xFE.
    people[id].squad_flags &= static_cast<std::uint8_t>(~1u);
    log.push_back("let_off " + std::to_string(id));
  }
  std::optional<std::uint32_t> skill_average(ObjId id) override {
    const auto it = skills.find(id);
    return it == skills.end() ? std::nullopt : std::optional(it->second);
  }
};

as::WageSnapshot wage(std::int16_t paid, std::int16_t demanded, std::int16_t suspicion = 0) {
  as::WageSnapshot s;
  s.wage_paid = paid;
  s.wage_demanded = demanded;
  s.suspicion = suspicion;
  return s;
}

TEST(GangWages, PayRule) {
  struct Row {
    const char* name;
    std::int32_t allowance;
    std::int16_t paid, demanded;
    std::int32_t want_allowance;
    std::int16_t want_paid;
  };
  // The difference, demanded less paid, must be strictly below the allowance: 100 against 100 is
  // refused, 99 leaves 1. A lower demand gives money back, so 20 - 30 = -10 turns 0 into 10. In
  // the last row -10 is compared directly and accepted, although taking it from INT_MAX - 5 wraps
  // the new allowance to INT_MIN + 4; testing the sign of that result instead would refuse the
  // pay.
  const std::vector<Row> rows = {
      {"difference equal to the allowance", 100, 0, 100, 100, 0},
      {"one below", 100, 0, 99, 1, 99},
      {"demand fallen below the pay", 0, 30, 20, 10, 20},
      {"negative allowance", -5, 10, 10, -5, 10},
      {"no wrap near the top", INT_MAX - 5, 10, 0, INT_MIN + 4, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FakeWages f;
    f.money = r.allowance;
    f.people[7] = wage(r.paid, r.demanded);
    as::pay(f, 7);
    EXPECT_EQ(f.money, r.want_allowance);
    EXPECT_EQ(f.people[7].wage_paid, r.want_paid);
  }
}

TEST(GangWages, SkimmingActs) {
  EXPECT_EQ(as::skim_percent(50, 200), 25);
  // -6100 / 200 is -30.5 and the quotient is cut toward zero, not down to -31.
  EXPECT_EQ(as::skim_percent(-61, 200), -30);
  // The one quotient that overflows: 2^29 x 100 wraps to INT_MIN, over -1.
  EXPECT_EQ(as::skim_percent(536870912, -1), INT_MIN);
  struct Row {
    std::uint8_t temper;
    std::uint32_t kept;  // of takings 200
    const char* want;    // the first act after the pay, "" for none
  };
  // With takings of 200 the percentage is half of what was kept. Temper 0 tolerates 20 percent,
  // lets off at 25 and 30, and sacks at 31. Temper 1 tolerates 10, lets off at 11, sacks at 21 and
  // kills at 31. Temper 2 kills even at 0 percent, while 3 and 9 do nothing. The value 61 matters
  // because 30.5 is cut to 30 and still counts as a let-off.
  const std::vector<Row> rows = {
      {0, 20, ""},        {0, 40, ""},          {0, 50, "let_off 5"}, {0, 61, "let_off 5"}, {0, 62, "sack 5"},
      {1, 20, ""},        {1, 22, "let_off 5"}, {1, 42, "sack 5"},    {1, 62, "kill 5"},    {2, 0, "kill 5"},
      {2, 100, "kill 5"}, {3, 100, ""},         {9, 0, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.temper) + " kept " + std::to_string(r.kept));
    FakeWages f;
    f.mood = r.temper;
    // Must be above 0: a wage difference of 0 is paid only when it is below the allowance, and the
    // test relies on that payment being the first log entry.
    f.money = 10;
    f.lists[1] = {5};
    auto s = wage(0, 0);
    s.squad = true;
    // Bit 1 asks for the skimming check; bit 0 is the one a let-off clears.
    s.squad_flags = 3;
    s.takings_total = 200;
    s.skimmed = static_cast<std::int32_t>(r.kept);
    s.home_x = 12;
    s.home_y = 3;
    f.people[5] = s;
    as::wages(f);
    const std::vector<std::string> acts(f.log.begin() + 1, f.log.end());  // after "paid 5"
    if (std::string(r.want).empty()) {
      EXPECT_TRUE(acts.empty());
    } else {
      ASSERT_FALSE(acts.empty());
      EXPECT_EQ(acts.front(), r.want);
    }
  }
}

TEST(GangWages, LettingOffHandsTheBuildingOnOnlyWhenHeld) {
  struct Row {
    std::pair<std::uint8_t, std::uint8_t> tile;
    bool passes;
  };
  // The building passes when the first member is 1 to 11 and the second is exactly 1. Each failing
  // row breaks one of the two conditions and keeps the other valid.
  for (const Row& r : std::vector<Row>{{{1, 1}, true}, {{11, 1}, true}, {{12, 1}, false}, {{0, 1}, false},
                                       {{5, 0}, false}, {{5, 2}, false}}) {
    SCOPED_TRACE(std::to_string(r.tile.first) + "/" + std::to_string(r.tile.second));
    FakeWages f;
    f.lists[1] = {5};
    auto s = wage(0, 0);
    s.squad = true;
    s.squad_flags = 3;
    s.takings_total = 200;
    // 50 of 200 is 25 percent, which temper 0 answers with a let-off, the act that leads to the
    // tile lookup.
    s.skimmed = 50;
    s.home_x = 12;
    s.home_y = 3;
    f.people[5] = s;
    f.tile_answer = r.tile;
    as::wages(f);
    EXPECT_EQ(f.people[5].squad_flags, 2);  // the tested bit stays
    EXPECT_EQ(std::ranges::count(f.log, std::string("to_gang 12,3")), r.passes ? 1 : 0);
  }
  // Without the check bit, or with no takings, a squad is only paid.
  for (const auto& [bits, takings] : std::vector<std::pair<std::uint8_t, std::int32_t>>{{1, 200}, {3, 0}}) {
    FakeWages f;
    // Temper 2 kills at any percentage tried above, so a log with the payment alone shows that the
    // check was skipped altogether. With takings of 0 it has to be, since the percentage divides
    // by them.
    f.mood = 2;
    f.lists[1] = {5};
    auto s = wage(0, 10);
    s.squad = true;
    s.squad_flags = bits;
    s.takings_total = takings;
    f.money = 100;
    f.people[5] = s;
    as::wages(f);
    EXPECT_EQ(f.log, std::vector<std::string>{"paid 5"});
  }
}

TEST(GangWages, OrderMarksAndStaff) {
  FakeWages f;
  f.money = 1000;
  f.lawyer_id = 1;
  f.accountant_id = 2;
  f.people[1] = wage(0, 10);
  // Being held costs the lawyer the job instead of earning a wage, whereas the same flag on hood
  // 11 changes nothing.
  f.people[1].flags = as::HELD;
  f.people[2] = wage(0, 10);
  f.lists[0] = {10, 11};
  f.people[10] = wage(0, 10, 160);
  f.people[11] = wage(0, 10, 161);
  f.people[11].flags = as::HELD;  // held hoods are paid as usual
  f.lists[2] = {20};
  f.lists[3] = {30};
  f.people[20] = wage(0, 1, 200);
  f.people[30] = wage(0, 1);
  // Sub-lists nest: 21 leads 22, and both come before 23 and 24 from the later sub-lists of 20.
  f.subs[{20, 0}] = {21};
  f.people[21] = wage(0, 1, 300);
  f.subs[{21, 1}] = {22};
  f.subs[{20, 1}] = {23};
  f.subs[{20, 2}] = {24};
  f.subs[{30, 1}] = {31};
  f.lists[4] = {40};
  // An average of 32 is just enough to stay; 31 is culled in the next test.
  f.skills[40] = 32;
  as::wages(f);
  // Staff come first, then lists 0, 2 and 3, with a suspicion mark straight after that person's
  // pay. At temper 0 the mark needs more than 160, so 10 stays unmarked and 11 is marked.
  const std::vector<std::string> want = {"sack 1",  "paid 2",  "paid 10", "paid 11", "mark 11", "paid 20",
                                         "mark 20", "paid 21", "mark 21", "paid 22", "paid 23", "paid 24",
                                         "paid 30", "paid 31"};
  EXPECT_EQ(f.log, want);
  // The accountant and two hoods take 10 each, and 20, 21 and 30 take 1 each. The others demand
  // nothing: they are logged as paid but cost nothing.
  EXPECT_EQ(f.money, 1000 - 3 * 10 - 3 * 1);
  // Temper 2 raises the threshold to 200.
  FakeWages g;
  // The allowance is still 0, so the strict pay rule refuses even a difference of 0; marking
  // therefore does not depend on being paid.
  g.mood = 2;
  g.lists[0] = {10, 11};
  g.people[10] = wage(0, 0, 200);
  g.people[11] = wage(0, 0, 201);
  as::wages(g);
  EXPECT_EQ(std::ranges::count(g.log, std::string("mark 10")), 0);
  EXPECT_EQ(std::ranges::count(g.log, std::string("mark 11")), 1);
}

TEST(GangWages, CullingWalkRestartsAndEnds) {
  FakeWages f;
  f.lists[4] = {1, 2, 3, 4};
  // Member 1 is kept at 40, 3 falls one short of 32, and 4 has no average at all, which counts as
  // failing.
  f.skills = {{1, 40}, {2, 20}, {3, 31}};  // 4 is no gang person
  as::wages(f);
  EXPECT_EQ(f.log, (std::vector<std::string>{"kill 2", "kill 3", "kill 4"}));
  EXPECT_EQ(f.lists[4], std::vector<ObjId>{1});
  // A killed member that stays listed is killed once and the walk ends.
  FakeWages k;
  k.kill_keeps = true;
  k.lists[4] = {1, 2, 3};
  k.skills = {{1, 40}, {2, 20}, {3, 10}};
  // The counter belongs to no world object and may already hold counts from earlier tests, so the
  // check uses the increase: one for each of the two killed members still listed.
  const auto before = sim::core::divergence::count("culled hood stays listed");
  as::wages(k);
  EXPECT_EQ(k.log, (std::vector<std::string>{"kill 2", "kill 3"}));
  EXPECT_EQ(sim::core::divergence::count("culled hood stays listed"), before + 2);
}

TEST(GangWages, OnTheWorld) {
  ai_fx::Gangs f;
  f.gang().allowance = 500;
  // A weak hood in "hoods_b": ten skills summing to 330 and intelligence 10 average 30.
  auto weak = plans_fx::hood_at(960, 7, 7);
  weak.skills = {33, 33, 33, 33, 33, 33, 33, 33, 33, 33};
  weak.base.intelligence = 10;
  const ObjId w1 = f.w.add_object(Class::Hood, ObjData(weak), Owner{f.ids.gang, "hoods_b"});
  auto strong = weak;
  // Swapping one 33 for 55 lifts the average from 30 to 32, enough to survive the cull.
  strong.skills[0] = 55;  // (352 + 2) / 11 = 32
  const ObjId w2 = f.w.add_object(Class::Hood, ObjData(strong), Owner{f.ids.gang, "hoods_b"});
  auto* h = f.w.obj_mut(f.pool[0]).data.part<formats::save::objects::person::HoodBase>();
  h->wage_paid = 0;
  h->wage_demanded = 120;
  // Above the 160 limit of temper 0 but below the 200 of temper 2, so the expected mark also
  // depends on the fixture's temper.
  h->suspicion = 170;
  // A squad let off at home (12, 7), a building it controls, which passes to the gang.
  formats::save::objects::person::Type1C sq;
  sq.base = plans_fx::hood_at(980, 12, 7);
  sq.base.base.base.base.base.spot_x = 12;
  sq.base.base.base.base.base.spot_y = 7;
  sq.squad_flags = 3;
  sq.takings_total = 200;
  sq.skimmed = 50;
  const ObjId squad = f.w.add_object(Class::Gangster, ObjData(sq), Owner{f.ids.gang, "t1c"});
  plans_fx::tile(f.w, 12, 7).base.own_kind = 5;
  sim::world::TileLink link;
  // Tile (12, 7) lies in block (2, 1), index 1 x 4 + 2 = 6 in a city 4 blocks wide. Inside the
  // block it is at (2, 2), index 2 x 5 + 2 = 12. The lookup after the round uses the same pair.
  link.block = 1 * 4 + 2;
  link.tile = 2 * 5 + 2;
  link.controller = sim::world::object::To{squad};
  f.w.tile_links.push_link(link);
  f.w.reindex();
  const auto rng = f.w.rng.state;
  as::wages_world(f.w, 0);
  EXPECT_EQ(f.w.rng.state, rng);  // no draws
  EXPECT_EQ(f.w.tile_links.find(6, 12)->controller.to(), std::optional<ObjId>(f.ids.gang));
  EXPECT_EQ(f.w.obj(squad).data.get<Class::Gangster>()->squad_flags, 2);
  EXPECT_EQ(ai_fx::list(f.w, f.ids.gang, "hoods_b"), std::vector<ObjId>{w2});
  (void)w1;
  // Looked up again after the round instead of reusing h, which was fetched before further objects
  // were added.
  const auto* paid = f.w.obj(f.pool[0]).data.part<formats::save::objects::person::HoodBase>();
  EXPECT_EQ(paid->wage_paid, 120);
  EXPECT_NE(paid->flags & as::SUSPECT, 0u);
}

// ---- the business run ----

ag::RunBusiness biz(std::int32_t status, bool running, std::uint32_t pos, std::uint8_t kind = 0, bool own = false) {
  // Bit 0x100 of the second field is what marks a business as running.
  return {status, static_cast<std::uint16_t>(running ? 0x100 : 0), pos, kind, own};
}

TEST(BusinessRun, Decisions) {
  const std::vector<ag::RunBusiness> legal = {biz(-1, true, 1), biz(-1, false, 2), biz(0, false, 3),
                                              biz(5, true, 4, 0, true), biz(5, true, 5)};
  const std::vector<ag::RunBusiness> illegal = {biz(-9, true, 6, 10), biz(0, false, 7, 10), biz(-9, true, 8, 3),
                                                biz(-9, false, 9, 3), biz(1, false, 10, 3), biz(1, false, 10, 3)};
  // A negative status closes a running business and leaves a stopped one alone. Zero or more opens
  // a stopped one and visits it; a running one is visited only when it is the gang's own. Kind 10
  // in the second list is passed over whatever its status.
  const auto acts = ag::run_businesses(legal, illegal);
  // A reference is the list, 0 legal or 1 illegal, and the index in it; visits carry positions,
  // and the repeated position 10 stays in twice.
  EXPECT_EQ(acts.close, (std::vector<ag::RunRef>{{0, 0}, {1, 2}}));
  EXPECT_EQ(acts.open, (std::vector<ag::RunRef>{{0, 2}, {1, 4}, {1, 5}}));
  EXPECT_EQ(acts.visit, (std::vector<std::uint32_t>{3, 4, 10, 10}));
}

using ai_fx::Biz;

TEST(BusinessRun, ProfitEstimate) {
  // P = -40 x table[2 + 4] = -520; -520 x 63 / 6300 = -5 (toward zero).
  Biz b;
  EXPECT_EQ(as::illegal_profit_estimate(b.f.w, b.block(), 12), (as::Estimate{-5, true, b.squad}));
  // Closing a running losing business: takings_total lowered, the word cut, the
  // squad's bit 1 cleared, the tile left without a controller (no employer).
  const auto rng = b.f.w.rng.state;
  EXPECT_TRUE(as::run_businesses_world(b.f.w, 0).empty());
  EXPECT_EQ(b.f.w.rng.state, rng);  // no draws
  // The estimate of -5 is added to the starting 1000.
  EXPECT_EQ(b.sq().takings_total, 995u);
  EXPECT_EQ(b.word(), 0x0000);
  EXPECT_EQ(b.sq().squad_flags, 2);
  EXPECT_FALSE(b.f.w.tile_links.find(b.block(), 12)->controller.to().has_value());

  // No skill in business and organisation: 0; no second market value: nothing found.
  Biz s;
  s.f.w.obj_mut(s.squad).data.get<Class::Gangster>()->base.skills = {};
  EXPECT_EQ(as::illegal_profit_estimate(s.f.w, s.block(), 12), (as::Estimate{0, true, s.squad}));
  // The skills are still empty, so the value is 0 in both checks and the flag alone tells the two
  // cases apart.
  s.f.w.game.economy.businesses[3].held = 0;
  EXPECT_EQ(as::illegal_profit_estimate(s.f.w, s.block(), 12), (as::Estimate{0, false, s.squad}));

  // The gang itself controls the tile: 0, not closing, visited as its own.
  Biz g;
  g.f.w.tile_links.find_mut(g.block(), 12)->controller = sim::world::object::To{g.f.ids.gang};
  EXPECT_EQ(as::illegal_profit_estimate(g.f.w, g.block(), 12), (as::Estimate{0, false, g.f.ids.gang}));
  // Both 7s are packed into one number, x in the low 16 bits and y in the high ones.
  EXPECT_EQ(as::run_businesses_world(g.f.w, 0), std::vector<std::uint32_t>{7 | 7u << 16});
  EXPECT_EQ(g.word(), 0x1100);

  // Type 10 is not estimated and never touched; a business listed twice is
  // visited twice once it is open.
  Biz t(10);
  t.f.w.gang_slots[0].tiles.tiles_1fc = {{7, 7}, {7, 7}, {40, 7}};
  EXPECT_TRUE(as::run_businesses_world(t.f.w, 0).empty());
  EXPECT_EQ(t.sq().takings_total, 1000u);
  EXPECT_EQ(t.word(), 0x1100);
}

TEST(BusinessRun, LargeCityDividesTheMarketPosition) {
  struct Row {
    std::uint32_t w, h;
    bool fl2;
    std::int32_t want;  // -40 x table[m + 4] x 63 / 6300
  };
  // The formula comes to -0.4 times the table value: 13 gives -5.2, cut to -5, and -4 needs a
  // smaller entry. The flag and the larger city must come together, as either one alone still
  // gives -5.
  for (const Row& r : std::vector<Row>{{64, 40, true, -4}, {64, 40, false, -5}, {40, 32, true, -5}}) {
    SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
    // Must exist before the estimate is taken, and is destroyed at the end of each row so that the
    // next row can force its own value.
    sim::core::EnvCell::Force force(sim::map::map_size::FL2, r.fl2);
    Biz b;
    b.f.w.game.city.width = r.w;  // the block index stays that of the 4-wide city
    b.f.w.game.city.height = r.h;
    EXPECT_EQ(as::illegal_profit_estimate(b.f.w, b.block(), 12).value, r.want);
  }
}

TEST(BribeCandidates, ListsAndPrices) {
  ai_fx::Gangs f;
  formats::save::objects::person::Type23 group;
  group.pos = {12, 13, 4, 5};
  group.base.base.base.base.hostility[0] = 200;
  group.base.base.base.base.fear[0] = 51;  // 128 + floor(149 / 2) = 202
  const ObjId g = f.w.add_object(Class::DockGroup, ObjData(group));
  formats::save::objects::person::Type18 one;
  one.pos_70 = {3, 4, 0, 0};
  one.base.base.base.hostility[0] = 0;
  one.base.base.base.fear[0] = 3;  // 128 + floor(-3 / 2) = 126
  const ObjId p = f.w.add_object(Class::CityPerson, ObjData(one));
  const ObjId dead = f.w.add_object(Class::CityPerson, ObjData(one));
  f.w.dead.insert(dead);
  // Row 3 yields the group once per listing and ignores the person; row 0 yields the person once
  // despite two listings and ignores the dead one and the group.
  f.w.lists.rows[3] = {g, g, p};
  f.w.lists.rows[0] = {p, p, dead, g};
  f.w.tables.constants.items[114] = 10;
  f.w.tables.constants.items[115] = 255;
  f.w.tables.constants.items[116] = 1000;
  f.w.tables.constants.items[117] = 510;
  const auto got = as::assets_people(f.w, 0);
  ASSERT_EQ(got.size(), 3u);
  // The price is a base plus the attitude times a rate over 255: 1000 + 202 x 510 / 255 for the
  // group, 10 + 126 x 255 / 255 for the person. The types 35 and 24 are hexadecimal 23 and 18.
  EXPECT_EQ(got[0], (sim::ai::routines::AssetsPerson{g, 1000 + 202 * 2, 12, 13, 4, 5, 35, 200}));
  EXPECT_EQ(got[1], got[0]);
  EXPECT_EQ(got[2], (sim::ai::routines::AssetsPerson{p, 10 + 126, 3, 4, 0, 0, 24, 0}));
  // Slot 8 and above: attitude 128, hostility 0.
  for (const auto& c : as::assets_people(f.w, 8))
    EXPECT_EQ(c.price, c.type == 35 ? 1000 + 256 : 10 + 128);
}

}  // namespace
