#pragma once
// The computer gangs' small world and recording doubles of the goal
// routines: the plans' 4 x 4-block city with its gang (slot 0) made a
// computer gang, two rivals, a dozen hoods in its pool, and a script that
// tells each routine double what to answer.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/save/objects/gang.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/routines.hpp"
#include "sim/ai/tree_turn.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace ai_fx {

namespace r = sim::ai::routines;
namespace p = formats::save::objects::person;
using formats::save::objects::BitGrid;
using sim::ai::goal_tree::GoalNode;
using sim::ai::goal_tree::GoalTree;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;

// What the doubles answer, and the calls they saw ("name" in call order).
struct Script {
  std::vector<std::string> calls;
  std::int32_t status = 2;  // every routine that answers a status
  r::BlockOrders recruit;   // recruit_node and recruit_block_orders
  r::BlockOrders blocks;    // block_orders_world
  BitGrid block_grid;       // the grid block_orders_world was given
  std::optional<r::BlockOrders> extort = r::BlockOrders{};
  r::InfoResult info{2, std::vector<BitGrid>{}, 0};
  r::RobResult rob{2, std::vector<r::Robbery>{}};
  r::BizResult biz{2, std::vector<sim::ai::biz_order::BizOrder>{}};
  r::AccountsResult accounts{2, std::nullopt};
  r::HitBossInput boss;
  r::DonatePlace donate;
  BitGrid office;
  std::vector<std::pair<ObjId, r::InformerOffer>> offers;
  r::InformerChoice choice;
  std::int32_t lawyer_price = 0;
  r::BribeInput bribe_input;
  bool bribe_paid = false;
  std::int32_t bribe_budget = 0;
};
inline Script& script() {
  thread_local Script s;
  return s;
}
inline void called(const char* name) { script().calls.emplace_back(name); }

