/*
 * Decides what a gang does about officials, the FBI and cars, and grows the goal tree accordingly.
 * Functions that read the world or buy the car boil it down to plain values, and the goal
 * functions officials, fbi and buy_vehicles act on those values. New children are expanded while
 * still outside the tree, and a child that is not attached goes back through delete_node.
 */
#include "sim/ai/officials.hpp"

#include <algorithm>
#include <utility>

#include "base/fatal.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/law/election_shares.hpp"
#include "sim/law/election_week.hpp"
#include "sim/law/police_car/new_car.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::officials {

namespace {

using world::object::Class;
using world::object::ObjId;

constexpr std::uint8_t RAISE_MONEY = 1, BUY_LEGAL = 3, FBI = 32, COURT_CASES = 34, POLICE_CHIEF = 38,
                       HIRE_ACCOUNTANT = 53;
constexpr std::int32_t BIG_CAR = 5000, SMALL_CAR = 3000;

// Looks below the children too, so a goal already nested deeper is not made a second time.
bool any_child_has(const GoalNode& node, std::uint8_t kind) {
  return std::ranges::any_of(node.children,
                             [kind](const GoalNode& c) { return c.kind == kind || goal_tree::subtree_has(c, kind); });
}

formats::save::objects::person::Gang& gang_of(world::World& w, std::uint32_t slot) {
  auto* g = slot < w.gang_slots.size() && w.gang_slots[slot].gang < w.objects.size()
                ? w.obj_mut(w.gang_slots[slot].gang).data.get<Class::Gang>()
                : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  return *g;
}

std::size_t gang_columns(const world::World& w) { return std::min<std::size_t>(w.gang_bytes(), 8); }

}  // namespace

bool add_child(GoalTree& tree, GoalNode& node, GoalNode&& child) {
  if (node.children.size() < goal_tree::MAX_CHILDREN) {
    node.children.push_back(std::move(child));
    return true;
  }
  tree.delete_node(std::move(child));
  return false;
}

// Expansion comes before the check for room, so with a full node the child's handler still runs
// and its result is returned; only the child is not kept.
std::int32_t make_child_unless_done(GoalTree& tree, GoalNode& node, std::uint8_t kind, Handlers& h) {
  GoalNode child = tree.new_node(kind);
  const std::int32_t st = goal_tree::expand(tree, child, h);
  if (st == goal_tree::DONE || node.children.size() >= goal_tree::MAX_CHILDREN)
    tree.delete_node(std::move(child));
  else
    node.children.push_back(std::move(child));
  return st;
}

OfficialsInput officials_input(const world::World& w, std::uint32_t slot) {
  OfficialsInput in;
  in.slot = slot;
  if (slot < w.gang_slots.size() && w.gang_slots[slot].gang < w.objects.size())
    if (const auto* g = w.obj(w.gang_slots[slot].gang).data.get<Class::Gang>()) in.level = g->personality[6];
  // Without a chief, attitudes stays unset, and officials then makes neither the chief goal nor
  // the FBI goal.
  const auto* chief = w.lists.police ? law::election_shares::actor_of(w, *w.lists.police) : nullptr;
  if (!chief) return in;
  std::vector<std::int32_t> a;
  for (std::size_t g = 0; g < gang_columns(w); ++g)
    a.push_back(std::int32_t{chief->hostility[g]} - std::int32_t{chief->fear[g]});
  in.attitudes = std::move(a);
  return in;
}

std::int32_t officials(GoalTree& tree, GoalNode& node, const OfficialsInput& in, Handlers& h) {
  node.waiting = false;
  node.always_run = true;
  if (in.attitudes && in.slot < in.attitudes->size()) {
    const std::int32_t v = (*in.attitudes)[in.slot];
    const auto n = std::ranges::count_if(*in.attitudes, [v](std::int32_t a) { return a < v; });
    // Level 1 leaves the attitude as it is and each further level adds 64. At level 2 an attitude
    // of 70 gives 134, enough alone; at level 1 the same 70 also needs three slots with a lower
    // attitude.
    const std::int32_t d = v + 64 * std::int32_t{in.level} - 64;
    if ((d > 128 || (n >= 3 && d > 0)) && !any_child_has(node, POLICE_CHIEF))
      (void)make_child_unless_done(tree, node, POLICE_CHIEF, h);
  }
  if (!any_child_has(node, COURT_CASES)) (void)make_child_unless_done(tree, node, COURT_CASES, h);
  if (in.attitudes && !any_child_has(node, FBI)) (void)make_child_unless_done(tree, node, FBI, h);
  return goal_tree::RUNNING;
}

