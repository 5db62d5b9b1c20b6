// Seeds of fuzz_image: the synthetic installation's palettes, bitmaps and
// tile sets under the target's reader byte (tile sides in front).
#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) {
    return fuzz::seeds::each_installed_file(64 * 1024, [&](const std::string& rel, const auto& file) {
      const std::string name = rel.substr(rel.rfind('/') + 1);
      if (rel.ends_with(".pal")) w.put(name, fuzz::seeds::seed({0}, file));
      if (rel.ends_with(".bmp")) w.put(name, fuzz::seeds::seed({1}, file));
      if (name == "locations.tyl") w.put(name, fuzz::seeds::seed({4}, file));
      else if (rel.ends_with(".tyl")) {
        const std::uint8_t side = name.starts_with("med") ? 20 : 32;
        const bool counted = name.ends_with("borders.tyl");
        w.put(name, fuzz::seeds::seed({static_cast<std::uint8_t>(counted ? 3 : 2), side, 0}, file));
      }
    });
  });
}
