/*
 * Checks the street names of a new city, from the text of a name pool to the two lists stored in a
 * save. A pool is parsed into trimmed lines, drawn from without repeats, and assigned to the
 * vertical and then the horizontal lines. Avenues pass their name on to the line beside them. For
 * larger maps the lists are grown with unused pool names, shuffled by a generator of their own
 * that the test helper repeats. Names are raw bytes and may hold zero bytes, so the helpers copy
 * by length.
 */
#include "sim/city_gen/new_city/streets.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace st = sim::city_gen::new_city::streets;
using formats::save::misc::StreetNames;

st::Name name(std::string_view s) { return st::Name(s.begin(), s.end()); }
std::vector<std::uint8_t> bytes(std::string_view s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// The first list holds the names of the vertical lines, the second those of the horizontal ones.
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
  // The pool is already in order, so equality after sorting means each name was taken exactly
  // once.
  EXPECT_EQ(sorted, pool);
  // The first slot takes the first draw's entry.
  sim::core::rng::GameRng first{12345};
  EXPECT_EQ(got[0], pool[first.next() % 3]);

  // More slots than names: the names come once each, then as drawn.
  sim::core::rng::GameRng small{7};
  const auto more = st::pick(5, {name("X"), name("Y")}, small);
  ASSERT_EQ(more.size(), 5u);
  // Only the first two are sure to differ; from the third slot on both names are used up and
  // repeats are allowed.
  EXPECT_NE(more[0], more[1]);

  sim::core::rng::GameRng none{99};
  EXPECT_TRUE(st::pick(4, {}, none).empty());
  // An empty pool returns before any draw, so the state is still the seed.
  EXPECT_EQ(none.state, 99u);
}

TEST(StreetPool, PickDrawsAgainUntilAnIndexIsFree) {
  // From seed 5 the draws are 54, 28693, 12255, 24449, 27660, 31430, 23927:
  // modulo 5 they give 4, 3, 0, then 4, 0, 0 (taken, drawn again) and 2.
  const st::Pool pool = {name("A"), name("B"), name("C"), name("D"), name("E")};
  sim::core::rng::GameRng rng{5};
  // Tells drawing again apart from stepping to the next free entry: after E, D and A are taken,
  // stepping on from index 4 would reach B, not C.
  EXPECT_EQ(st::pick(4, pool, rng), (std::vector<st::Name>{name("E"), name("D"), name("A"), name("C")}));
  EXPECT_EQ(rng.drawn, 7u);
}

