/*
 * Supplies the world side of the goal handlers: recruiting, courts, assets and elections. The
 * methods read the gang's present state, leave most of the reckoning to the modules for each
 * subject, and then either change the world at once or queue orders. Queued orders carry the
 * serial and job tag of the node that asked for them, while details an order has no field for go
 * into a side table under the order's index. The staff goals take a candidate at hand before
 * sending recruiters, and a flag for each role keeps later nodes from sending them again.
 */
#include "sim/ai/world_services.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/assets.hpp"
#include "sim/ai/assets_goal.hpp"
#include "sim/ai/courts.hpp"
#include "sim/ai/elections.hpp"
#include "sim/ai/goals.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/lawyer_upkeep.hpp"
#include "sim/ai/move_hq.hpp"
#include "sim/ai/picks.hpp"
#include "sim/ai/racket.hpp"
#include "sim/ai/recruit.hpp"
#include "sim/ai/staff_hire.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/law/court_week/case_verdict.hpp"
#include "sim/law/election_shares.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::world_services {

// The codes follow the classes in runs with gaps between them: 4 to 9 become 8 to 13, 10 to 17
// become 15 to 22, and 18 to 30 become 24 to 36. Classes outside these runs, apart from 1, give 0.
std::uint8_t type_code(world::object::Class cls) {
  const auto c = static_cast<std::uint8_t>(cls);
  if (c == 1) return 7;
  if (c >= 4 && c <= 9) return static_cast<std::uint8_t>(c + 4);
  if (c >= 10 && c <= 17) return static_cast<std::uint8_t>(c + 5);
  if (c >= 18 && c <= 30) return static_cast<std::uint8_t>(c + 6);
  return 0;
}

}  // namespace sim::ai::world_services