// Every routine replaced by its recording double while it lives; the
// script starts afresh.
struct Doubles {
  r::Routines saved = base::thread_table<r::Routines>();
  Doubles() {
    script() = Script{};
    auto& t = base::thread_table<r::Routines>();
    using namespace r;
    t.attack_enemy_input = [](const World&, std::uint32_t, std::uint8_t) {
      called("attack_enemy_input");
      return AttackInput{};
    };
    t.attack_enemy = [](GoalTree&, GoalNode&, const AttackInput&, WorldHandlers&, Handlers&) {
      called("attack_enemy");
      return script().status;
    };
    t.court_cases = [](GoalTree&, GoalNode&, WorldHandlers&) {
      called("court_cases");
      return script().status;
    };
    t.police_chief = [](GoalTree&, GoalNode&, ObjId, WorldHandlers&, Handlers&) {
      called("police_chief");
      return script().status;
    };
    t.bribe_targets = [](const World&, std::uint32_t) {
      called("bribe_targets");
      return std::vector<ObjId>{};
    };
    t.case_view = [](World&, std::size_t, std::uint32_t) {
      called("case_view");
      return CaseView{};
    };
    t.attack_accounts_input = [](const World&, std::uint8_t) {
      called("attack_accounts_input");
      return AccountsInput{};
    };
    t.attack_accounts = [](GoalTree&, GoalNode&, const AccountsInput&, WorldHandlers&, Handlers&) {
      called("attack_accounts");
      return script().accounts;
    };
    t.bribe_input = [](const World&, std::uint32_t, ObjId) {
      called("bribe_input");
      return script().bribe_input;
    };
    t.bribe = [](GoalTree&, GoalNode&, const BribeInput&, std::int32_t& budget, bool& paid, WorldHandlers&,
                 Handlers&) {
      called("bribe");
      if (script().bribe_paid) {
        budget = script().bribe_budget;
        paid = true;
      }
      return script().status;
    };
    t.hit_boss_input = [](const World&, std::uint32_t, std::uint8_t) {
      called("hit_boss_input");
      return script().boss;
    };
    t.attack_business = [](std::uint8_t, GoalTree&, GoalNode&, std::uint8_t, std::vector<sim::ai::gang_intel::BizIntel>&,
                           sim::core::rng::GameRng&, bool, const AnchorLookup&, WorldHandlers&, Handlers&) {
      called("attack_business");
      return script().biz;
    };
    t.attack_protection_world = [](WorldHandlers&, GoalTree&, GoalNode&) {
      called("attack_protection_world");
      return script().status;
    };
    t.buy_legal = [](GoalTree&, GoalNode&, Six&) {
      called("buy_legal");
      return script().status;
    };
    t.set_up_illegal = [](GoalTree&, GoalNode&, Six&) {
      called("set_up_illegal");
      return script().status;
    };
    t.new_hq = [](GoalTree&, GoalNode&, Six&) {
      called("new_hq");
      return script().status;
    };
    t.block_orders_world = [](World&, std::uint32_t, std::uint8_t, const BitGrid& grid) {
      called("block_orders_world");
      script().block_grid = grid;
      return script().blocks;
    };
    t.informer_offers = [](const World&, std::uint32_t, std::uint8_t) {
      called("informer_offers");
      return script().offers;
    };
    t.obtain_info_informer = [](GoalTree&, GoalNode&, std::span<const InformerOffer>, std::int32_t, WorldHandlers&,
                                Handlers&) {
      called("obtain_info_informer");
      return script().choice;
    };
    t.informer_pay = [](World&, std::uint32_t, std::uint8_t, std::int32_t, std::int32_t) { called("informer_pay"); };
    t.obtain_info_world = [](World&, std::uint32_t, GoalNode&, BitGrid&, const BitGrid*, bool) {
      called("obtain_info_world");
      return script().info;
    };
    t.rob_business_world_with = [](World&, std::uint32_t, GoalNode&, const sim::ai::TurnOptions&) {
      called("rob_business_world_with");
      return script().rob;
    };
    t.office_tiles = [](World&, std::uint32_t, std::uint8_t) {
      called("office_tiles");
      return script().office;
    };
    t.take_candidate = [](World&, std::uint32_t, ObjId, std::string_view) { called("take_candidate"); };
    t.lawyer_affordable = [](const World&, std::uint32_t, ObjId) {
      called("lawyer_affordable");
      return script().lawyer_price;
    };
    t.assets_world = [](WorldHandlers&, GoalTree&, GoalNode&) {
      called("assets_world");
      return 0;
    };
    t.hq_safety_input = [](const World&, std::uint32_t) {
      called("hq_safety_input");
      return HqSafetyInput{};
    };
    t.move_hq = [](World&, std::uint32_t, std::int16_t, std::int16_t) { called("move_hq"); };
    t.stop_winner_world = [](WorldHandlers&, GoalTree&, GoalNode&) {
      called("stop_winner_world");
      return script().status;
    };
    t.elections = [](WorldHandlers&, GoalTree&, GoalNode&) {
      called("elections");
      return script().status;
    };
    t.election_load = [](const World&, std::uint32_t) {
      called("election_load");
      return GangElection{};
    };
    t.election_store = [](World&, std::uint32_t, const GangElection&) { called("election_store"); };
    t.war_stance = [](GangElection&, std::uint8_t) { called("war_stance"); };
    t.lawyer_upkeep_world = [](WorldHandlers&, GoalNode&) { called("lawyer_upkeep_world"); };
    t.racket_upkeep_world = [](WorldHandlers&, GoalNode&) {
      called("racket_upkeep_world");
      return 0;
    };
    t.two_candidate_shares_world = [](const World&, ObjId) {
      called("two_candidate_shares_world");
      return std::optional<std::pair<std::int32_t, std::int32_t>>{std::pair{60, 40}};
    };
    t.assets_people = [](World&, std::uint32_t) {
      called("assets_people");
      return std::vector<AssetsPerson>{};
    };
    t.wages_world = [](World&, std::uint32_t) { called("wages_world"); };
    t.run_businesses_world = [](World&, std::uint32_t) {
      called("run_businesses_world");
      return std::vector<std::uint32_t>{};
    };
    t.officials_input = [](const World&, std::uint32_t) {
      called("officials_input");
      return OfficialsInput{};
    };
    t.officials = [](GoalTree&, GoalNode&, const OfficialsInput&, WorldHandlers&, Handlers&) {
      called("officials");
      return 0;
    };
    t.buy_vehicles_world = [](World&, std::uint32_t) {
      called("buy_vehicles_world");
      return std::uint64_t{2};
    };
    t.buy_vehicles = [](GoalTree&, GoalNode&, std::uint64_t, WorldHandlers&, Handlers&) {
      called("buy_vehicles");
      return script().status;
    };
    t.fbi_suspicion = [](const World&, std::uint32_t) {
      called("fbi_suspicion");
      return std::optional<std::int32_t>{};
    };
    t.fbi = [](GoalTree&, GoalNode&, bool, std::int32_t, bool, WorldHandlers&, Handlers&) {
      called("fbi");
      return script().status;
    };
    t.attack_robbery_world = [](WorldHandlers&, GoalNode&) {
      called("attack_robbery_world");
      return 0;
    };
    t.protection = [](WorldHandlers&, GoalTree&, GoalNode&) {
      called("protection");
      return script().status;
    };
    t.donate_place = [](World&, std::uint32_t) {
      called("donate_place");
      return script().donate;
    };
    t.extort_node = [](World&, std::uint32_t, BitGrid&) {
      called("extort_node");
      return script().extort;
    };
    t.recruit_node = [](World&, std::uint32_t) {
      called("recruit_node");
      return script().recruit;
    };
    t.recruit_block_orders = [](World&, std::uint32_t, const BitGrid&) {
      called("recruit_block_orders");
      return script().recruit;
    };
  }
  ~Doubles() { base::thread_table<r::Routines>() = saved; }
  Doubles(const Doubles&) = delete;
  Doubles& operator=(const Doubles&) = delete;
};

