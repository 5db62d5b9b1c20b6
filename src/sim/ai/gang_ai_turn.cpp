/*
 * Runs a computer gang's turn as numbered phases, the largest of which turns the goal tree's jobs
 * into lieutenants with checked plans. ai_turn_phase picks the phase; the planning phase builds
 * the tree, and Planner then groups its jobs, allots hoods, promotes leaders, tries each plan and
 * hands out weapons. Planning draws its people from the gang's HOODS_A list, so dissolving the old
 * lieutenants has to come before it. The world's order serial and generator are shared by the
 * steps, which makes their order part of the result.
 */
#include "sim/ai/gang_ai_turn.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/diplomacy.hpp"
#include "sim/ai/gang_ai.hpp"
#include "sim/ai/gang_ai_arm.hpp"
#include "sim/ai/hire.hpp"
#include "sim/ai/jobs.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/core/timing.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/gang_difficulty.hpp"
#include "sim/gangs/meetings.hpp"
#include "sim/gangs/member_links.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/map/territory.hpp"
#include "sim/orders/order_run.hpp"
#include "sim/plans/checks.hpp"
#include "sim/ai/human_turn.hpp"
#include "sim/plans/lt_week.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/probes.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::ai::gang_ai_turn {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace rec = formats::save::objects::person;
using plans::CheckError;
using Kind = plans::CheckError::Kind;

// These tags only label the probe marks; no branch in the planning reads them.
constexpr std::uint32_t PROBE_TREE = 0x677DE0;
constexpr std::uint32_t PROBE_ADD = 0x48F860;
constexpr std::uint32_t PROBE_CHECK = 0x4917D0;
constexpr std::uint32_t PROBE_START = 0x48FF60;
constexpr std::uint32_t PROBE_SACK = 0x6D87A0;
constexpr std::uint32_t PROBE_ARM = 0x6DBFE0;

// Returns a snapshot, because the loops over it attach, convert or detach the very people listed
// and so change the list they came from.
std::vector<ObjId> copy(const world::World& w, ObjId holder, std::string_view list) {
  const auto ids = w.obj(holder).child_list(list);
  return {ids.begin(), ids.end()};
}

bool in(const world::World& w, ObjId holder, std::string_view list, ObjId id) {
  const auto ids = w.obj(holder).child_list(list);
  return std::ranges::find(ids, id) != ids.end();
}

// Stops the program on a slot or id out of range or an object without a gang record, so the
// callers can use record() on the result without a check.
ObjId gang_in(const world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size() || w.gang_slots[slot].gang >= w.objects.size() ||
      !w.obj(w.gang_slots[slot].gang).data.get<Class::Gang>())
    base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  return w.gang_slots[slot].gang;
}

// Dereferences without a check, so g has to be an id that gang_in accepted.
rec::Gang& record(world::World& w, ObjId g) { return *w.obj_mut(g).data.get<Class::Gang>(); }

// Times a stage under its label while timing is on.
template <class F>
decltype(auto) timed(std::string_view label, F&& f) {
  if (!core::timing::enabled()) return f();
  const auto start = std::chrono::steady_clock::now();
  // The destructor books the time, so f's result can be returned directly whatever its type, void
  // included, and a stage left by an exception is timed as well.
  struct Add {
    std::string_view label;
    std::chrono::steady_clock::time_point start;
    ~Add() { core::timing::add(label, std::chrono::steady_clock::now() - start); }
  } add{label, start};
  return f();
}

void mark_value(std::uint32_t tag, const world::World& w, std::uint32_t value) {
  if (core::rng::draw_trace_active()) core::rng::draw_trace_set_object(value);
  core::draw_probe::mark(tag, value, w.rng.state);
}

std::string outcome_text(const plans::CheckResult& r) {
  if (r) return base::cat("Ok(", *r, ")");
  switch (r.error().kind) {
    case Kind::Time: return "Err(Time)";
    case Kind::Men: return "Err(Men)";
    case Kind::Person: return "Err(Person)";
    case Kind::Bombs: return "Err(Bombs)";
    case Kind::Money: return "Err(Money)";
    case Kind::Weapons: return "Err(Weapons)";
    case Kind::Other: break;
  }
  return base::cat("Err(Other(", r.error().other, "))");
}

