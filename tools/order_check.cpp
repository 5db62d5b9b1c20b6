// Prints the order code's arithmetic for the independent checks of
// tests/e2e/order_checks.py: "factors" gives the fixed-point attitude
// factors of every byte; "fight SEED ODDS" reads the attackers' firearms
// and the defenders' defence values (two lines) and fights them out round
// by round with the world's generator, printing the generator state before
// each draw, the draw and who won; "distance" reads pairs of fine offsets
// and prints their distance; "tail-distance" reads pairs of positions (tile
// x, y and the two offsets each) and prints the tail's distance;
// "assault-sort SEED" reads byte values and prints them sorted, then the
// generator's state and the number of draws; "watch-grid W H" reads tiles
// and prints the watch grid of a W x H-tile map with them marked, as hex.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/core/arith.hpp"
#include "sim/core/rng.hpp"
#include "formats/save/objects/field_types.hpp"
#include "sim/orders/order_business.hpp"
#include "sim/orders/squad_enter.hpp"
#include "sim/orders/tail_move.hpp"
#include "sim/orders/watch_spot.hpp"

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
  if (mode == "tail-distance") {
    std::int32_t v[8];
    while (std::cin >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6] >> v[7]) {
      auto pos = [&](int i) {
        return formats::save::objects::Pos{static_cast<std::int16_t>(v[i]), static_cast<std::int16_t>(v[i + 1]),
                                           static_cast<std::uint8_t>(v[i + 2]), static_cast<std::uint8_t>(v[i + 3])};
      };
      std::cout << sim::orders::tail::distance(pos(0), pos(4)) << '\n';
    }
    return 0;
  }
  if (mode == "assault-sort" && argc == 3) {
    sim::core::rng::GameRng rng{static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10))};
    std::vector<std::uint8_t> values;
    for (const auto v : read_line()) values.push_back(static_cast<std::uint8_t>(v));
    std::uint32_t draws = 0;
    const auto start = rng.state;
    sim::orders::order_business::assault_sort(values, rng);
    for (sim::core::rng::GameRng replay{start}; replay.state != rng.state; replay.next()) ++draws;
    for (const auto v : values) std::cout << int(v) << ' ';
    std::cout << '\n' << rng.state << ' ' << draws << '\n';
    return 0;
  }
  if (mode == "watch-grid" && argc == 4) {
    const auto w = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));
    const auto h = static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 10));
    formats::save::objects::BitGrid grid;
    sim::orders::watch_spot::ensure(grid, w, h);
    for (std::int32_t x = 0, y = 0; std::cin >> x >> y;) sim::orders::watch_spot::set(grid, x, y);
    std::cout << grid.w << ' ' << grid.h << '\n';
    static const char* hex = "0123456789abcdef";
    for (std::size_t i = 0; i < grid.data.size(); ++i) std::cout << hex[grid.data[i] >> 4] << hex[grid.data[i] & 15];
    std::cout << '\n';
    return 0;
  }
  std::cerr << "usage: order_check factors | order_check fight SEED ODDS < LISTS | order_check distance < PAIRS | order_check tail-distance < POSITIONS | "
               "order_check assault-sort SEED < VALUES | order_check watch-grid W H < TILES\n";
  return 2;
}
