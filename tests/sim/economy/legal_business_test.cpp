#include "sim/economy/legal_business.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"
#include "support/python.hpp"
#include "support/scoped.hpp"

namespace {

using sim::economy::legal_business::profit_kind7;

TEST(LegalBusiness, ProfitKind7) {
  formats::save::economy::Table16 values;
  values.rows = {{0, 0, 0}, {0, 0, 300}, {10, -75}};
  const std::vector<std::uint8_t> percent = {50, 80, 120};
  struct Case {
    const char* name;
    std::uint8_t ck;
    bool owner;
    std::uint32_t land;
    std::uint8_t column, extra, state;
    std::int16_t j;
    std::vector<std::uint8_t> table;
    std::int32_t profit;
  };
  const std::vector<Case> cases = {
      {"no controller, no owner", 0, false, 1, 2, 9, 0, 2, percent, 0},
      {"no controller, an owner: full value", 0, true, 1, 2, 0, 1, 2, percent, -300},
      {"other controller: full value and the extra", 3, false, 1, 2, 20, 0, 2, percent, -320},
      {"works: no extra", 3, false, 1, 2, 20, 2, 2, percent, -300},
      {"squad, J = 0: first entry", 1, false, 1, 2, 0, 1, 0, percent, -150},
      {"gang, J = 2", 2, false, 1, 2, 0, 1, 2, percent, -240},
      {"gang, J past the table: last entry", 2, false, 1, 2, 0, 1, 40, percent, -360},
      {"negative J: first entry", 2, false, 1, 2, 0, 1, -3, percent, -150},
      {"empty percent table: 100 %", 1, false, 1, 2, 0, 1, 2, {}, -300},
      {"negative value truncates toward zero", 2, false, 2, 1, 0, 1, 2, {33}, 24},
      {"missing row or column counts as 0", 3, false, 9, 2, 5, 0, 1, percent, -5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(profit_kind7(c.ck, c.owner, values, c.land, c.column, c.extra, c.state, c.j, c.table), c.profit)
        << c.name;
}

}  // namespace

namespace {

namespace lb = sim::economy::legal_business;
namespace gf = sim::world::game_fields;

// An economy of a 4-entry market table (values 100 + index, four rows) and
// an income table of two district groups; illegal kind 3 at market
// position 2 x 64 (two built), step 1, income column 2.
sim::world::World market_world(std::uint32_t width, std::uint32_t height) {
  sim::world::World w = city_fx::city_of(width, height);
  auto& e = w.game.economy;
  e.profit_a = 4;
  e.profit_b = 4;
  for (std::uint32_t i = 0; i < 16; ++i) e.profit.push_back(100 + i);
  e.table_b.rows = {{5, 6, 7}, {-2, -3, -4}};
  auto& r = e.illegal.v[3];
  r.market_position = 128;
  r.raw_00[1] = 1;
  r.raw_00[0] = 2;
  return w;
}

// The record's market fields read through the accessors: the worked
// examples of the market value (a count of 1 reads the step's row start;
// a large city with the map-size switch halves the position) and the
// income part of the profit estimate (income row = district byte / 16).
TEST(MarketForm, ValueAndIncomeOfAHandSetRecord) {
  struct Case {
    const char* name;
    std::uint32_t width, height;
    std::uint16_t position;
    std::uint8_t step, column;
    std::int32_t count;
    std::uint8_t district;
    std::uint32_t value;
    std::int32_t income, market_income;
  };
  const Case cases[] = {
      {"two built, row 1", 4, 4, 128, 1, 2, 4, 0x05, 106, 7, 742},
      {"below one business", 4, 4, 63, 1, 2, 4, 0x05, 104, 7, 728},
      {"more built than the row", 4, 4, 64 * 9, 1, 2, 4, 0x05, 107, 7, 749},
      {"count of 1 reads the step", 4, 4, 64 * 9, 3, 2, 1, 0x05, 103, 7, 721},
      {"no count", 4, 4, 128, 1, 2, 0, 0x05, 0, 7, 700},
      {"past the table", 4, 4, 128, 5, 2, 4, 0x05, 0, 7, 0},
      {"second district group, negative income", 4, 4, 128, 1, 1, 4, 0x1F, 106, -3, -318},
      {"no such district group", 4, 4, 128, 1, 1, 4, 0x2F, 106, 0, 0},
      {"no such column", 4, 4, 128, 1, 9, 4, 0x05, 106, 0, 0},
      {"64 x 40: the position halved", 64, 40, 64 * 4, 1, 2, 4, 0x05, 106, 7, 742},
      {"40 x 32: not halved", 40, 32, 64 * 4, 1, 2, 4, 0x05, 107, 7, 749},
  };
  for (const Case& c : cases) {
    sim::world::World w = market_world(c.width, c.height);
    auto& r = w.game.economy.illegal.v[3];
    gf::illegal_market_position_mut(r) = c.position;
    r.raw_00[1] = c.step;
    r.raw_00[0] = c.column;
    w.game.economy.profit_a = static_cast<std::uint32_t>(c.count);
    EXPECT_EQ(gf::illegal_market_step(r), c.step) << c.name;
    EXPECT_EQ(gf::illegal_income_column(r), c.column) << c.name;
    EXPECT_EQ(gf::market_count(w.game.economy), c.count) << c.name;
    EXPECT_EQ(lb::market_illegal(w, 3), c.value) << c.name;
    EXPECT_EQ(lb::illegal_income(w, 3, c.district), c.income) << c.name;
    EXPECT_EQ(lb::market_income(w, 3, c.district), c.market_income) << c.name;
  }
  // Past the illegal records: nothing.
  sim::world::World w = market_world(4, 4);
  EXPECT_EQ(lb::market_illegal(w, 15), 0u);
  EXPECT_EQ(lb::illegal_income(w, 15, 0), 0);
  EXPECT_EQ(lb::market_income(w, 15, 0), 0);
}

// The product wraps in 32 bits.
TEST(MarketForm, TheIncomeProductWraps) {
  sim::world::World w = market_world(4, 4);
  w.game.economy.profit[6] = 0x40000000u;
  w.game.economy.table_b.rows[0][2] = 5;
  EXPECT_EQ(lb::market_income(w, 3, 0), 0x40000000);  // 5 x 2^30 mod 2^32
  w.game.economy.table_b.rows[0][2] = -1;
  EXPECT_EQ(lb::market_income(w, 3, 0), -0x40000000);
}

// A python reference written from the record layout reads each kind's
// saved bytes (byte 0 the income column, byte 1 the step, after the two
// tallies and a word the position word) and the economy's tables, and must
// agree with the program on every kind, district and city size.
TEST(MarketForm, MatchesThePythonReference) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "no python3";
  const std::string src = TOLVANE_SOURCE_DIR;
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0x7FFF;
  };
  std::string input, want;
  for (int economy = 0; economy < 12; ++economy) {
    const std::uint32_t width = economy % 3 == 0 ? 64 : economy % 3 == 1 ? 40 : 80;
    const std::uint32_t height = economy % 3 == 0 ? 40 : economy % 3 == 1 ? 32 : 64;
    sim::world::World w = city_fx::city_of(width, height);
    auto& e = w.game.economy;
    e.profit_a = next() % 6;
    e.profit_b = next() % 5;
    for (std::uint32_t i = 0; i < e.profit_a * e.profit_b; ++i) e.profit.push_back(next() * 1000u + next());
    e.table_b.rows.resize(next() % 17);
    for (auto& row : e.table_b.rows)
      for (std::uint32_t i = next() % 8; i > 0; --i) row.push_back(static_cast<std::int16_t>(next() * 2 - 32768));
    input += base::cat("economy ", width, " ", height, " ", e.profit_a, "\n");
    for (std::uint32_t v : e.profit) input += base::cat(v, " ");
    input += "\n";
    for (const auto& row : e.table_b.rows) {
      input += "row";
      for (std::int16_t v : row) input += base::cat(" ", v);
      input += "\n";
    }
    for (std::uint32_t t = 0; t < 15; ++t) {
      auto& r = e.illegal.v[t];
      for (auto& b : r.raw_00) b = static_cast<std::uint8_t>(next() % 8);
      for (auto& b : r.gangs_0f.v) b = static_cast<std::uint8_t>(next());
      for (auto& b : r.gangs_17.v) b = static_cast<std::uint8_t>(next());
      r.w_1f = static_cast<std::uint16_t>(next());
      gf::illegal_market_position_mut(r) = static_cast<std::uint16_t>(next() % 1024);
      // The saved record of a four-gang game: 15 bytes, two tallies of four
      // 16-bit values, a word, the position word, five bytes.
      std::vector<std::uint8_t> bytes(r.raw_00.begin(), r.raw_00.end());
      bytes.insert(bytes.end(), r.gangs_0f.v.begin(), r.gangs_0f.v.begin() + 8);
      bytes.insert(bytes.end(), r.gangs_17.v.begin(), r.gangs_17.v.begin() + 8);
      for (std::uint16_t v : {r.w_1f, r.market_position}) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
      }
      bytes.insert(bytes.end(), r.raw_23.begin(), r.raw_23.end());
      input += "kind";
      for (std::uint8_t b : bytes) input += base::cat(" ", int{b});
      input += "\n";
      want += base::cat(lb::market_illegal(w, t));
      for (std::uint32_t d = 0; d < 256; d += 13) want += base::cat(" ", lb::market_income(w, t, static_cast<std::uint8_t>(d)));
      want += "\n";
    }
  }
  test_support::TempDir dir;
  dir.write("market.txt", input);
  const auto [rc, out] = test_support::run_output(
      py + " " + src + "/tests/sim/economy/market_reference.py " + (dir.path() / "market.txt").string());
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(out, want);
}

}  // namespace
