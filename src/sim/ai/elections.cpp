/*
 * Decides each turn whether a gang stays out of the mayor's race, opposes its leader, enters or
 * campaigns, and adds the goals that follow from this. elections works on a GangElection, a copy
 * of the gang's and the race's state, and writes it back through election_store before it returns.
 * Child goals act on the world itself, so the copy is stored before and loaded again after each
 * one. Places in the race are numbered from 1: two civic candidates, then four gang entries from
 * 3, with 0 for nobody.
 */
#include "sim/ai/elections.hpp"

#include <algorithm>
#include <limits>

#include "sim/ai/handlers.hpp"
#include "sim/ai/officials.hpp"
#include "base/text.hpp"
#include "sim/core/arith.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/law/election_week.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::elections {

namespace {

using law::election::Election;
using world::object::Class;
using world::object::ObjId;
namespace rec = formats::save::objects::person;

constexpr std::string_view RACE_LINK = world::link_names::RACES;
// Goal kinds, used both to create nodes and to look for ones already in the tree.
constexpr std::uint8_t ATTACK_ENEMY = 26, BRIBE = 36, DONATE = 37, RECRUIT_LAWYER = 39;

// Null for a slot out of range or one whose object is not a gang, so callers can skip the gang's
// part.
rec::Gang* gang_mut(world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size()) return nullptr;
  const ObjId id = w.gang_slots[slot].gang;
  if (id >= w.objects.size() || w.obj(id).cls != Class::Gang) return nullptr;
  return w.obj_mut(id).data.get<Class::Gang>();
}
const rec::Gang* gang_of(const world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size()) return nullptr;
  const ObjId id = w.gang_slots[slot].gang;
  if (id >= w.objects.size() || w.obj(id).cls != Class::Gang) return nullptr;
  return w.obj(id).data.get<Class::Gang>();
}

// With fewer than two candidates all shares become 0, so leader_of then reports nobody, even if
// one candidate stands.
void fill_shares(world_services::ElectionsWorld& ew, GangElection& v) {
  if (v.election.count >= 2)
    ew.election_shares(v);
  else
    v.election.shares = {};
}

// The leader's candidate reference; none when its place is empty.
std::optional<CandidateObj> leader_ref(const GangElection& v, std::uint8_t leader) {
  if (leader == 1 || leader == 2) {
    const auto& c = v.candidates[leader - 1];
    if (c.present) return c;
    return std::nullopt;
  }
  if (leader >= 3 && leader <= 6) {
    const auto& e = v.election.entries[leader - 3];
    // For a gang both number fields carry its slot, not an object id; only civic candidates have a
    // real object here.
    if (e.present != 0) return CandidateObj{true, e.gang, GANG_TYPE, e.gang};
  }
  return std::nullopt;
}

void set_value_1(GoalNode& n) { n.set_word(0, 1); }

// Adds a child through `make_child` with the view stored before and loaded after.
void child(world_services::ElectionsWorld& ew, GangElection& v, GoalTree& tree, GoalNode& node, std::uint8_t kind,
           const goal_tree::Init& init, Handlers& h) {
  // The child's handlers see the world and not v. Without the store they would miss pending
  // changes, and without the load the next store would overwrite theirs with old values.
  ew.election_store(v);
  (void)goal_tree::make_child(tree, node, kind, init, h);
  v = ew.election_load();
}

// War toward a leading gang and, unless one runs, an attack on it.
void fight(world_services::ElectionsWorld& ew, GangElection& v, GoalTree& tree, GoalNode& node, std::uint8_t gang,
           Handlers& h) {
  // The stance is updated on each call, while the attack is added only if none is below this node.
  war_stance(v, gang);
  if (goal_tree::subtree_has(node, ATTACK_ENEMY)) return;
  child(ew, v, tree, node, ATTACK_ENEMY, [gang](GoalNode& n) { n.data[0] = gang; }, h);
}

