// Seeds of fuzz_save: synthetic saved games of 2 to 8 gangs, both layouts
// and city sizes from 1 x 1 to 10 x 8, as unpacked containers (a flag byte
// first), and the smallest as a packed file. Larger cities read the same
// records more often: they cost an input's time without reaching more.
#include <string>

#include "formats/chunks.hpp"
#include "formats/pack.hpp"
#include "formats/save/write.hpp"
#include "seeds.hpp"
#include "synth/save.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    const synth::SaveSpec specs[] = {
        {4, 1, 1, true, 1},  {4, 8, 6, true, 2},  {4, 6, 5, false, 3},  {2, 1, 1, true, 4},
        {2, 5, 4, false, 5}, {3, 6, 3, true, 6},  {5, 2, 2, true, 7},   {6, 4, 3, false, 8},
        {7, 3, 2, true, 9},  {8, 7, 5, true, 10}, {4, 10, 8, false, 12},
    };
    for (const auto& s : specs) {
      std::string name = "g" + std::to_string(s.gangs) + "_" + std::to_string(s.width) + "x" +
                         std::to_string(s.height) + (s.save_layout ? "_save" : "_scenario");
      TRY(auto file, synth::save_bytes(s));
      TRY(auto raw, formats::pack::unpack(file));
      TRY(auto list, formats::chunks::parse(raw));
      auto ext = formats::chunks::fan_block(raw);
      // Flags: 2 the extension payload follows the chunks, 4 write back.
      std::vector<std::uint8_t> seed{static_cast<std::uint8_t>((ext ? 2 : 0) | (s.seed % 2 ? 4 : 0))};
      auto c = formats::save::write::container(list);
      seed.insert(seed.end(), c.begin(), c.end());
      if (ext) seed.insert(seed.end(), ext->begin(), ext->end());
      w.put(name, seed);
      if (s.seed == 1) {
        std::vector<std::uint8_t> packed{1 | 4};
        packed.insert(packed.end(), file.begin(), file.end());
        w.put(name + "_packed", packed);
      }
    }
    return {};
  });
}