bool is(const plans::CheckResult& r, Kind k) { return !r && r.error().kind == k; }

// Levels above 3 hire as level 3, so an effective difficulty of 4 gives 3.
std::uint8_t hire_level(const world::World& w, std::uint32_t slot) {
  return std::min<std::uint8_t>(gangs::gang_difficulty::effective(w, slot), 3);
}

std::int32_t grid_cells(const formats::save::objects::BitGrid& g) {
  // The product is taken in 64 bits so that it cannot overflow. Bits at or past w * h are not
  // cells: in a 10 by 3 grid bit 29 is the last one counted. The break relies on set_bits giving
  // rising indices.
  const std::uint64_t cells = std::uint64_t{g.w} * g.h;
  std::int32_t n = 0;
  for (const std::size_t k : map::territory::set_bits(g)) {
    if (k >= cells) break;
    ++n;
  }
  return n;
}

// The planning of one gang, stage by stage.
struct Planner {
  world::World& w;
  std::uint32_t slot;
  // Held by reference, so the options have to outlive the planner.
  const TurnOptions& o;
  ObjId gang;
  AiPlan plan;
  std::vector<std::uint8_t> ranks;
  // This map and the two after it are keyed by the job's index in plan.tree.jobs, the same index
  // that the queues carry.
  std::map<std::size_t, ObjId> targets;
  std::map<std::size_t, std::int32_t> money;
  std::map<std::size_t, std::uint16_t> tags;
  // The working copy of the world's order serial. It has to be written back before a step that
  // reads w.order_serial, and read again after one that may have advanced it.
  std::uint16_t serial = 0;
  // Set when a plan failed for want of bombs; it brings one restock of the gang at the end of run.
  bool bombs = false;

  const handlers::Further* further_of(std::size_t job) const {
    for (const auto& f : plan.tree.further)
      if (f.job == job) return &f;
    return nullptr;
  }

  // Builds the card from the job and the side tables. A job without an entry in a table keeps the
  // card's default for that field.
  plans::store::OrderCard card_of(std::size_t o_) const {
    const jobs::AiOrder& job = plan.tree.jobs[o_];
    plans::store::OrderCard card;
    if (const auto it = targets.find(o_); it != targets.end()) card.target_person = it->second;
    card.area = job.area;
    if (const auto it = money.find(o_); it != money.end()) card.money = it->second;
    card.serials = std::pair{job.serial, job.serial2};
    card.target_pos = job.pos;
    const auto* f = further_of(o_);
    if (f)
      if (const auto p = f->second_pos()) card.second_pos = world::Pos::centre(p->first, p->second);
    card.kind = job.crime;
    card.men = job.men;
    if (const auto it = tags.find(o_); it != tags.end()) card.flags = it->second;
    card.hire_kind = 16;
    // Without a further entry the card gets setup kind 13 and business 0.
    card.setup_kind = f ? f->setup_kind : 13;
    card.f_49 = f ? f->business : 0;
    return card;
  }

  void note_check(ObjId lt, const plans::checks::Checked& r, std::uint8_t crime) {
    core::draw_probe::note([&] {
      const auto* t = w.obj(lt).data.get<Class::Lieutenant>();
      return base::cat("C ", base::hex(world::probes::probe_id(w, lt)), " ", outcome_text(r.result),
                       " t=", base::hex(crime), " at=", r.spot.x, ",", r.spot.y,
                       " squad=", w.obj(lt).child_list(world::link_names::HOODS_A).size(),
                       " cars=", w.obj(lt).child_list(world::link_names::VEHICLES).size(), " plans=", t && !t->plans_a.empty() ? 1 : 0,
                       " seed=", base::hex(w.rng.state));
    });
  }