// The usual way out of elections: it saves the view, and the goal counts as done once it has no
// children left.
std::int32_t end(world_services::ElectionsWorld& ew, const GangElection& v, const GoalNode& node) {
  ew.election_store(v);
  return node.children.empty() ? goal_tree::DONE : goal_tree::RUNNING;
}

}  // namespace

// Flattens the world into plain values. If the slot has no gang, the stances keep their defaults.
GangElection election_load(const world::World& w, std::uint32_t slot) {
  GangElection v;
  v.gangs = static_cast<std::uint32_t>(std::min<std::size_t>(w.gang_bytes(), 8));
  v.figures = law::vote_filter::election_load(w, slot);
  if (const auto* g = gang_of(w, slot)) {
    v.stances[STANCE] = g->stance.v;
    v.stances[OFFER] = g->diplomacy_offer.v;
    v.stances[LAST_STANCE] = g->last_stance.v;
    v.stances[WEIGHT] = g->stance_weight.v;
  }
  const auto race = law::election_week::load(w);
  auto& e = v.election;
  for (std::size_t k = 0; k < 2; ++k) {
    if (!race.slots[k]) continue;
    const ObjId id = *race.slots[k];
    e.civic[k] = {1, id};
    v.candidates[k] = {true, id, world_services::type_code(w.obj(id).cls), 0};
  }
  for (std::size_t k = 0; k < 4; ++k) {
    if (!race.slots[k + 2]) continue;
    // The race refers to gangs by object, the view by slot, so the slot is searched for. An object
    // that matches no slot leaves the entry empty.
    for (std::size_t g = 0; g < w.gang_slots.size(); ++g)
      if (w.gang_slots[g].gang == *race.slots[k + 2]) {
        e.entries[k] = {1, static_cast<std::uint8_t>(g)};
        break;
      }
  }
  e.shares = race.shares;
  e.week = race.week;
  e.count = race.count;
  e.flag_bit = race.flag_bit ? 1 : 0;
  return v;
}

// The reverse of election_load for what elections may change; the week and the flag bit are not
// written back.
void election_store(world::World& w, std::uint32_t slot, const GangElection& v) {
  if (auto* g = gang_mut(w, slot)) {
    g->allowance = static_cast<std::uint32_t>(v.figures.allowance);
    g->running_for_mayor = v.figures.running ? 1 : 0;
    g->stance.v = v.stances[STANCE];
    g->diplomacy_offer.v = v.stances[OFFER];
    g->last_stance.v = v.stances[LAST_STANCE];
    g->stance_weight.v = v.stances[WEIGHT];
  }
  const auto& e = v.election;
  law::election_week::store_count(w, e.count);
  law::election_week::store_leader_shares(w, e.shares);
  // Places start out empty, so a candidate who has left the race also has its link cleared below.
  std::array<world::object::Ref, 6> target{};
  for (std::size_t k = 0; k < 2; ++k)
    if (e.civic[k].present != 0) target[k] = world::object::To{e.civic[k].object};
  for (std::size_t k = 0; k < 4; ++k)
    if (e.entries[k].present != 0 && e.entries[k].gang < w.gang_slots.size())
      target[k + 2] = world::object::To{w.gang_slots[e.entries[k].gang].gang};
  // Only links that exist are redirected; none are added. The bound keeps a stray index from
  // reading past the six targets.
  for (auto& l : w.game_links.links_mut())
    if (l.field == RACE_LINK && l.at[0] < 6) l.target = target[l.at[0]];
}

void war_stance(GangElection& v, std::uint8_t g) {
  if (g <= 7) v.stances[STANCE][g] = 4;
  // The order matters: the copy is taken after the 4 is set and before the offers replace STANCE,
  // so the 4 ends up in LAST_STANCE.
  v.stances[LAST_STANCE] = v.stances[STANCE];
  v.stances[STANCE] = v.stances[OFFER];
  // Offers 0 to 4 map to weights 2, 7, 12, 17 and 22; a higher offer leaves the old weight alone.
  for (std::size_t k = 0; k < std::min<std::size_t>(v.gangs, 8); ++k)
    if (v.stances[OFFER][k] <= 4) v.stances[WEIGHT][k] = static_cast<std::uint8_t>(5 * v.stances[OFFER][k] + 2);
}

