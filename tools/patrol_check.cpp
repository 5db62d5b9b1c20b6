// Prints the patrol code's arithmetic for the independent checks of
// tests/e2e/patrol_checks.py: "jump N" gives the generator's jump-ahead
// pair (A, C) for every n from 0 to N; "distance" reads pairs of fine
// offsets from standard input and prints their truncated distance.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "sim/law/patrol/points.hpp"
#include "sim/people/pace.hpp"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "jump" && argc == 3) {
    const std::uint64_t last = std::strtoull(argv[2], nullptr, 10);
    for (std::uint64_t n = 0; n <= last; ++n) {
      const auto j = sim::law::patrol::point::jump(n);
      std::cout << n << ' ' << j.a << ' ' << j.c << '\n';
    }
    return 0;
  }
  if (mode == "distance") {
    std::int64_t dx = 0, dy = 0;
    while (std::cin >> dx >> dy)
      std::cout << sim::people::pace::fine_distance(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy))
                << '\n';
    return 0;
  }
  std::cerr << "usage: patrol_check jump N | patrol_check distance < PAIRS\n";
  return 2;
}
