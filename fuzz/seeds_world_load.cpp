// Seeds of fuzz_world_load: the unpacked containers (with their extension
// blocks) of synthetic saved games of every gang count from 2 to 8 in both
// layouts, the synthetic standard city, a large city and saves with loose
// references, under a flag byte (player's save or not, court verdicts).
// The large city is 41 x 1 blocks: one block past the standard width makes
// a city large (its gangs' grids are widened after a load) in 41 blocks,
// where 41 x 33 takes 1353 and made its inputs a hundred times slower. Saves of other origins (generated cities)
// belong in this list too; and two saves whose inputs go through the save
// and its reading back.
#include <string>

#include "formats/pack.hpp"
#include "seeds.hpp"
#include "support.hpp"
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
    // The target saves a sample of its inputs by hash: the first field seeds
    // from 100 on that reach the save read again, once from the container
    // and once from the packed file.
    for (const bool packed : {false, true}) {
      for (std::uint32_t seed = 100;; ++seed) {
        TRY(auto file, synth::save_bytes(synth::SaveSpec{4, 4, 3, true, seed}));
        TRY(auto raw, formats::pack::unpack(file));
        const std::uint32_t h = fuzz::hash(raw);
        if (h % 8 != 0 || h / 64 % 4 != 0 || (h / 8 % 8 == 0) != packed) continue;
        w.put(packed ? "g4_4x3_save_saved_packed" : "g4_4x3_save_saved", fuzz::seeds::seed({1}, raw));
        break;
      }
    }
    return {};
  });
}
