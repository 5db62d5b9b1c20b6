// Seeds of fuzz_sound: the synthetic installation's sound bank, WAV files
// and volume table.
#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) {
    return fuzz::seeds::each_installed_file(64 * 1024, [&](const std::string& rel, const auto& file) {
      std::string name = rel;
      for (char& c : name) c = c == '/' || c == ' ' ? '_' : c;
      if (rel.ends_with("sound.dat")) w.put(name, fuzz::seeds::seed({0}, file));
      if (rel.ends_with(".wav")) w.put(name, fuzz::seeds::seed({1}, file));
      if (rel.ends_with("log.dat")) w.put(name, fuzz::seeds::seed({2}, file));
    });
  });
}
