/*
 * Connects the goal tree to the world for one gang. expand calls run, which opens a serial record
 * and picks a routine by the node's kind; that routine queues jobs through push_order, which
 * numbers them from the world's order counter and credits the number to the open record. When the
 * routine returns, run moves the record's numbers to the node. Targets and tags are kept beside
 * the jobs and refer to them by index, so the job list must not be reordered while they are in
 * use.
 */
#include "sim/ai/handlers.hpp"

#include <chrono>
#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/assets_goal.hpp"
#include "sim/ai/attacks.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/courts.hpp"
#include "sim/ai/elections.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/ai/inline_goals.hpp"
#include "sim/ai/officials.hpp"
#include "sim/ai/patrol.hpp"
#include "sim/ai/property.hpp"
#include "sim/ai/protection.hpp"
#include "sim/ai/stop_winner.hpp"
#include "sim/ai/tree_turn.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/timing.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::ai::handlers {

namespace {

using world::object::Class;

// The tag is stored unsigned but jobs take it signed, so 255 becomes -1.
std::int8_t tag_of(const GoalNode& n) { return static_cast<std::int8_t>(n.job_tag); }

}  // namespace

// x is the low half of extra and y the high half, each read as signed: 0x00050003 gives 3, 5. Any
// status other than 1 means extra holds no position.
std::optional<std::pair<std::int16_t, std::int16_t>> Further::second_pos() const {
  if (status != 1) return std::nullopt;
  const auto w = static_cast<std::uint32_t>(extra);
  return std::pair{static_cast<std::int16_t>(w & 0xFFFF), static_cast<std::int16_t>(w >> 16)};
}

std::string node_note(std::string_view head, const GoalNode& n, std::uint32_t seed) {
  return base::cat(head, " kind=", n.kind, " id=", n.serial, " data=[", base::hex(n.data[0], 2), ", ",
                   base::hex(n.data[1], 2), "] seed=", base::hex(seed));
}

WorldHandlers::WorldHandlers(world::World& w, std::uint32_t s, std::vector<gang_intel::IntelRecord> intel,
                             BitGrid tile_marks, const TurnOptions& o)
    : world(w), marks(std::move(tile_marks)), slot(s), options(o) {
  extra.intel = std::move(intel);
  // Called only for its check, so that a slot without a gang stops here and not in the middle of a
  // turn.
  gang();
}

// Both indices are tested before use, and the object must hold gang data; otherwise the program
// stops. The lookup is repeated on each call and nothing is cached.
formats::save::objects::person::Gang& WorldHandlers::gang() {
  auto* g = slot < world.gang_slots.size() && world.gang_slots[slot].gang < world.objects.size()
                ? world.obj_mut(world.gang_slots[slot].gang).data.get<Class::Gang>()
                : nullptr;
  if (!g) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  return *g;
}

ObjId WorldHandlers::gang_object() const { return world.gang_slots.at(slot).gang; }

std::uint32_t WorldHandlers::gang_width() const { return static_cast<std::uint32_t>(world.gang_bytes()); }

// The range test comes first so that a number above 7 reads as not open instead of indexing past
// the slots.
bool WorldHandlers::open(std::uint32_t i) const { return i < 8 && world.week_state.alive[i] != 0; }

// ---- the tree's interface ----

std::int32_t WorldHandlers::run(GoalTree& tree, GoalNode& node) {
  // records works as a stack: a routine that makes a child re-enters run through expand, and the
  // child's record then lies on top of its parent's until the child returns.
  records.push_back(jobs::SerialRecord{node.serial, {}});
  std::int32_t status = 0;
  if (core::timing::enabled()) {
    const auto start = std::chrono::steady_clock::now();
    status = run_handler_inner(tree, node);
    core::timing::add_str(base::cat("kind ", node.kind), std::chrono::steady_clock::now() - start);
  } else {
    status = run_handler_inner(tree, node);
  }
  jobs::SerialRecord top = std::move(records.back());
  records.pop_back();
  // Serials are appended, so a node that runs in several turns gathers the orders of all those
  // runs.
  node.order_serials.insert(node.order_serials.end(), top.serials.begin(), top.serials.end());
  return status;
}

std::int32_t WorldHandlers::biz_orders(GoalNode& node, std::vector<biz_order::BizOrder>& orders) {
  // The caller's list is left empty, so the same orders cannot be converted twice by a second
  // call.
  convert_biz_orders(node.serial, tag_of(node), std::exchange(orders, {}));
  return 0;
}

void WorldHandlers::swap_rng(core::rng::GameRng& rng) { std::swap(rng, world.rng); }

void WorldHandlers::on_expand(const GoalNode& node) {
  core::draw_probe::note([&] { return goal_tree::expand_note(node, world.rng.state); });
}

// ---- job primitives ----

AiOrder WorldHandlers::default_job(std::int32_t node, std::int8_t tag, std::uint8_t crime) const {
  // The job has no serial yet; push_order gives it one. men is the default for the crime, which
  // callers may replace once the job is queued.
  AiOrder o;
  o.node = node;
  o.bonus = tag;
  o.crime = crime;
  o.men = jobs::crime_men(world, crime);
  return o;
}

