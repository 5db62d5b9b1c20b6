// Seeds of fuzz_new_city: the synthetic installation's base scene as its
// unpacked container and as stored (a new city is slow to build).
#include <string>

#include "formats/pack.hpp"
#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    formats::Result<void> result;
    TRY_VOID(fuzz::seeds::each_installed_file(std::size_t{16} << 20, [&](const std::string& rel, const auto& file) {
      if (rel != "scenarios/scene1.dat") return;
      w.put("scene1_packed_seed7", fuzz::seeds::seed({1, 7, 0, 0, 0}, file));
      auto raw = formats::pack::unpack(file);
      if (!raw) {
        result = std::unexpected(raw.error());
        return;
      }
      w.put("scene1_seed7", fuzz::seeds::seed({0, 7, 0, 0, 0}, *raw));
    }));
    return result;
  });
}
