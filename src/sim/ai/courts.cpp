/*
 * Decides what a gang does about trials, an enemy gang and the police chief. Small readers turn
 * world state into plain inputs (a case view, the detectives to bribe, the attack input), and the
 * goal functions act on those inputs by creating child goals and expanding them. A child that
 * keeps running is handed to the node, and one that ends at once goes back to the tree. Court
 * cases also carry a handled mark in the world's case list, which stops a defended case from being
 * taken up again on a later run.
 */
#include "sim/ai/courts.hpp"

#include <algorithm>
#include <utility>

#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/person_people.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/event_has_gang.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/officials.hpp"
#include "sim/law/court_week/cases.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::ai::courts {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;

constexpr std::uint8_t BRIBE = 36, DONATE = 37, DEFENCE = 40, HIT_BOSS = 60, ATTACK_ACCOUNTS = 58,
                       STOP_WINNER = 59;
constexpr std::uint8_t TYPE_ACCOUNTANT = 26, TYPE_LAWYER = 27, TYPE_SQUAD = 28, TYPE_HOOD = 29, TYPE_GANG = 30,
                       TYPE_LIEUTENANT = 31;
constexpr std::uint8_t DECIDED = 3, CONVICTED = 2;

// Id 0 stands for no object, and the range test has to come before the lookup of the dead mark.
bool alive(const world::World& w, ObjId id) { return id != 0 && id < w.objects.size() && !w.is_dead(id); }

void drop(GoalTree& tree, GoalNode&& n) { tree.delete_node(std::move(n)); }

// Expands the child and adds it when it keeps running; deletes it otherwise.
std::int32_t try_child(GoalTree& tree, GoalNode& node, GoalNode&& child, Handlers& h) {
  // Expansion comes before adding, so a goal that finishes or fails at once never joins the node.
  // Callers get the state back and can tell the two apart.
  const std::int32_t st = goal_tree::expand(tree, child, h);
  if (st == goal_tree::RUNNING)
    (void)officials::add_child(tree, node, std::move(child));
  else
    drop(tree, std::move(child));
  return st;
}

// The turn's court services with the handled mark written to the case list.
class WorldCourts final : public CourtCasesWorld {
 public:
  explicit WorldCourts(handlers::WorldHandlers& ctx) : ctx_(ctx) {}
  CaseView court_case(std::size_t index) override { return ctx_.court_case(index); }
  std::size_t court_case_count() override { return ctx_.court_case_count(); }
  std::uint8_t court_case_verdict(std::size_t index) override { return ctx_.court_case_verdict(index); }
  std::vector<ObjId> court_bribe_targets() override { return ctx_.court_bribe_targets(); }
  // Sets the same byte that `case_view` reads as `handled`, which is how the mark carries over to
  // the next run. An index past the list is ignored.
  void court_case_handled(std::size_t index) override {
    auto& cases = ctx_.world.game.chunk16.cases;
    if (index < cases.size()) cases[index].b_4 = 1;
  }

 private:
  handlers::WorldHandlers& ctx_;
};

}  // namespace

// Ten skills of 40 with intelligence 200 give (400 + 50) / 11 = 40; the fraction is dropped.
std::int32_t hood_skill_average(std::uint8_t intelligence, std::span<const std::uint8_t, 10> skills) {
  std::int32_t sum = 0;
  for (const std::uint8_t s : skills) sum += s;
  return (sum + intelligence / 4) / 11;
}

std::vector<std::pair<std::uint8_t, std::int32_t>> event_people_of(const world::World& w, ObjId event,
                                                                    std::uint32_t slot) {
  std::vector<std::pair<std::uint8_t, std::int32_t>> out;
  if (event >= w.objects.size()) return out;
  for (const ObjId p : law::court_week::linked(w, event, world::link_names::PERPETRATORS)) {
    if (p >= w.objects.size()) continue;
    const auto& o = w.obj(p);
    const auto c = static_cast<std::uint8_t>(o.cls);
    // The range test is on class codes, while the result carries the type code, the number
    // `defence_level` switches on.
    if (c < 20 || c > 25) continue;
    const auto* base = o.data.part<rec::HoodBase>();
    // The low five bits of the flags hold the gang slot; perpetrators of other gangs are left out.
    if (!base || (base->flags & 31) != slot) continue;
    const std::uint8_t type = world_services::type_code(o.cls);
    // A quarter of intelligence is the skill for types without a skill table; squad, hood and
    // lieutenant get the average over their ten skills instead.
    std::int32_t skill = base->intelligence / 4;
    if (type == TYPE_SQUAD || type == TYPE_HOOD || type == TYPE_LIEUTENANT) {
      const auto* hood = o.data.part<rec::Hood>();
      skill = hood ? hood_skill_average(base->intelligence, hood->skills) : 0;
    }
    out.emplace_back(type, skill);
  }
  return out;
}

