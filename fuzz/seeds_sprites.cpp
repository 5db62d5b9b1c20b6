// Seeds of fuzz_sprites: the synthetic installation's sprite sheets.
#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) {
    return fuzz::seeds::each_installed_file(64 * 1024, [&](const std::string& rel, const auto& file) {
      const std::string name = rel.substr(rel.rfind('/') + 1);
      // The leading byte sets the kinds of sheet apart: 0 for .spr files, 1 and 2 for two sheets
      // matched by their whole file name, which is the path after its last slash.
      if (rel.ends_with(".spr")) w.put(name, fuzz::seeds::seed({0}, file));
      if (name == "peoplesprites.dat") w.put(name, fuzz::seeds::seed({1}, file));
      if (name == "vehicleandstreetfurnituresprites.dat") w.put(name, fuzz::seeds::seed({2}, file));
    });
  });
}