  // One attempt of job o for lieutenant lt (A1 to A9).
  void attempt(std::size_t o_, ObjId lt, bool single, std::deque<std::size_t>& queue) {
    jobs::AiOrder& job = plan.tree.jobs[o_];
    const auto card = card_of(o_);
    world::probes::mark_obj(PROBE_ADD, w, lt);
    // The plan goes onto the lieutenant before the check, since run_check is given no plan, only
    // the gang, the lieutenant and the serial. A plan that fails has to be taken off again below.
    const auto added = plans::store::add_plan(w, lt, card, serial);
    world::probes::mark_obj(PROBE_CHECK, w, lt);
    auto r = plans::checks::run_check(w, gang, lt, serial);
    note_check(lt, r, job.crime);
    const std::uint8_t crime = job.crime;
    // Only these five crimes get a second try with a smaller plan, and only when time or men ran
    // out. The shrink is counted whether or not it helps.
    if ((is(r.result, Kind::Time) || is(r.result, Kind::Men)) &&
        (crime == 7 || crime == 12 || crime == 15 || crime == 18 || crime == 19)) {
      plan.shrinks += 1;
      // The switch chooses between shrinking the stored plan and checking it again, and a retry
      // that works on a copy of the job's area.
      if (o.go3) {
        (void)plans::checks::shrink_plan(w, gang, lt, added.id, r.spot, serial);
        r = plans::checks::run_check(w, gang, lt, serial);
      } else {
        formats::save::objects::BitGrid area = job.area ? *job.area : formats::save::objects::BitGrid{};
        r = plans::checks::ai_shrink_retry(w, gang, lt, crime, area, r.spot, serial);
        // The area the retry left goes back into the job, so a later attempt of the same job from
        // the queue starts from it. A job without an area stays without one.
        if (job.area) job.area = std::move(area);
      }
    }
    if (r.result) {
      plan.placed += 1;
      return;
    }
    plan.failed += 1;
    // Removed by its id before the job can be queued again, otherwise the next attempt would add a
    // second plan beside this one.
    plans::store::remove_from(w, lt, plans::store::List::A, added.id);
    const auto& e = r.result.error();
    // One such failure is enough to let run consider recruiting after all groups are done, even if
    // the job succeeds later.
    if (e.kind == Kind::Time || e.kind == Kind::Men) plan.short_of_men = true;
    if (e.kind == Kind::Bombs) {
      core::draw_probe::note([&] { return base::cat("path bombs g", slot, " single=", single); });
      // The lieutenant gets one explosive at once and the job goes to the back of the queue to be
      // tried again. A job that was alone in its group is not retried.
      if (auto* t = w.obj_mut(lt).data.get<Class::Lieutenant>()) t->stock_explosives += 1;
      bombs = true;
      if (!single) queue.push_back(o_);
      return;
    }
    // A lieutenant with four cars gets no more, so the failure then falls through to the hire mask
    // instead of queueing the job again.
    const bool enough_cars = w.obj(lt).child_list(world::link_names::VEHICLES).size() >= 4;
    if (car_may_help(e) && !enough_cars) {
      const auto cars = w.obj(gang).child_list(world::link_names::VEHICLES);
      if (!cars.empty()) {
        core::draw_probe::note([&] { return base::cat("path car g", slot, " single=", single); });
        // Takes the first car off the gang and gives it to the lieutenant before the retry.
        gangs::actions::attach(w, cars.front(), lt, world::link_names::VEHICLES);
        if (!single) queue.push_back(o_);
      } else {
        // With no car left in the gang the wish is recorded instead, and the hire mask stays as it
        // is.
        record(w, gang).ai_wants_car = 1;
      }
      return;
    }
    // Records the failed crime as a bit, so crime 7 sets 0x80. The guard is needed because
    // shifting a 32-bit value by 32 or more is undefined.
    if (crime < 32) record(w, gang).ai_hire_mask |= 1u << crime;
  }

