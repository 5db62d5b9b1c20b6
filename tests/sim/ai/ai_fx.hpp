#pragma once
// The computer gangs' small world: the plans' 4 x 4-block city with its
// gang (slot 0) made a computer gang, two rivals and a dozen hoods in its
// pool; and what a goal run leaves behind, to compare two runs.
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "sim/ai/extort.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/recruit.hpp"
#include "sim/ai/tree_turn.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace ai_fx {

namespace p = formats::save::objects::person;
using formats::save::objects::BitGrid;
using sim::ai::goal_tree::GoalNode;
using sim::ai::goal_tree::GoalTree;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;
using sim::world::object::Owner;

// Goal handlers that only run goals.
struct RunOnly : sim::ai::goal_tree::Handlers {
  std::int32_t biz_orders(GoalNode&, std::vector<sim::ai::biz_order::BizOrder>&) override { return 0; }
  void swap_rng(sim::core::rng::GameRng&) override {}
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

// The gangs' city with doors, extortion budget `b`, and businesses (kind 3,
// their own anchors) at the given tiles.
struct Shops : Gangs {
  explicit Shops(std::int32_t b, std::vector<std::pair<int, int>> shops = {{6, 7}, {11, 7}, {13, 12}}) {
    sim::world::assets::GameAssets a;
    a.record_bytes = {{0, 0, 0, 0}};
    w.assets = std::move(a);
    for (auto [x, y] : shops)
      plans_fx::tile(w, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) =
          plans_fx::tile_of(3, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    w.order_budgets->add({18, 40, 32, 200, 160, 1800}, b);
  }
};

// The gangs' city with doors, and a business (kind 3) at (11, 7).
struct RobShop : Gangs {
  RobShop() {
    sim::world::assets::GameAssets a;
    a.record_bytes = {{0, 0, 0, 0}};
    w.assets = std::move(a);
    plans_fx::tile(w, 11, 7) = plans_fx::tile_of(3, 11, 7);
  }
};

// A city of blocks w x h with an illegal business of type `type` at tile
// (7, 7) (block 1 of a city 2 or more wide), run by a squad of the gang.
struct Biz {
  ai_fx::Gangs f;
  ObjId squad = 0;
  std::size_t at = 0;  // the business's block
  explicit Biz(std::uint8_t type = 3) {
    at = static_cast<std::size_t>(f.w.city_width() + 1);
    auto& eco = f.w.game.economy;
    eco.businesses.resize(12);
    eco.businesses[type].held = 7;
    eco.illegal.v[type].raw_00[0] = 1;  // income column
    eco.illegal.v[type].raw_00[1] = 1;  // market step
    eco.illegal.v[type].market_position = 2 * 64;  // market position 2
    eco.profit_a = 4;
    eco.profit = {0, 0, 0, 0, 11, 12, 13, 14};
    eco.table_b.rows = {{5, 5}, {0, -40}};  // income group 1: -40
    auto& block = *f.w.game.city.blocks.get_mut(f.w.city_width() * 1 + 1);
    block.land_value = 0x10;
    auto& t = plans_fx::tile(f.w, 7, 7);
    t.kind = 2;
    t.body = *formats::save::city::body_for(2, 0, 0);
    std::get<formats::save::city::body::Kind2>(t.body).k2.business = type;
    std::get<formats::save::city::body::Kind2>(t.body).building.bits_38_b = 0x1100;
    auto sq = p::Type1C{};
    sq.base = plans_fx::hood_at(970, 7, 7);
    sq.base.skills[3] = 40;
    sq.base.skills[9] = 23;
    sq.takings_total = 1000;
    sq.squad_flags = 3;
    squad = f.w.add_object(Class::Gangster, ObjData(sq), Owner{f.ids.gang, "t1c"});
    f.w.reindex();
    sim::world::TileLink link;
    link.block = static_cast<std::uint32_t>(f.w.city_width() + 1);
    link.tile = 12;
    link.controller = sim::world::object::To{squad};
    f.w.tile_links.push_link(link);
    f.w.gang_slots[0].tiles.tiles_1fc = {{7, 7}};
  }
  std::size_t block() const { return at; }
  const p::Type1C& sq() const { return *f.w.obj(squad).data.get<Class::Gangster>(); }
  std::uint16_t word() {
    return std::get<formats::save::city::body::Kind2>(plans_fx::tile(f.w, 7, 7).body).building.bits_38_b;
  }
};

// The extortion's per-thread ring cache empty while it lives.
struct Fresh {
  sim::ai::extort::RingsReset rings;
};

// The node and its subtree as text: kind, data, serial, tag, flags, the
// order serials, the children in braces.
inline void node_text(std::ostringstream& out, const GoalNode& n) {
  out << int(n.kind) << ":";
  for (const std::uint8_t b : n.data) out << int(b) << ",";
  out << " s" << n.serial << " t" << int(n.job_tag) << (n.waiting ? " w" : "") << (n.always_run ? " a" : "");
  for (const std::uint16_t o : n.order_serials) out << " o" << o;
  out << "{";
  for (const auto& c : n.children) node_text(out, c);
  out << "}";
}
inline std::string node_text(const GoalNode& n) {
  std::ostringstream out;
  node_text(out, n);
  return out.str();
}

// What a goal run left: its status, the turn's lists, the node and the
// tree, the world's objects, generator and order serial, and the notes of
// the draws (the generator's state at each node run) in their order.
struct Effects {
  std::int32_t status = 0;
  std::vector<std::uint8_t> ran, unhandled;
  std::vector<sim::ai::jobs::AiOrder> jobs;
  sim::ai::handlers::Extra extra;
  std::vector<sim::ai::handlers::Further> further;
  std::vector<sim::ai::jobs::SerialRecord> records;
  std::string node;
  GoalTree tree;
  sim::world::object_store::ObjectStore objects;
  sim::core::rng::GameRng rng;
  std::uint16_t order_serial = 0;
  std::vector<std::string> notes;
};

// Runs `call` on the context of slot 0's turn (with options `o`) and a new
// node of the kind, set up by `init`, and takes what it left.
template <class Call, class Init>
Effects effects_of(World& w, std::uint8_t kind, Init&& init, Call&& call, const sim::ai::TurnOptions& o = {}) {
  sim::ai::handlers::WorldHandlers ctx(w, 0, sim::ai::gang_intel::intel_update_world(w, 0),
                                       sim::ai::tree_turn::tile_marks(w), o);
  GoalTree tree;
  GoalNode node = tree.new_node(kind);
  init(node);
  sim::core::draw_probe::start_notes();
  Effects e;
  e.status = call(ctx, tree, node);
  e.notes = sim::core::draw_probe::take_notes().value_or(std::vector<std::string>{});
  e.ran = ctx.ran;
  e.unhandled = ctx.unhandled;
  e.jobs = ctx.jobs;
  e.extra = ctx.extra;
  e.further = ctx.further;
  e.records = ctx.records;
  e.node = node_text(node);
  e.tree = tree;
  e.objects = w.objects;
  e.rng = w.rng;
  e.order_serial = w.order_serial;
  return e;
}

// Both runs left the same.
inline void expect_same(const Effects& a, const Effects& b, const std::string& what) {
  EXPECT_EQ(a.status, b.status) << what;
  EXPECT_EQ(a.unhandled, b.unhandled) << what;
  EXPECT_TRUE(a.jobs == b.jobs) << what;
  EXPECT_TRUE(a.extra == b.extra) << what;
  EXPECT_TRUE(a.further == b.further) << what;
  EXPECT_TRUE(a.records == b.records) << what;
  EXPECT_EQ(a.node, b.node) << what;
  EXPECT_EQ(a.tree.counts, b.tree.counts) << what;
  EXPECT_EQ(a.tree.present, b.tree.present) << what;
  EXPECT_EQ(a.tree.serial, b.tree.serial) << what;
  EXPECT_TRUE(a.objects == b.objects) << what;
  EXPECT_EQ(a.rng.state, b.rng.state) << what;
  EXPECT_EQ(a.rng.drawn, b.rng.drawn) << what;
  EXPECT_EQ(a.notes, b.notes) << what;
  EXPECT_EQ(a.order_serial, b.order_serial) << what;
}

}  // namespace ai_fx
