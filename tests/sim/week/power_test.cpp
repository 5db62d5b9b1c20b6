/*
 * Checks the week's power shares, grid counts, weekly history, most wanted list, block heat and
 * business income. Small worlds built by `gangs` or from `world_fx` objects go through the phase
 * functions, while the formulas beneath them are called directly with plain inputs. Results are
 * compared with values worked out by hand or, for shares and grids, with what Python computes from
 * the same random input. Several tests reuse one world or history across steps, so later
 * expectations rest on what earlier calls left behind.
 */
#include "sim/week/power.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"
#include "support/python.hpp"

namespace {

namespace wr = sim::week::weekly_report;
using sim::world::World;
using sim::world::object::Class;
using formats::save::objects::person::Gang;

// Gangs in slots 0 to n - 1 (object i in slot i) and `blocks` city blocks.
World gangs(std::size_t n, std::size_t blocks = 4) {
  // Object i has to land in slot i, because the helpers and tests use a slot number as an object
  // index.
  std::vector<sim::world::object::Object> objs;
  for (std::size_t i = 0; i < n; ++i) objs.push_back(world_fx::obj(Class::Gang, 900 + static_cast<std::uint32_t>(i)));
  World w = world_fx::world_of(std::move(objs));
  w.gang_slots.resize(n);
  for (std::size_t i = 0; i < n; ++i) w.gang_slots[i].gang = static_cast<std::uint32_t>(i);
  w.game.city.blocks = formats::save::city::Blocks(std::vector<formats::save::city::Block>(blocks));
  return w;
}

// Takes the slot as an object index, which holds only for worlds made by `gangs`. The object must
// be a Gang, as the result of get is dereferenced unchecked.
Gang& gang(World& w, std::uint32_t slot) { return *w.obj_mut(slot).data.get<Class::Gang>(); }

// Gang `slot` worth `worth` (its cash: no tiles) with one hood of the
// given loyalty in its first hoods, as the history reads them.
void worth_and_loyalty(World& w, std::uint32_t slot, std::uint32_t worth, std::uint8_t loyalty) {
  gang(w, slot).cash = worth;
  auto hood = world_fx::obj(Class::Hood, 800 + slot);
  hood.data.part<formats::save::objects::person::HoodBase>()->loyalty = loyalty;
  // The hood is appended after the gangs, so their object indices stay equal to their slots.
  const auto id = w.objects.push(std::move(hood));
  w.obj_mut(w.gang_slots[slot].gang).children.push_back({"hoods_a", {id}});
}

TEST(PowerShares, Formula) {
  using In = std::optional<wr::PowerInputs>;
  struct Case {
    std::vector<In> in;
    std::vector<std::int32_t> want;
  };
  // Points are cash / 1000, capped at 20000, plus size plus a third of the territory; the share is
  // points * 100 / total. Every division drops the fraction, so shares need not add up to 100. In
  // the fifth case the points are 19999 and 20000 + 1 / 3 = 20000, the total is 39999, and the
  // shares come to 49 and 50. A missing entry gets 0 and adds nothing.
  const Case cases[] = {
      {{wr::PowerInputs{25'000'000, 0, 0}, wr::PowerInputs{1000, 0, 0}}, {99, 0}},
      {{std::nullopt, std::nullopt, std::nullopt}, {0, 0, 0}},
      {{}, {}},
      // -5 + 3 + 2 = 0 points: the total falls back to 1.
      {{wr::PowerInputs{-5500, 3, 7}, std::nullopt}, {0, 0}},
      {{wr::PowerInputs{19'999'999, 0, 0}, wr::PowerInputs{20'000'000, 0, 1}}, {49, 50}},
      {{wr::PowerInputs{0, 1, 0}, wr::PowerInputs{0, 1, 0}, std::nullopt}, {50, 50, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(wr::power_shares_of(c.in), c.want);
}

// The shares against python3's reading of the formula on random inputs.
TEST(PowerShares, MatchPython) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "needs python3";
  std::mt19937 rng(44);
  std::ostringstream script, ours;
  // Python's // rounds down while C++ division drops the fraction, so d divides the absolute
  // values and puts the sign back. For -5 / 3 that gives -1, not -2.
  script << "def t(c):\n    return int(c / 1000) if c <= 19999999 else 20000\n"
            "def d(a, b):\n    q = abs(a) // abs(b)\n    return q if (a >= 0) == (b > 0) else -q\n"
            "cases = [\n";
  for (int k = 0; k < 40; ++k) {
    std::vector<std::optional<wr::PowerInputs>> in(1 + rng() % 8);
    script << " [";
    for (auto& i : in) {
      if (rng() % 5 == 0) {
        script << "None,";
        continue;
      }
      // Cash runs from -5,000,000 to 54,999,999, so the cases reach both negative points and the
      // cap.
      i = wr::PowerInputs{static_cast<std::int32_t>(rng() % 60'000'000) - 5'000'000,
                          static_cast<std::int32_t>(rng() % 200), static_cast<std::int32_t>(rng() % 1000)};
      script << "(" << i->cash << "," << i->size << "," << i->territory << "),";
    }
    script << "],\n";
    // The space after the last share is matched by the + ' ' in the script's print.
    for (auto s : wr::power_shares_of(in)) ours << s << ' ';
    ours << '\n';
  }
  script << "]\nfor c in cases:\n"
            "    p = [None if x is None else t(x[0]) + x[1] + d(x[2], 3) for x in c]\n"
            "    s = sum(v for v in p if v is not None)\n    tot = s if s >= 2 else 1\n"
            "    print(' '.join(str(0 if v is None else d(v * 100, tot)) for v in p) + ' ')\n";
  const auto [rc, out] = test_support::run_output(py + " -c \"" + script.str() + "\"");
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(out, ours.str());
}

TEST(PowerShares, PhaseStoresSlotsBelowTheWidth) {
  World w = gangs(2);
  // Gang 0 gets 20000 for its capped cash, 10 for its size and 4 for its 12 set grid cells, 20014
  // points in all. With gang 1 out that is also the total, so the share is exactly 100.
  gang(w, 0).cash = 25'000'000;
  gang(w, 1).cash = 1000;
  gang(w, 1).base.base.base.base.bits_24b = 1;  // out: no share
  auto& grid = gang(w, 0).grid_b;
  grid = {8, 2, formats::save::objects::GridBytes({0xFF, 0x0F})};
  // The 5s are markers: a slot that still holds 5 afterwards was not written.
  w.week_state.power = {5, 5, 5, 5, 5, 5, 5, 5};
  w.obj_mut(0).children.push_back({"hoods_a", std::vector<sim::world::ObjId>(9, 1)});  // a size of 10
  EXPECT_EQ(sim::week::power_share(w), sim::week::Outcome{});
  // A width of 2 gangs: slots 2 to 7 keep their values.
  EXPECT_EQ(w.week_state.power, (std::array<std::int32_t, 8>{100, 0, 5, 5, 5, 5, 5, 5}));
}

TEST(GridCount, CountsCellsFromTheTopBit) {
  using formats::save::objects::BitGrid;
  using formats::save::objects::GridBytes;
  struct Case {
    BitGrid g;
    std::int32_t want;
  };
  // Rows follow each other with no padding. In the 5 x 2 grid the last two cells are the top bits
  // of the second byte, so 0xFF, 0xC0 gives 8 + 2 = 10; rows padded to whole bytes would give 5 +
  // 2 = 7.
  const Case cases[] = {
      {{0, 5, GridBytes({0xFF})}, 0},
      {{3, 1, GridBytes({0xE0})}, 3},
      {{3, 1, GridBytes({0x1F})}, 0},   // cells past the grid's size
      {{5, 2, GridBytes({0xFF, 0xC0})}, 10},
      {{5, 4, GridBytes({0xFF})}, 8},   // bytes past the stored ones are clear
  };
  for (const Case& c : cases) EXPECT_EQ(sim::week::grid_count(c.g), c.want) << c.g.w << "x" << c.g.h;
}

// numpy's big-endian bit order unpacks the grid the same way.
TEST(GridCount, MatchesNumpy) {
  const std::string py = test_support::python_with("numpy");
  if (py.empty()) GTEST_SKIP() << "needs python3 with numpy";
  std::mt19937 rng(7);
  for (const auto& [w, h] : {std::pair{40u, 32u}, {13u, 7u}, {80u, 64u}}) {
    // Rounds up to whole bytes, then sometimes leaves the last one out. The slice in the script
    // just ends early in that case, which matches counting the absent cells as clear.
    std::vector<std::uint8_t> bytes((w * h + 7) / 8 - (rng() % 2));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    std::ostringstream hex;
    // Two digits per byte keep leading zeros, which bytes.fromhex needs.
    for (auto b : bytes) hex << std::hex << (b >> 4) << (b & 15);
    const std::string script = "import numpy as np; b = np.frombuffer(bytes.fromhex('" + hex.str() +
                               "'), dtype=np.uint8); u = np.unpackbits(b, bitorder='big'); "
                               "print(int(u[:" + std::to_string(w * h) + "].sum()))";
    const auto [rc, out] = test_support::run_output(py + " -c \"" + script + "\"");
    ASSERT_EQ(rc, 0);
    const formats::save::objects::BitGrid g{w, h, formats::save::objects::GridBytes(bytes)};
    EXPECT_EQ(std::to_string(sim::week::grid_count(g)) + "\n", out) << w << "x" << h;
  }
}

TEST(History, PushRollsAndErases) {
  wr::History h;
  // Nine pushes into eight rows: week 1 drops out, so row k ends up holding week k + 2. The first
  // value stays at 41, from the first push, and the empty second entry is stored as a zero row.
  for (std::int32_t week = 1; week <= 9; ++week) {
    std::vector<std::optional<wr::HistoryRow>> rows(2, wr::HistoryRow{week, week, 0, 0, 0, 0});
    rows[1].reset();
    const std::vector<std::optional<std::uint8_t>> erase;
    h.push_week_of(rows, 2, erase, static_cast<std::uint32_t>(week + 40));
  }
  EXPECT_EQ(h.count, 8u);
  EXPECT_EQ(h.first_value, 41u);
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(h.rows[k][0].net_worth, static_cast<std::int32_t>(k + 2));
    EXPECT_EQ(h.rows[k][1], wr::HistoryRow{});
  }
  // An erase entry below 4 is honoured with a width of 2; one of 4 is not.
  h.rows[3][3].crimes = 9;
  h.rows[3][4].crimes = 9;
  const std::vector<std::optional<std::uint8_t>> erase = {std::uint8_t{0}, std::uint8_t{3}, std::uint8_t{4}};
  // The erase reaches every stored week, including the one being pushed: column 0 is clear
  // although a row of 1s was just given for it.
  h.push_week_of(std::vector<std::optional<wr::HistoryRow>>{wr::HistoryRow{1, 1, 1, 1, 1, 1}}, 2, erase, 0);
  for (const auto& week : h.rows) {
    EXPECT_EQ(week[0], wr::HistoryRow{});
    EXPECT_EQ(week[3], wr::HistoryRow{});
  }
  // The history was full, so this push moved row 3 to row 2, and the mark in column 4 moved with
  // it.
  EXPECT_EQ(h.rows[2][4].crimes, 9);
}

TEST(History, WeekPhaseOnAWorld) {
  World w = gangs(3);
  w.game.city.blocks.get_mut(0)->presence.v[1] = 1;
  w.game.city.blocks.get_mut(1)->presence.v[1] = 2;
  // Types 18 and 19 sit on either side of the upper limit of the block count checked below.
  w.game.city.blocks.get_mut(2)->block_type = 18;
  w.game.city.blocks.get_mut(3)->block_type = 19;
  gang(w, 1).size = 9;
  gang(w, 1).base.suspicion = 0xFFFE;  // -2
  w.obj_mut(1).children.push_back({"t1a", {0}});
  w.obj_mut(1).children.push_back({"t1b", {}});
  w.week_state.crimes[1] = 6;
  worth_and_loyalty(w, 1, 1005, 3);
  // Before the first week the two readers differ: one gives zeros, the other no row at all.
  EXPECT_EQ(sim::week::last_history_row(w, 1), (std::array<std::int32_t, 3>{}));
  EXPECT_EQ(sim::week::saved_history_row(w, 1), std::nullopt);

  for (int week = 0; week < 9; ++week) EXPECT_EQ(sim::week::history_week(w), sim::week::Outcome{});
  // A reference, so the checks after later calls see the changed report; `before` further down is
  // a copy for the opposite reason.
  const auto& rep = w.game.report;
  EXPECT_EQ(rep.tail_a, 8u);
  EXPECT_EQ(rep.tail_b, 1u);  // one block with a business level of 1 to 18
  ASSERT_EQ(rep.gang_history.size(), 768u);  // three gangs keep 96-byte weeks
  const wr::HistoryRow want{1005, 2, 8, 3, 6, -2};
  EXPECT_EQ(sim::week::saved_history_row(w, 1), want);
  EXPECT_EQ(sim::week::last_history_row(w, 1), (std::array<std::int32_t, 3>{1005, 2, 8}));
  // A 96-byte week has room for four rows of six 4-byte values. With three gangs the fourth column
  // has to stay zero.
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(wr::read_row(rep.gang_history, 3, k, 3), wr::HistoryRow{}) << k;

  // A finished gang loses its column; a count beyond 8 changes nothing.
  gang(w, 1).base.base.base.base.bits_24b = 2;
  gang(w, 1).gang_index = 1;
  ASSERT_EQ(sim::week::history_week(w), sim::week::Outcome{});
  for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(wr::read_row(rep.gang_history, 3, k, 1), wr::HistoryRow{}) << k;
  w.game.report.tail_a = 9;
  const auto before = w.game.report;
  EXPECT_EQ(sim::week::history_week(w),
            (sim::week::Outcome{sim::week::PhaseStatus::Missing, "history count out of range"}));
  EXPECT_EQ(w.game.report.gang_history, before.gang_history);
  EXPECT_EQ(sim::week::saved_history_row(w, 1), std::nullopt);

  // Starts over even though the count is still the invalid 9 set above, and leaves a single week.
  ASSERT_EQ(sim::week::new_city_history(w), sim::week::Outcome{});
  EXPECT_EQ(w.game.report.tail_a, 1u);
  EXPECT_EQ(wr::read_row(w.game.report.gang_history, 3, 1, 0), wr::HistoryRow{});
}

TEST(History, WideWorldUses192ByteWeeks) {
  World w = gangs(6);
  worth_and_loyalty(w, 5, 5005, 0);
  ASSERT_EQ(sim::week::history_week(w), sim::week::Outcome{});
  // Eight weeks of 192 bytes. Slot 5 would not fit in the four columns of a 96-byte week.
  ASSERT_EQ(w.game.report.gang_history.size(), 1536u);
  EXPECT_EQ(wr::read_row(w.game.report.gang_history, 6, 0, 5).net_worth, 5005);
}

TEST(MostWanted, KeepsTheSixHighestInOfferOrder) {
  wr::MostWanted m;
  // A score of 9 is too low and 10 is enough. The third argument keeps an entry out whatever its
  // score, as with 50 here.
  m.offer(1, 9, false);
  m.offer(2, 50, true);
  EXPECT_EQ(m.used, 0);
  m.offer(3, 10, false);
  EXPECT_EQ(m.places[0], (wr::MostWantedEntry{3, 10}));
  m = {};
  const std::int16_t scores[] = {50, 40, 30, 20, 15, 12};
  // The scores come in falling order, so id 10 + i takes place i and the list is full after the
  // loop.
  for (std::uint32_t i = 0; i < 6; ++i) m.offer(10 + i, scores[i], false);
  m.offer(20, 12, false);  // not strictly above place 5
  EXPECT_EQ(m.places[5], (wr::MostWantedEntry{15, 12}));
  m.offer(21, 13, false);
  EXPECT_EQ(m.places[5], (wr::MostWantedEntry{21, 13}));
  m.offer(22, 40, false);  // after the earlier 40
  EXPECT_EQ(m.places[1], (wr::MostWantedEntry{11, 40}));
  EXPECT_EQ(m.places[2], (wr::MostWantedEntry{22, 40}));
  EXPECT_EQ(m.places[5], (wr::MostWantedEntry{14, 15}));  // 13 fell off
  EXPECT_EQ(m.used, 6);
}

TEST(BlockHeat, NormalisesToTheLargest) {
  // Each value becomes value * 255 / largest, cut to a byte. With a largest of 5, -10 gives -510,
  // whose low byte is 2, and 5 gives 255. When the largest is 0 all results are 0, with no
  // division by it.
  const std::int16_t a[] = {-10, 0, 5};
  EXPECT_EQ(wr::normalise_blocks(a), (std::vector<std::uint8_t>{0x02, 0, 0xFF}));
  const std::int16_t b[] = {-3, 0};
  EXPECT_EQ(wr::normalise_blocks(b), (std::vector<std::uint8_t>{0, 0}));
}

TEST(BusinessShare, TallyOfTheControllersGang) {
  formats::save::economy::Business b;
  // Slot p holds 10 + p in the first table and 20 + p in the second, so a result tells which table
  // and slot it came from. Only the low byte of each 16-bit entry is set.
  for (std::size_t p = 0; p < 8; ++p) {
    b.gangs_31[2 * p] = static_cast<std::uint8_t>(10 + p);
    b.gangs_39[2 * p] = static_cast<std::uint8_t>(20 + p);
  }
  struct Case {
    bool present;
    std::uint32_t n, c;
    std::uint16_t value;
    std::uint32_t width;
  };
  // The width is c, at most 8. An n below the width reads slot n of the first table; from there up
  // to 7 it reads slot n - 4 of the second, so 6 of 6 gives 20 + 2 = 22. An n of 8 gives 0, as
  // does an absent controller, which still reports its width.
  const Case cases[] = {
      {false, 1, 4, 0, 4}, {true, 1, 4, 11, 4},  {true, 5, 4, 21, 4},  // n of 4 to 7 with 4 gangs: the second tally
      {true, 5, 8, 15, 8}, {true, 6, 6, 22, 6}, {true, 8, 12, 0, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sim::week::share(b, c.present, c.n, c.c), std::pair(c.value, c.width)) << c.n << " of " << c.c;
}

TEST(BusinessShare, CreditGoesToGangsAndSquads) {
  std::vector<sim::world::object::Object> objs;
  objs.push_back(world_fx::obj(Class::Gang, 1));
  objs.push_back(world_fx::obj(Class::Gangster, 2));
  objs.push_back(world_fx::obj(Class::Civilian, 3));
  World w = world_fx::world_of(std::move(objs));
  // The flag picks legal or illegal income, and both also move the cash: 100 - 30 = 70.
  sim::week::credit(w, 0, 100, true);
  sim::week::credit(w, 0, -30, false);
  sim::week::credit(w, 1, 7, true);
  // A Civilian and an empty target have no income to credit; these two calls only have to return.
  sim::week::credit(w, 2, 7, true);
  sim::week::credit(w, std::nullopt, 7, true);
  const auto& g = *w.obj(0).data.get<Class::Gang>();
  EXPECT_EQ(g.legal_income, 100u);
  // The field is unsigned, so a loss has to be cast back to read as -30.
  EXPECT_EQ(static_cast<std::int32_t>(g.illegal_income), -30);
  EXPECT_EQ(g.cash, 70u);
  EXPECT_EQ(w.obj(1).data.get<Class::Gangster>()->takings, 7u);
}

}  // namespace