CaseView case_view(const world::World& w, std::size_t index, std::uint32_t slot) {
  CaseView v;
  const auto& cases = w.game.chunk16.cases;
  // An index past the list gives a default view, and a case without a crime event keeps an empty
  // list of accused.
  if (index >= cases.size()) return v;
  v.handled = cases[index].b_4 != 0;
  v.stage = cases[index].state;
  if (const auto event = law::court_week::case_event(w, index)) v.accused = event_people_of(w, *event, slot);
  return v;
}

std::vector<ObjId> bribe_targets(const world::World& w, std::uint32_t slot) {
  std::vector<ObjId> out;
  // Without a living police head there is nobody to bribe, since the detectives are reached
  // through that object's child list.
  if (!w.lists.police || !alive(w, *w.lists.police) || w.obj(*w.lists.police).cls != Class::PoliceHead) return out;
  for (const ObjId d : w.obj(*w.lists.police).child_list(world::link_names::TYPE12_2)) {
    if (!alive(w, d)) continue;
    const auto l = world::person_links::police_case_link(w.obj(d));
    // A detective without a case link, or whose link leads nowhere, is passed over.
    const auto event = l ? l->to() : std::nullopt;
    if (event && *event < w.objects.size() && event_has_gang(w, *event, slot)) out.push_back(d);
  }
  return out;
}

std::uint8_t defence_level(const CaseView& view) {
  if (view.accused.empty()) return 0;
  // The last accused alone sets the level, so list order matters: a lieutenant followed by a hood
  // of skill 20 gives 1, and the same two reversed give 3.
  const auto [type, skill] = view.accused.back();
  switch (type) {
    case TYPE_GANG: return 4;
    case TYPE_ACCOUNTANT: case TYPE_LAWYER: case TYPE_LIEUTENANT: return 3;
    case TYPE_SQUAD: case TYPE_HOOD: return skill >= 33 ? 2 : 1;
    default: return 0;
  }
}

// Bribes are tried before the cases, so they get the first claim on the node's limited places. A
// case is defended when its verdict reads as convicted and it is neither handled nor decided yet.
std::int32_t court_cases(GoalTree& tree, GoalNode& node, CourtCasesWorld& cw, Handlers& h) {
  for (const ObjId target : cw.court_bribe_targets()) {
    GoalNode child = tree.new_node(BRIBE);
    child.set_word(0, static_cast<std::int32_t>(target));
    (void)try_child(tree, node, std::move(child), h);
  }
  const std::size_t count = cw.court_case_count();
  for (std::size_t j = 0; j < count; ++j) {
    const CaseView view = cw.court_case(j);
    if (view.handled || view.stage == DECIDED) continue;
    if (cw.court_case_verdict(j) != CONVICTED) continue;
    const std::uint8_t level = defence_level(view);
    // Nodes are built on demand, so a case that finds no place in a full node creates nothing that
    // would have to be deleted.
    const auto make = [&] {
      GoalNode child = tree.new_node(DEFENCE);
      child.set_word(0, level);
      child.set_word(1, static_cast<std::int32_t>(j));
      return child;
    };
    if (node.children.size() < goal_tree::MAX_CHILDREN) {
      // The mark is set only when the defence runs; a case whose defence ends at once stays open
      // for the next run.
      if (try_child(tree, node, make(), h) == goal_tree::RUNNING) cw.court_case_handled(j);
      continue;
    }
    // A full node takes the case only in place of a weaker defence.
    const auto weaker = std::ranges::find_if(
        node.children, [level](const GoalNode& c) { return c.kind == DEFENCE && c.word(0) < std::int32_t{level}; });
    if (weaker == node.children.end()) continue;
    GoalNode child = make();
    // The new defence must be running before the old one is given up, otherwise a failed expansion
    // would cost the node a working child. Level 3 can replace level 2, but an equal level
    // replaces nothing.
    if (goal_tree::expand(tree, child, h) == goal_tree::RUNNING) {
      GoalNode old = std::exchange(*weaker, std::move(child));
      drop(tree, std::move(old));
      cw.court_case_handled(j);
    } else {
      drop(tree, std::move(child));
    }
  }
  return node.children.empty() ? goal_tree::DONE : goal_tree::RUNNING;
}

