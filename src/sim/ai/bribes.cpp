/*
 * Decides three moves against officials and rivals: paying a bribe, killing a rival's boss and
 * striking at a rival's accountant. The input functions read the world into small structs with a
 * valid flag, and the decision functions work from those structs and the goal tree alone, so the
 * input has to be gathered first. A decision comes back as a status, for the two attacks together
 * with an optional kill target. When something is missing, such as money or a lawyer, a child goal
 * is opened and its status shapes the answer.
 */
#include "sim/ai/bribes.hpp"

#include <utility>

#include "formats/save/city.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/officials.hpp"
#include "sim/ai/world_services.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::bribes {

namespace {

using world::object::Class;

constexpr std::uint8_t RAISE_MONEY = 1, RECRUIT_LAWYER = 39, ATTACK_LEGAL = 57;
constexpr std::uint8_t BOSS_MEN = 4;

void drop(GoalTree& tree, GoalNode&& n) { tree.delete_node(std::move(n)); }

// Both limits are needed, since callers use the number for the slots and for arrays kept per gang.
bool rival_slot(const world::World& w, std::uint32_t r) { return r < w.gang_bytes() && r < w.gang_slots.size(); }

// Whether gang `slot` knows the building at the tile.
bool knows_building(const world::World& w, std::uint32_t slot, std::int16_t x, std::int16_t y) {
  const auto* t = map::saved_tile::at(w, x, y);
  if (!t || t->kind != formats::save::city::tile_kind::ILLEGAL) return false;
  const auto* b = std::get_if<formats::save::city::body::Kind2>(&t->body);
  if (!b) return false;
  // Slots from 8 up do not use the building's mask. Slots 0 to 3 use the mask alone, and 4 to 7
  // fall back on knows_at when their bit is clear.
  if (slot >= 8) return map::gang_bits::knows_at(w, x, y, slot);
  if ((b->building.bits_28 >> slot) & 1) return true;
  return slot >= 4 && map::gang_bits::knows_at(w, x, y, slot);
}

}  // namespace

bool bribable(std::uint8_t type) {
  switch (type) {
    case 17: case 18: case 21: case 22: case 32: case 33: return true;
    default: return false;
  }
}

BribeInput bribe_input(const world::World& w, std::uint32_t slot, ObjId target) {
  BribeInput in;
  // Object 0 stands for no target. The early return leaves valid false, which bribe answers with
  // FAILED.
  if (target == 0 || target >= w.objects.size() || w.is_dead(target)) return in;
  in.type = world_services::type_code(w.obj(target).cls);
  const ObjId gang = slot < w.gang_slots.size() ? w.gang_slots[slot].gang : 0;
  if (gang < w.objects.size() && !w.obj(gang).child_list(world::link_names::LAWYER).empty()) {
    // The price is worked out just for a gang with a lawyer and a target that takes bribes; bribe
    // does not read it otherwise.
    if (bribable(in.type)) in.price = orders::lawyer::bribe_price(w, target, static_cast<std::uint8_t>(slot));
    in.has_lawyer = true;
  }
  in.valid = true;
  return in;
}

// Takes over the child and expands it. True means bribe should report RUNNING: the child was still
// running and was handed to the node, or it finished at once and was deleted.
bool bribe_child(GoalTree& tree, GoalNode& node, GoalNode&& child, Handlers& h) {
  const std::int32_t st = goal_tree::expand(tree, child, h);
  if (st == goal_tree::RUNNING) {
    (void)officials::add_child(tree, node, std::move(child));
    node.waiting = true;
    return true;
  }
  drop(tree, std::move(child));
  if (st != goal_tree::DONE) return false;
  // With the child already done nothing is left to wait for, so the mark is cleared while the goal
  // itself stays RUNNING.
  node.waiting = false;
  return true;
}

