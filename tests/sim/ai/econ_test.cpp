#include "sim/ai/econ.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

namespace e = sim::ai::econ;

// Types 0 and 1 are compared; type 139 and others are set up per case.
e::Econ two(e::LegalRecord a, e::LegalRecord b, bool a_hosts = false, bool b_hosts = false) {
  e::Econ econ;
  econ.legal.resize(150);
  econ.suit_rows.resize(150);
  econ.legal[0] = a;
  econ.legal[1] = b;
  if (a_hosts) econ.suit_rows[0][14] = 1;
  if (b_hosts) econ.suit_rows[1][3] = 1;
  econ.adjust = 5;
  return econ;
}

TEST(AiEcon, LegalTypeOrder) {
  constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* name;
    e::LegalRecord x, p;
    bool x_hosts, p_hosts;
    std::int32_t result;  // of x against the pivot p
  };
  const std::vector<Case> cases = {
      {"ratio 1 before 1/2", {.num = 3, .den = 3}, {.num = 1, .den = 2}, false, true, 1},
      {"ratio below 1 after", {.num = 1, .den = 2}, {.num = 2, .den = 1}, true, false, -1},
      {"0/0 counts as at least 1", {.num = 0, .den = 0}, {.num = 1, .den = 2}, false, false, 1},
      {"x/0 is above 1", {.num = 7, .den = 0}, {.num = 0, .den = 5}, false, false, 1},
      {"-x/0 is below 1", {.num = -7, .den = 0}, {.num = 5, .den = 5}, false, false, -1},
      {"negative over negative", {.num = -6, .den = -3}, {.num = 1, .den = 2}, false, false, 1},
      {"no overflow in the products", {.num = MAX, .den = MAX - 1}, {.num = MAX - 1, .den = MAX}, false, false, 1},
      {"hosting first", {.num = 1, .den = 1}, {.num = 1, .den = 1}, true, false, 1},
      {"hosting: not hosting after", {.num = 1, .den = 1}, {.num = 1, .den = 1}, false, true, -1},
      {"higher rank first", {.rank = 9}, {.rank = 8}, false, false, 1},
      {"equal ranks go before", {.rank = 8}, {.rank = 8}, false, false, 1},
      {"a marked type's rank is adjusted", {.rank = 9, .marked = true}, {.rank = 8}, false, false, -1},
  };
  for (const Case& c : cases) {
    const auto econ = two(c.x, c.p, c.x_hosts, c.p_hosts);
    EXPECT_EQ(e::legal_type_cmp(econ, 1, 0), c.result) << c.name;
  }
}

TEST(AiEcon, Type139FirstAndMissingTypes) {
  e::Econ econ = two({.num = 1, .den = 2}, {.num = 5, .den = 1}, false, true);
  EXPECT_EQ(e::legal_type_cmp(econ, 1, 139), 1);
  EXPECT_EQ(e::legal_type_cmp(econ, 139, 1), -1);
  EXPECT_EQ(e::legal_type_cmp(econ, 139, 139), 1);  // by rank, equal
  // A type without a record is 0 / 1, hosts nothing and has rank 0.
  econ.legal[1] = {.num = 0, .den = 1, .rank = 0};
  econ.suit_rows[1] = {};
  EXPECT_EQ(e::legal_type_cmp(econ, 1, 400), 1);
  econ.legal[1] = {.num = 0, .den = 1, .rank = 1};
  EXPECT_EQ(e::legal_type_cmp(econ, 1, 400), -1);
  EXPECT_EQ(econ.suit(0, 29), 0);
  econ.suit_rows[0][14] = 3;
  EXPECT_EQ(econ.suit(0, 29), 3);
  EXPECT_EQ(econ.suit(150, 0), 0);
}

}  // namespace
