// Seeds of fuzz_music: the synthetic installation's music tracks.
#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) {
    return fuzz::seeds::each_installed_file(1 << 20, [&](const std::string& rel, const auto& file) {
      std::string name = rel;
      for (char& c : name) c = c == '/' || c == ' ' ? '_' : c;
      if (rel.ends_with(".mp3")) w.put(name, file);
    });
  });
}
