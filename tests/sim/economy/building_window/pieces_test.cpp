/*
 * Checks the wording of the building window: the inked pieces of text that tx::build makes from a
 * Fields record, and the short texts for sacking, selling, shutting down and special buildings.
 * The records are filled by hand, often by changing owned_shop, so no world is needed. Pieces are
 * compared one by one where ink or order matters, and joined by all where only the words do.
 */
#include "sim/economy/building_window/pieces.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "sim/core/divergence.hpp"

namespace {

namespace bw = sim::economy::building_window;
namespace tx = sim::economy::building_window::text;
using formats::tables::exe::ExeTexts;

// The texts are built on the first call and then shared, so tests must only read them.
const ExeTexts& texts() {
  static const ExeTexts t = ExeTexts::defaults();
  return t;
}

// The position in this list is the gang's number, so gang 2 is Greens and gang 5 is Sixth.
const std::vector<std::string> NAMES = {"Reds", "Blues", "Greens", "Golds", "Fifth", "Sixth"};

std::string all(const tx::Pieces& p) { return tx::plain(p, p.size()); }

// A legal business the player's gang (slot 0) runs and knows.
tx::Fields owned_shop() {
  tx::Fields f;
  f.controller_name = "Vinnie";
  f.gang_run = true;
  f.owned = true;
  f.known = true;
  f.kind = 3;
  f.has_status = 1;
  f.open = true;
  // 100 lies between the 90 that reads Weak and the 130 that reads Soaring, so an unedited shop
  // shows neither word.
  f.demand = 100;
  return f;
}

TEST(BuildingWindowTexts, Words) {
  struct Case {
    const char* name;
    std::function<void(tx::Fields&)> edit;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"guards 5", [](tx::Fields& f) { f.guards = 5; }, "Average"},
      {"guards 15", [](tx::Fields& f) { f.guards = 15; }, "Extreme"},
      {"guards 0", [](tx::Fields& f) { f.guards = 0; }, "Nil"},
      {"demand 90", [](tx::Fields& f) { f.demand = 90; }, "Weak"},
      {"demand 130", [](tx::Fields& f) { f.demand = 130; }, "Soaring"},
      {"demand -1", [](tx::Fields& f) { f.demand = -1; }, "Collapsed"},
      {"worth", [](tx::Fields& f) { f.worth = 1234567; }, "$1,234,567"},
  };
  for (const auto& c : cases) {
    auto f = owned_shop();
    c.edit(f);
    // This is a plain substring search over the joined text, so it proves that the word appears
    // but not on which line.
    EXPECT_NE(all(tx::build(texts(), f, 0, NAMES)).find(c.shown), std::string::npos) << c.name;
  }
}

TEST(BuildingWindowTexts, DeficitAndControlLines) {
  auto f = owned_shop();
  f.profit = -250;
  const auto p = tx::build(texts(), f, 0, NAMES);
  // The loss is found by its amount: a profit of -250 has to appear as $250, and in ink 176.
  const auto deficit = std::find_if(p.begin(), p.end(), [](const tx::Piece& x) {
    return x.text.find("$250") != std::string::npos;
  });
  ASSERT_NE(deficit, p.end());
  EXPECT_EQ(deficit->ink, 176);
  EXPECT_EQ(p[0], (tx::Piece{"Vinnie", 21}));

  // Gang 2 must bring its name into the text; gang 5 is there to show that Greens does not turn up
  // for another number.
  for (std::uint8_t g : {2, 5}) {
    auto other = owned_shop();
    other.controller_gang = g;
    other.controller_ink = 9;
    const auto q = tx::build(texts(), other, 0, NAMES);
    const bool named = all(q).find("Greens") != std::string::npos;
    EXPECT_EQ(named, g == 2) << int(g);
  }
}

TEST(BuildingWindowTexts, GoodsMadeAndShipped) {
  for (std::uint8_t kind : {2, 8}) {
    tx::Fields f = owned_shop();
    f.kind = 2;
    f.business_kind = kind;
    // Amounts are shown in hundreds, and 101 and 199 reveal the rounding. Made goods go up, so 101
    // shows as 2; shipped goods of business kind 2 go down, so 199 shows as 1, while for kind 8 it
    // shows as 2.
    f.made = 101;
    f.shipped = 199;
    const auto text = all(tx::build(texts(), f, 0, NAMES));
    const auto made = texts().fmt(192, std::vector<std::string>{"2"});
    const auto shipped = texts().fmt(193, std::vector<std::string>{kind == 2 ? "1" : "2"});
    // The expected line goes through tx::plain as the full text did, so both sides have had the
    // same treatment before they are compared.
    EXPECT_NE(text.find(tx::plain({{made, 0}}, 1)), std::string::npos) << int(kind);
    EXPECT_NE(text.find(tx::plain({{shipped, 0}}, 1)), std::string::npos) << int(kind);
  }
}

