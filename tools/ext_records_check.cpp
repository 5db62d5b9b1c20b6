// Loads one kind of extension record into an empty world and writes it
// back, for the independent checks of tests/e2e/ext_records.py. The area
// comes on standard input; the tag (' ', '!' or '$') is the argument. Prints
// "ok HEX" (the record written back, "-" for none) or "error MESSAGE".
#include <cstdint>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "sim/gangs/gang_difficulty.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/map/gang_bits/records.hpp"
#include "sim/world/world.hpp"

int main(int argc, char** argv) {
  const std::string tag = argc > 1 ? argv[1] : "";
  std::cin >> std::noskipws;
  const std::vector<std::uint8_t> area{std::istream_iterator<char>(std::cin), std::istream_iterator<char>()};
  sim::world::World w;
  w.gang_slots.resize(8);
  std::expected<void, std::string> loaded;
  std::optional<std::vector<std::uint8_t>> out;
  if (tag == " ") {
    w.rules.gang_difficulty = true;
    loaded = sim::gangs::gang_difficulty::load_fan_records(w, area);
    if (loaded) out = sim::gangs::gang_difficulty::fan_records(w);
  } else if (tag == "!") {
    loaded = sim::map::gang_bits::load_fan_records(w, area);
    if (loaded) out = sim::map::gang_bits::fan_records(w);
  } else if (tag == "$") {
    loaded = sim::gangs::gang_merger::load_fan_records(w, area);
    if (loaded) out = sim::gangs::gang_merger::fan_records(w);
  } else {
    std::cerr << "usage: ext_records_check ' '|'!'|'$' < AREA\n";
    return 2;
  }
  if (!loaded) {
    std::cout << "error " << loaded.error() << '\n';
    return 0;
  }
  std::cout << "ok ";
  if (!out) std::cout << '-';
  static const char* HEX = "0123456789abcdef";
  if (out)
    for (const std::uint8_t b : *out) std::cout << HEX[b >> 4] << HEX[b & 15];
  std::cout << '\n';
  return 0;
}
