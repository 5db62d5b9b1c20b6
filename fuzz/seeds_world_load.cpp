// Seeds of fuzz_world_load: the unpacked containers of small synthetic saved
// games of several gang counts, both layouts, with and without the loose
// references, and the smallest large city.
#include <string>

#include "formats/chunks.hpp"
#include "formats/pack.hpp"
#include "formats/save/write.hpp"
#include "seeds.hpp"
#include "synth/save.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    const synth::SaveSpec specs[] = {
        {4, 2, 2, true, 1},        {2, 3, 2, false, 2}, {5, 2, 2, true, 3},
        {8, 3, 3, true, 4, true},  {4, 4, 3, false, 5, true}, synth::large_city_spec(),
    };
    for (const auto& s : specs) {
      std::string name = "g" + std::to_string(s.gangs) + "_" + std::to_string(s.width) + "x" +
                         std::to_string(s.height) + (s.save_layout ? "_save" : "_scenario") +
                         (s.loose_refs ? "_loose" : "");
      TRY(auto file, synth::save_bytes(s));
      TRY(auto raw, formats::pack::unpack(file));
      w.put(name, raw);
    }
    return {};
  });
}
