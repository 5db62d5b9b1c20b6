#include "formats/tables/tables.hpp"

#include <gtest/gtest.h>

#include <array>

#include "support/synth_install.hpp"

namespace {

using formats::tables::Tables;

TEST(Tables, LoadsTheSyntheticInstallation) {
  test_support::SynthInstall s;
  auto t = Tables::load(s.game);
  ASSERT_TRUE(t) << t.error().display();

  // A twin only (Constants), lower-case files (cart, hoods), capitals
  // (Economics.TXT, MARKET SHARE.TXT), a twin with a capital extension.
  for (std::size_t k = 0; k < 138; ++k) EXPECT_EQ(t->constants[k], synth::constant_value(k)) << k;
  EXPECT_EQ(t->economics.total, 152);
  EXPECT_EQ(t->economics.businesses.size(), 152u);
  EXPECT_EQ(t->economics.group(1).size(), 75u);
  EXPECT_EQ(t->economics.group(5).size(), 1u);
  EXPECT_EQ(t->economics.businesses[0].t2, 44);
  EXPECT_EQ(t->economics.businesses[0].t12, 10);
  EXPECT_EQ(t->economics.businesses[150].name, "Shop 7.0");
  EXPECT_EQ(t->economics.businesses[151].name, "");
  EXPECT_EQ(t->running_costs.columns, 3);
  EXPECT_EQ(t->income_groups.rows[15][0], -25536);
  EXPECT_EQ(t->empty_land_cost.rows[2][4], 204);
  EXPECT_EQ(t->market_share.shares, (std::vector<std::uint8_t>{10, 20, 44, 40}));
  EXPECT_EQ(t->land_value_reductions.reductions[4], 44);
  ASSERT_EQ(t->illegal_businesses.size(), 15u);
  EXPECT_EQ(t->illegal_businesses[14].t15, 1014);
  EXPECT_EQ(t->illegal_profit.values, (std::vector<std::int32_t>{1, 3, 5, 2, 4, 6}));
  EXPECT_EQ(t->last_week_report.lines[4], "Caf\u00E9 takings");
  EXPECT_EQ(t->last_week_report.lines[0], "Report line 0  ");
  ASSERT_EQ(t->cart.types.size(), 2u);
  EXPECT_EQ(t->cart.types[1].lists[1][0].r1, 44);
  EXPECT_EQ(t->business_suspicion.rows[149][14], (149 + 14) % 4);
  ASSERT_EQ(t->crime_types.size(), 61u);
  EXPECT_EQ(t->crime_types[60].suspicion, 44);
  EXPECT_EQ(t->crime_types[7].name, "Crime 7 # not a comment");
  EXPECT_EQ(t->actions.rows[12][50], 4464);
  EXPECT_EQ(t->hoods.size(), 3u);
  EXPECT_EQ(t->character_generation.total_weight, 40);
  EXPECT_EQ(t->hit_table.rows.size(), 7u);
  EXPECT_EQ(t->damage_table.rows[0].size(), 16u);
  ASSERT_EQ(t->hall_of_fame.size(), 2u);
  EXPECT_EQ(t->hall_of_fame[0].nickname, "Cl\u00E9o");
  EXPECT_EQ(t->exe_texts, formats::tables::exe::ExeTexts::read(s.game));
  EXPECT_EQ(t->report_messages.messages.size(), 6u);
  EXPECT_EQ(t->scenarios.size(), 2u);
  EXPECT_EQ(t->multiplayer_scenarios.size(), 1u);
  ASSERT_EQ(t->tutorials.size(), 2u);
  EXPECT_EQ(t->tutorials[1].head, "Tutorial 2: The organiser");
  EXPECT_EQ(t->tutorials[0].text,
            "Welcome, boss. This is your part of town.\nClick one of your men in the street to choose him, then Go "
            "to and a place to send him there.\nPress E to end the week when you are done.");
  EXPECT_EQ(t->tutorials[1].tail, "Tutorial1.tut");

  auto again = Tables::load(s.game);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *t);
}

