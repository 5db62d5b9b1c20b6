#include "game/organiser/reports/state.hpp"

#include <gtest/gtest.h>

#include "game/organiser/organiser.hpp"

namespace game::organiser::reports {
namespace {

// The frame's and the hot keys' asks read the one shared panel state.
TEST(RepUiState, StandardEntriesReadTheSharedState) {
  Organiser o = Organiser::make();
  const PageCalls& c = o.calls;
  EXPECT_FALSE(c.rep_card_open(o));
  EXPECT_FALSE(c.orders_shown(o));
  o.reports.ui.card = true;
  o.reports.ui.mode = 1;
  EXPECT_TRUE(c.rep_card_open(o));
  EXPECT_TRUE(c.orders_shown(o));
  o.reports.ui.mode = 2;
  EXPECT_FALSE(c.orders_shown(o));

  struct Case {
    bool open;
    std::uint8_t cat, asked;
    bool shown;
  };
  const Case cases[] = {{false, 0, 0, false}, {true, 0, 0, true}, {true, 2, 2, true}, {true, 2, 3, false}};
  for (const Case& k : cases) {
    o.reports.ui.cat_open = k.open;
    o.reports.ui.cat = k.cat;
    EXPECT_EQ(c.category_shown(o, k.asked), k.shown) << int(k.cat) << " " << int(k.asked);
  }
}

// Without a job card the frame copies no marks from it.
TEST(RepUiState, NoJobCardGivesNoMarks) {
  Organiser o = Organiser::make();
  const CardMarks m = o.calls.card_marks(o);
  EXPECT_FALSE(m.case_row);
  EXPECT_FALSE(m.memo);
}

}  // namespace
}  // namespace game::organiser::reports