TEST(BuildingWindowTexts, ProtectionOwingAndUnknownPlaces) {
  tx::Fields f = owned_shop();
  f.owned = false;
  f.controller_gang = 1;
  f.protected_ = 1;
  // The protector is slot 0, the same slot that is passed to build as the player's, so the debt is
  // owed to the player.
  f.protector_gang = 0;
  f.protection_pay = 40;
  f.protection_owing = 80;
  f.other_name = "Joe";
  const auto p = tx::build(texts(), f, 0, NAMES);
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back().ink, 176);
  // The debt is the last piece and must not begin with a line break of its own.
  EXPECT_NE(p.back().text.front(), '\n');
  EXPECT_NE(p.back().text.find("80"), std::string::npos);

  tx::Fields unknown;
  unknown.kind = 0;
  unknown.empty_unknown = true;
  const auto u = tx::build(texts(), unknown, 0, NAMES);
  // An unknown empty place gets exactly two pieces, so no other figure of the record slips out.
  ASSERT_EQ(u.size(), 2u);
  EXPECT_EQ(u[0].text, texts().controller_unknown);
  EXPECT_EQ(u[1].text, texts().fmt(195, {}));

  tx::Fields outside;
  outside.outside_city = true;
  // known is set to show that being outside the city comes first: the result is still a single
  // piece.
  outside.known = true;
  EXPECT_EQ(tx::build(texts(), outside, 0, NAMES), (tx::Pieces{{texts().outside_city, 0}}));
}

TEST(BuildingWindowTexts, AppearsAndSack) {
  EXPECT_EQ(bw::appears(texts(), 3), texts().fmt(197, {}));
  // A negative number gets the same text as a small one.
  EXPECT_EQ(bw::appears(texts(), -1), texts().fmt(197, {}));
  EXPECT_EQ(bw::appears(texts(), 12), texts().fmt(200, {}));
  tx::Fields f;
  f.controller_name = "Vinnie";
  const auto p = tx::confirm_sack(texts(), f);
  ASSERT_EQ(p.size(), 4u);
  // The name is a piece of its own, between the question's opening words and the closing mark.
  EXPECT_EQ(p[2], (tx::Piece{"Vinnie", 0}));
  EXPECT_EQ(p[3], (tx::Piece{"?", 0}));
}

}  // namespace

namespace {

TEST(BuildingWindowTexts, SellAndShutDownQuestions) {
  EXPECT_EQ(bw::confirm_sell(texts(), 12500), texts().fmt(202, {}) + "$12,500");
  // The minus sign goes in front of the dollar sign.
  EXPECT_EQ(bw::confirm_sell(texts(), -40), texts().fmt(202, {}) + "-$40");
  EXPECT_EQ(bw::confirm_shut_down(texts()), texts().shut_down_question);
}

}  // namespace

namespace {

// The window modes name the building; past the named texts nothing, noted.
TEST(BuildingWindowTexts, SpecialBuildings) {
  const auto t = formats::tables::exe::ExeTexts::defaults();
  EXPECT_EQ(bw::Special::text(t, 0), "This place is outside the city.");
  EXPECT_EQ(bw::Special::text(t, 1), "This is a municipal building.");
  EXPECT_EQ(bw::Special::text(t, 2), "This is an alley.");
  // 13 is the last number with a text; 14 is the first that yields an empty string and a note.
  EXPECT_EQ(bw::Special::text(t, 13), t.leader_nickname);
  // The counter is shared and may already have been raised, so only the growth is checked: one for
  // each of the two calls.
  const auto before = sim::core::divergence::count("building window: special text past the named texts");
  EXPECT_EQ(bw::Special::text(t, 14), "");
  EXPECT_EQ(bw::Special::text(t, 255), "");
  EXPECT_EQ(sim::core::divergence::count("building window: special text past the named texts"), before + 2);
}

}  // namespace
