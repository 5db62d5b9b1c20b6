// The computer gangs' money and property steps on their synthetic city:
// the wages of a gang of 60 people (goal: under 0.2 ms).
#include <benchmark/benchmark.h>

#include <vector>

#include "formats/save/objects/gang.hpp"
#include "sim/ai/assets.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

namespace {

namespace p = formats::save::objects::person;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;

sim::world::World city(synth::CitySize size) {
  const synth::CitySpec spec{synth::CityLevel::Full, size, false, 1, false, false, false, false, false, true};
  auto save = synth::make_city(spec);
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  const auto flags = synth::computer_flags(spec);
  std::copy(flags.begin(), flags.end(), w->computer_gangs.begin());
  return std::move(*w);
}

// Slot 2's gang grown to 60 people in its "hoods_a", each asking a little more
// than he was paid, with a large allowance.
sim::world::World sixty() {
  sim::world::World w = city(synth::CitySize::S40x32);
  const ObjId gang = w.gang_slots[2].gang;
  std::size_t people = w.obj(gang).child_list("hoods_a").size() + w.obj(gang).child_list("t1c").size();
  for (std::uint32_t k = 0; people < 60; ++k, ++people) {
    p::Hood h;
    h.base.base.base.base.game_id = 900000 + k;
    h.base.base.base.base.base.kind = 29;
    h.base.flags = 2;
    h.base.wage_demanded = static_cast<std::uint16_t>(100 + k);
    h.skills.fill(40);
    w.add_object(Class::Hood, ObjData(h), sim::world::object::Owner{gang, "hoods_a"});
  }
  w.obj_mut(gang).data.get<Class::Gang>()->allowance = 1u << 30;
  w.reindex();
  return w;
}

// One world throughout (a copy would share its records until the first
// write); every member's pay is reset outside the timing.
void BM_Wages60(benchmark::State& state) {
  sim::world::World w = sixty();
  const ObjId gang = w.gang_slots[2].gang;
  const auto members = std::vector<ObjId>(w.obj(gang).child_list("hoods_a").begin(),
                                          w.obj(gang).child_list("hoods_a").end());
  for (auto _ : state) {
    state.PauseTiming();
    for (const ObjId m : members)
      if (auto* b = w.obj_mut(m).data.part<p::HoodBase>()) b->wage_paid = 0;
    state.ResumeTiming();
    sim::ai::assets::wages_world(w, 2);
    benchmark::DoNotOptimize(w.gang_slots[2].gang);
  }
}
BENCHMARK(BM_Wages60)->Unit(benchmark::kMicrosecond);

}  // namespace
