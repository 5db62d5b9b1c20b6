#include "sim/plans/checks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "base/text.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/plans/protection.hpp"
#include "sim/plans/store.hpp"
#include "sim/plans/week_copies.hpp"
#include "sim/economy/goods_delivery.hpp"
#include "sim/world/game_fields.hpp"

namespace {

using namespace sim::plans;
using namespace sim::plans::checks;
using plans_fx::card;
using plans_fx::draws_between;
using plans_fx::plan_links;
using store::OrderCard;
using StringList = std::vector<std::string>;

namespace gd = sim::economy::goods_delivery;
using Stocks = std::array<std::uint16_t, 3>;

// The export tile (12, 2) becomes a building with 250 of each goods kind;
// the export points 35 and 36 lie at the given tiles.
void stock_export_tile(plans_fx::World& w, sim::world::game_fields::Location first,
                       sim::world::game_fields::Location second) {
  auto& t = plans_fx::tile(w, 12, 2);
  formats::save::city::body::Kind6 body;
  for (std::size_t k = 0; k < 3; ++k) body.stocks[k] = 250;
  t.kind = 6;
  t.body = body;
  auto places = sim::world::game_fields::locations(w.game);
  places[35] = first;
  places[36] = second;
}
Stocks export_stocks(plans_fx::World& w) {
  const auto& stocks = std::get<formats::save::city::body::Kind6>(plans_fx::tile(w, 12, 2).body).stocks;
  return Stocks{stocks[0], stocks[1], stocks[2]};
}
// Both export points off the map: an export takes its crates and plans no load.
void stock_export_tile(plans_fx::World& w) {
  sim::world::game_fields::Location off_map;
  off_map.a = 300, off_map.b = 2;
  sim::world::game_fields::Location further = off_map;
  further.a = 400;
  stock_export_tile(w, off_map, further);
}

// The small world with plans: A holds a grouped bomb plan, a two-man
// collect area, a plain plan, an extort area and an export; B a purchase.
struct Fx {
  plans_fx::Ids ids;
  plans_fx::World w = plans_fx::world(&ids);
  std::uint16_t serial = 900;

  Fx() {
    OrderCard bomb = card(25, 6, 6);
    bomb.target_person = ids.rival;
    bomb.group_object = ids.hoods[0];
    add(ids.lt_a, bomb);
    OrderCard collect = card(7, -1, -1, 2);
    collect.area = block_area(std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}});
    add(ids.lt_a, collect);
    store::set_plan_link(w, ids.lt_a, "plans_a.+0x6C", 1, ids.car);
    add(ids.lt_a, card(2, 11, 11));
    OrderCard extort = card(18);
    extort.area = tile_area(std::vector<Cell>{{15, 0}, {16, 0}, {15, 4}});
    add(ids.lt_a, extort);
    add(ids.lt_a, card(31, 12, 2));
    OrderCard buy = card(6, 12, 12);
    buy.money = 200;
    add(ids.lt_b, buy);
    store::set_plan_link(w, ids.lt_a, "slots.+0", 0, ids.hoods[1]);
    serial = 900;
  }
  void add(ObjId lt, const OrderCard& c) { store::add_plan(w, lt, c, serial); }
};

struct Row {
  const char* name;
  std::function<void(Fx&)> op;
  int serial_delta;
  int draws;
  std::uint32_t state;
  StringList links;  // of lieutenant A
};

