#include "sim/city_gen/new_city/streets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace st = sim::city_gen::new_city::streets;
using formats::save::misc::StreetNames;

st::Name name(std::string_view s) { return st::Name(s.begin(), s.end()); }
std::vector<std::uint8_t> bytes(std::string_view s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

StreetNames names_of(std::vector<std::string> x, std::vector<std::string> y) {
  StreetNames n;
  for (const auto& s : x) n.x_names.push_back({name(s)});
  for (const auto& s : y) n.y_names.push_back({name(s)});
  return n;
}

TEST(StreetPool, LinesAreTrimmedAndBlankLinesDropped) {
  struct Case {
    std::string data;
    std::vector<std::string> want;
  } cases[] = {
      {"Elm\nOak\n", {"Elm", "Oak"}},
      {"Elm\r\nOak\r\n", {"Elm", "Oak"}},
      {" \t \n  Main  Street \f\nLast", {"Main  Street", "Last"}},
      {"A\vB\n\v\n", {"A\vB", "\v"}},
      {std::string("Zero\0Byte\n", 10), {std::string("Zero\0Byte", 9)}},
      {"", {}},
      {"\n\r\n", {}},
      // What a saved name holds at most: 255 bytes, trimmed again when cut.
      {std::string(300, 'x') + "\nB", {std::string(255, 'x'), "B"}},
      {"  " + std::string(254, 'y') + "  z", {std::string(254, 'y')}},
  };
  for (const auto& c : cases) {
    std::vector<st::Name> want;
    for (const auto& w : c.want) want.push_back(name(w));
    EXPECT_EQ(st::parse_pool(bytes(c.data)), want) << c.data;
  }
}

TEST(StreetPool, PickTakesDistinctEntriesAndStopsWhenThePoolRunsOut) {
  const st::Pool pool = {name("A"), name("B"), name("C")};
  sim::core::rng::GameRng rng{12345};
  const auto got = st::pick(3, pool, rng);
  ASSERT_EQ(got.size(), 3u);
  std::vector<st::Name> sorted = got;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, pool);
  // The first slot takes the first draw's entry.
  sim::core::rng::GameRng first{12345};
  EXPECT_EQ(got[0], pool[first.next() % 3]);

  // More slots than names: the names come once each, then as drawn.
  sim::core::rng::GameRng small{7};
  const auto more = st::pick(5, {name("X"), name("Y")}, small);
  ASSERT_EQ(more.size(), 5u);
  EXPECT_NE(more[0], more[1]);

  sim::core::rng::GameRng none{99};
  EXPECT_TRUE(st::pick(4, {}, none).empty());
  EXPECT_EQ(none.state, 99u);
}

TEST(StreetPool, AssignDrawsVerticalThenHorizontalAndKeepsListsOfEmptyPools) {
  const st::Pool v = {name("V1"), name("V2"), name("V3"), name("V4")};
  const st::Pool h = {name("H1"), name("H2"), name("H3")};
  StreetNames n = names_of({"a", "b", "c"}, {"x", "y"});
  sim::core::rng::GameRng rng{5};
  st::assign(n, 2, 1, rng, v, h);
  sim::core::rng::GameRng again{5};
  const auto want_x = st::pick(3, v, again);
  const auto want_y = st::pick(2, h, again);
  ASSERT_EQ(n.x_names.size(), 3u);
  ASSERT_EQ(n.y_names.size(), 2u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(n.x_names[i].bytes, want_x[i]);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(n.y_names[i].bytes, want_y[i]);
  EXPECT_EQ(rng, again);

  StreetNames kept = names_of({"a", "b", "c"}, {"x", "y"});
  sim::core::rng::GameRng r2{5};
  st::assign(kept, 2, 1, r2, {}, {});
  EXPECT_EQ(kept, names_of({"a", "b", "c"}, {"x", "y"}));
  EXPECT_EQ(r2.state, 5u);
}

TEST(StreetPool, AvenueNamesCopyToTheNextLineWhereBothExist) {
  StreetNames n = names_of({"a", "b", "c", "d"}, {"x", "y", "z"});
  const std::pair<std::uint32_t, std::uint32_t> avenues[] = {{1, 0}, {3, 2}, {9, 9}};
  st::copy_avenue_names(n, avenues);
  EXPECT_EQ(n, names_of({"a", "b", "b", "d"}, {"x", "x", "z"}));
}

TEST(StreetPool, BareStopsAtTheFirstZeroByte) {
  const auto n = bytes(std::string("Elm\0tail", 8));
  EXPECT_EQ(st::bare(n).size(), 3u);
  EXPECT_EQ(st::bare(bytes("Oak")).size(), 3u);
}

}  // namespace
