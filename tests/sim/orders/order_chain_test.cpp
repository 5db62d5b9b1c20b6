#include "sim/orders/order_chain.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sim::orders::order_chain;
using sim::core::rng::GameRng;

// Rows from strings: '.' a free cell, a digit the plan of that id; the
// flags after the cells.
CSlot row(std::string cells, std::uint8_t active = 1, std::uint8_t running = 0, std::uint32_t plan = 0) {
  CSlot r;
  for (char c : cells) r.cells.push_back(c == '.' ? Cell{} : Cell{1, static_cast<std::uint32_t>(c - '0')});
  r.active = active;
  r.running = running;
  r.running_plan = plan;
  return r;
}

std::string text(const CSlot& r) {
  std::string s;
  for (const auto& c : r.cells) s += c.present != 0 ? static_cast<char>('0' + c.plan) : '.';
  return s;
}

std::vector<std::string> texts(const std::vector<CSlot>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(text(r));
  return out;
}

PlanEntry plan(std::uint32_t id, std::int32_t duration, std::uint8_t count, std::int32_t key = 0) {
  PlanEntry p;
  p.id = id;
  p.duration = duration;
  p.count = count;
  p.key = key;
  return p;
}

const Minimum MIN2 = [](std::uint8_t) { return 2u; };

TEST(CleanupRest, AllOrNoActiveRowsLeaveThePlans) {
  for (std::uint8_t active : {1, 0}) {
    std::vector<CSlot> rows = {row("11..", active), row("11..", active)};
    std::vector<PlanEntry> plans = {plan(1, 2, 2)};
    const auto before = plans;
    GameRng rng{7};
    const GameRng start = rng;
    cleanup_rest(rows, plans, MIN2, rng);
    EXPECT_EQ(rows.size(), active ? 2u : 0u);
    EXPECT_EQ(plans, before);
    EXPECT_EQ(rng, start);
  }
}

TEST(CleanupRest, ShrinksOrDropsPlansForTheMenLeft) {
  for (std::uint32_t minimum : {2u, 4u}) {
    std::vector<CSlot> rows = {row("1..."), row("1..."), row("1..."), row("1...", 0)};
    std::vector<PlanEntry> plans = {plan(1, 1, 4)};
    GameRng rng{1};
    cleanup_rest(rows, plans, [&](std::uint8_t) { return minimum; }, rng);
    if (minimum == 2) {
      EXPECT_EQ(texts(rows), (std::vector<std::string>{"1...", "1...", "1..."}));
      EXPECT_EQ(plans[0].count, 3);
    } else {
      EXPECT_EQ(texts(rows), (std::vector<std::string>{"....", "....", "...."}));
    }
  }
}

TEST(CleanupRest, FixedPlansStayWhileTheirRowRuns) {
  for (std::uint8_t active : {1, 0}) {
    std::vector<CSlot> rows = {row("22..", active, 1, 2), row("....", 1), row("3...", 0)};
    std::vector<PlanEntry> plans = {plan(2, 2, 1), plan(3, 1, 1)};
    plans[0].fixed = 1;
    GameRng rng{3};
    cleanup_rest(rows, plans, MIN2, rng);
    EXPECT_EQ(plans[0].settled, active ? 0 : 1);
    if (active)
      EXPECT_EQ(texts(rows), (std::vector<std::string>{"22..", "3..."}));
    else  // the freed fixed plan is not packed again
      EXPECT_EQ(texts(rows), (std::vector<std::string>{"3..."}));
  }
}

TEST(CleanupRest, PacksByCountThenDurationAndUndoesOverruns) {
  // Plan 4 (two men, three columns) goes first, then 6 (one man, five
  // columns), then 5 (one man, two columns). Plan 6 never fits in four
  // columns: its first attempt frees the cells it wrote over, plan 7's
  // among them, and 5 takes the row.
  std::vector<CSlot> rows = {row("4..."), row("4..."), row("6..7"), row("5...", 0)};
  std::vector<PlanEntry> plans = {plan(5, 2, 1), plan(4, 3, 2), plan(6, 5, 1)};
  GameRng rng{11};
  cleanup_rest(rows, plans, MIN2, rng);
  EXPECT_EQ(texts(rows), (std::vector<std::string>{"444.", "444.", "55.."}));
}

}  // namespace
