/*
 * Puts an Organiser into chosen card, page and zoom states and checks what card_marks, card_men,
 * card_refuses_drops and map_state read from it. The tests write the fields directly. The
 * fixture's u refers into o, so a change made through u is seen by the next call on o.
 */
#include "game/organiser/base/orders/card_state.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "game/organiser/base/organiser.hpp"

namespace game::organiser::orders {
namespace {

struct CardState : ::testing::Test {
  Organiser o = Organiser::make();
  OrdUi& u = o.orders.ord;

  // A new order's card in map-pick mode `mode` on the open panel.
  CardSel& live(std::uint8_t mode) {
    // After this the panel is open, the card is in use, no order is viewed and a card is present;
    // the tests then break these conditions one at a time.
    o.orders.card_open = true;
    u.card_in_use = true;
    u.viewed.reset();
    u.job_card = CardSel{};
    u.job_card->mode = mode;
    return *u.job_card;
  }
};

TEST_F(CardState, MarksAreTheLevelOfALevelAreaAndTheBusinessValue) {
  EXPECT_EQ(card_marks(o.orders).case_row, std::nullopt);
  CardSel& c = live(3);
  c.level = 4;
  CardMarks m = card_marks(o.orders);
  // The level is already 4 here, but mode 3 gives no case row; mode 5 below hands the same level
  // on.
  EXPECT_FALSE(m.case_row || m.memo);
  c.mode = 5;
  c.biz = CardBiz{};
  c.biz->memory = 77;
  m = card_marks(o.orders);
  EXPECT_EQ(m.case_row, 4u);
  EXPECT_EQ(m.memo, 77u);
  // A viewed order's card hands them on too.
  u.viewed = 0;
  EXPECT_EQ(card_marks(o.orders).case_row, 4u);
}

// The men, the refused drops and the map state's card only for a new
// order's card on the open panel.
TEST_F(CardState, OnlyANewOrdersOpenCardCounts) {
  const auto shown = [&] {
    return std::tuple(card_men(o.orders) != nullptr, card_refuses_drops(o.orders), map_state(o).card);
  };
  EXPECT_EQ(shown(), std::tuple(false, false, std::uint8_t{0}));
  live(3);
  EXPECT_EQ(shown(), std::tuple(true, true, std::uint8_t{3}));
  EXPECT_EQ(card_men(o.orders), &u.men);
  u.viewed = 1;
  EXPECT_EQ(shown(), std::tuple(false, false, std::uint8_t{0}));
  // Calling live again clears u.viewed, so the closed panel is the one condition that fails here.
  live(2);
  o.orders.card_open = false;
  EXPECT_EQ(shown(), std::tuple(false, false, std::uint8_t{0}));
  live(2);
  u.card_in_use = false;
  EXPECT_EQ(shown(), std::tuple(false, false, std::uint8_t{0}));
  live(5);
  u.job_card.reset();
  EXPECT_EQ(shown(), std::tuple(false, false, std::uint8_t{0}));
}

TEST_F(CardState, MapStateOfTheZoomBoxAndTheLawyersAreaCard) {
  using P = MapState;
  EXPECT_EQ(map_state(o), P{});
  o.reports.zoom = true;
  EXPECT_EQ(map_state(o), (P{true, false, false, 0}));
  o.reports.zoom = false;
  struct Case {
    std::uint8_t kind, mode;
    Page page, from;
    P want;
  };
  // On the Maps page the return page decides the second flag: Lawyer sets it, Accountant does not.
  // Mode 1 clears that flag but keeps the third, and kind 25 gives the default state.
  for (const Case& k : {Case{26, 0, Page::Lawyer, Page::Lieutenants, {false, true, true, 0}},
                        Case{26, 0, Page::Maps, Page::Lawyer, {false, true, true, 0}},
                        Case{26, 0, Page::Maps, Page::Accountant, {false, false, true, 0}},
                        Case{26, 1, Page::Lawyer, Page::Lieutenants, {false, false, true, 0}},
                        Case{25, 0, Page::Lawyer, Page::Lieutenants, {}}}) {
    money::LawCard card;
    card.kind = k.kind;
    card.mode = k.mode;
    o.money.law_card = card;
    o.page = k.page;
    o.map_return_page = k.from;
    EXPECT_EQ(map_state(o), k.want) << int{k.kind} << " " << int{k.mode} << " " << k.page.name();
  }
}

}  // namespace
}  // namespace game::organiser::orders
