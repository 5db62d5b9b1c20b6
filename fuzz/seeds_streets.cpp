// Seeds of fuzz_streets: the synthetic installation's two pools for each
// city size, one pool empty, and both empty.
#include <algorithm>

#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) -> formats::Result<void> {
    std::vector<std::uint8_t> ver, hor;
    TRY_VOID(fuzz::seeds::each_installed_file(1 << 20, [&](const std::string& rel, const auto& file) {
      if (rel == "data/street.ver") ver.assign(file.begin(), file.end());
      if (rel == "data/street.hor") hor.assign(file.begin(), file.end());
    }));
    // Only the vertical pool's size is stored, low byte first after the city byte; the horizontal
    // pool is whatever follows it. With 300 vertical bytes, out[1] is 44, out[2] is 1 and the
    // horizontal pool starts at offset 303.
    auto input = [](std::uint8_t city, std::span<const std::uint8_t> v, std::span<const std::uint8_t> h) {
      std::vector<std::uint8_t> out(3 + v.size() + h.size());
      out[0] = city;
      out[1] = static_cast<std::uint8_t>(v.size());
      out[2] = static_cast<std::uint8_t>(v.size() >> 8);
      // The inner copy runs first and returns the end of the vertical bytes, which is where the
      // horizontal ones must start.
      std::copy(h.begin(), h.end(), std::copy(v.begin(), v.end(), out.begin() + 3));
      return out;
    };
    for (std::uint8_t city = 0; city < 4; ++city) w.put("pools_" + std::to_string(city), input(city, ver, hor));
    w.put("no_vertical", input(1, {}, hor));
    w.put("none", input(0, {}, {}));
    return {};
  });
}
