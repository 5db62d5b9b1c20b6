// Seeds of fuzz_new_city: the synthetic installation's base scene as its
// unpacked container and as stored, with 4 gangs, and the container with 2
// and 8, and small synthetic scenes (4 x 3 blocks) in both layouts. The city
// seed of each is the first from 7 on that has the input build its whole
// city and save it (fuzz_new_city samples inputs by hash); the containers
// with seed 7 go part of the way.
#include <initializer_list>
#include <string>

#include "formats/pack.hpp"
#include "seeds.hpp"
#include "support.hpp"
#include "synth/save.hpp"

namespace {

std::vector<std::uint8_t> whole_city(std::uint8_t flags, std::span<const std::uint8_t> file) {
  for (std::uint32_t s = 7;; ++s) {
    auto in = fuzz::seeds::seed({flags, static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(s >> 8),
                                 static_cast<std::uint8_t>(s >> 16), static_cast<std::uint8_t>(s >> 24)},
                                file);
    if (fuzz::hash(in) % 256 == 0) return in;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    formats::Result<void> result;
    TRY_VOID(fuzz::seeds::each_installed_file(std::size_t{16} << 20, [&](const std::string& rel, const auto& file) {
      if (rel != "scenarios/scene1.dat") return;
      w.put("scene1_packed", whole_city(1, file));
      auto raw = formats::pack::unpack(file);
      if (!raw) {
        result = std::unexpected(raw.error());
        return;
      }
      // Bits 1 to 3 of the flags: 0 four gangs, 4 eight, 5 two.
      w.put("scene1", whole_city(0, *raw));
      w.put("scene1_g8", whole_city(4 << 1, *raw));
      w.put("scene1_g2", whole_city(5 << 1, *raw));
      w.put("scene1_seed7", fuzz::seeds::seed({0, 7, 0, 0, 0}, *raw));
    }));
    TRY_VOID(result);
    for (const bool save_layout : {false, true}) {
      TRY(auto file, synth::save_bytes(synth::SaveSpec{4, 4, 3, save_layout, 3}));
      TRY(auto raw, formats::pack::unpack(file));
      const std::string name = save_layout ? "small_save" : "small_scenario";
      w.put(name, whole_city(0, raw));
      w.put(name + "_seed7", fuzz::seeds::seed({0, 7, 0, 0, 0}, raw));
    }
    return {};
  });
}