// Returns an index and not a reference, because a later push can move the jobs in memory. The
// counter is 16 bits wide and goes from 65535 back to 0.
std::size_t WorldHandlers::push_order(AiOrder job) {
  const std::uint16_t s = world.order_serial;
  world.order_serial = static_cast<std::uint16_t>(s + 1);
  job.serial = job.serial2 = s;
  // The search runs from the innermost record outwards because nodes of some kinds share a serial
  // with an earlier node; the order then goes to the one now running. With no match the job is
  // still queued, but no node lists its serial.
  for (auto it = records.rbegin(); it != records.rend(); ++it)
    if (it->node == job.node) {
      it->serials.push_back(s);
      break;
    }
  jobs.push_back(std::move(job));
  return jobs.size() - 1;
}

std::size_t WorldHandlers::new_order(std::int32_t node, std::int8_t tag, std::uint8_t crime) {
  return push_order(default_job(node, tag, crime));
}

void WorldHandlers::kill_order(std::int32_t node, std::int8_t tag, const std::optional<KillTarget>& kill) {
  // Without a kill the function leaves before new_order, so no serial is used up.
  if (!kill) return;
  const std::size_t j = new_order(node, tag, 26);
  jobs[j].pos = kill->pos;
  if (kill->men) jobs[j].men = *kill->men;
  extra.targets.emplace_back(j, kill->target);
}

// A block order takes two serials in a row: with the counter at 10, serial is 10, serial2 is 11
// and the next order gets 12. Only the first is credited to the node.
std::size_t WorldHandlers::push_block_order(AiOrder job) {
  const std::size_t j = push_order(std::move(job));
  jobs[j].serial2 = world.order_serial;
  world.order_serial = static_cast<std::uint16_t>(world.order_serial + 1);
  return j;
}

void WorldHandlers::push_block_jobs(std::int32_t node, std::int8_t tag, std::uint8_t crime,
                                    const std::vector<BitGrid>& areas) {
  for (const BitGrid& a : areas) {
    const std::size_t j = push_block_order(default_job(node, tag, crime));
    // Replaces the crime's default number of men; each area gets a job of its own.
    jobs[j].men = 1;
    jobs[j].area = a;
  }
}

// Orders are converted in list order, which fixes their serials. A Target or Spot gives one job,
// while a Blocks order gives one for each area that block_orders_world returns, possibly none.
void WorldHandlers::convert_biz_orders(std::int32_t node, std::int8_t tag, std::vector<biz_order::BizOrder>&& orders) {
  for (auto& order : orders) {
    if (const auto* t = std::get_if<biz_order::Target>(&order)) {
      const std::size_t j = new_order(node, tag, t->crime);
      jobs[j].pos = world::Pos::centre(t->x, t->y);
      if (t->target) extra.targets.emplace_back(j, *t->target);
    } else if (const auto* s = std::get_if<biz_order::Spot>(&order)) {
      const std::size_t j = new_order(node, tag, s->crime);
      // The word packs x in its low half and y in its high half.
      jobs[j].pos = world::Pos::centre(static_cast<std::int16_t>(s->word & 0xFFFF),
                                       static_cast<std::int16_t>(s->word >> 16));
      extra.tags.emplace_back(j, 4);
    } else if (auto* b = std::get_if<biz_order::Blocks>(&order)) {
      const auto w = static_cast<std::uint32_t>(std::max(world.city_width(), 0));
      // With ga26 off the grid is square, with the city's width on both sides; on, it has the
      // city's real height. A city of 40 x 32 then needs 160 bytes, one bit a block.
      const auto h = world.faults.ga26 ? static_cast<std::uint32_t>(std::max(world.city_height(), 0)) : w;
      BitGrid grid;
      grid.w = w;
      grid.h = h;
      grid.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>(std::uint64_t{w} * h / 8, 0));
      for (const auto& [bx, by] : b->blocks) {
        // A block outside the grid is skipped, since setting its bit would write outside the row
        // or the data.
        if (bx >= w || by >= h) continue;
        world::gset(grid, bx, by);
      }
      b->blocks = {};
      const auto orders_ = block_orders::block_orders_world(world, slot, 12, grid);
      push_block_jobs(node, tag, 12, orders_.areas);
      // Comes after the jobs have taken their own serials. Three areas from counter 100 use 100 to
      // 105, and an extra of 2 then leaves the counter at 108.
      world.order_serial = static_cast<std::uint16_t>(world.order_serial + orders_.extra);
    }
  }
}

// ---- the adapters ----

std::int32_t new_hq_node(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  // The wrappers for kinds 43, 3 and 6 build the same adapter from the node's serial and tag and
  // the ga17 option; they differ only in the property routine they call.
  Six six(ctx, node.serial, node.job_tag, ctx.options.ga17);
  return property::new_hq(tree, node, six);
}

std::int32_t buy_legal_node(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  Six six(ctx, node.serial, node.job_tag, ctx.options.ga17);
  return property::buy_legal(tree, node, six);
}