// Returns the leader's place and share. Only a share above 0 can lead, and ties go to the lower
// place: shares 30, 45, 45 give place 2 with 45.
std::pair<std::uint8_t, std::int32_t> leader_of(const Election& race) {
  if (race.count == 0) return {0, 0};
  std::uint8_t leader = race.shares[0] > 0 ? 1 : 0;
  std::int32_t best = std::max(race.shares[0], 0);
  const std::uint8_t n = std::min<std::uint8_t>(race.count, 6);
  for (std::uint8_t k = 2; k <= n; ++k)
    if (race.shares[k - 1] > best) {
      leader = k;
      best = race.shares[k - 1];
    }
  return {leader, best};
}

// Like fill_shares followed by leader_of, but on a bare race with the calculation passed in.
std::pair<std::uint8_t, std::int32_t> election_leader(Election& race, const SharesFn& shares) {
  if (race.count > 1)
    shares(race);
  else
    race.shares = {};
  return leader_of(race);
}

// Entry k is place 3 + k, so the gang's share sits at index own_place - 1; 0 means it is not in
// the race.
std::uint8_t own_place(const Election& race, std::uint8_t slot) {
  for (std::size_t k = 0; k < 4; ++k)
    if (race.entries[k].present != 0 && race.entries[k].gang == slot) return static_cast<std::uint8_t>(3 + k);
  return 0;
}

