// Seeds of fuzz_xtx: the synthetic installation's scrambled twins with the
// key they were scrambled with.
#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) {
    std::string head = std::string(synth::XTX_KEY_TEXT) + "\n" + std::string(synth::XTX_TAIL_TEXT) + "\n";
    return fuzz::seeds::each_installed_file(64 * 1024, [&](const std::string& rel, const auto& file) {
      if (!rel.ends_with(".xtx")) return;
      std::vector<std::uint8_t> seed{0};
      seed.insert(seed.end(), head.begin(), head.end());
      seed.insert(seed.end(), file.begin(), file.end());
      w.put(rel.substr(rel.rfind('/') + 1), seed);
    });
  });
}
