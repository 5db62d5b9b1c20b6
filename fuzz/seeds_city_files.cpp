// Seeds of fuzz_city_files: the synthetic installation's names (unpacked,
// as the reader takes them), vehicle scripts, locations, damage and heads
// files.
#include "formats/pack.hpp"
#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) {
    return fuzz::seeds::each_installed_file(64 * 1024, [&](const std::string& rel, const auto& file) {
      std::string name = rel;
      for (char& c : name) c = c == '/' || c == ' ' ? '_' : c;
      if (rel.ends_with("names.dat"))
        if (auto raw = formats::pack::unpack(file)) w.put(name, fuzz::seeds::seed({0}, *raw));
      if (rel.ends_with(".vs")) w.put(name, fuzz::seeds::seed({1}, file));
      if (rel.ends_with("locations.dat")) w.put(name, fuzz::seeds::seed({2}, file));
      if (rel.ends_with("damage.dat")) w.put(name, fuzz::seeds::seed({3}, file));
      if (rel.ends_with("heads.dat")) w.put(name, fuzz::seeds::seed({4}, file));
    });
  });
}
