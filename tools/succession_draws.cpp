// Prints a dead boss's succession on the street city for the independent
// check of tests/e2e/succession_replay.py: per run one line "entry STATE
// draws N state STATE drawn N heir ID old ID cash C KEPT start S allowance A
// explosives E", twice with the city's own new-gang values and twice with
// others set in the settings and the difficulty bytes.
#include <cstdint>
#include <iostream>

#include "formats/save/objects/gang.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/world/world.hpp"
#include "synth/cities.hpp"

int main() {
  using sim::world::object::Class;
  for (int run = 0; run < 4; ++run) {
    auto save = synth::make_city({synth::CityLevel::Street, synth::CitySize::S40x32});
    if (!save) {
      std::cerr << "succession_draws: no street city\n";
      return 1;
    }
    auto built = sim::lifecycle::from_save(std::move(*save), {});
    if (!built) {
      std::cerr << "succession_draws: the street city does not load\n";
      return 1;
    }
    auto& w = *built;
    if (run >= 2) {
      w.game.settings.economy_opponents = (w.game.settings.economy_opponents & ~0xFF00u) | 1u << 8;
      w.game.settings.start_cash = 7777;
      w.difficulty_bytes = {2, 0, 9, 1};
      sim::lifecycle::new_gang_values(w);
    }
    const auto old = w.gang_slots.at(0).gang;
    w.obj_mut(old).data.actor()->bits_24b = 1;
    const std::uint32_t cash = w.obj(old).data.get<Class::Gang>()->cash;
    const std::uint32_t entry = w.rng.state;
    const std::uint64_t before = w.rng.drawn;
    const auto o = sim::gangs::succession::world_succession(w, 0);
    if (!o || !o->first_created) {
      std::cerr << "succession_draws: no heir\n";
      return 1;
    }
    const auto heir = w.gang_slots[0].gang;
    std::cout << "entry " << entry << " draws " << o->draws << " state " << w.rng.state << " drawn "
              << (w.rng.drawn - before) << " heir " << heir << " old " << old << " cash " << cash << ' '
              << w.obj(heir).data.get<Class::Gang>()->cash << ' ' << w.obj(old).data.get<Class::Gang>()->cash
              << " start " << w.week_state.new_gang_cash << " allowance "
              << w.obj(heir).data.get<Class::Gang>()->allowance << " explosives " << w.week_state.new_gang_explosives
              << '\n';
  }
  return 0;
}
