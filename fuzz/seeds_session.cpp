// Seeds of fuzz_session: the synthetic installation's base scene, scenario,
// tutorial and player's save, each as its unpacked container and as stored;
// and small cities (4 x 3 blocks) in the places of the scenario and the
// player's save, whose inputs run many times faster than the installation's
// 40 x 32 ones.
#include <string>

#include "formats/pack.hpp"
#include "seeds.hpp"
#include "synth/save.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    const std::string files[] = {"scenarios/scene1.dat", "scenarios/scenario0.tut", "tutorials/tutorial0.tut",
                                 "saved games/week 25.011"};
    formats::Result<void> result;
    TRY_VOID(fuzz::seeds::each_installed_file(std::size_t{16} << 20, [&](const std::string& rel, const auto& file) {
      for (std::uint8_t pick = 0; pick < 4; ++pick) {
        if (rel != files[pick]) continue;
        std::string name = rel.substr(rel.find('/') + 1);
        for (char& c : name) c = c == ' ' ? '_' : c;
        w.put(name + "_packed", fuzz::seeds::seed({static_cast<std::uint8_t>(pick | 4)}, file));
        auto raw = formats::pack::unpack(file);
        if (!raw) result = std::unexpected(raw.error());
        else w.put(name, fuzz::seeds::seed({static_cast<std::uint8_t>(pick | ((pick + 1) & 3) << 3)}, *raw));
      }
    }));
    for (const auto& [pick, save_layout] : {std::pair<std::uint8_t, bool>{1, false}, {3, true}}) {
      for (std::uint32_t gangs : {4u, 8u}) {
        TRY(auto file, synth::save_bytes(synth::SaveSpec{gangs, 4, 3, save_layout, 30 + gangs}));
        const std::string name = std::string(save_layout ? "small_save_g" : "small_scenario_g") + std::to_string(gangs);
        w.put(name + "_packed", fuzz::seeds::seed({static_cast<std::uint8_t>(pick | 4)}, file));
        TRY(auto raw, formats::pack::unpack(file));
        w.put(name, fuzz::seeds::seed({pick}, raw));
      }
    }
    return result;
  });
}