std::int32_t elections(world_services::ElectionsWorld& ew, GoalTree& tree, GoalNode& node, Handlers& h) {
  GangElection v = ew.election_load();
  const std::int32_t cost = core::arith::div_or_zero(v.figures.land_value, v.figures.divisor, NOTE_COST_DIVISOR);
  node.waiting = false;
  node.always_run = true;
  const std::uint8_t slot = v.figures.slot;

  // The order of these names must match NAMES below, which is indexed by the path.
  enum class Path { Stop, Campaign, Oppose, Join, NoLawyer };
  Path path;
  const std::uint8_t week = v.election.week;
  if (week == 0)
    path = Path::Stop;
  else if (v.figures.running)
    path = Path::Campaign;
  else if (v.figures.blocks < v.figures.block_threshold || week > 3 || v.figures.cash <= cost)
    path = Path::Oppose;
  else
    path = v.figures.has_lawyer ? Path::Join : Path::NoLawyer;

  core::draw_probe::note([&] {
    static constexpr const char* NAMES[] = {"stop", "campaign", "oppose", "join", "no lawyer"};
    return base::cat("elections g", slot, ": race week ", week, " count ", v.election.count, " blocks ",
                     v.figures.blocks, "/", v.figures.block_threshold, " cash ", v.figures.cash, " cost ", cost,
                     " lawyer ", v.figures.has_lawyer ? 1 : 0, " running ", v.figures.running ? 1 : 0, ": ",
                     NAMES[static_cast<int>(path)]);
  });
  switch (path) {
    case Path::Stop:
      v.figures.running = false;
      return end(ew, v, node);
    case Path::NoLawyer:
      v.figures.running = false;
      // Looks at the whole tree and not just below this node, so a search for a lawyer started
      // elsewhere also prevents a second one.
      if (tree.present[RECRUIT_LAWYER] == 0) child(ew, v, tree, node, RECRUIT_LAWYER, set_value_1, h);
      return end(ew, v, node);
    case Path::Oppose: {
      v.figures.running = false;
      fill_shares(ew, v);
      if (v.election.count == 0) return end(ew, v, node);
      const auto leader = leader_ref(v, leader_of(v.election).first);
      // Only a leading gang is fought; a civic leader brings no action on this path.
      if (leader && leader->type == GANG_TYPE) fight(ew, v, tree, node, leader->slot, h);
      return end(ew, v, node);
    }
    case Path::Join: {
      auto& e = v.election;
      bool entered = false;
      // Looking at three entries is enough: the fourth is in use only when the count is 6, and
      // then nobody can be added anyway.
      for (std::size_t k = 0; k + 3 <= std::size_t{e.count} && k < 3; ++k)
        if (e.entries[k].present != 0 && e.entries[k].gang == slot) entered = true;
      if (e.count < 6 && !entered) {
        // The count includes the two civic places. A count of 2 fills entry 0 (place 3), 3 fills
        // entry 1, and 5 fills entry 3, the last.
        e.entries[e.count < 3 ? 0 : e.count - 2] = {1, slot};
        ++e.count;
      }
      // The shares must be worked out again after the entry, since the number of candidates may
      // have changed.
      fill_shares(ew, v);
      const auto [leader, best] = leader_of(e);
      const std::uint8_t own = own_place(e, slot);
      if (leader != own) {
        std::optional<std::int32_t> share;
        if (own != 0)
          share = e.shares[own - 1];
        else if (leader != 0)
          share = e.entries[3].present == 0 ? 0 : std::numeric_limits<std::int32_t>::max();
        core::draw_probe::note([&] {
          return base::cat("elections g", slot, ": shares ", e.shares[0], ",", e.shares[1], ",", e.shares[2], ",",
                           e.shares[3], ",", e.shares[4], ",", e.shares[5], " leader ", leader, " own ", own, " share ",
                           share ? base::cat(*share) : std::string("-"));
        });
        // The gang gives up at four fifths of the leader's share or less: against 40 the limit is
        // 160 / 5 = 32, so 32 withdraws and 33 stays.
        if (share && *share <= core::arith::wrap_mul(4, best) / 5) {
          e.withdraw(slot);
          v.figures.running = false;
          return end(ew, v, node);
        }
      }
      node.waiting = false;
      node.always_run = true;
      // Taken only on entry; the campaign step that follows takes the cost again, so a cost of 500
      // lowers the allowance by 1000 this turn.
      v.figures.allowance = core::arith::wrap_add(v.figures.allowance, -cost);
      [[fallthrough]];
    }
    case Path::Campaign: {
      v.figures.allowance = core::arith::wrap_add(v.figures.allowance, -cost);
      v.figures.running = true;
      const std::uint8_t own = own_place(v.election, slot);
      fill_shares(ew, v);
      const std::uint8_t leader = leader_of(v.election).first;
      // A gang in the lead adds no new goals, not even a donation.
      if (leader == own) return end(ew, v, node);
      if (const auto ref = leader_ref(v, leader)) {
        if (ref->type == GANG_TYPE) {
          fight(ew, v, tree, node, ref->slot, h);
        } else {
          // The bribe is expanded before it is attached. Only one that is running joins the tree,
          // and this node then waits for it; otherwise the node is given back to the tree.
          GoalNode bribe = tree.new_node(BRIBE);
          bribe.set_word(0, static_cast<std::int32_t>(ref->object));
          ew.election_store(v);
          const std::int32_t st = goal_tree::expand(tree, bribe, h);
          v = ew.election_load();
          if (st == goal_tree::RUNNING) {
            (void)officials::add_child(tree, node, std::move(bribe));
            node.waiting = true;
          } else {
            tree.delete_node(std::move(bribe));
          }
        }
      }
      // Reached whenever the gang is not leading, even if nobody is; one donation below this node
      // at a time.
      if (!goal_tree::subtree_has(node, DONATE)) child(ew, v, tree, node, DONATE, set_value_1, h);
      return end(ew, v, node);
    }
  }
  // Each case above leaves the function itself; this return only covers the end of the switch.
  return end(ew, v, node);
}

// The same context serves as election view and as handlers, so what the child goals change is what
// the next election_load reads.
std::int32_t elections_world(handlers::WorldHandlers& ctx, GoalTree& tree, GoalNode& node) {
  return elections(ctx, tree, node, ctx);
}

}  // namespace sim::ai::elections
