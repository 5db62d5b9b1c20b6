// The money pages' hot paths on full-80x64: the finance sheet's figures
// that a fresh accountant page entry works out once, with the net worth
// valued on a copy of the world (goal under 20 ms); one frame of the finance
// panel drawn from the synthetic executable's records (goal under 2 ms);
// entering the lawyer page, its tab states asked of a copy of the world
// (goal under 30 ms); the legal list of the player's gang with 500 police
// and FBI events naming its people (goal under 2 ms).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/money/accountant.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/base/money/legal.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "loaded_world.hpp"
#include "support/org_exe.hpp"
#include "sim/world/world_fx.hpp"
#include "synth/cities.hpp"

namespace {

namespace money = game::organiser::money;

void BM_AccountantSheetFull80x64(benchmark::State& state) {
  const auto w = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  for (auto _ : state) benchmark::DoNotOptimize(money::sheet(w, w.player_gang));
}
BENCHMARK(BM_AccountantSheetFull80x64)->Unit(benchmark::kMillisecond);

void BM_FinancePanelFrameFull80x64(benchmark::State& state) {
  game::session::Session s;
  s.world = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  const money::AccPage page = *money::AccPage::load(test_support::org_exe().bytes);
  game::organiser::Organiser o = game::organiser::Organiser::make();
  game::org_art::OrgArt oa;
  game::gfx::Art art;
  game::gfx::Frame f(800, 600);
  o.money.tab_panel = true;
  o.money.sheet = money::sheet(s.world, s.world.player_gang);
  for (auto _ : state) {
    o.buttons.clear();
    money::finance_panel(o, f, art, oa, page, s);
    benchmark::DoNotOptimize(f.pixels.data());
  }
}
BENCHMARK(BM_FinancePanelFrameFull80x64)->Unit(benchmark::kMillisecond);

void BM_LawyerEntryFull80x64(benchmark::State& state) {
  game::session::Session s;
  s.world = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  // The player's gang of full-80x64 hires no lawyer: one is hired here, so
  // that the entry asks its questions of a copy of the world.
  auto& w = s.world;
  const auto gang = game::organiser::compose::gang_object(w);
  if (!gang) return state.SkipWithError("full-80x64 has no player's gang");
  if (w.obj(*gang).child_list("t1b").empty())
    w.add_object(sim::world::object::Class::Lawyer, world_fx::blank(sim::world::object::Class::Lawyer),
                 sim::world::object::Owner{*gang, "t1b"});
  if (!money::lawyer(w)) return state.SkipWithError("no lawyer");
  game::organiser::Organiser o = game::organiser::Organiser::make();
  o.page = game::organiser::Page::Lawyer;
  for (auto _ : state) {
    money::law_entry(o, s, false, 0);
    benchmark::DoNotOptimize(o.money.law_states);
  }
  state.counters["greyed"] = double(std::count(o.money.law_states.begin(), o.money.law_states.end(), 2));
}
BENCHMARK(BM_LawyerEntryFull80x64)->Unit(benchmark::kMillisecond);

// 500 events, every third the FBI's, each naming one or two of the player's
// people, of crime types spread over the ones the list merges and not.
void BM_LegalList500(benchmark::State& state) {
  using sim::world::object::Class;
  using sim::world::object::Link;
  using sim::world::object::Owner;
  using sim::world::object::To;
  auto w = bench::loaded_world(synth::make_city({synth::CityLevel::Full, synth::CitySize::S80x64}));
  const auto gang = game::organiser::compose::gang_object(w);
  std::vector<std::uint32_t> people;
  if (gang)
    for (const char* list : {"t1f_a", "hoods_a", "hoods_b", "any"})
      for (const std::uint32_t p : w.obj(*gang).child_list(list)) people.push_back(p);
  if (people.empty()) return state.SkipWithError("the player's gang has no people");
  if (!w.lists.police) w.lists.police = w.add_object(Class::PoliceHead, world_fx::blank(Class::PoliceHead));
  if (!w.lists.fbi) w.lists.fbi = w.add_object(Class::FbiHead, world_fx::blank(Class::FbiHead));
  const std::uint8_t types[] = {1, 3, 7, 9, 12, 18, 19, 25};
  for (std::uint32_t i = 0; i < 500; ++i) {
    sim::world::object::ObjData d = world_fx::blank(Class::CrimeEvent);
    auto* e = d.get<Class::CrimeEvent>();
    e->crime_type = types[i % std::size(types)];
    e->event_id = 90000 + i;
    e->pos.x = static_cast<std::int16_t>(i % 80);
    e->pos.y = static_cast<std::int16_t>(i % 64);
    const std::uint32_t owner = i % 3 == 2 ? *w.lists.fbi : *w.lists.police;
    const std::uint32_t id = w.add_object(Class::CrimeEvent, std::move(d), Owner{owner, "events"});
    w.obj_mut(id).links.push_back(Link{"+0x10", {0, 0, 0}, To{people[i % people.size()]}});
    if (i % 2) w.obj_mut(id).links.push_back(Link{"+0x10", {1, 0, 0}, To{people[(i * 7 + 1) % people.size()]}});
  }
  std::size_t n = 0;
  for (auto _ : state) {
    auto l = money::legal_list(w, w.player_gang);
    n = l.size();
    benchmark::DoNotOptimize(l);
  }
  state.counters["entries"] = double(n);
}
BENCHMARK(BM_LegalList500)->Unit(benchmark::kMillisecond);

}  // namespace
