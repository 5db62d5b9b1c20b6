// Seeds of fuzz_world_load: the unpacked containers (with their extension
// blocks) of synthetic saved games of every gang count from 2 to 8 in both
// layouts, the synthetic standard city, a large city and saves with loose
// references, under a flag byte (player's save or not, court verdicts).
// The large city is 41 x 1 blocks: one block past the standard width makes
// a city large (its gangs' grids are widened after a load) in 41 blocks,
// where 41 x 33 takes 1353 and made its inputs a hundred times slower. Saves of other origins (generated cities)
// belong in this list too.
#include <string>

#include "formats/pack.hpp"
#include "seeds.hpp"
#include "synth/save.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    std::vector<synth::SaveSpec> specs{synth::SaveSpec{}, {4, 41, 1, true, 5, false}, {4, 4, 3, true, 21, true},
                                       {8, 3, 3, false, 22, true}};
    for (std::uint32_t g = 2; g <= 8; ++g) {
      specs.push_back({g, 4, 3, true, g});
      specs.push_back({g, 3, 2, false, 10 + g});
    }
    for (std::size_t i = 0; i < specs.size(); ++i) {
      const auto& s = specs[i];
      std::string name = "g" + std::to_string(s.gangs) + "_" + std::to_string(s.width) + "x" +
                         std::to_string(s.height) + (s.save_layout ? "_save" : "_scenario") +
                         (s.loose_refs ? "_loose" : "");
      TRY(auto file, synth::save_bytes(s));
      TRY(auto raw, formats::pack::unpack(file));
      // A player's save for every other seed; the verdicts in turn.
      const auto flags = static_cast<std::uint8_t>((i % 2) | (i / 2 % 4) << 1);
      w.put(name, fuzz::seeds::seed({flags}, raw));
    }
    return {};
  });
}