// Pays if it can, and otherwise opens a goal for what is missing. The allowance is lowered in
// place, so later bribes sharing it see what is left; paid is set on payment and not cleared here.
std::int32_t bribe(GoalTree& tree, GoalNode& node, const BribeInput& in, std::int32_t& allowance, bool& paid,
                   Handlers& h) {
  if (!in.valid) return goal_tree::FAILED;
  if (!bribable(in.type)) {
    node.waiting = true;
    return goal_tree::DONE;
  }
  GoalNode child;
  if (in.has_lawyer) {
    // The price must be below the allowance: 500 against 500 does not pay and leads to the money
    // goal.
    if (in.price < allowance) {
      allowance = static_cast<std::int32_t>(static_cast<std::uint32_t>(allowance) - static_cast<std::uint32_t>(in.price));
      paid = true;
      node.waiting = true;
      return goal_tree::DONE;
    }
    child = tree.new_node(RAISE_MONEY);
    // Asks for the full price, not for the gap between price and allowance.
    child.set_word(0, in.price);
  } else {
    // One recruiting goal in the tree is enough; a second bribe without a lawyer ends as DONE.
    if (tree.present[RECRUIT_LAWYER] != 0) {
      node.waiting = true;
      return goal_tree::DONE;
    }
    child = tree.new_node(RECRUIT_LAWYER);
  }
  // A child that could not run does not fail the bribe: the goal is closed as DONE.
  if (bribe_child(tree, node, std::move(child), h)) return goal_tree::RUNNING;
  node.waiting = true;
  return goal_tree::DONE;
}

HitBossInput hit_boss_input(const world::World& w, std::uint32_t slot, std::uint8_t rival) {
  HitBossInput in;
  // These tests come before hq_pos, which ends in an internal error on a slot without a gang.
  if (!rival_slot(w, rival) || w.week_state.alive[rival] == 0) return in;
  in.valid = true;
  in.pos = block_orders::hq_pos(w, rival);
  in.known = knows_building(w, slot, in.pos.x, in.pos.y);
  in.stance = block_orders::gang_record(w, slot).stance.v[rival];
  return in;
}

AccountsResult hit_boss(const HitBossInput& in, ObjId rival_gang) {
  if (!in.valid) return {goal_tree::DONE, std::nullopt};
  // The kill needs stance 3 or 4 and a known headquarters. If either is missing the result is
  // FAILED, whereas a rival that is gone gives DONE.
  if ((in.stance == 3 || in.stance == 4) && in.known)
    return {goal_tree::DONE, routines::KillTarget{rival_gang, in.pos, BOSS_MEN}};
  return {goal_tree::FAILED, std::nullopt};
}

AccountsInput attack_accounts_input(const world::World& w, std::uint8_t rival) {
  AccountsInput in;
  if (!rival_slot(w, rival)) return in;
  const ObjId gang = w.gang_slots[rival].gang;
  if (gang < w.objects.size()) {
    const auto accountants = w.obj(gang).child_list(world::link_names::ACCOUNTANT);
    // Looks at the first accountant alone. Without one found stays false, but the input is still
    // valid.
    if (!accountants.empty() && accountants.front() < w.objects.size())
      if (const auto* e = w.obj(accountants.front()).data.entity()) {
        in.found = true;
        in.accountant = accountants.front();
        in.x = e->pos.x;
        in.y = e->pos.y;
      }
  }
  in.fbi = w.lists.fbi && *w.lists.fbi < w.objects.size() && w.obj(*w.lists.fbi).cls == Class::FbiHead;
  in.valid = true;
  return in;
}

// Acts when the FBI head is in place: it opens a legal attack on the same rival and, if an
// accountant was found, also names him as a kill target. Without the FBI head, older children and
// the mark decide the status.
AccountsResult attack_accounts(GoalTree& tree, GoalNode& node, const AccountsInput& in, Handlers& h) {
  if (in.valid && in.fbi) {
    GoalNode child = tree.new_node(ATTACK_LEGAL);
    child.set_word(0, node.word(0));
    const std::int32_t st = goal_tree::expand(tree, child, h);
    if (st == goal_tree::RUNNING) {
      (void)officials::add_child(tree, node, std::move(child));
      node.waiting = true;
    } else {
      // A failed legal attack leaves the mark alone and does not hold back the kill below.
      if (st == goal_tree::DONE) node.waiting = true;
      drop(tree, std::move(child));
    }
    if (in.found) {
      node.waiting = true;
      // The kill target goes out in both cases; the status just tells whether child goals are
      // still open.
      return {node.children.empty() ? goal_tree::DONE : goal_tree::RUNNING,
              routines::KillTarget{in.accountant, world::Pos::centre(in.x, in.y), std::nullopt}};
    }
  }
  if (!node.children.empty()) {
    node.waiting = true;
    return {goal_tree::RUNNING, std::nullopt};
  }
  return {node.waiting ? 2 : 0, std::nullopt};
}

}  // namespace sim::ai::bribes
