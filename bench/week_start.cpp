// The week start on full-40x32: gang 0 grown to eight lieutenants, each
// with two free hoods and six plans given as the organiser gives them.
// `start_gang` over them (goal under 3 ms) and the human gang's weekly step
// for slot 0 (goal under 5 ms). The counters give the lieutenants, the plans
// given and the plans one run queues: those of the slots' first hours and of
// the squads; the others wait in the slots for their hours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <variant>
#include <vector>

#include "loaded_world.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/orders/order_run.hpp"
#include "sim/ai/human_turn.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;
namespace oi = sim::orders::order_issue;

constexpr std::size_t LIEUTENANTS = 8, PLANS = 6, FREE_HOODS = 2;
// Order kinds tried for each plan, in turn: go to, wait, patrol, collect,
// explore, recruit, extort, intimidate.
constexpr std::array<std::uint8_t, 8> KINDS = {0, 30, 14, 7, 12, 15, 18, 19};

struct Planned {
  World world;
  std::size_t lieutenants = 0, plans = 0;
};

[[noreturn]] void stop(const char* what) {
  std::fprintf(stderr, "week start bench: %s\n", what);
  std::abort();
}

// A new hood in the gang's pool: a copy of the model with a game id of its own.
ObjId new_hood(World& w, ObjId gang, ObjId model, std::uint32_t& game_id) {
  auto data = w.obj(model).data;
  auto* actor = data.actor();
  if (!actor) stop("the model hood has no person part");
  actor->game_id = game_id++;
  const ObjId h = w.add_object(Class::Hood, std::move(data), sim::world::object::Owner{gang, "hoods_a"});
  w.obj_mut(h).links = w.obj(model).links;
  w.reindex();
  return h;
}

// The first order of the kinds, from `next` on, that the lieutenant's plan
// checks take, on the first of its targets nearest the gang that they take.
bool give_one(World& w, ObjId gang, ObjId lt, std::size_t next, std::uint16_t& serial) {
  for (std::size_t k = 0; k < KINDS.size(); ++k) {
    const std::uint8_t kind = KINDS[(next + k) % KINDS.size()];
    const auto targets = oi::candidates(w, gang, kind, 12);
    std::vector<std::optional<oi::Target>> tries(targets.begin(), targets.end());
    if (oi::target_class(kind) == 0) tries.emplace_back();
    for (const auto& target : tries) {
      auto c = oi::card_in(w.game.city.width, w.game.city.height, kind, target, 0, 0, 1, 0);
      auto given = oi::give_order(w, gang, lt, c, serial);
      if (auto* r = std::get_if<oi::Reduced>(&given)) {
        c.area = r->area;
        given = oi::give_order(w, gang, lt, c, serial);
      }
      if (std::holds_alternative<oi::Accepted>(given)) return true;
    }
  }
  return false;
}

Planned planned_city() {
  Planned out{bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32}))};
  World& w = out.world;
  const ObjId gang = w.gang_slots.at(0).gang;
  const auto pool = w.obj(gang).child_list("hoods_a");
  if (pool.empty()) stop("gang 0 has no hood to copy");
  const ObjId model = pool.front();
  std::uint32_t game_id = 0;
  for (const auto& o : w.objects)
    if (o.game_id) game_id = std::max(game_id, *o.game_id + 1);
  while (w.obj(gang).child_list("t1f_a").size() < LIEUTENANTS)
    if (!sim::gangs::roster::promote(w, gang, new_hood(w, gang, model, game_id))) stop("a promotion failed");
  const auto list = w.obj(gang).child_list("t1f_a");
  const std::vector<ObjId> lts(list.begin(), list.begin() + LIEUTENANTS);
  std::uint16_t serial = w.order_serial;
  for (ObjId lt : lts) {
    std::vector<std::int32_t> ids;
    for (const auto& pl : sim::plans::store::t1f(w, lt).plans_a) ids.push_back(static_cast<std::int32_t>(pl.plan_id));
    for (std::int32_t id : ids) sim::plans::store::remove_plan(w, lt, id);
    for (std::size_t k = 0; k < FREE_HOODS; ++k)
      if (!sim::gangs::roster::assign(w, gang, new_hood(w, gang, model, game_id), lt)) stop("a hood was not assigned");
    for (std::size_t k = 0; k < PLANS; ++k) out.plans += give_one(w, gang, lt, k, serial);
  }
  w.order_serial = serial;
  out.lieutenants = lts.size();
  return out;
}

std::size_t queued(const std::vector<sim::orders::order_run::Started>& started) {
  std::size_t n = 0;
  for (const auto& s : started) n += s.plan_ids.size();
  return n;
}

void counters(benchmark::State& state, const Planned& p, std::size_t started) {
  state.counters["lieutenants"] = static_cast<double>(p.lieutenants);
  state.counters["plans"] = static_cast<double>(p.plans);
  state.counters["started"] = static_cast<double>(started);
}

void BM_StartGangFull40x32(benchmark::State& state) {
  const Planned p = planned_city();
  const ObjId gang = p.world.gang_slots.at(0).gang;
  std::size_t started = 0;
  for (auto _ : state) {
    state.PauseTiming();
    World w = p.world;
    state.ResumeTiming();
    const auto s = sim::orders::order_run::start_gang(w, gang);
    benchmark::DoNotOptimize(s);
    started = queued(s);
  }
  counters(state, p, started);
}
BENCHMARK(BM_StartGangFull40x32)->Unit(benchmark::kMillisecond);

void BM_HumanTurnFull40x32(benchmark::State& state) {
  const Planned p = planned_city();
  std::size_t started = 0;
  for (auto _ : state) {
    state.PauseTiming();
    World w = p.world;
    state.ResumeTiming();
    const auto s = sim::ai::human_turn::human_turn(w, 0);
    benchmark::DoNotOptimize(s);
    started = 0;
    for (const auto& [n, lt] : s.started) started += n;
  }
  counters(state, p, started);
}
BENCHMARK(BM_HumanTurnFull40x32)->Unit(benchmark::kMillisecond);

}  // namespace
