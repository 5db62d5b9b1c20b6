#include "sim/world/order_kind.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using sim::world::EndAt;
using sim::world::FarRule;
using sim::world::Judge;
using sim::world::PlanTime;
using sim::world::Report;
using sim::world::Start;
using sim::world::VerbGate;
using sim::world::NO_BUTTON;
using sim::world::Noted;
using sim::world::ORDER_KIND_ROWS;
using sim::world::OrderKind;
using sim::world::OrderKindRow;
using sim::world::TargetClass;
using sim::world::ThirdOption;

bool spare(const OrderKindRow& r) { return r.word.empty(); }

// The first card of each button group, less one.
constexpr std::uint8_t CARD_BASE[4] = {0, 7, 12, 17};

TEST(OrderKind, EveryRowIsComplete) {
  std::set<std::pair<std::uint8_t, std::uint8_t>> buttons;
  std::set<std::uint8_t> ranks;
  for (std::size_t i = 0; i < ORDER_KIND_ROWS.size(); ++i) {
    const OrderKindRow& r = ORDER_KIND_ROWS[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<std::size_t>(r.kind), i);  // the rows stand in the order of their bytes
    EXPECT_EQ(sim::world::order_kind_row(static_cast<std::uint8_t>(i)), &r);
    // A button has a group and a row, and no two kinds share one.
    EXPECT_EQ(r.group == NO_BUTTON, r.row == NO_BUTTON);
    if (r.group != NO_BUTTON) {
      EXPECT_LT(r.group, 4);
      EXPECT_LT(r.row, 8);
      EXPECT_TRUE(buttons.emplace(r.group, r.row).second);
    }
    EXPECT_TRUE(r.target_list == sim::world::NO_LIST || r.target_list <= 24);
    // A noted kind has a rank of its own; an unnoted one none.
    EXPECT_EQ(r.noted == Noted::Never, r.rank == 0);
    if (r.rank != 0) {
      EXPECT_TRUE(ranks.insert(r.rank).second);
    }
    EXPECT_LT(r.skills, 1u << 10);
    // A kind without a step of its own targets nothing, is noted nowhere,
    // is never far enough to report and is judged by nothing.
    if (spare(r)) {
      EXPECT_EQ(r.target, TargetClass::None);
      EXPECT_EQ(r.noted, Noted::Never);
      EXPECT_EQ(r.skills, 0);
      EXPECT_EQ(r.far.rule, FarRule::Never);
      EXPECT_EQ(r.report, Report::Fallback);
      EXPECT_EQ(r.judge, Judge::None);
    }
    // A kind refused on the queue is never judged.
    if (r.start == Start::Refuse) {
      EXPECT_EQ(r.judge, Judge::None);
    }
    // A button's card follows the buttons' order; a kind without a button
    // has none, or shares a buttoned kind's card.
    if (r.group != NO_BUTTON) {
      EXPECT_EQ(r.card, CARD_BASE[r.group] + r.row + 1);
    } else if (r.card != 0) {
      EXPECT_TRUE(std::any_of(ORDER_KIND_ROWS.begin(), ORDER_KIND_ROWS.end(), [&](const OrderKindRow& o) {
        return o.group != NO_BUTTON && o.card == r.card;
      }));
    }
    // A gate reads a list when it is a list's, and only a button has one.
    EXPECT_EQ(r.gate == VerbGate::Targets || r.gate == VerbGate::Grid, r.gate_list != sim::world::NO_LIST);
    EXPECT_TRUE(r.gate_list == sim::world::NO_LIST || r.gate_list <= 24);
    if (r.group == NO_BUTTON) {
      EXPECT_EQ(r.gate, VerbGate::Always);
    }
    EXPECT_EQ(r.judge == Judge::AtPhase, r.judge_phase != 0);
    // A kind with a report rule of its own has a judge rule of its own.
    if (r.report == Report::Own) {
      EXPECT_EQ(r.judge, Judge::Own);
    }
    EXPECT_EQ(r.far.rule == FarRule::Never, r.far.phase == 0);
    if (r.far.rule == FarRule::Never || r.far.rule == FarRule::Phase || r.far.rule == FarRule::TargetOnly) {
      EXPECT_EQ(r.far.other, 0);
    }
    // The building attacks agree in every column that tells them apart.
    const bool attack = r.report == Report::Attack;
    EXPECT_EQ(r.judge == Judge::Attack, attack);
    EXPECT_EQ(r.start == Start::CountdownCorner, attack);
    EXPECT_EQ(r.far.rule == FarRule::Repeat, attack);
    EXPECT_EQ(r.third_option == ThirdOption::Repeat, attack);
    // A plan time that tours an area belongs to a kind whose target is one.
    if (r.time == PlanTime::Collect || r.time == PlanTime::Explore) {
      EXPECT_EQ(r.target, TargetClass::Blocks);
    }
    if (r.time == PlanTime::Tiles || r.time == PlanTime::SpotOrTiles) {
      EXPECT_EQ(r.target, TargetClass::Tiles);
    }
  }
  EXPECT_EQ(sim::world::order_kind_row(32), nullptr);
  EXPECT_EQ(sim::world::target_of(32), TargetClass::None);
}

