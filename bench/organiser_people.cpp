// The people pages on full-40x32 at 800 x 600, its player's gang filled to
// a full gang: eight lieutenants with squads of nine and 96 pool hoods.
// A frame of the lieutenants page (goal under 2 ms), the pool's right-hand
// list with 1,000 pool hoods (under 2 ms a frame), and the gangs page's
// known members of a rival with 500 known: sorted on a cache miss (under
// 20 ms) and answered from the cache (under 50 us).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "formats/save/objects/person_people.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/people/hoods.hpp"
#include "game/organiser/people/known.hpp"
#include "org_session.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using game::organiser::Organiser;
using game::organiser::Page;
using sim::world::object::Class;
using sim::world::object::ObjId;
namespace person = formats::save::objects::person;
namespace people = game::organiser::people;

// A person of class `c` in the owner's list, with abilities spread by `n`.
ObjId add(sim::world::World& w, Class c, ObjId owner, std::string_view list, std::uint32_t n, bool known = false) {
  auto o = world_fx::obj(c, 5000 + static_cast<std::uint32_t>(w.objects.size()));
  if (auto* e = o.data.entity()) e->pos = formats::save::objects::Pos{4, 4, 48, 48};
  const ObjId id = w.add_object(c, std::move(o.data), sim::world::object::Owner{owner, list});
  if (auto* b = w.obj_mut(id).data.part<person::HoodBase>()) {
    b->intelligence = static_cast<std::uint8_t>((n * 37) % 100);
    if (known) b->flags = static_cast<std::uint16_t>(b->flags | 0x100);
  }
  if (auto* h = w.obj_mut(id).data.part<person::Hood>())
    for (std::size_t k = 0; k < h->skills.size(); ++k) h->skills[k] = static_cast<std::uint8_t>((n * 13 + k * 7) % 100);
  return id;
}

std::size_t count(const sim::world::World& w, ObjId owner, std::string_view list) {
  return w.obj(owner).child_list(list).size();
}

// The player's gang topped up to eight lieutenants with nine each and to
// `pool` hoods in its pool.
void full_gang(sim::world::World& w, std::size_t pool) {
  const auto gang = game::organiser::compose::gang_object(w);
  if (!gang) bench::stop("full-40x32 has no player's gang");
  std::uint32_t n = 0;
  while (count(w, *gang, "t1f_a") < 8) add(w, Class::Lieutenant, *gang, "t1f_a", n++);
  for (const ObjId lt : w.obj(*gang).child_list("t1f_a"))
    while (count(w, lt, "hoods") < 9) add(w, Class::Hood, lt, "hoods", n++);
  while (count(w, *gang, "hoods_a") + count(w, *gang, "hoods_b") < pool) add(w, Class::Hood, *gang, "hoods_a", n++);
}

bench::OrgSession& session() {
  static bench::OrgSession s("full-40x32.sav");
  static const bool filled = (full_gang(s.s->world, 96), true);
  (void)filled;
  return s;
}

void BM_LieutenantsPageFullGang(benchmark::State& state) {
  auto& r = session();
  r.o = Organiser::make();
  r.o.page = Page::Lieutenants;
  r.draw();
  for (auto _ : state) {
    r.draw();
    benchmark::DoNotOptimize(r.f.pixels.data());
  }
}

// The lieutenants page with the pool view on the right, as the pool button
// shows it: the whole frame, then the list alone.
void pool_frames(benchmark::State& state, bool whole) {
  auto& r = session();
  full_gang(r.s->world, 1000);
  r.o = Organiser::make();
  r.o.page = Page::Lieutenants;
  r.o.people.pool = true;
  r.draw();
  if (!r.o.people.pool) return state.SkipWithError("the pool view did not open");
  for (auto _ : state) {
    if (whole) {
      r.draw();
    } else {
      r.o.buttons.clear();
      benchmark::DoNotOptimize(people::hoods_right_rec(r.o, r.f, *r.art, *r.s));
    }
    benchmark::DoNotOptimize(r.f.pixels.data());
  }
  state.counters["pool"] = double(people::pool_list(r.s->world, r.o.people.skill_filter[1]).size());
}
void BM_PoolFrame1000(benchmark::State& state) { pool_frames(state, true); }
void BM_PoolList1000(benchmark::State& state) { pool_frames(state, false); }

// A rival in gang slot 1 with 500 members the player's gang knows.
bench::OrgSession& rival_session() {
  auto& r = session();
  static const bool once = [&r] {
    auto& w = r.s->world;
    if (w.gang_slots.size() < 2) bench::stop("full-40x32 has no second gang");
    for (std::uint32_t n = 0; n < 500; ++n) add(w, Class::Hood, w.gang_slots[1].gang, "hoods_a", n, true);
    return true;
  }();
  (void)once;
  r.o = Organiser::make();
  r.o.page = Page::Gangs;
  r.o.people.gangs_tab = 1;
  return r;
}

void BM_GangsIdsMiss500(benchmark::State& state) {
  auto& r = rival_session();
  for (auto _ : state) {
    r.o.people.known_cache.reset();
    benchmark::DoNotOptimize(people::gangs_ids(r.o.people, r.s->world));
  }
  state.counters["known"] = double(people::gangs_ids(r.o.people, r.s->world).size());
}

void BM_GangsIdsHit500(benchmark::State& state) {
  auto& r = rival_session();
  people::gangs_ids(r.o.people, r.s->world);
  for (auto _ : state) benchmark::DoNotOptimize(people::gangs_ids(r.o.people, r.s->world));
}

}  // namespace

BENCHMARK(BM_LieutenantsPageFullGang)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolFrame1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolList1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GangsIdsMiss500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GangsIdsHit500)->Unit(benchmark::kMicrosecond);