TEST(StreetPool, AssignDrawsVerticalThenHorizontalAndKeepsListsOfEmptyPools) {
  const st::Pool v = {name("V1"), name("V2"), name("V3"), name("V4")};
  const st::Pool h = {name("H1"), name("H2"), name("H3")};
  StreetNames n = names_of({"a", "b", "c"}, {"x", "y"});
  sim::core::rng::GameRng rng{5};
  // A size of 2 by 1 needs one line more each way, so three vertical and two horizontal names are
  // picked, in that order.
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
  // With both pools empty nothing is drawn, and the old names stay.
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


std::vector<std::string> texts(const st::Names& list) {
  std::vector<std::string> out;
  for (const auto& n : list) out.emplace_back(n.bytes.begin(), n.bytes.end());
  return out;
}

st::Names list_of(std::vector<std::string> names) {
  st::Names out;
  for (const auto& s : names) out.push_back({bytes(s)});
  return out;
}

st::Pool pool_of(std::vector<std::string> names) {
  st::Pool out;
  for (const auto& s : names) out.push_back(name(s));
  return out;
}

TEST(StreetPool, UsedNamesCandidatesAndTheirDeduplication) {
  const st::Names used = list_of({std::string("Elm\0junk", 8), "Oak", ""});
  const auto set = st::used_names(used);
  EXPECT_TRUE(set.contains("Elm") && set.contains("Oak") && set.contains(""));
  // Names are compared up to their first zero byte, so the bytes after it never enter the set.
  EXPECT_FALSE(set.contains(std::string_view("Elm\0junk", 8)));
  const st::Pool pool = pool_of({"Ash", "Elm", "Fir", "Ash", "Oak", "Fir", "Yew"});
  auto c = st::candidates(pool, set);
  // Seven entries less Elm and Oak leave five, with Ash and Fir still double until dedupe.
  ASSERT_EQ(c.size(), 5u);
  // The candidates point into the pool, so the pool has to outlive them.
  EXPECT_EQ(c[0].data(), pool[0].data());  // views of the pool's own names
  st::dedupe(c);
  std::vector<std::string> got;
  for (const auto n : c) got.emplace_back(n.begin(), n.end());
  EXPECT_EQ(got, (std::vector<std::string>{"Ash", "Fir", "Yew"}));
  EXPECT_EQ(st::candidates(pool, {}).size(), pool.size());
}

// The shuffle of grow with its own generator: xorshift from seed | 1.
std::vector<std::string> shuffled(std::vector<std::string> v, std::uint32_t seed) {
  // An xorshift state of zero would stay zero for good; setting the lowest bit rules that out.
  std::uint32_t s = seed | 1;
  // Swaps from the back: each step moves one of the first k names to place k - 1, which is then
  // final.
  for (std::size_t k = v.size(); k >= 2; --k) {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    std::swap(v[k - 1], v[s < k ? s : s % k]);
  }
  return v;
}

TEST(StreetPool, GrowAppendsUnusedPoolNamesInShuffledOrderOrRepeatsItsOwn) {
  std::vector<std::string> first;
  for (int i = 0; i < 41; ++i) first.push_back("V" + std::to_string(i));
  std::vector<std::string> pool_names = first;
  for (int i = 0; i < 30; ++i) pool_names.push_back("N" + std::to_string(i));
  // Counted twice, it would make the cycle 31 names long and move the repeats below.
  pool_names.push_back("N3");  // offered once
  const st::Pool pool = pool_of(pool_names);
  st::Names list = list_of(first);
  st::grow(list, 81, pool, 0xC0FFEE);
  ASSERT_EQ(list.size(), 81u);
  std::vector<std::string> fresh;
  for (int i = 0; i < 30; ++i) fresh.push_back("N" + std::to_string(i));
  const auto order = shuffled(fresh, 0xC0FFEE);
  auto got = texts(list);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 41), first);
  // Forty places but 30 fresh names: the shuffled order starts again at index 71, without a second
  // shuffle.
  for (std::size_t i = 41; i < 81; ++i) EXPECT_EQ(got[i], order[(i - 41) % 30]) << i;

  // Every pool name is in the list already: its own names again, in order.
  st::Names own = list_of(first);
  st::grow(own, 81, pool_of(first), 1);
  got = texts(own);
  for (std::size_t i = 41; i < 81; ++i) EXPECT_EQ(got[i], first[(i - 41) % 41]);

  // A longer list is cut; an empty list without pool gets empty names.
  st::Names longer = list_of({"a", "b", "c"});
  st::grow(longer, 2, pool, 1);
  EXPECT_EQ(texts(longer), (std::vector<std::string>{"a", "b"}));
  st::Names none;
  st::grow(none, 3, {}, 1);
  EXPECT_EQ(texts(none), (std::vector<std::string>{"", "", ""}));
}

TEST(StreetPool, GrownNamesEndWithAZeroByteWhenTheListsDoAndStillSave) {
  st::Names list = list_of({std::string("Elm\0", 4)});
  // The 255-byte name is the edge case: with its closing zero it would need 256 bytes, so it has
  // to lose a letter to fit.
  st::grow(list, 3, pool_of({"Oak", std::string(255, 'x')}), 7);
  ASSERT_EQ(list.size(), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(list[i].bytes.back(), 0) << i;
    EXPECT_LE(list[i].bytes.size(), 255u);  // the saved one-byte length
  }
  // A list whose names have no zero byte at the end gets none on the new ones either.
  st::Names plain = list_of({"Elm"});
  st::grow(plain, 2, pool_of({"Oak"}), 7);
  EXPECT_EQ(texts(plain), (std::vector<std::string>{"Elm", "Oak"}));
}

TEST(StreetPool, ExtendGrowsBothListsTheHorizontalOneWithTheSeedsHalvesSwapped) {
  const st::Pool v = pool_of({"A", "B", "C", "D", "E"}), h = pool_of({"P", "Q", "R", "S"});
  StreetNames names = names_of({"x"}, {"y"});
  const std::uint32_t seed = 0x12345678;
  // As with assign, sizes 4 and 3 mean 5 and 4 names. Swapping the halves of the seed gives the
  // horizontal list a shuffle of its own: 0x12345678 becomes 0x56781234.
  st::extend(names, 4, 3, v, h, seed);
  st::Names want_x = list_of({"x"}), want_y = list_of({"y"});
  st::grow(want_x, 5, v, seed);
  st::grow(want_y, 4, h, 0x56781234);
  EXPECT_EQ(names.x_names, want_x);
  EXPECT_EQ(names.y_names, want_y);
  EXPECT_EQ(texts(names.y_names).size(), 4u);
}

}  // namespace
