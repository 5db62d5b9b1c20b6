// Seeds of fuzz_save_list: the synthetic installation's saved games as
// stored, and containers of the two chunks the description reads (the
// city's head, the settings) from saved games of several city sizes.
#include <algorithm>
#include <string>

#include "formats/chunks.hpp"
#include "formats/pack.hpp"
#include "formats/save/write.hpp"
#include "seeds.hpp"
#include "synth/save.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    std::uint8_t slot = 1;
    TRY_VOID(fuzz::seeds::each_installed_file(std::size_t{4} << 20, [&](const std::string& rel, const auto& file) {
      if (!rel.starts_with("saved games/") && !rel.starts_with("scenarios/") && !rel.starts_with("tutorials/")) return;
      std::string name = rel;
      for (char& c : name) c = c == '/' || c == ' ' ? '_' : c;
      w.put(name, fuzz::seeds::seed({static_cast<std::uint8_t>(1 | slot++ << 4)}, file));
    }));
    const synth::SaveSpec specs[] = {{4, 40, 32, true, 1}, {4, 8, 6, true, 2}, synth::large_city_spec()};
    for (const auto& s : specs) {
      TRY(auto file, synth::save_bytes(s));
      TRY(auto list, formats::chunks::load_packed(file));
      std::erase_if(list, [](const auto& c) { return c.id != 2 && c.id != 25; });
      for (auto& c : list)
        if (c.id == 2 && c.bytes.size() > 64) c.bytes.resize(64);
      const auto raw = formats::save::write::container(list);
      w.put("heads_" + std::to_string(s.width) + "x" + std::to_string(s.height),
            fuzz::seeds::seed({static_cast<std::uint8_t>(s.seed << 4)}, raw));
    }
    return {};
  });
}