TEST(OrderKind, RowsOfKnownKinds) {
  struct Case {
    OrderKind kind;
    TargetClass target;
    std::uint32_t slot;  // 8 x group + row
    std::uint8_t list;
    ThirdOption option;
    EndAt end;
  };
  const Case cases[] = {
      {OrderKind::Kidnap, TargetClass::Person, 20, 19, ThirdOption::None, EndAt::SpotOrTarget},
      {OrderKind::Bomb, TargetClass::Building, 27, 3, ThirdOption::Repeat, EndAt::Target},
      {OrderKind::Torch, TargetClass::Building, 26, 3, ThirdOption::Repeat, EndAt::Target},
      {OrderKind::CollectProtection, TargetClass::Blocks, 3, 1, ThirdOption::Public, EndAt::BlockCentre},
      {OrderKind::Extort, TargetClass::Tiles, 18, 2, ThirdOption::None, EndAt::TileCentre},
      {OrderKind::GoTo, TargetClass::Building, 12, 7, ThirdOption::None, EndAt::Target},
  };
  for (const Case& c : cases) {
    const OrderKindRow& r = sim::world::row_of(c.kind);
    SCOPED_TRACE(r.word);
    EXPECT_EQ(r.target, c.target);
    EXPECT_EQ(8u * r.group + r.row, c.slot);
    EXPECT_EQ(r.target_list, c.list);
    EXPECT_EQ(r.third_option, c.option);
    EXPECT_EQ(r.end_at, c.end);
  }
  // The kinds that take a target, as the saved pick mask has them.
  std::uint32_t mask = 0;
  for (const OrderKindRow& r : ORDER_KIND_ROWS)
    if (r.target != TargetClass::None) mask |= 1u << static_cast<std::uint8_t>(r.kind);
  EXPECT_EQ(mask, 0x1F3ED2C7u);
  // The kinds whose plans tour an area, which a check may shrink.
  std::uint32_t tours = 0;
  for (const OrderKindRow& r : ORDER_KIND_ROWS)
    if (sim::world::tours_area(r.time)) tours |= 1u << static_cast<std::uint8_t>(r.kind);
  EXPECT_EQ(tours, 1u << 7 | 1u << 12 | 1u << 15 | 1u << 18 | 1u << 19);
  // The kinds whose squads every rival inside defends against: the attacks
  // on people and buildings, not the ambush.
  std::uint32_t hostile = 0;
  for (const OrderKindRow& r : ORDER_KIND_ROWS)
    if (r.hostile_entry) hostile |= 1u << static_cast<std::uint8_t>(r.kind);
  EXPECT_EQ(hostile, 1u << 20 | 1u << 21 | 0x1Fu << 24);
}

TEST(OrderKind, VerbGroupsInRowOrder) {
  EXPECT_EQ(sim::world::verb_group_kinds<0>(), (std::array<std::uint8_t, 7>{6, 9, 2, 7, 5, 31, 8}));
  EXPECT_EQ(sim::world::verb_group_kinds<1>(), (std::array<std::uint8_t, 5>{1, 14, 12, 15, 0}));
  EXPECT_EQ(sim::world::verb_group_kinds<2>(), (std::array<std::uint8_t, 5>{17, 19, 18, 21, 20}));
  EXPECT_EQ(sim::world::verb_group_kinds<3>(), (std::array<std::uint8_t, 6>{27, 24, 28, 25, 26, 23}));
}

}  // namespace