// Goal handlers that only run goals.
struct RunOnly : sim::ai::goal_tree::Handlers {
  std::int32_t biz_orders(GoalNode&, std::vector<sim::ai::biz_order::BizOrder>&) override { return 0; }
  void swap_rng(std::uint32_t&) override {}
  void on_expand(const GoalNode&) override {}
  bool fix_ga13() override { return false; }
};

// Answers every run with `status` and notes the kinds it ran.
struct KindsSeen : RunOnly {
  std::int32_t status;
  std::vector<std::uint8_t> ran;
  explicit KindsSeen(std::int32_t s = 0) : status(s) {}
  std::int32_t run(GoalTree&, GoalNode& n) override {
    ran.push_back(n.kind);
    return status;
  }
};

// Answers every run with `status`, notes the kinds and first values it ran
// and leaves each goal it ran waiting.
struct ValuesSeen : RunOnly {
  std::int32_t status = 1;
  std::vector<std::pair<std::uint8_t, std::int32_t>> ran;  // kind, value
  std::int32_t run(GoalTree&, GoalNode& n) override {
    ran.emplace_back(n.kind, n.word(0));
    n.waiting = true;
    return status;
  }
};

// Answers a status per kind (1 by default), notes the kinds and first values
// it ran and, with `wait`, leaves each goal it ran waiting.
struct StatusSeen : RunOnly {
  std::map<std::uint8_t, std::int32_t> status;
  std::vector<std::pair<std::uint8_t, std::int32_t>> ran;
  bool wait;
  explicit StatusSeen(bool w = true) : wait(w) {}
  std::int32_t run(GoalTree&, GoalNode& n) override {
    ran.emplace_back(n.kind, n.word(0));
    if (wait) n.waiting = true;
    const auto it = status.find(n.kind);
    return it == status.end() ? 1 : it->second;
  }
};