  void note_men(const std::vector<ObjId>& hoods, const std::vector<hire::HoodView>& views,
                const std::vector<jobs::JobNeed>& needs, const std::vector<jobs::JobMen>& men) {
    core::draw_probe::note([&] {
      const auto busy = std::ranges::count_if(views, [](const hire::HoodView& v) { return v.busy; });
      std::string s = base::cat("M pool=", hoods.size(), " busy=", busy);
      for (std::size_t j = 0; j < needs.size() && j < men.size(); ++j) {
        // A job without a leader is printed with lieutenant 0.
        const auto lt = men[j].leader ? world::probes::probe_id(w, hoods[*men[j].leader]) : 0u;
        s += base::cat(" | j", j, " need=", needs[j].need, "/", needs[j].men, " mask=", base::hex(needs[j].mask),
                       " lt=", base::hex(lt), " squad=[");
        for (std::size_t k = 0; k < men[j].members.size(); ++k)
          s += base::cat(k ? "," : "", world::probes::probe_id(w, hoods[men[j].members[k]]));
        s += "]";
      }
      return s;
    });
  }

  void note_start(ObjId lt, std::uint16_t s) {
    core::draw_probe::note([&] {
      return base::cat("QN 48ff60 ", base::hex(world::probes::probe_id(w, lt)), " ", base::hex(s));
    });
  }