// The values the weekly turn, the plans and the police read from the tables.
TEST(Tables, TheWeeklyRulesFindTheirValues) {
  test_support::SynthInstall s;
  auto t = Tables::load(s.game);
  ASSERT_TRUE(t) << t.error().display();
  ASSERT_EQ(t->crime_types.size(), 61u);
  for (std::size_t r = 0; r < t->crime_types.size(); ++r) {
    const auto& c = t->crime_types[r];
    EXPECT_GT(c.value1, 0) << r;                // base time
    EXPECT_NE(c.manpower & 0xFF, 0) << r;       // default men
    EXPECT_NE(c.byte6, 0) << r;                 // weeks on solving
    EXPECT_NE(c.byte9, 0) << r;                 // planning rank
  }
  // Audits and the lawyers' jobs take longer than the street jobs.
  for (std::size_t r = 36; r <= 43; ++r) EXPECT_GT(t->crime_types[r].value1, t->crime_types[35].value1) << r;
  for (std::size_t k : {16u, 17u, 42u, 43u, 67u, 69u, 71u, 134u}) EXPECT_GT(t->constants[k], 0) << k;
  // The court the synthetic cities hold: three judges and two attorneys wanted.
  EXPECT_EQ(t->constants[1], 3);
  EXPECT_EQ(t->constants[2], 2);
  // One pick profile 0, 1 or 2 per order kind, each of them used.
  std::array<std::size_t, 3> profiles{};
  for (std::uint8_t p : t->exe_texts.order_fight) {
    ASSERT_LT(p, 3);
    ++profiles[p];
  }
  for (std::size_t n : profiles) EXPECT_GT(n, 0u);
  // Two weighted hood types with positive weights; the types after them,
  // given by number only, of weight 0.
  ASSERT_EQ(t->character_generation.types.size(), synth::CHARACTER_TYPES);
  for (std::size_t i = 0; i < synth::CHARACTER_TYPES; ++i)
    EXPECT_EQ(t->character_generation.types[i].weight > 0, i < 2) << i;
  EXPECT_GE(t->hoods.size(), 2u);
}

TEST(Tables, FailsWholeOnAMissingOrBadTable) {
  test_support::SynthInstall s;
  namespace fs = std::filesystem;
  fs::remove(s.dir / "Data/Tutorial.xtx");
  auto t = Tables::load(s.game);
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error().kind, formats::Error::Kind::Io);
  EXPECT_NE(t.error().text.find((s.dir / "Data/Tutorial.txt").string()), std::string::npos);
  EXPECT_NE(t.error().text.find((s.dir / "Data/Tutorial.xtx").string()), std::string::npos);

  // Constants ending before the 138th number: the number error at the data
  // length; the later tables are not opened (economics is gone and unasked).
  fs::remove(s.dir / "Data/Constants.xtx");
  s.dir.write("Data/constants.txt", "1 2 3");
  fs::remove(s.dir / "Data/Economics.TXT");
  t = Tables::load(s.game);
  ASSERT_FALSE(t);
  EXPECT_EQ(t.error().display(),
            "invalid data: " + (s.dir / "Data/constants.txt").string() + ": text table: expected a number at byte 5");
}

// The fighting rules look up hit rows 0 to 6 and damage rows 0, 1, 2, 3, 5
// and 6: a table without one is refused; short rows and an unused row 4 of
// the damage table are fine.
TEST(Tables, WeaponTablesNeedTheRowsTheRulesRead) {
  struct Case {
    const char* file;
    const char* text;
    const char* error;  // empty: loads
  };
  const Case cases[] = {
      {"Data/Hit Table.txt", "6\n1 1\n1 1\n1 1\n1 1\n1 1\n1 1\n", "weapon table: row 6 missing (the table has 6 rows)"},
      {"Data/Hit Table.txt", "7\n0\n0\n0\n0\n0\n0\n0\n", ""},
      {"Data/damage table.txt", "4\n0\n0\n0\n0\n", "weapon table: row 5 missing (the table has 4 rows)"},
      {"Data/damage table.txt", "7\n1 1\n0\n0\n0\n0\n0\n0\n", ""},
  };
  for (const Case& c : cases) {
    test_support::SynthInstall s;
    std::filesystem::remove(s.dir / "Data/Hit Table.xtx");
    s.dir.write(c.file, c.text);
    auto t = Tables::load(s.game);
    if (*c.error == 0) {
      EXPECT_TRUE(t) << c.file << ": " << t.error().display();
      continue;
    }
    ASSERT_FALSE(t) << c.file;
    EXPECT_EQ(t.error().display(), "invalid data: " + (s.dir / c.file).string() + ": " + c.error);
  }
}

TEST(Tables, TwinsNeedTheKeySetting) {
  test_support::SynthInstall s;
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  test_support::ScopedEnv no_key("TOLVANE_XTX_KEY", std::nullopt);
  auto t = Tables::load(s.game);
  ASSERT_FALSE(t);
  EXPECT_NE(t.error().text.find("Constants.xtx"), std::string::npos);
  EXPECT_NE(t.error().text.find("TOLVANE_XTX_KEY"), std::string::npos);

  cwd.write("tolvane.toml", std::string("xtx_key = ") + std::string(synth::XTX_KEY_TEXT) + "\n");
  EXPECT_TRUE(Tables::load(s.game));

  // A wrong key reads as a damaged table: the error says that the key may
  // be wrong and where it is set.
  test_support::ScopedEnv wrong("TOLVANE_XTX_KEY", std::string("0x0"));
  t = Tables::load(s.game);
  ASSERT_FALSE(t);
  const std::string text = t.error().display();
  EXPECT_EQ(text.rfind("invalid data: " + (s.dir / "Data/Constants.xtx").string() + ": text table: ", 0), 0u) << text;
  EXPECT_NE(text.find("the descrambling key may be wrong (TOLVANE_XTX_KEY or xtx_key in tolvane.toml"),
            std::string::npos)
      << text;
}

}  // namespace