std::int32_t set_up_illegal_node(WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  Six six(ctx, node.serial, node.job_tag, ctx.options.ga17);
  return property::set_up_illegal(tree, node, six);
}

// ---- the dispatch ----

std::int32_t WorldHandlers::run_handler_inner(GoalTree& tree, GoalNode& node) {
  // The result goes back through expand unchanged, so 0, 1 and 2 here mean FAILED, RUNNING and
  // DONE.
  const std::uint8_t kind = node.kind;
  // Logged before the routine starts, so a parent's kind stands ahead of those of the children it
  // makes.
  ran.push_back(kind);
  core::draw_probe::note([&] { return node_note("N", node, world.rng.state); });
  namespace ig = inline_goals;
  switch (kind) {
    case 0: case 4: case 5: case 9: case 10: case 20:
      // These kinds fail at once: make_child deletes such a node, and a parent that expands one as
      // an attached child loses all its children.
      return 0;
    case 1: return ig::gain_money(*this, tree, node);
    case 3: return buy_legal_node(*this, tree, node);
    case 6: return set_up_illegal_node(*this, tree, node);
    case 7: case 8: case 13: case 18: case 19: case 21:
      return protection::run(*this, tree, node);
    case 12: return ig::rob_business(*this, tree, node);
    case 14: return ig::more_blocks(*this, tree, node);
    case 15: return ig::extortion(*this, tree, node);
    case 22: return ig::make_me_strong(*this, tree, node);
    case 23: return ig::make_them_weak(*this, tree, node);
    case 24: return ig::consolidate(*this, tree, node);
    case 25: return ig::sole_leader(*this, tree, node);
    case 26: {
      const auto input = courts::attack_enemy_input(world, slot, node.data[0]);
      return courts::attack_enemy(tree, node, input, *this);
    }
    case 29: return ig::obtain_info(*this, tree, node);
    case 30: return recruit_tree_node(node);
    case 31: {
      const auto input = officials::officials_input(world, slot);
      (void)officials::officials(tree, node, input, *this);
      // The routine's own result is dropped and the node stays in the tree as running; kind 41
      // does the same.
      return 1;
    }
    case 32: {
      const auto suspicion = officials::fbi_suspicion(world, slot);
      const bool accountant = !world.obj(gang_object()).child_list(world::link_names::ACCOUNTANT).empty();
      // Whether a suspicion exists is passed separately, because value_or turns a missing one into
      // 0, which could also be a real value.
      return officials::fbi(tree, node, suspicion.has_value(), suspicion.value_or(0), accountant, *this);
    }
    case 34: return courts::court_cases_world(tree, node, *this);
    case 36: return ig::bribe(*this, tree, node);
    case 37: return ig::donate(*this, tree, node);
    case 38: return courts::police_chief(tree, node, courts::police_chief_tag(world), *this);
    case 39: return recruit_lawyer(tree, node);
    case 40: return ig::a_case(*this, tree, node);
    case 41:
      (void)assets_goal::assets_world(*this, tree, node);
      return 1;
    case 43: return new_hq_node(*this, tree, node);
    case 45: return ig::buy_weapons(*this, tree, node);
    case 46: {
      const std::uint64_t purchase = officials::buy_vehicles_world(world, slot);
      return officials::buy_vehicles(tree, node, purchase, *this);
    }
    case 49: return ig::root(*this, tree, node);
    case 50: return elections::elections_world(*this, tree, node);
    case 53: return recruit_accountant(node);
    case 54:
      (void)patrol::attack_robbery_world(*this, node);
      // Reported as done whatever the routine returned, so make_child does not keep the node after
      // its run.
      return 2;
    case 55: case 57: return ig::attack_business(*this, tree, node);
    case 56: return attacks::attack_protection_world(*this, tree, node);
    case 58: return ig::attack_accounts(*this, tree, node);
    case 59: return stop_winner::stop_winner_world(*this, tree, node);
    case 60: return ig::hit_boss(*this, tree, node);
    default:
      // 2, 11, 16, 17, 27, 28, 33, 35, 42, 44, 47, 48, 51, 52 and every
      // kind above 60: no handler, the node keeps running.
      unhandled.push_back(kind);
      return 1;
  }
}

// ---- map routines ----

bool street_spot(world::World& w, std::uint32_t slot, world::Pos& pos) {
  // The map is held in a local for the whole call, since the routine is given only what it points
  // to.
  const auto map = w.place_map_shared();
  return gang_ai_recruit::street_spot_w(w, *map, pos, static_cast<std::uint8_t>(slot));
}

// Returns 0 both outside the city and where the map has no tile, so a caller can't tell these from
// a tile without marks. The limits are counted in tiles, not blocks, and in 64 bits.
std::uint8_t tile_byte_3c(const world::World& w, std::int16_t x, std::int16_t y) {
  const auto map = w.place_map_shared();
  const std::int64_t width = world::tiles_across(std::int64_t{map->width}), height = world::tiles_across(std::int64_t{map->height});
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const auto* t = map->tile(x, y);
  return t ? t->attack_marks : 0;
}

}  // namespace sim::ai::handlers