  void run() {
    // Cleared at the start so that the flag tells of this turn's attempts and not of an earlier
    // turn's.
    record(w, gang).ai_wants_car = 0;
    const auto& all = plan.tree.jobs;
    std::vector<jobs::PlanOrder> orders;
    orders.reserve(all.size());
    // One order for each job in the same sequence, so the indices in groups[j].orders fit both
    // lists.
    for (const auto& j : all) orders.push_back(jobs::plan_order(j));
    ranks = jobs::crime_ranks(w);
    auto groups = timed("ai: group + sort jobs", [&] { return jobs::group_jobs_with(orders, ranks, o.ga12); });
    // Draws from the world's generator, and runs before the needs are worked out so that needs[j]
    // and men[j] belong to groups[j].
    timed("ai: group + sort jobs", [&] { jobs::sort_jobs(groups, w.rng); });
    plan.jobs = groups.size();
    auto needs = jobs::job_needs(groups, all, o.ga2);
    // The leader and member numbers in men are positions in this snapshot. Promoting and attaching
    // hoods changes the gang's own list, so the numbers could not be used on that list.
    const auto hoods = copy(w, gang, world::link_names::HOODS_A);
    std::vector<hire::HoodView> views;
    views.reserve(hoods.size());
    for (const ObjId h : hoods) views.push_back(hire::hood_view(w, h));
    // Keeps the needs as they stood before the allotting, for the note only; with notes off it
    // stays empty and costs no copy.
    const std::vector<jobs::JobNeed> before = core::draw_probe::notes_on() ? needs : std::vector<jobs::JobNeed>{};
    const auto men = timed("ai: allocate men", [&] { return jobs::allocate_men(needs, views); });
    note_men(hoods, views, before, men);

    const bool time_plans = core::timing::enabled();
    const auto start = std::chrono::steady_clock::now();
    // A target id beyond the object list is dropped, and the job's card then goes out without a
    // target person.
    for (const auto& [j, obj] : plan.tree.extra.targets)
      if (obj < w.objects.size()) targets[j] = obj;
    for (const auto& [j, v] : plan.tree.extra.values) money[j] = v;
    for (const auto& [j, t] : plan.tree.extra.tags) tags[j] = t;
    serial = w.order_serial;
    plan.short_of_men = false;
    bombs = false;
    for (std::size_t j = 0; j < groups.size() && j < men.size(); ++j) {
      const jobs::JobMen& m = men[j];
      // A group without a leader is skipped with all its jobs and counts as a shortage of men.
      if (!m.leader) {
        core::draw_probe::note([&] { return base::cat("path no-lieutenant g", slot, " job ", j); });
        plan.short_of_men = true;
        continue;
      }
      const auto lt = gangs::roster::new_lieutenant(w, hoods[*m.leader], false);
      // A failed promotion also skips the group, but without marking a shortage.
      if (!lt) continue;
      gangs::actions::attach(w, *lt, gang, world::link_names::LIEUTENANTS_A);
      plan.lieutenants += 1;
      // The squad joins before the first attempt, because the plans are checked on the lieutenant
      // as he stands at that moment.
      for (const std::size_t k : m.members) {
        gangs::actions::attach(w, hoods[k], *lt, world::link_names::HOODS_A);
        plan.attached += 1;
      }
      jobs::note_orders(w, all, groups[j].orders);
      const auto sorted = jobs::sorted_job_orders(w, slot, plan.tree.jobs, groups[j].orders, ranks);
      std::deque<std::size_t> queue(sorted.begin(), sorted.end());
      // Settled once from the full queue: in a group of three, the last job left over may still be
      // retried.
      const bool single = queue.size() == 1;
      if (!queue.empty()) {
        std::size_t attempts = 1;
        const std::size_t first = queue.front();
        queue.pop_front();
        attempt(first, *lt, single, queue);
        while (!queue.empty()) {
          const std::size_t next = queue.front();
          queue.pop_front();
          // Failures over bombs or cars put jobs back in the queue, so the loop needs a limit.
          // After 1000 attempts the job just taken out and those still queued are given up, and a
          // note is left.
          if (attempts == 1000) {
            plan.notes.push_back(NOTE_RETRY_CUT);
            break;
          }
          ++attempts;
          attempt(next, *lt, single, queue);
        }
      }
      world::probes::mark_obj(PROBE_START, w, *lt);
      note_start(*lt, serial);
      const auto started = orders::order_run::start_week_with(w, *lt, serial);
      // A lieutenant whose week cannot start is sacked. The serial goes to the world before that
      // and is read back after it, so that this loop and the sacking keep to one count.
      if (!started.done) {
        core::draw_probe::note([&] { return base::cat("path sack g", slot); });
        world::probes::mark_obj(PROBE_SACK, w, gang);
        w.order_serial = serial;
        gangs::roster::sack(w, gang, *lt);
        serial = w.order_serial;
      }
    }
    core::draw_probe::note([&] { return base::cat("QN more ", base::hex(serial)); });
    const std::uint8_t level = gangs::gang_difficulty::effective(w, slot);
    // hoods.size() is the pool as it was before the promotions, so men now in squads still count
    // against the threshold.
    if (plan.short_of_men && hoods.size() < jobs::recruit_threshold(level)) {
      const auto r = jobs::recruit_step(w, slot, serial, level, o.ga14);
      plan.recruit_orders = r.orders;
      plan.recruit_placed = r.placed;
    }
    // Has to come before the loop over LIEUTENANTS_B, which takes its serials from the world.
    w.order_serial = serial;
    // Five explosives are added once, however many plans failed for bombs.
    if (bombs) record(w, gang).stock_explosives += 5;
    if (time_plans)
      core::timing::add("ai: order plans (0x6D4C88..0x6D5437)", std::chrono::steady_clock::now() - start);
    timed("ai: lieutenant start week (0x48FF60)", [&] {
      // The lieutenants of the second list start after the new ones. Their result is ignored, so a
      // start that is not done sacks nobody here.
      for (const ObjId lt : copy(w, gang, world::link_names::LIEUTENANTS_B)) {
        world::probes::mark_obj(PROBE_START, w, lt);
        note_start(lt, w.order_serial);
        std::uint16_t s = w.order_serial;
        (void)orders::order_run::start_week_with(w, lt, s);
        w.order_serial = s;
      }
    });
    mark_value(PROBE_ARM, w, slot);
    // Arming comes last, when the squads and recruit orders are settled, since its scores come
    // from the people's jobs.
    plan.armed = timed("ai: arm (0x6DBFE0)", [&] { return gang_ai_arm::gang_ai_arm(w, slot, o.ga15).weapons.size(); });
  }
};

// There is one list per thread, so take_plan_reports has to be called on the thread that ran the
// turns.
std::vector<PlanReport>& reports() {
  // The turns' reports for tools, taken by take_plan_reports; never read back.
  thread_local std::vector<PlanReport> r;
  return r;
}

}  // namespace