// A goal's children as kinds, and as kinds with their first values.
inline std::vector<std::uint8_t> kinds(const GoalNode& n) {
  std::vector<std::uint8_t> out;
  for (const auto& c : n.children) out.push_back(c.kind);
  return out;
}
inline std::vector<std::pair<std::uint8_t, std::int32_t>> children(const GoalNode& n) {
  std::vector<std::pair<std::uint8_t, std::int32_t>> out;
  for (const auto& c : n.children) out.emplace_back(c.kind, c.word(0));
  return out;
}

inline std::vector<ObjId> list(const World& w, ObjId id, std::string_view name) {
  const auto l = w.obj(id).child_list(name);
  return {l.begin(), l.end()};
}

// A block grid of the city's tiles with the given tiles set.
inline BitGrid tiles(std::uint32_t w, std::uint32_t h, std::initializer_list<std::pair<int, int>> set) {
  BitGrid g = sim::plans::galloc(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
  for (const auto& [x, y] : set) sim::world::gset(g, x, y);
  return g;
}

// The plans' city with one gang (slot 0, cash 1000, home (7, 7), game id
// 400) made a computer gang, thirteen hoods in its pool, a car and rivals
// in slots 1 and 2.
struct Ids {
  ObjId gang = 0;
  ObjId car = 0;
};

struct Gangs {
  Ids ids;
  World w = plans_fx::city_of(4, 4);
  std::vector<ObjId> pool;
  ObjId rival1 = 0, rival2 = 0;

  Gangs() {
    w.tables.crime_types = plans_fx::crime_table();
    w.rng.state = 12345;
    p::Gang g;
    g.gang_index = 0;
    g.cash = 1000;
    g.stock_explosives = 5;
    g.pos_2d0 = formats::save::objects::Pos{7, 7, 48, 48};
    g.base.base.base.base.game_id = 400;
    g.base.base.base.base.base.kind = 30;
    ids.gang = w.add_object(Class::Gang, ObjData(g));
    sim::world::GangSlot slot;
    slot.gang = ids.gang;
    w.gang_slots.push_back(slot);
    for (std::uint32_t h = 0; h < 13; ++h) {
      p::Hood hood = plans_fx::hood_at(900 + h, 7, 8);
      hood.base.intelligence = static_cast<std::uint8_t>(40 + h);
      pool.push_back(w.add_object(Class::Hood, ObjData(hood), Owner{ids.gang, "hoods_a"}));
    }
    formats::save::objects::vehicle::Car car;
    car.base.course[7] = 701;
    ids.car = w.add_object(Class::Car, ObjData(car), Owner{ids.gang, "vehicles"});
    rival1 = rival(1);
    rival2 = rival(2);
    w.computer_gangs[0] = 1;
    w.reindex();
  }
  ObjId rival(std::uint8_t index) {
    p::Gang r;
    r.gang_index = index;
    r.base.base.base.base.base.kind = 30;
    r.base.base.base.base.game_id = 410u + index;
    r.pos_2d0 = formats::save::objects::Pos{static_cast<std::int16_t>(2 + 5 * index), 2, 48, 48};
    const ObjId id = w.add_object(Class::Gang, ObjData(r));
    sim::world::GangSlot slot;
    slot.gang = id;
    w.gang_slots.push_back(slot);
    return id;
  }
  p::Gang& gang() { return *w.obj_mut(ids.gang).data.get<Class::Gang>(); }
  // The handler context of slot 0's turn, with the intelligence records of
  // the world as it is.
  sim::ai::handlers::WorldHandlers context(const sim::ai::TurnOptions& o = {}) {
    return sim::ai::handlers::WorldHandlers(w, 0, sim::ai::gang_intel::intel_update_world(w, 0),
                                            sim::ai::tree_turn::tile_marks(w), o);
  }
};

}  // namespace ai_fx