// Every operation on the small world: the serial numbers it takes, its
// draws, the generator after it and A's plan and slot links. A's check
// splits the collect order into one scratch plan (two serial numbers); its
// draws are the street searches of the extort and collect ends (two each)
// and the sorts.
TEST(PlanOperations, SerialDrawsGeneratorAndLinks) {
  const plans_fx::Ids ids = [] {
    plans_fx::Ids i;
    plans_fx::world(&i);
    return i;
  }();
  auto to = [](ObjId id) { return "->" + std::to_string(id); };
  const std::string rival = to(ids.rival), hood = to(ids.hoods[0]), car = to(ids.car), slot = to(ids.hoods[1]);
  const StringList start{"plans_a.head@0" + rival, "plans_a.+0x58@0" + hood, "plans_a.+0x6C@1" + car,
                         "slots.+0@0" + slot};
  // After a check: the group's car on the bomb plan; the expanded collect
  // plan is not in the checking order and keeps its car.
  const StringList checked{"plans_a.head@0" + rival, "plans_a.+0x58@0" + hood, "slots.+0@0" + slot,
                           "plans_a.+0x6C@0" + car, "plans_a.+0x6C@1" + car};
  const StringList copied{"slots.+0@0" + slot, "plans_b.head@0" + rival, "plans_b.+0x58@0" + hood,
                          "plans_b.+0x6C@1" + car};
  constexpr std::uint32_t AFTER_CHECK = 3999531325u;
  const Row rows[] = {
      {"add_plan", [](Fx& f) { store::add_plan(f.w, f.ids.lt_a, card(12, 3, 3), f.serial); }, 2, 0, 12345, start},
      {"add_plan with a serial pair",
       [](Fx& f) {
         OrderCard c = card(12, 3, 3);
         c.serials = std::pair<std::uint16_t, std::uint16_t>{1, 2};
         c.target_person = f.ids.rival;
         store::add_plan(f.w, f.ids.lt_a, c, f.serial);
       },
       1, 0, 12345,
       [&] {
         StringList l = start;
         l.push_back("plans_a.head@5" + rival);
         return l;
       }()},
      {"remove_plan", [](Fx& f) { store::remove_plan(f.w, f.ids.lt_a, 0); }, 0, 0, 12345,
       StringList{"plans_a.+0x6C@0" + car, "slots.+0@0" + slot}},
      {"run_check", [](Fx& f) { run_check(f.w, f.ids.gang, f.ids.lt_a, f.serial); }, 2, 52, AFTER_CHECK, checked},
      {"run_check of B", [](Fx& f) { run_check(f.w, f.ids.gang, f.ids.lt_b, f.serial); }, 0, 0, 12345, start},
      {"recheck_plans_first", [](Fx& f) { recheck_plans_first(f.w, f.ids.gang, f.ids.lt_a, f.serial); }, 2, 52,
       AFTER_CHECK, checked},
      {"make_week_copies", [](Fx& f) { week_copies::make_week_copies(f.w, f.ids.lt_a); }, 0, 0, 12345, copied},
      {"remove_week_copy",
       [](Fx& f) {
         week_copies::make_week_copies(f.w, f.ids.lt_a);
         store::remove_week_copy(f.w, f.ids.lt_a, 0);
       },
       0, 0, 12345, StringList{"slots.+0@0" + slot, "plans_b.+0x6C@0" + car}},
      // The split copy's part is filed at the end, the copy removed, and the
      // bomb plan's copy moves to its place in the checking order (ids 4, 3, 2, 0, then the part).
      {"check_lieutenant_layout",
       [](Fx& f) {
         week_copies::make_week_copies(f.w, f.ids.lt_a);
         check_lieutenant_layout(f.w, f.ids.gang, f.ids.lt_a, f.serial);
       },
       2, 52, AFTER_CHECK,
       StringList{"slots.+0@0" + slot, "plans_b.head@3" + rival, "plans_b.+0x58@3" + hood,
                  "plans_b.+0x6C@3" + car}},
      // The extort copy's end: two draws onto the pavement, two more from its door step.
      {"week_gather_pos",
       [](Fx& f) {
         week_copies::make_week_copies(f.w, f.ids.lt_a);
         week_copies::week_gather_pos(f.w, f.ids.lt_a, 3);
       },
       0, 4, 1449997005u, copied},
      // The extort area lies in one block: one try, which passes.
      {"shrink_plan", [](Fx& f) { shrink_plan(f.w, f.ids.gang, f.ids.lt_a, 3, Pos::centre(7, 7), f.serial); }, 2,
       52, AFTER_CHECK, checked},
      // One try and the final check: two checks of the stored plans.
      {"ai_shrink_retry",
       [](Fx& f) {
         BitGrid area = block_area(std::vector<Cell>{{3, 0}});
         ai_shrink_retry(f.w, f.ids.gang, f.ids.lt_a, 18, area, Pos::centre(7, 7), f.serial);
       },
       4, 104, plans_fx::after_draws(12345, 104), checked},
  };
  StringList exported;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fx f;
    stock_export_tile(f.w);
    const auto before = f.w.rng;
    const std::uint16_t serial = f.serial;
    row.op(f);
    EXPECT_EQ(static_cast<std::uint16_t>(f.serial - serial), row.serial_delta);
    EXPECT_EQ(draws_between(before, f.w.rng), row.draws);
    EXPECT_EQ(f.w.rng.state, row.state);
    EXPECT_EQ(plan_links(f.w, f.ids.lt_a), row.links);
    const Stocks left = export_stocks(f.w);
    if (left != Stocks{250, 250, 250}) {
      exported.push_back(row.name);
      EXPECT_EQ(left, (Stocks{50, 50, 50}));  // the crates of all three goods kinds
    }
    EXPECT_TRUE(f.w.gang_slots[0].deliveries.empty());
  }
  // Only the layout check plans exports.
  EXPECT_EQ(exported, StringList{"check_lieutenant_layout"});
}

