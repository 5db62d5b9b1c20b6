// Builds the new city of each seed with the default set-up, as a new city
// from the command line is built, and prints, for each, the generator word at the build's four draw marks and
// the number of draws from the seed up to each.
//
//   new_city_draws INSTALL SEED...   one line per seed:
//                                    "seed S marks M0 M1 M2 M3 draws N0 N1 N2 N3"
//                                    (the tables' key as for the program:
//                                    TOLVANE_XTX_KEY, TOLVANE_XTX_TAIL)
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "game/session/session.hpp"
#include "kept_city.hpp"

namespace {

namespace nb = sim::city_gen::new_city::build;

using tools::kept_city::number;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: new_city_draws INSTALL SEED...\n", stderr);
    return 2;
  }
  const auto dir = formats::GameDir::from_root(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const auto seed = number(argv[i]);
    if (!seed) {
      std::fprintf(stderr, "new_city_draws: %s: not a seed\n", argv[i]);
      return 2;
    }
    std::optional<nb::NewCity> last;
    auto s = game::session::Session::new_city_with_clock(dir, {}, {}, *seed, {}, 40, 32, 4, std::nullopt,
                                                         &last.emplace());
    if (!s) {
      std::fprintf(stderr, "seed %u: %s\n", *seed, s ? "no city" : s.error().c_str());
      return 1;
    }
    std::string line = base::cat("seed ", *seed, " marks");
    for (std::uint32_t m : last->draw_marks) line += base::cat(" ", m);
    line += " draws";
    for (std::uint64_t n : last->draw_counts) line += base::cat(" ", n);
    std::puts(line.c_str());
  }
  return 0;
}