// Turns the lieutenants of both lists back into hoods of the gang and returns how many were
// converted. The second list is copied only after the first is done, so it shows the changes made
// so far.
std::uint32_t dissolve_lieutenants(world::World& w, ObjId g) {
  std::uint32_t n = 0;
  for (const char* list : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (const ObjId l : copy(w, g, list)) {
      // The copy may be out of date: a lieutenant who has left both lists since it was taken is
      // passed over.
      if (!in(w, g, world::link_names::LIEUTENANTS_A, l) && !in(w, g, world::link_names::LIEUTENANTS_B, l)) continue;
      // The squad is released while its leader is still a lieutenant; the conversion follows.
      gangs::roster::release_squad(w, g, l);
      const auto h = gangs::roster::convert_to_hood(w, l);
      if (!h) continue;
      // The old squad links are cleared before the hood joins the gang's pool, so he does not
      // enter it still tied to a leader.
      gangs::actions::clear_links(w, *h, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
      gangs::actions::attach(w, *h, g, world::link_names::HOODS_A);
      ++n;
    }
  // Runs after the conversions, so former lieutenants lose their current order along with the
  // other hoods.
  for (const ObjId h : copy(w, g, world::link_names::HOODS_A)) plans::lt_week::free_current_order(w, h);
  return n;
}

void drop_candidate(world::World& w, world::object::ObjId p) {
  gangs::actions::detach(w, p);
  // A person who still has a gang after the detach keeps his flags and is not put on the list
  // below.
  if (const auto link = world::person_links::gang_link(w.obj(p)); link && link->to()) return;
  // Sets the low five bits to 15 and keeps the rest, so 0x63 becomes 0x6F.
  if (auto* hb = w.obj_mut(p).data.part<formats::save::objects::person::HoodBase>())
    hb->flags = (hb->flags & ~31u) | 15u;
  w.index.dirty = true;
  w.list_add_unique(5, p);
}

std::uint32_t release_candidates(world::World& w, world::object::ObjId gang) {
  const auto list = w.obj(gang).child_list(world::link_names::ANY);
  // Copied because drop_candidate detaches each person from the list being walked. The count
  // returned includes those who kept a gang link.
  const std::vector<world::object::ObjId> any(list.begin(), list.end());
  for (world::object::ObjId p : any) drop_candidate(w, p);
  return static_cast<std::uint32_t>(any.size());
}

// A shortage of time does not count, although it can lead to a shrink just as a shortage of men
// does.
bool car_may_help(const plans::CheckError& e) {
  return e.kind == Kind::Men || (e.kind == Kind::Other && e.other == -3);
}

AiPlan plan_jobs(world::World& w, std::uint32_t slot, const TurnOptions& options, tree_turn::TreeTurn tree) {
  Planner p{w, slot, options, gang_in(w, slot), {}, {}, {}, {}, {}, 0, false};
  p.plan.tree = std::move(tree);
  p.run();
  // The plan is a member of a local object, so it would be copied without the explicit move.
  return std::move(p.plan);
}

// Checks the slot first, then builds the whole goal tree before a single job is planned. The mark
// is set ahead of the tree so that it shows the generator before the tree's draws.
AiPlan ai_plan_with(world::World& w, std::uint32_t slot, const TurnOptions& options) {
  (void)gang_in(w, slot);
  mark_value(PROBE_TREE, w, slot);
  auto tree = timed("ai: goal tree + handlers (0x677DE0)", [&] { return tree_turn::tree_turn_with(w, slot, options); });
  return plan_jobs(w, slot, options, std::move(tree));
}

AiPlan ai_plan(world::World& w, std::uint32_t slot) { return ai_plan_with(w, slot, TurnOptions{}); }

std::string report_line(const PlanReport& r) {
  return base::cat("ai plan slot ", r.slot, ": jobs ", r.jobs, ", lieutenants ", r.lieutenants, ", plans ", r.placed,
                   " placed / ", r.failed, " failed, shrinks ", r.shrinks, ", armed ", r.armed, ", recruits ",
                   r.recruit_placed, "/", r.recruit_orders);
}

// Leaves an empty list behind, so each report is handed out once.
std::vector<PlanReport> take_plan_reports() { return std::exchange(reports(), {}); }

namespace {

using world::Outcome;
using world::PhaseStatus;

Outcome power_phase(world::World& w, std::uint32_t s, const world::WeekOptions& opts) {
  const ObjId g = gang_in(w, s);
  const auto columns = static_cast<std::uint32_t>(w.gang_bytes());
  // One input for each column; a column without a gang keeps the default values. The gang's own
  // column is filled like the others.
  std::vector<diplomacy::PowerInput> inputs(columns);
  for (std::uint32_t t = 0; t < columns; ++t) {
    if (t >= w.gang_slots.size()) continue;
    const ObjId tg = w.gang_slots[t].gang;
    const auto* other = tg < w.objects.size() ? w.obj(tg).data.get<Class::Gang>() : nullptr;
    if (!other) continue;
    diplomacy::PowerInput& in = inputs[t];
    // Columns from 8 on get a share of 0.
    in.share = t < 8 ? w.week_state.power[t] : 0;
    in.distance = map::territory::distance(record(w, g).grid_b, other->grid_b, opts.gn1);
    in.net_worth = economy::net_worth::gang_net_worth(w, t, *w.tile_links.link_map()).total();
    in.territory = grid_cells(w.obj(tg).data.get<Class::Gang>()->grid_b);
    in.present = world::life_state(*w.obj(tg).data.get<Class::Gang>()) == 0;
    in.running = w.obj(tg).data.get<Class::Gang>()->running_for_mayor != 0;
  }
  // The assessment works on a separate record, and its results reach the gang only through the
  // store below.
  auto r = diplomacy::record_of(record(w, g), s, columns);
  const diplomacy::GoalSettings goals{w.objective_kind, static_cast<std::int32_t>(w.game.settings.territory_goal),
                                      static_cast<std::int32_t>(w.game.settings.v_08)};
  (void)diplomacy::power_assessment(r, inputs, goals);
  diplomacy::store(r, record(w, g));
  return {};
}

Outcome diplomacy_phase(world::World& w, std::uint32_t s, const world::WeekOptions& opts) {
  const ObjId g = gang_in(w, s);
  const auto columns = static_cast<std::uint32_t>(w.gang_bytes());
  // Every gang's stances are copied before the week is worked out, and columns without a gang hold
  // zeros. The stances read are therefore those from before this gang's changes.
  std::vector<std::array<std::uint8_t, 8>> stances(columns);
  for (std::uint32_t t = 0; t < columns && t < w.gang_slots.size(); ++t) {
    const ObjId tg = w.gang_slots[t].gang;
    if (const auto* other = tg < w.objects.size() ? w.obj(tg).data.get<Class::Gang>() : nullptr)
      stances[t] = other->stance.v;
  }
  auto r = diplomacy::record_of(record(w, g), s, columns);
  diplomacy::diplomacy_week_with(r, stances, w.rng, opts.ga1);
  diplomacy::store(r, record(w, g));
  return {};
}

}  // namespace

// The texts are literals, so the returned view stays valid. Kinds without a text of their own
// share the last one.
std::string_view unhandled_note(std::uint8_t kind) {
  switch (kind) {
    case 12: return "GangTree_turn: Rob Business (12) not run: GA5 (the original divides by zero; node kept)";
    case 29: return "GangTree_turn: Obtain Info (29) not run: an empty target slot (uninitialised position; node kept)";
    case 36: return "GangTree_turn: Bribe (36) not run: no bribe input (node kept)";
    case 55: case 57:
      return "GangTree_turn: Attack IBusiness / LBusiness (55 / 57) not run: a strategy branch not ported (node kept)";
    default: return "GangTree_turn: another goal handler that is not ported (node kept)";
  }
}

namespace {

Outcome plan_phase(world::World& w, std::uint32_t s, const world::WeekOptions& opts) {
  AiPlan plan = ai_plan_with(w, s, opts.planning);
  PlanReport rep{s, plan.jobs, plan.lieutenants, plan.placed, plan.failed, plan.shrinks, plan.armed,
                 plan.recruit_orders, plan.recruit_placed, {}};
  for (const auto n : plan.notes) rep.notes.emplace_back(n);
  // The report is filed before the status is chosen, so a Partial turn leaves one too.
  reports().push_back(std::move(rep));
  if (plan.tree.no_tree)
    return {PhaseStatus::Partial, "GangTree_turn: the gang has no goal-tree root (not met in the shipped files)"};
  if (plan.tree.unhandled.empty()) return {};
  // Only the first unhandled goal is named, even if there are several.
  return {PhaseStatus::Partial, std::string(unhandled_note(plan.tree.unhandled.front()))};
}

Outcome finance_phase(world::World& w, std::uint32_t s) {
  const ObjId g = gang_in(w, s);
  auto& r = record(w, g);
  // Code that needs these totals has to read them before this phase runs.
  for (std::uint32_t* f : {&r.legal_income, &r.illegal_income, &r.other_income, &r.wages, &r.f_500, &r.f_504,
                           &r.f_508, &r.tax, &r.tax_paid})
    *f = 0;
  // Strips the AT_F4 links from the accountants; the member links are put in order at the end,
  // after this and the lawyers' week.
  for (const ObjId a : copy(w, g, world::link_names::ACCOUNTANT)) std::erase_if(w.obj_mut(a).links, [](const auto& l) { return l.field == world::link_names::AT_F4; });
  for (const ObjId l : copy(w, g, world::link_names::LAWYER)) (void)sim::ai::human_turn::lawyer_week(w, l);
  (void)gangs::member_links::gang_fix_member_links(w, g);
  return {};
}

}  // namespace

world::Outcome ai_turn_phase(world::World& w, std::uint32_t s, std::uint32_t phase, const world::WeekOptions& opts) {
  // Checks the slot for every phase, even for phase 4, which does nothing. Phase numbers outside 1
  // to 11 stop the program.
  const ObjId g = gang_in(w, s);
  switch (phase) {
    case 1:
      (void)gangs::member_links::gang_fix_member_links(w, g);
      return {};
    case 2: return power_phase(w, s, opts);
    case 3: return diplomacy_phase(w, s, opts);
    case 4: return {};
    // Brings the lieutenants back into the pool that hiring and planning work from, so it has to
    // run before phases 6 and 7.
    case 5:
      (void)dissolve_lieutenants(w, g);
      return {};
    case 6: {
      hire::HireTally tally;
      hire::ai_hire(w, g, s, hire_level(w, s), tally);
      // The hiring has already taken effect here; the notes change only the status.
      if (!tally.notes.empty())
        return {world::PhaseStatus::Partial,
                "sim::gang_ai_turn: a branch was met that is not reproduced (squad lieutenant / every pool hood busy)"};
      return {};
    }
    case 7: return plan_phase(w, s, opts);
    // Lets go of the people still on the ANY list, so it belongs after the phases that may still
    // want them.
    case 8:
      (void)release_candidates(w, g);
      return {};
    case 9: return finance_phase(w, s);
    case 10: {
      auto& r = record(w, g);
      gang_ai::apply_hostility_memory(r.base.base.base.base.hostility, r.hostility_memory);
      return {};
    }
    // The slot is tested against 8 before computer_gangs is read; later slots count as not run by
    // the computer. The meetings are held without assets as well, and only the status then says
    // Partial.
    case 11: {
      (void)gangs::meetings::run_on_world(w, g, s < 8 && w.computer_gangs[s] != 0);
      if (!w.assets)
        return {world::PhaseStatus::Partial,
                "sim::gang_meetings: stand-in people animations (GameAssets::people_anims not loaded)"};
      return {};
    }
    default: base::fatal(base::cat("computer turn: phase ", phase, " out of range"));
  }
}

}  // namespace sim::ai::gang_ai_turn