TEST(CheckErrors, CodesAndBack) {
  struct Case {
    std::int32_t code;
    CheckError::Kind kind;
  };
  for (Case c : {Case{-1, CheckError::Kind::Time}, {-2, CheckError::Kind::Men}, {-4, CheckError::Kind::Person},
                 {-6, CheckError::Kind::Bombs}, {-7, CheckError::Kind::Money}, {-12, CheckError::Kind::Weapons},
                 {-3, CheckError::Kind::Other}, {-10, CheckError::Kind::Other}}) {
    const CheckResult r = check_result(c.code);
    ASSERT_FALSE(r) << c.code;
    EXPECT_EQ(r.error().kind, c.kind) << c.code;
    EXPECT_EQ(check_code(r), c.code);
  }
  EXPECT_EQ(check_result(0), CheckResult{0});
  EXPECT_EQ(check_result(4000), CheckResult{4000});
}

// A with plans that pass on their own: a plain order and a bomb.
struct Small {
  plans_fx::Ids ids;
  plans_fx::World w = plans_fx::world(&ids);
  std::uint16_t serial = 10;
  std::int32_t add(const OrderCard& c) { return store::add_plan(w, ids.lt_a, c, serial).id; }
  std::vector<std::int32_t> ids_of_a() const {
    std::vector<std::int32_t> out;
    for (const auto& p : store::t1f(w, ids.lt_a).plans_a) out.push_back(static_cast<std::int32_t>(p.plan_id));
    return out;
  }
};

TEST(Rechecks, AnEmptyListPassesAtOnce) {
  Small s;
  const auto before = s.w.rng;
  EXPECT_EQ(check_lieutenant(s.w, s.ids.gang, s.ids.lt_a, s.serial), CheckResult{0});
  EXPECT_EQ(recheck_plans_first(s.w, s.ids.gang, s.ids.lt_a, s.serial), (std::pair{0, 0}));
  EXPECT_EQ(s.w.rng, before);
  EXPECT_EQ(store::t1f(s.w, s.ids.lt_a).slots.size(), 0u);  // the slots went to the dropped layout
}

TEST(Rechecks, TheNewestPlanGoesUntilTheRestPass) {
  Small s;
  s.add(card(2, 11, 11));
  OrderCard buy = card(6, 12, 12);
  buy.money = 900;  // with B's nothing, 900 of the 1000 in cash
  s.add(buy);
  buy.money = 200;
  const std::int32_t newest = s.add(buy);
  const Checked failing = check_lieutenant_at(s.w, s.ids.gang, s.ids.lt_a, s.serial);
  EXPECT_EQ(failing.result, std::unexpected(CheckError{CheckError::Kind::Money}));
  EXPECT_EQ(failing.spot, Pos::centre(7, 7));
  const auto [first, final_code] = recheck_plans_first(s.w, s.ids.gang, s.ids.lt_a, s.serial);
  EXPECT_EQ(first, -7);
  EXPECT_GE(final_code, 0);
  EXPECT_EQ(s.ids_of_a(), (std::vector<std::int32_t>{newest - 2, newest - 1}));
  EXPECT_EQ(store::t1f(s.w, s.ids.lt_a).money_own, 900u);  // the money his plans commit
}

