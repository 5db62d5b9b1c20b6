// Seeds of fuzz_names: the synthetic installation's name file.
#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) {
    return fuzz::seeds::each_installed_file(1 << 20, [&](const std::string& rel, const auto& file) {
      if (rel.ends_with("names.dat")) w.put("names.dat", file);
    });
  });
}