std::int32_t court_cases_world(GoalTree& tree, GoalNode& node, handlers::WorldHandlers& ctx) {
  // The context serves twice, as the source of court facts behind the adapter and as the handlers
  // that expand the children. The adapter keeps a reference, so it must not outlive this call.
  WorldCourts cw(ctx);
  return court_cases(tree, node, cw, ctx);
}

AttackInput attack_enemy_input(const world::World& w, std::uint32_t slot, std::uint8_t target) {
  AttackInput in;
  if (target >= w.gang_bytes() || target >= w.gang_slots.size()) return in;
  // The pair table is eight wide and indexed by own slot first: slot 2 against target 3 reads
  // entry 19.
  if (slot < 8) in.strategy = static_cast<std::int32_t>(w.gang_pair_values[slot * 8 + target]);
  in.stance = block_orders::gang_record(w, slot).stance.v[target];
  in.active = w.week_state.alive[target] != 0;
  return in;
}

// Runs in two modes. Against an active target with a stance above 1 it keeps up to four kinds of
// attack going and asks to be run every time; otherwise it calls them all off and waits.
std::int32_t attack_enemy(GoalTree& tree, GoalNode& node, const AttackInput& in, Handlers& h) {
  node.waiting = false;
  node.always_run = true;
  const std::int32_t target = node.word(0);
  if (in.stance > 1 && in.active) {
    const auto strategy = static_cast<std::uint8_t>(in.strategy);
    for (const std::uint8_t kind : {HIT_BOSS, strategy, ATTACK_ACCOUNTS, STOP_WINNER}) {
      // The goal runs repeatedly, so a kind already present below the node is not started twice.
      // This also covers a strategy that equals one of the fixed kinds.
      if (goal_tree::subtree_has(node, kind)) continue;
      GoalNode child = tree.new_node(kind);
      child.set_word(0, target);
      (void)try_child(tree, node, std::move(child), h);
    }
    return node.children.empty() ? goal_tree::FAILED : goal_tree::RUNNING;
  }
  // The children are moved out first, so the node no longer refers to them while the tree deletes
  // them.
  std::vector<GoalNode> gone = std::move(node.children);
  node.children.clear();
  for (GoalNode& c : gone) drop(tree, std::move(c));
  node.waiting = true;
  node.always_run = false;
  return goal_tree::DONE;
}

// A donation is tried only when the bribe neither runs nor is done. The node is set to wait on
// success of either kind; on failure its waiting mark is left untouched.
std::int32_t police_chief(GoalTree& tree, GoalNode& node, ObjId chief, Handlers& h) {
  GoalNode bribe = tree.new_node(BRIBE);
  bribe.set_word(0, static_cast<std::int32_t>(chief));
  std::int32_t st = goal_tree::expand(tree, bribe, h);
  if (st == goal_tree::RUNNING) {
    (void)officials::add_child(tree, node, std::move(bribe));
    node.waiting = true;
    return goal_tree::RUNNING;
  }
  drop(tree, std::move(bribe));
  if (st == goal_tree::DONE) {
    node.waiting = true;
    return goal_tree::DONE;
  }
  GoalNode donate = tree.new_node(DONATE);
  st = goal_tree::expand(tree, donate, h);
  if (st == goal_tree::RUNNING) {
    (void)officials::add_child(tree, node, std::move(donate));
    node.waiting = true;
    return goal_tree::RUNNING;
  }
  drop(tree, std::move(donate));
  if (st == goal_tree::DONE) {
    node.waiting = true;
    return goal_tree::DONE;
  }
  return goal_tree::FAILED;
}

ObjId police_chief_tag(const world::World& w) { return w.lists.police.value_or(0); }

}  // namespace sim::ai::courts