std::optional<std::int32_t> fbi_suspicion(const world::World& w, std::uint32_t slot) {
  if (!w.lists.fbi || *w.lists.fbi >= w.objects.size()) return std::nullopt;
  const auto& o = w.obj(*w.lists.fbi);
  if (o.cls != Class::FbiHead || slot >= gang_columns(w)) return std::nullopt;
  const auto* head = o.data.get<Class::FbiHead>();
  if (!head) return std::nullopt;
  std::uint32_t v = 0;
  // Four bytes per slot, low byte first; slot 2 reads bytes 8 to 11.
  for (std::size_t b = 0; b < 4; ++b) v |= std::uint32_t{head->gang_suspicion.v[4 * slot + b]} << (8 * b);
  return static_cast<std::int32_t>(v);
}

bool has_accountant(const world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size() || w.gang_slots[slot].gang >= w.objects.size()) return false;
  return !w.obj(w.gang_slots[slot].gang).child_list(world::link_names::ACCOUNTANT).empty();
}

// A running child makes the node wait. A child done at once is deleted, and the node is done only
// if it has no other children. If the child fails, or no suspicion above 0 is known, the node
// fails unless older children remain to wait for.
std::int32_t fbi(GoalTree& tree, GoalNode& node, bool known, std::int32_t suspicion, bool accountant, Handlers& h) {
  if (known && suspicion > 0) {
    GoalNode child = tree.new_node(accountant ? BUY_LEGAL : HIRE_ACCOUNTANT);
    const std::int32_t st = goal_tree::expand(tree, child, h);
    if (st == goal_tree::RUNNING) {
      (void)add_child(tree, node, std::move(child));
      node.waiting = true;
      return goal_tree::RUNNING;
    }
    tree.delete_node(std::move(child));
    if (st == goal_tree::DONE) {
      if (node.children.empty()) return goal_tree::DONE;
      node.waiting = true;
      return goal_tree::RUNNING;
    }
  }
  if (node.children.empty()) return goal_tree::FAILED;
  node.waiting = true;
  return goal_tree::RUNNING;
}

std::uint64_t buy_vehicles_world(world::World& w, std::uint32_t slot) {
  auto& g = gang_of(w, slot);
  if (g.ai_wants_car == 0) return NO_CAR;
  const auto allowance = static_cast<std::int32_t>(g.allowance);
  std::int32_t price = SMALL_CAR;
  std::uint8_t kind = 0;
  if (allowance >= BIG_CAR) {
    // The generator advances only when the big car is affordable: an odd draw buys kind 1 for
    // 5000, an even one the small car for 3000.
    if (w.rng.next() & 1) {
      kind = 1;
      price = BIG_CAR;
    }
  } else if (allowance < SMALL_CAR) {
    // Below 3000 nothing is bought, and the answer names the big car's price: an allowance of 2999
    // leads to a request for 5000.
    return std::uint64_t{static_cast<std::uint32_t>(BIG_CAR)} << 32 | 1;
  }
  g.cash -= static_cast<std::uint32_t>(price);
  g.allowance -= static_cast<std::uint32_t>(price);
  core::money_trace::book(g.gang_index, "cars bought", -std::int64_t{price});
  const world::Pos at = world::Pos::at(g.pos_2d0.x, g.pos_2d0.y, g.pos_2d0.sx, g.pos_2d0.sy);
  const ObjId owner = w.gang_slots[slot].gang;
  const auto map = vehicles::vehicle_leave::lend_week_map(w);
  (void)law::police_car::new_gang_car(w, *map, owner, at, kind);
  // The kind starts at bit 8, which leaves the low byte 0, so a purchase can be confused neither
  // with the shortage bit nor with NO_CAR.
  return std::uint64_t{static_cast<std::uint32_t>(price)} << 32 | std::uint64_t{kind} << 8;
}

std::int32_t buy_vehicles(GoalTree& tree, GoalNode& node, std::uint64_t r, Handlers& h) {
  // NO_CAR is even, so it must be caught before the test of bit 0, which would take it for a
  // finished purchase.
  if (r == NO_CAR) return goal_tree::FAILED;
  if ((r & 1) == 0) return goal_tree::DONE;
  GoalNode child = tree.new_node(RAISE_MONEY);
  // The sum is stored before the expansion, so the goal's handler can already read it.
  child.set_word(0, static_cast<std::int32_t>(static_cast<std::uint32_t>(r >> 32)));
  const std::int32_t st = goal_tree::expand(tree, child, h);
  if (st == goal_tree::FAILED) {
    tree.delete_node(std::move(child));
    return goal_tree::FAILED;
  }
  (void)add_child(tree, node, std::move(child));
  node.waiting = true;
  return goal_tree::RUNNING;
}

std::pair<bool, std::uint8_t> elections_no_race(world::World& w, std::uint32_t slot, GoalNode& node,
                                                std::uint8_t value) {
  // Week 0 means no race; in any other week the node and running_for_mayor stay untouched and the
  // value passes through.
  if (law::election_week::bytes(w).week != 0) return {false, value};
  node.waiting = false;
  node.always_run = true;
  gang_of(w, slot).running_for_mayor = 0;
  return {true, static_cast<std::uint8_t>(node.children.empty() ? goal_tree::DONE : goal_tree::RUNNING)};
}

}  // namespace sim::ai::officials