TEST(Rechecks, PlansOfAGroupThatLeftTheCrewGoTogether) {
  Small s;
  const std::int32_t kept = s.add(card(2, 11, 11));
  for (std::int16_t x : {6, 8}) {
    OrderCard c = card(25, x, 6);
    c.group_object = s.ids.hoods[2];  // B's man
    s.add(c);
  }
  EXPECT_EQ(check_lieutenant(s.w, s.ids.gang, s.ids.lt_a, s.serial),
            std::unexpected(CheckError{CheckError::Kind::Person}));
  EXPECT_EQ(recheck_plans_first(s.w, s.ids.gang, s.ids.lt_a, s.serial).first, -4);
  EXPECT_EQ(s.ids_of_a(), std::vector<std::int32_t>{kept});
  EXPECT_TRUE(plan_links(s.w, s.ids.lt_a).empty());
}

// The export on the map takes two crates of each goods kind from its tile
// towards the nearer export point, one load each, and a truck for each load.
TEST(LayoutCheck, ExportsOnTheMapOnly) {
  Small s;
  sim::world::game_fields::Location near, far;
  near.a = 2, near.b = 2;
  far.a = 400, far.b = 2;
  stock_export_tile(s.w, near, far);
  s.add(card(31, 12, 2));
  s.add(card(31, 300, 2));
  week_copies::make_week_copies(s.w, s.ids.lt_a);
  const std::size_t objects = s.w.objects.size();
  const LayoutResult r = check_lieutenant_layout(s.w, s.ids.gang, s.ids.lt_a, s.serial);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(export_stocks(s.w), (Stocks{50, 50, 50}));
  const auto& loads = s.w.gang_slots[0].deliveries;
  ASSERT_EQ(loads.size(), 3u);
  ASSERT_EQ(s.w.objects.size(), objects + 3);
  for (std::uint8_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(int(k));
    EXPECT_EQ(loads[k].coords, (std::array<std::uint16_t, 4>{12, 2, 2, 2}));
    EXPECT_EQ(loads[k].flags, k | gd::EXPORT);
    EXPECT_EQ(loads[k].amount, 2);
    EXPECT_EQ(loads[k].vehicle, objects + k);
    EXPECT_EQ(s.w.obj(loads[k].vehicle).cls, sim::world::object::Class::Truck);
  }
  // A lieutenant of a gang number beyond the slots plans none and makes no trucks.
  Small beyond;
  stock_export_tile(beyond.w, near, far);
  beyond.add(card(31, 12, 2));
  week_copies::make_week_copies(beyond.w, beyond.ids.lt_a);
  store::t1f_mut(beyond.w, beyond.ids.lt_a).base.base.base.flags = 0x1F;
  const std::size_t before = beyond.w.objects.size();
  check_lieutenant_layout(beyond.w, beyond.ids.gang, beyond.ids.lt_a, beyond.serial);
  EXPECT_EQ(export_stocks(beyond.w), (Stocks{250, 250, 250}));
  EXPECT_TRUE(beyond.w.gang_slots[0].deliveries.empty());
  EXPECT_EQ(beyond.w.objects.size(), before);
}