namespace sim::ai::handlers {

namespace {

using world::object::Class;
// These are type codes, not class values: code 27 comes from class 21 and code 26 from class 20.
constexpr std::uint8_t TYPE_LAWYER = 27;
constexpr std::uint8_t TYPE_ACCOUNTANT = 26;

// A probe note of a staff goal's outcome.
void staff_note(std::uint8_t kind, std::uint32_t slot, std::string_view what) {
  core::draw_probe::note([&] { return base::cat("staff ", kind, " g", slot, ": ", what); });
}

std::string hired(const world::World& w, ObjId p) {
  const auto* h = w.obj(p).data.part<formats::save::objects::person::HoodBase>();
  return base::cat("hires #", p, " loyalty ", h ? int{h->loyalty} : -1);
}

bool any_set(const BitGrid& g) {
  return std::ranges::any_of(g.data, [](std::uint8_t b) { return b != 0; });
}

// Returns a copy, so a caller can go on using the ids after the world's own lists have changed.
std::vector<ObjId> list_copy(const world::World& w, ObjId holder, std::string_view name) {
  const auto ids = w.obj(holder).child_list(name);
  return {ids.begin(), ids.end()};
}

}  // namespace

// ---- recruiting ----

void WorldHandlers::push_recruit_orders(std::int32_t serial, std::uint8_t tag, const routines::BlockOrders& orders) {
  for (const BitGrid& a : orders.areas) {
    AiOrder o;
    o.area = a;
    o.node = serial;
    // The tag is read as a signed byte, so 253 becomes a bonus of -3.
    o.bonus = static_cast<std::int8_t>(tag);
    o.crime = 15;
    o.men = 1;
    push_block_order(std::move(o));
  }
  // A serial is recorded here with no order behind it. It is the current one, so it must be
  // recorded before the counter moves on by 2; the counter wraps at 16 bits.
  if (orders.extra != 0) {
    picks::record_empty_block_order_serial(records, world.order_serial, orders.extra);
    world.order_serial = static_cast<std::uint16_t>(world.order_serial + 2);
  }
}

// Tries three ways in turn: take a candidate at hand, raise a child goal for the price, and send
// recruiters. It fails at once if the gang already has a lawyer.
std::int32_t WorldHandlers::recruit_lawyer(GoalTree& tree, GoalNode& node) {
  const ObjId g = gang_object();
  if (!world.obj(g).child_list(world::link_names::LAWYER).empty()) return goal_tree::FAILED;
  struct Lawyer {
    ObjId person;
    std::int32_t price;
  };
  std::vector<Lawyer> lawyers;
  for (const ObjId p : list_copy(world, g, world::link_names::ANY))
    if (world_services::type_code(world.obj(p).cls) == TYPE_LAWYER)
      lawyers.push_back({p, staff_hire::lawyer_affordable(world, slot, p).second});
  const auto& r = gang();
  const std::int32_t bill = people::hoods::wage_bill(world, g);
  const auto income = static_cast<std::int32_t>(r.illegal_income + r.legal_income);
  const auto wages = static_cast<std::int32_t>(r.wages), cash = static_cast<std::int32_t>(r.cash);
  // The price matters only when wages reach a twentieth of the cash. With 10000 in cash the line
  // is 500: at 499 the first candidate is taken whatever the price, at 500 the income test below
  // applies.
  if (wages >= cash / 20) {
    // Takes the first candidate in list order who fits, not the cheapest. The comparison is
    // strict: price 300 and a bill of 500 need an income of at least 801.
    for (const Lawyer& l : lawyers)
      if (l.price + bill < income) {
        staff_note(39, slot, hired(world, l.person));
        staff_hire::take_candidate(world, slot, l.person, world::link_names::LAWYER);
        return goal_tree::DONE;
      }
    if (!lawyers.empty()) {
      const std::int32_t price = lawyers.back().price;
      // The child asks for the price of the last candidate listed. Only a running child ends the
      // goal here; with any other result it goes on to recruiting.
      const std::int32_t st =
          goal_tree::make_child(tree, node, 1, [price](GoalNode& c) { c.set_word(0, price); }, *this);
      if (st == goal_tree::RUNNING) {
        staff_note(39, slot, base::cat("asks for ", price));
        node.waiting = true;
        return goal_tree::RUNNING;
      }
    }
  } else if (!lawyers.empty()) {
    staff_note(39, slot, hired(world, lawyers.front().person));
    staff_hire::take_candidate(world, slot, lawyers.front().person, world::link_names::LAWYER);
    return goal_tree::DONE;
  }
  // A later node finds the search already made, so it waits and reports done without queuing
  // orders of its own.
  if (lawyer_done) {
    node.waiting = true;
    return goal_tree::DONE;
  }
  // Set before the tiles are checked, so a search that fails for want of an office tile also
  // counts as the one attempt.
  lawyer_done = true;
  const BitGrid tiles = staff_hire::office_tiles(world, slot, false);
  staff_note(39, slot, any_set(tiles) ? "sends recruiters" : "no office tile");
  if (!any_set(tiles)) return goal_tree::FAILED;
  push_recruit_orders(node.serial, node.job_tag, recruit::recruit_block_orders(world, slot, tiles));
  node.waiting = true;
  return goal_tree::DONE;
}

// Works like the lawyer goal but has no money test and no child goal: the first accountant found
// is taken.
std::int32_t WorldHandlers::recruit_accountant(GoalNode& node) {
  const ObjId g = gang_object();
  if (!world.obj(g).child_list(world::link_names::ACCOUNTANT).empty()) return goal_tree::FAILED;
  for (const ObjId p : list_copy(world, g, world::link_names::ANY))
    if (world_services::type_code(world.obj(p).cls) == TYPE_ACCOUNTANT) {
      staff_note(53, slot, hired(world, p));
      staff_hire::take_candidate(world, slot, p, world::link_names::ACCOUNTANT);
      return goal_tree::DONE;
    }
  if (accountant_done) {
    node.waiting = true;
    return goal_tree::DONE;
  }
  accountant_done = true;
  const BitGrid tiles = staff_hire::office_tiles(world, slot, true);
  // Lowered before the orders are pushed, so they carry the new tag. The subtraction wraps in a
  // byte: 10 becomes 4, and 3 becomes 253. The node keeps the lowered tag even if the goal then
  // fails.
  node.job_tag = static_cast<std::uint8_t>(node.job_tag - 6);
  staff_note(53, slot, any_set(tiles) ? "sends recruiters" : "no office tile");
  if (!any_set(tiles)) return goal_tree::FAILED;
  push_recruit_orders(node.serial, node.job_tag, recruit::recruit_block_orders(world, slot, tiles));
  node.waiting = true;
  return goal_tree::DONE;
}

std::int32_t WorldHandlers::recruit_tree_node(GoalNode& node) {
  auto found = recruit::recruit_node(world, slot);
  // Checked before anything is pushed or recorded, so a failure leaves no trace in the orders. One
  // area with a mark is enough for the whole list to be handed on.
  if (!std::ranges::any_of(found.areas, any_set)) return goal_tree::FAILED;
  push_recruit_orders(node.serial, node.job_tag, routines::BlockOrders{std::move(found.areas), found.extra});
  node.waiting = true;
  return goal_tree::DONE;
}

// ---- courts ----

routines::CaseView WorldHandlers::court_case(std::size_t index) {
  return courts::case_view(world, index, slot);
}
std::size_t WorldHandlers::court_case_count() { return world.game.chunk16.cases.size(); }
std::uint8_t WorldHandlers::court_case_verdict(std::size_t index) {
  return law::court_week::case_verdict(world, index);
}
std::vector<ObjId> WorldHandlers::court_bribe_targets() { return courts::bribe_targets(world, slot); }

// ---- assets ----

routines::AssetsInput WorldHandlers::assets_input() {
  routines::AssetsInput in;
  in.people = assets::assets_people(world, slot);
  const auto& r = gang();
  in.territory = r.grid_b;
  // The wage bill is worked out afresh here rather than read from the wages figure in the gang's
  // record.
  in.wages = people::hoods::wage_bill(world, gang_object());
  in.illegal_income = static_cast<std::int32_t>(r.illegal_income);
  in.legal_income = static_cast<std::int32_t>(r.legal_income);
  in.level = r.personality[6];
  return in;
}

void WorldHandlers::assets_wages() { assets::wages_world(world, slot); }
std::int32_t WorldHandlers::assets_allowance() { return static_cast<std::int32_t>(gang().allowance); }
// The record holds the allowance unsigned; the casts carry a negative value through unchanged, so
// -1 stored is read back as -1.
void WorldHandlers::assets_set_allowance(std::int32_t value) { gang().allowance = static_cast<std::uint32_t>(value); }

void WorldHandlers::assets_hq_safety(GoalTree& tree, GoalNode& node) {
  const auto input = assets_goal::hq_safety_input(world, slot);
  node.always_run = true;
  // A tile is threatened when at least one of the other seven gangs knows it; the gang's own flag
  // is passed over.
  const auto threatened = [&](const routines::HqTile& t) {
    for (std::uint32_t g = 0; g < 8; ++g)
      if (g != slot && t.known[g]) return true;
    return false;
  };
  const bool hq_threatened = input.hq && threatened(*input.hq);
  std::optional<std::size_t> for_hq, for_planned;
  // Judges one tile and either notes a candidate's index to replace it or raises goal 43. It does
  // nothing if there is no tile or if the given kind of goal already stands below this node. The
  // judgement is handed the world's generator, so the order of the two calls belongs to the random
  // sequence.
  const auto look = [&](const std::optional<routines::HqTile>& tile, std::uint8_t kind, std::optional<std::size_t>& out) {
    if (!tile || goal_tree::subtree_has(node, kind)) return;
    if (!goals::hq_compromised(static_cast<std::uint8_t>((tile->word & 0x20) != 0), tile->extra,
                               threatened(*tile) ? 1 : 0, world.rng))
      return;
    for (std::size_t i = 0; i < input.candidates.size(); ++i) {
      const auto& c = input.candidates[i].tile;
      if (c.kind != 10 || (c.word & 0x20) != 0 || c.extra != 0) continue;
      // With ga19 on, each candidate is tested for itself. With it off, the answer for the present
      // headquarters stands for them all, so a threatened headquarters rules out the whole list
      // and the search ends at goal 43.
      if (options.ga19 ? threatened(c) : hq_threatened) continue;
      out = i;
      return;
    }
    // Both looks may come here; the check keeps the second from adding another 43 while the first
    // still stands.
    if (!goal_tree::subtree_has(node, 43)) goal_tree::make_child(tree, node, 43, {}, *this);
  };
  // Both looks finish before anything moves, so they judge the same snapshot and the indices still
  // refer to its candidate list.
  look(input.hq, 42, for_hq);
  if (!input.same) look(input.planned, 44, for_planned);
  if (for_hq) ai::move_hq(world, slot, input.candidates[*for_hq].x, input.candidates[*for_hq].y);
  if (for_planned) {
    auto& p = gang().pos_2d6;
    p.x = input.candidates[*for_planned].x;
    p.y = input.candidates[*for_planned].y;
  }
}

void WorldHandlers::assets_bribe_order(const GoalNode& node, const routines::Bribe& bribe) {
  AiOrder o = default_job(node.serial, static_cast<std::int8_t>(node.job_tag), 17);
  o.pos = world::Pos::at(bribe.x, bribe.y, static_cast<std::int8_t>(bribe.sx), static_cast<std::int8_t>(bribe.sy));
  // The order has no place for the person bribed or the sum, so both are filed under the index
  // push_order returns and must be matched to the order by it.
  const std::size_t j = push_order(std::move(o));
  extra.targets.emplace_back(j, bribe.target);
  extra.values.emplace_back(j, bribe.amount);
}

void WorldHandlers::assets_lawyer_upkeep(GoalNode&) { lawyer_upkeep::lawyer_upkeep_world(world, slot); }
std::int32_t WorldHandlers::assets_racket_upkeep(GoalNode& node) {
  return racket::racket_upkeep_world(*this, node);
}

void WorldHandlers::assets_run_businesses(const GoalNode& node) {
  for (const std::uint32_t p : assets::run_businesses_world(world, slot)) {
    const std::size_t j = new_order(node.serial, static_cast<std::int8_t>(node.job_tag), 2);
    // Each place is packed in one word, x in the low half and y in the high half: 0x00050003 is x
    // 3, y 5.
    jobs[j].pos = world::Pos::centre(static_cast<std::int16_t>(p & 0xFFFF), static_cast<std::int16_t>(p >> 16));
  }
}

// ---- elections ----

routines::GangElection WorldHandlers::election_load() { return elections::election_load(world, slot); }
void WorldHandlers::election_store(const routines::GangElection& e) {
  elections::election_store(world, slot, e);
}

// Three or more candidates are shared out from the election itself, exactly two through the first
// race linked to the game. With fewer than two, or when no result comes back, the shares stay as
// they were.
void WorldHandlers::election_shares(routines::GangElection& e) {
  if (e.election.count >= 3) {
    if (const auto s = law::election_shares::shares_world(world, e.election)) e.election.shares = *s;
    return;
  }
  if (e.election.count != 2) return;
  std::array<std::optional<world::object::Ref>, 6> at{};
  for (const auto& l : world.game_links)
    if (l.field == world::link_names::RACES && l.at[0] < 6) at[l.at[0]] = l.target;
  if (!at[0]) return;
  // The link may not resolve to an object, or may give an id past the object list; either way the
  // shares are left alone.
  const auto first = at[0]->to();
  if (!first || *first >= world.objects.size()) return;
  if (const auto s = law::vote_filter::two_candidate_shares_world(world, *first)) {
    e.election.shares[0] = s->first;
    e.election.shares[1] = s->second;
  }
}

// Draws from the world's shared generator, so an added or dropped call shifts the later draws of
// the game.
std::uint32_t WorldHandlers::game_rand() { return world.rng.next(); }

}  // namespace sim::ai::handlers
