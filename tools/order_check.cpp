// Prints the order code's arithmetic for the independent checks of
// tests/e2e/order_checks.py: "factors" gives the fixed-point attitude
// factors of every byte; "fight SEED ODDS" reads the attackers' firearms
// and the defenders' defence values (two lines) and fights them out round
// by round with the world's generator, printing the generator state before
// each draw, the draw and who won; "distance" reads pairs of fine offsets
// and prints their distance.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <sstream>
#include <string>

#include "sim/core/arith.hpp"
#include "sim/core/rng.hpp"
#include "sim/orders/squad_enter.hpp"

namespace {

std::deque<std::int32_t> read_line() {
  std::string line;
  std::getline(std::cin, line);
  std::istringstream in(line);
  std::deque<std::int32_t> out;
  for (std::int32_t v = 0; in >> v;) out.push_back(v);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  namespace arith = sim::core::arith;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "factors") {
    for (std::uint32_t v = 0; v < 256; ++v)
      std::cout << v << ' ' << arith::scale_q19(v, 419440) << ' '
                << int(arith::scale_q19_sat(static_cast<std::uint8_t>(v), 576730)) << ' '
                << arith::scale_q19(v, 498085) << ' ' << arith::scale_q19(v, 471870) << '\n';
    return 0;
  }
  if (mode == "fight" && argc == 4) {
    sim::core::rng::GameRng rng{static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10))};
    const auto odds = static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 10));
    auto atk = read_line();
    auto def = read_line();
    while (!atk.empty() && !def.empty()) {
      const std::uint32_t before = rng.state;
      const auto r = static_cast<std::int32_t>(rng.next());
      const bool won = sim::orders::squad_enter::attacker_wins(def.front(), static_cast<std::uint8_t>(atk.front()), odds, r);
      std::cout << before << ' ' << r << ' ' << (won ? 'A' : 'D') << '\n';
      if (won) def.pop_front();
      else atk.pop_front();
    }
    return 0;
  }
  if (mode == "distance") {
    std::int64_t dx = 0, dy = 0;
    while (std::cin >> dx >> dy)
      std::cout << arith::hypot_i32(static_cast<double>(dx), static_cast<double>(dy)) << '\n';
    return 0;
  }
  std::cerr << "usage: order_check factors | order_check fight SEED ODDS < LISTS | order_check distance < PAIRS\n";
  return 2;
}
