// The program's gang colours, first books and capacity shake against
// first_week_reference.py, written by hand from the rules with its own
// generator.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reference_fx.hpp"
#include "sim/city_gen/new_city/colours.hpp"
#include "sim/city_gen/week_tail.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace {

namespace nb = sim::city_gen::new_city::build;
namespace wt = sim::city_gen::week_tail;
namespace gf = sim::world::game_fields;

std::string reference(const std::string& args) { return reference_fx::output("first_week_reference.py", args); }

// Single spaces part the values and one newline ends the line, so {1, 2} gives "1 2\n" and an
// empty vector gives "\n" alone. The text is compared byte for byte with the script's output.
template <class T>
std::string joined(const std::vector<T>& v) {
  std::string s;
  for (const auto x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
  return s + "\n";
}

TEST(FirstWeekReference, GangColours) {
  for (std::uint32_t chosen : {0u, 1u, 2u, 3u, 6u, 255u})
    for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 8u}) {
      const auto c = nb::gang_colours_n(static_cast<std::uint8_t>(chosen), n);
      EXPECT_EQ(joined(std::vector<int>(c.begin(), c.end())),
                reference("colours " + std::to_string(chosen) + " " + std::to_string(n)))
          << chosen << " " << n;
    }
}

TEST(FirstWeekReference, StartBooks) {
  for (const std::int32_t other : {0, 70, 100, 150, 5000})
    for (const std::int32_t legal : {0, 30, -40})
      for (const std::int32_t bill : {0, 150, 9999})
        for (const std::uint8_t flag : {0, 1, 2}) {
          const auto s = wt::start_books(other, legal, 20, bill, flag);
          // The script's books line must print its four numbers in this order: wages, tax, cash,
          // allowance.
          const std::vector<std::int32_t> got{s.books.wages, s.tax, s.books.cash, s.allowance};
          EXPECT_EQ(joined(got), reference("books " + std::to_string(other) + " " + std::to_string(legal) + " 20 " +
                                           std::to_string(bill) + " " + std::to_string(flag)))
              << other << " " << legal << " " << bill << " " << int(flag);
        }
}

TEST(FirstWeekReference, CapacityShake) {
  const std::vector<std::array<std::int32_t, 3>> recs{{100, 0, 1000}, {200, 195, 205}, {1000, 50, 900}, {7, 0, 7}};
  // 4000000000 lies above the signed 32-bit maximum, so with this seed a signed seed or state on
  // either side would show up as a mismatch.
  for (const std::uint32_t seed : {1u, 7u, 12345u, 4000000000u, 99u}) {
    sim::world::World w;
    std::string args = "shake " + std::to_string(seed);
    for (const auto& r : recs) {
      auto& b = w.game.economy.businesses.emplace_back();
      gf::business_capacity(b) = static_cast<std::uint32_t>(r[0]);
      gf::business_capacity_a(b) = static_cast<std::uint32_t>(r[1]);
      gf::business_capacity_b(b) = static_cast<std::uint32_t>(r[2]);
      for (const auto v : r) args += " " + std::to_string(v);
    }
    // Group 3 covers all the businesses just added: it starts at index 0 and its size follows
    // recs, here 4.
    w.game.economy.group_starts[3] = 0;
    w.game.economy.group_sizes[3] = static_cast<std::uint32_t>(recs.size());
    w.rng.state = seed;
    wt::capacity_shake(w);
    std::vector<std::int32_t> caps;
    for (const auto& b : w.game.economy.businesses) caps.push_back(static_cast<std::int32_t>(gf::business_capacity(b)));
    std::string got = joined(caps);
    // joined() ended the capacities with a newline; a space in its place lets the generator's
    // final state follow as the fifth number on the same line.
    got.back() = ' ';
    EXPECT_EQ(got + std::to_string(w.rng.state) + "\n", reference(args)) << seed;
    // One draw for each business, 4 in all; an extra or a missing draw would shift what any later
    // user of the generator gets.
    EXPECT_EQ(w.rng.drawn, recs.size());
  }
}

}  // namespace
