// Seeds of fuzz_wav_pcm: every WAV file of the synthetic installation (the
// speech samples, the test sound), at a few volumes, pans and rates.
#include <string>

#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    int n = 0;
    return fuzz::seeds::each_installed_file(std::size_t{1} << 20, [&](const std::string& rel, const auto& file) {
      if (!rel.ends_with(".wav") || n >= 24) return;
      const auto k = static_cast<std::uint8_t>(n);
      std::string name = rel;
      for (char& c : name)
        if (c == '/' || c == ' ') c = '_';
      w.put(name, fuzz::seeds::seed({static_cast<std::uint8_t>(k * 9), static_cast<std::uint8_t>(k * 37),
                                     static_cast<std::uint8_t>(k * 11), static_cast<std::uint8_t>(k & 1), k},
                                    file));
      ++n;
    });
  });
}
