#include "sim/world/order_kind.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using sim::world::CrimeReport;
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
using sim::world::StatusForm;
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

// A news text is a template the news texts hold, filled with what its form
// needs: the building phrase has a form and only it, and a text names the
// victim by his role or by his name, never both.
void expect_news_text(const sim::world::NewsText& t, bool report) {
  using namespace sim::world;
  EXPECT_GT(t.number, 0);
  EXPECT_LT(t.number, 216);  // the news templates
  EXPECT_EQ(t.fills & ~(FILL_ROLE | FILL_VICTIM | FILL_BUILDING | FILL_PLACE), 0);
  EXPECT_EQ((t.fills & FILL_BUILDING) != 0, t.form != 0);
  // A report stands for an unnamed victim by his role; a charge names him.
  EXPECT_EQ(t.fills & (report ? FILL_VICTIM : FILL_ROLE), 0);
}

TEST(OrderKind, EveryRowsTextsAreComplete) {
  std::set<std::uint8_t> news_numbers;
  for (const OrderKindRow& r : ORDER_KIND_ROWS) {
    SCOPED_TRACE(static_cast<int>(r.kind));
    // Each text is fixed or the executable's, never both.
    for (const sim::world::KindText* t : {&r.label, &r.status, &r.column_word, &r.crime_words.text}) {
      EXPECT_TRUE(t->fixed.empty() || t->va == 0);
    }
    // The organiser names only the kinds it can give.
    if (!r.label.empty()) {
      EXPECT_NE(r.group, NO_BUTTON);
    }
    if (spare(r)) {
      EXPECT_TRUE(r.label.empty());
      EXPECT_TRUE(r.column_word.empty());
      EXPECT_TRUE(r.crime_words.text.empty());
      EXPECT_EQ(r.news.report, CrimeReport::None);
    }
    // A status word's form adds to a word.
    if (r.status.empty()) {
      EXPECT_EQ(r.status_form, StatusForm::Plain);
    }
    // The paper reports and charges the same kinds, the crimes the street
    // always notes, and each of its texts is the kind's own.
    const auto& n = r.news;
    EXPECT_EQ(n.report == CrimeReport::None, n.charge.number == 0);
    if (n.report != CrimeReport::None) {
      EXPECT_EQ(r.noted, Noted::Always);
      expect_news_text(n.charge, false);
      expect_news_text(n.first, true);
      expect_news_text(n.second, true);
      for (const std::uint8_t k : {n.charge.number, n.first.number, n.second.number}) {
        EXPECT_TRUE(news_numbers.insert(k).second) << int{k};
      }
      // The text of a death tells whose death.
      EXPECT_NE(n.first.fills & sim::world::FILL_ROLE, 0);
    } else {
      EXPECT_EQ(n.charge.fills | n.first.number | n.second.number, 0);
    }
    // The legal cards' words name a crime the street notes, followed by a
    // building or a victim, not both.
    const auto& c = r.crime_words;
    if (c.text.empty()) {
      EXPECT_EQ(c.form, 0);
      EXPECT_FALSE(c.victim);
    } else {
      EXPECT_NE(r.noted, Noted::Never);
      EXPECT_FALSE(c.victim && c.form != 0);
    }
  }
  // The charges and reports of the bombing, the killing and the fire.
  std::uint32_t reported = 0;
  for (const OrderKindRow& r : ORDER_KIND_ROWS)
    if (r.news.report != CrimeReport::None) reported |= 1u << static_cast<std::uint8_t>(r.kind);
  EXPECT_EQ(reported, 1u << 25 | 1u << 26 | 1u << 28);
}

TEST(OrderKind, VerbGroupsInRowOrder) {
  EXPECT_EQ(sim::world::verb_group_kinds<0>(), (std::array<std::uint8_t, 7>{6, 9, 2, 7, 5, 31, 8}));
  EXPECT_EQ(sim::world::verb_group_kinds<1>(), (std::array<std::uint8_t, 5>{1, 14, 12, 15, 0}));
  EXPECT_EQ(sim::world::verb_group_kinds<2>(), (std::array<std::uint8_t, 5>{17, 19, 18, 21, 20}));
  EXPECT_EQ(sim::world::verb_group_kinds<3>(), (std::array<std::uint8_t, 6>{27, 24, 28, 25, 26, 23}));
}

}  // namespace