TEST(LayoutCheck, ASplitWeekCopyIsReplacedByItsParts) {
  Small s;
  OrderCard collect = card(7, -1, -1, 2);
  std::vector<Cell> row;
  for (std::int32_t x = 0; x < 12; ++x) row.emplace_back(x, 0);
  collect.area = block_area(row);
  collect.target_person = s.ids.rival;
  collect.flags = sim::world::order_flags::PUBLIC;
  const std::int32_t id = s.add(collect);
  week_copies::make_week_copies(s.w, s.ids.lt_a);
  const std::uint16_t serial = s.serial;
  const LayoutResult r = check_lieutenant_layout(s.w, s.ids.gang, s.ids.lt_a, s.serial);
  EXPECT_EQ(static_cast<std::uint16_t>(s.serial - serial), 4);  // two parts
  ASSERT_EQ(r.arena.plans.size(), 3u);
  const auto& copies = store::t1f(s.w, s.ids.lt_a).plans_b;
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].plan_id, static_cast<std::uint32_t>(r.arena.plans[r.layout.order[0]].id));
  EXPECT_EQ(copies[1].plan_id, static_cast<std::uint32_t>(r.arena.plans[r.layout.order[1]].id));
  std::int32_t cells = 0;
  for (const auto& c : copies) {
    EXPECT_GT(c.plan_id, static_cast<std::uint32_t>(id));
    EXPECT_EQ(c.head.men, 1);
    EXPECT_EQ(c.head.order_type, 7);
    EXPECT_GT(gcount(c.head.grid_28), 0);
    cells += gcount(c.head.grid_28);
  }
  EXPECT_EQ(cells, 12);
  EXPECT_EQ(static_cast<std::uint16_t>(copies[1].head.serial), static_cast<std::uint16_t>(serial + 3));
  const std::string rival = "->" + std::to_string(s.ids.rival);
  EXPECT_EQ(plan_links(s.w, s.ids.lt_a), (StringList{"plans_a.head@0" + rival, "plans_b.head@0" + rival,
                                                     "plans_b.head@1" + rival}));
  EXPECT_EQ(store::next_plan_id(s.w), id + 3);
}

TEST(ShrinkPlan, AGonePlanGivesMinusOneAndChangesNothing) {
  Small s;
  s.add(card(2, 11, 11));
  const auto before = s.w.rng;
  const auto record = store::t1f(s.w, s.ids.lt_a);
  const auto [code, area] = shrink_plan(s.w, s.ids.gang, s.ids.lt_a, 99, Pos::centre(7, 7), s.serial);
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(area);
  EXPECT_EQ(s.w.rng, before);
  EXPECT_EQ(store::t1f(s.w, s.ids.lt_a), record);
}

// What run_check leaves for each lieutenant of each gang of a world.
struct LtCheck {
  std::int32_t code = 0;
  Pos spot;
  std::uint16_t serial_delta = 0;
  int draws = 0;
  std::vector<formats::save::objects::person::Plan> plans;
  bool operator==(const LtCheck&) const = default;
};

std::vector<LtCheck> check_every_lieutenant(sim::world::World w) {
  std::vector<LtCheck> out;
  std::uint16_t serial = w.order_serial;
  for (const auto& slot : std::vector<sim::world::GangSlot>(w.gang_slots))
    for (ObjId lt : std::vector<ObjId>(w.obj(slot.gang).child_list("t1f_a").begin(),
                                       w.obj(slot.gang).child_list("t1f_a").end())) {
      const auto before = w.rng;
      const std::uint16_t s = serial;
      const Checked c = run_check(w, slot.gang, lt, serial);
      out.push_back(LtCheck{check_code(c.result), c.spot, static_cast<std::uint16_t>(serial - s),
                            draws_between(before, w.rng), store::t1f(w, lt).plans_a});
    }
  return out;
}

// Checks every lieutenant of the world twice, each time on a fresh copy (the
// second run meets the tours the first one kept), and expects the same.
void expect_repeatable_checks(const sim::world::World& w) {
  const auto first = check_every_lieutenant(w);
  const auto second = check_every_lieutenant(w);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  for (const auto& c : first) EXPECT_GE(c.draws, 0);
}

TEST(RunCheck, TwoRunsGiveTheSamePlansSpotsSerialsAndDraws) {
  Fx f;
  OrderCard recruit = card(15, -1, -1, 1);
  recruit.area = tile_area(std::vector<Cell>{{12, 11}, {13, 12}, {17, 2}});
  store::add_plan(f.w, f.ids.lt_b, recruit, f.serial);
  f.w.order_serial = f.serial;
  expect_repeatable_checks(f.w);
  const auto runs = check_every_lieutenant(f.w);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].draws, 52);
  EXPECT_GT(runs[1].draws, 0);
}

}  // namespace
