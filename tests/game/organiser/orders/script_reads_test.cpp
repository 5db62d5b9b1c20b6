// What scripted play reads of the orders panel: the picked cell with its
// points, and the open card's business rows.
#include "game/organiser/orders/script_reads.hpp"

#include <gtest/gtest.h>

#include "game/organiser/base/money/business_card.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/world/grid.hpp"
#include "support/scoped.hpp"
#include "targets_fx.hpp"

namespace game::organiser::orders {
namespace {

using sim::world::object::Class;

struct ScriptReads : ::testing::Test {
  session::Session s;
  Organiser o = Organiser::make();
  targets_fx::City city;

  void SetUp() override {
    city.build<formats::save::city::body::Kind1>(6, 2, 1);
    s.world = city.w;
    o.orders.card_open = true;
    o.orders.lt_panel = views::plan::View{100, 50, 200, 160, 0, 0};
  }
  CardSel& card(std::vector<Xy> cells) {
    CardSel c;
    c.mode = 1;
    c.target_set = tile_grid(s.world);
    for (const auto& [x, y] : cells) sim::world::gset(c.target_set, x, y);
    o.orders.ord.job_card = c;
    return *o.orders.ord.job_card;
  }
};

TEST_F(ScriptReads, APickNamesTheCellItPressesNearestOrAskedOrTheLast) {
  EXPECT_FALSE(card_pick(o, s, std::nullopt));  // no card
  card({});
  EXPECT_FALSE(card_pick(o, s, std::nullopt));
  EXPECT_FALSE(card_pick(o, s, 0));
  card({{2, 2}, {12, 3}, {13, 8}});
  o.people.card_lt = test_support::put(s.world, Class::Lieutenant, 0, 12, 7);
  // Blocks (0, 0), (2, 0) and (2, 1), each centred in the 200 x 160 panel.
  const PickPoints centre{200, 130, 200, 130};
  struct Case {
    std::optional<std::size_t> index;
    std::size_t cell;
  };
  for (const Case& k : {Case{std::nullopt, 2}, Case{0, 0}, Case{1, 1}, Case{99, 2}}) {
    const auto p = card_pick(o, s, k.index);
    ASSERT_TRUE(p) << k.cell;
    EXPECT_EQ(*p, (CardPick{k.cell, centre}));
    EXPECT_EQ(o.orders.lt_panel->off_x, (k.cell == 0 ? 0 : 2) * 32 + 16 - 100);
  }
  // A viewed order hides the card.
  o.orders.ord.viewed = 0;
  EXPECT_FALSE(card_pick(o, s, 0));
}

}  // namespace
}  // namespace game::organiser::orders
