#include "sim/economy/lot_build.hpp"

#include <gtest/gtest.h>

#include <random>

#include "sim/support/rules_fx.hpp"

namespace {

using namespace sim::economy::lot_build;
using rules_fx::advanced;

// Every lot an empty lot of group 1.
LotTiles empty_lots() {
  LotTiles t{};
  for (auto& l : t) l = {1, 1, 0};
  return t;
}

LotTile& at(LotTiles& t, std::uint32_t x, std::uint32_t y) { return t[lot_index(x, y)]; }

TEST(FreeRun, AroundTheInnerRing) {
  struct Case {
    const char* what;
    std::function<void(LotTiles&)> edit;
    std::uint32_t x, y;
    std::optional<std::uint8_t> run;
  };
  const Case cases[] = {
      {"the centre", [](LotTiles& t) { at(t, 2, 1).kind = 0; }, 2, 2, 8},
      {"the outer ring", [](LotTiles&) {}, 0, 2, std::nullopt},
      {"a corner of the block", [](LotTiles&) {}, 4, 4, std::nullopt},
      {"all free: at most 8", [](LotTiles&) {}, 1, 1, 8},
      {"the next lot of another group", [](LotTiles& t) { at(t, 2, 1).group = 2; }, 1, 1, 2},
      {"a street ends it", [](LotTiles& t) { at(t, 3, 2).kind = 0; }, 3, 1, 1},
      {"turning at the corner", [](LotTiles& t) { at(t, 2, 3).kind = 11; }, 3, 1, 3},
      {"another building of the group passes", [](LotTiles& t) { at(t, 1, 2).kind = 4; at(t, 2, 1).kind = 0; },
       1, 3, 2},
      {"another building of another group ends it",
       [](LotTiles& t) { at(t, 1, 2) = {4, 2, 0}; }, 1, 3, 1},
      {"a business joins an open group",
       [](LotTiles& t) { at(t, 2, 1) = {3, 5, 9}; at(t, 3, 1) = {3, 5, 9}; at(t, 3, 2).kind = 0; }, 1, 1, 3},
      {"a business of group 0 ends an open group", [](LotTiles& t) { at(t, 2, 1) = {3, 0, 9}; }, 1, 1, 1},
      {"a closed group ends at another business",
       [](LotTiles& t) { at(t, 2, 1) = {3, 1, 9}; at(t, 3, 1) = {3, 1, 8}; }, 1, 1, 2},
      {"from a business the group is closed",
       [](LotTiles& t) { at(t, 1, 1) = {3, 1, 9}; at(t, 2, 1) = {3, 1, 8}; }, 1, 1, 1},
      {"from a business its own parts count",
       [](LotTiles& t) { at(t, 1, 1) = {3, 1, 9}; at(t, 2, 1) = {3, 1, 9}; at(t, 3, 1).kind = 0; }, 1, 1, 2},
  };
  for (const auto& c : cases) {
    LotTiles t = empty_lots();
    c.edit(t);
    EXPECT_EQ(free_run(t, c.x, c.y), c.run) << c.what;
  }
}

// Classes 0 (first 10, five records) and 1 (first 20, three records);
// classes 2 to 7 one record each from 30.
RecordClasses classes() { return RecordClasses{{10, 20, 30, 31, 32, 33, 34, 35}, {5, 3}}; }

// 40 records that take nothing (no demand).
std::vector<LotRecord> records() { return std::vector<LotRecord>(40, LotRecord{0, 0, 1, 0, 255}); }

void wanted(std::vector<LotRecord>& r, std::size_t i) { r[i].demand = 64; }

TEST(PickBusiness, FixedRecordsAndDraws) {
  const auto t = empty_lots();
  auto r = records();
  for (std::uint32_t type : {1u, 2u, 3u, 39u}) {
    sim::core::rng::GameRng rng{5};
    EXPECT_EQ(pick_business(t, type, 0, 8, classes(), r, rng), 35) << type;
    EXPECT_EQ(rng.state, 5u);
  }
  sim::core::rng::GameRng rng{5};
  EXPECT_EQ(pick_business(t, 10, 0, 8, classes(), r, rng), 31);
  EXPECT_EQ(pick_business(t, 20, 0, 8, classes(), r, rng), std::nullopt);
  EXPECT_EQ(rng.state, 5u);
  for (std::uint32_t type : {11u, 14u, 15u, 18u}) {
    EXPECT_EQ(pick_business(t, type, 0, 8, classes(), r, rng), 8) << type;  // no choice: 5 + 3
    EXPECT_EQ(rng.state, advanced(5, 1)) << type;
    rng.state = 5;
  }
  auto empty = classes();
  empty.count = {0, 0};
  EXPECT_EQ(pick_business(t, 12, 0, 8, empty, r, rng), 0);
  EXPECT_EQ(rng.state, advanced(5, 1));
}

// A state whose first draw leaves the remainder by n.
std::uint32_t state_with(std::uint32_t n, std::uint32_t remainder) {
  for (std::uint32_t s = 1;; ++s)
    if (sim::core::rng::GameRng{s}.next() % n == remainder) return s;
}

TEST(PickBusiness, CandidatesLieTwoApart) {
  const auto t = empty_lots();
  auto r = records();
  // From offset 3 of class 0 the candidates are 13, 10, 12, 14, 11: with 12
  // and 14 wanted, 12 comes first.
  wanted(r, 12);
  wanted(r, 14);
  sim::core::rng::GameRng rng{state_with(5, 3)};
  EXPECT_EQ(pick_business(t, 15, 0, 8, classes(), r, rng), 12);
  r = records();
  wanted(r, 11);
  rng.state = state_with(5, 3);
  EXPECT_EQ(pick_business(t, 15, 0, 8, classes(), r, rng), 11);
}

TEST(PickBusiness, CandidateRules) {
  const auto t = empty_lots();
  struct Case {
    const char* what;
    LotRecord rec;
    std::uint8_t land;
    std::uint8_t run;
    bool taken;
  };
  const Case cases[] = {
      {"demand enough for the lots held", {64, 0, 1, 0, 255}, 0, 8, true},
      {"too little demand", {1, 0, 1, 0, 255}, 0, 8, false},
      {"just 32768", {2, 32, 1, 0, 255}, 0, 8, false},
      {"too big for the run", {64, 0, 3, 0, 255}, 0, 2, false},
      {"land below the range", {64, 0, 1, 10, 20}, 9, 8, false},
      {"land at the top of the range", {64, 0, 1, 10, 20}, 20, 8, true},
      {"a division by zero", {64, -32, 1, 0, 255}, 0, 8, false},
      {"the one overflowing division", {65536, -33, 1, 0, 255}, 0, 8, false},
  };
  for (const auto& c : cases) {
    auto r = records();
    r[31] = c.rec;  // type 49 starts at record 31, here class 0's only record
    RecordClasses cl{{31, 40, 40, 40, 40, 40, 40, 40}, {1, 0}};
    sim::core::rng::GameRng rng{1};
    EXPECT_EQ(pick_business(t, 49, c.land, c.run, cl, r, rng), c.taken ? 31 : 1) << c.what;
  }
  // An inner business of group 0 whose byte equals the offset blocks the search.
  auto r = records();
  wanted(r, 31);
  RecordClasses cl{{31, 40, 40, 40, 40, 40, 40, 40}, {1, 0}};
  auto blocked = empty_lots();
  at(blocked, 2, 3) = {3, 0, 0};
  sim::core::rng::GameRng rng{1};
  EXPECT_EQ(pick_business(blocked, 49, 0, 8, cl, r, rng), 1);
  at(blocked, 2, 3) = {3, 0, 31};  // the record's own number does not
  EXPECT_EQ(pick_business(blocked, 49, 0, 8, cl, r, rng), 31);
}

TEST(ChooseRecord, CornersPickOnceOthersSkipThreeTileRecords) {
  const auto t = empty_lots();
  auto r = records();
  r[35].size = 3;  // the houses record
  sim::core::rng::GameRng rng{1};
  EXPECT_EQ(choose_record(t, 1, 1, 2, 0, classes(), r, rng), 35);
  EXPECT_EQ(choose_record(t, 2, 1, 2, 0, classes(), r, rng), std::nullopt);
  EXPECT_EQ(rng.state, 1u);
  r[35].size = 9;
  EXPECT_EQ(choose_record(t, 2, 1, 2, 0, classes(), r, rng), 35);
  EXPECT_EQ(choose_record(t, 0, 1, 2, 0, classes(), r, rng), std::nullopt);
  // Type 12: one draw a pick, up to 100 picks of three-tile records.
  r = records();
  for (std::size_t i = 20; i < 23; ++i) r[i] = {64, 0, 3, 0, 255};
  rng.state = 1;
  EXPECT_EQ(choose_record(t, 2, 1, 12, 0, classes(), r, rng), std::nullopt);
  EXPECT_EQ(rng.state, advanced(1, 100));
  rng.state = 1;
  EXPECT_EQ(choose_record(t, 1, 1, 12, 0, classes(), r, rng).has_value(), true);
  EXPECT_EQ(rng.state, advanced(1, 1));
  // The no-choice value gives none.
  rng.state = 1;
  EXPECT_EQ(choose_record(t, 1, 1, 15, 0, classes(), records(), rng), std::nullopt);
}

TEST(Size3Shape, ClockwiseFirst) {
  auto t = empty_lots();
  EXPECT_EQ(size3_shape(t, 1, 1), (Size3Shape{lot_index(1, 1), {lot_index(2, 1), lot_index(3, 1)}, 0, 1}));
  at(t, 3, 1).group = 2;
  EXPECT_EQ(size3_shape(t, 1, 1), (Size3Shape{lot_index(1, 1), {lot_index(1, 2), lot_index(1, 3)}, 0, -1}));
  at(t, 1, 3).kind = 3;
  EXPECT_EQ(size3_shape(t, 1, 1), std::nullopt);
  t = empty_lots();
  EXPECT_EQ(size3_shape(t, 3, 1), (Size3Shape{lot_index(3, 1), {lot_index(3, 2), lot_index(3, 3)}, 2, 1}));
  EXPECT_EQ(size3_shape(t, 3, 3), (Size3Shape{lot_index(3, 3), {lot_index(2, 3), lot_index(1, 3)}, 4, 1}));
  EXPECT_EQ(size3_shape(t, 1, 3), (Size3Shape{lot_index(1, 3), {lot_index(1, 2), lot_index(1, 1)}, 6, 1}));
  EXPECT_EQ(size3_shape(t, 2, 1), std::nullopt);
  at(t, 3, 3).kind = 2;
  EXPECT_EQ(size3_shape(t, 3, 3), std::nullopt);
}

TEST(BlockType, AfterBigAndSmallBuildings) {
  const RecordClasses cl{{0, 70, 145, 146, 147, 148, 149, 150}, {70, 75}};
  struct Case {
    std::uint8_t record;
    std::uint32_t type;  // 0: drawn
  };
  const Case cases[] = {{31, 49}, {67, 50}, {68, 55}, {5, 58},   {146, 10}, {150, 58}, {145, 58},
                        {124, 9}, {139, 7}, {142, 4}, {100, 0}, {70, 0}};
  for (const auto& c : cases) {
    sim::core::rng::GameRng rng{8};
    const auto type = block_type_after_big(c.record, cl, rng);
    if (c.type) {
      EXPECT_EQ(type, c.type) << int(c.record);
      EXPECT_EQ(rng.state, 8u);
    } else {
      EXPECT_EQ(type, 11 + (sim::core::rng::GameRng{8}.next() & 3)) << int(c.record);
      EXPECT_EQ(rng.state, advanced(8, 1));
    }
  }
  for (std::uint32_t type : {15u, 18u}) {
    sim::core::rng::GameRng rng{8};
    EXPECT_EQ(reroll_small(type, rng), type);
    EXPECT_EQ(rng.state, 8u);
  }
  for (std::uint32_t type : {0u, 14u, 19u, 58u}) {
    sim::core::rng::GameRng rng{8};
    EXPECT_EQ(reroll_small(type, rng), 15 + (sim::core::rng::GameRng{8}.next() & 3));
    EXPECT_EQ(rng.state, advanced(8, 1));
  }
}

TEST(LotRecords, BitsFollowTheRecords) {
  struct Case {
    const char* what;
    LotRecord rec;
    std::uint8_t from;  // the smallest limit it opens at; 10: none
  };
  const Case cases[] = {
      {"one tile with demand", {64, 0, 1, 0, 255}, 1},
      {"three tiles", {64, 0, 3, 0, 255}, 3},
      {"nine tiles", {64, 0, 9, 0, 255}, 9},
      {"ten tiles never fit", {64, 0, 10, 0, 255}, 10},
      {"too little demand", {1, 0, 1, 0, 255}, 10},
      {"a division by zero", {64, -32, 1, 0, 255}, 10},
      {"outside its land range opens all the same", {64, 0, 1, 200, 100}, 1},
  };
  std::vector<LotRecord> before(std::size(cases), LotRecord{0, 0, 1, 0, 255});
  std::vector<LotRecord> after;
  for (const auto& c : cases) after.push_back(c.rec);
  after.push_back({64, 0, 1, 0, 255});
  // Updated from other records, with one more, and made afresh: the same bits.
  LotRecords updated{before};
  updated.assign(after);
  const LotRecords fresh{after};
  for (std::uint8_t limit = 0; limit <= LotRecords::MAX_LIMIT; ++limit) {
    EXPECT_EQ(updated.opens(limit), fresh.opens(limit)) << int(limit);
    for (std::size_t i = 0; i < std::size(cases); ++i)
      EXPECT_EQ(fresh.opens(limit)[0] >> i & 1, limit >= cases[i].from ? 1u : 0u)
          << cases[i].what << " at " << int(limit);
  }
  // Fewer records clear the bits of the ones gone; none past the kept ones.
  updated.assign({after.begin(), after.begin() + 2});
  EXPECT_EQ(updated.opens(9), (LotRecords::Bits{0b11, 0, 0, 0}));
  updated.assign(std::vector<LotRecord>(300, LotRecord{64, 0, 1, 0, 255}));
  EXPECT_EQ(updated.opens(9), (LotRecords::Bits{~0ull, ~0ull, ~0ull, ~0ull}));
}

// The choice over the kept bits against the one over every record, on
// random blocks, records and classes: the same record and the same draws.
TEST(LotRecords, KeptChoiceAsTheWholeSearch) {
  std::mt19937 gen(121);
  const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(gen() % n); };
  const std::uint32_t types[] = {1, 4, 7, 9, 10, 11, 12, 14, 15, 16, 18, 49, 50, 55};
  std::size_t chosen = 0, unread = 0;
  for (int round = 0; round < 3000; ++round) {
    // Class counts odd and even, up to the records' end or past it.
    const auto n0 = static_cast<std::int32_t>(below(80)), n1 = static_cast<std::int32_t>(below(80));
    const auto f0 = static_cast<std::int32_t>(below(40)), f1 = f0 + n0 + static_cast<std::int32_t>(below(3));
    RecordClasses cl{{f0, f1, 160, 161, 162, 163, 164, 165}, {n0, n1}};
    if (round % 50 == 0) cl.first[1] = 150;  // type 4's offset below zero
    const std::size_t size = round % 97 == 0 ? 300 : 140 + below(60);
    std::vector<LotRecord> r(size);
    const std::uint32_t rare = 2 + below(30);  // one record in `rare` has the demand
    for (auto& rec : r) {
      const std::uint8_t lo = static_cast<std::uint8_t>(below(200));
      rec = {static_cast<std::int32_t>(below(rare) == 0 ? 64 : 1), static_cast<std::int32_t>(below(3) == 0 ? -32 : 0),
             static_cast<std::uint8_t>(std::array{1, 3, 8, 9}[below(4)]), lo,
             static_cast<std::uint8_t>(lo + below(80))};
    }
    LotTiles t{};
    // Lots, legal businesses of group 0 or 1 (whose bytes block offsets), houses, streets.
    for (auto& l : t)
      l = {std::array<std::uint8_t, 8>{1, 1, 1, 3, 3, 9, 2, 0}[below(8)], static_cast<std::uint8_t>(below(2)),
           static_cast<std::uint8_t>(below(90))};
    LotRecords kept{std::vector<LotRecord>(size, LotRecord{64, 0, 1, 0, 255})};
    kept.assign(r);
    const std::uint32_t x = 1 + below(3), y = 1 + below(3), type = types[below(std::size(types))];
    const auto land = static_cast<std::uint8_t>(below(256));
    const std::uint32_t seed = gen();
    sim::core::rng::GameRng a{seed}, b{seed};
    const auto whole = choose_record(t, x, y, type, land, cl, r, a);
    const auto fast = choose_record(t, x, y, type, land, cl, kept, b);
    ASSERT_EQ(whole, fast) << "round " << round;
    ASSERT_EQ(a.state, b.state) << "round " << round;
    chosen += whole.has_value();
    // Where the tiles are not read, empty ones choose alike.
    if (!reads_tiles(type, land, cl, kept)) {
      sim::core::rng::GameRng c{seed};
      ASSERT_EQ(choose_record(LotTiles{}, x, y, type, land, cl, kept, c), whole) << "round " << round;
      ASSERT_EQ(c.state, a.state) << "round " << round;
      ++unread;
    }
  }
  // Neither a run of empty choices nor one that always reads the tiles.
  EXPECT_GT(chosen, 300u);
  EXPECT_GT(unread, 300u);
}

// The kept bits of the record the whole search chooses cleared behind the
// records' back: the search over the bits takes another, and the self-check,
// searching every candidate, stops it.
TEST(LotRecordsDeathTest, TheSelfCheckStopsOnKeptBitsThatDifferFromTheRecords) {
  auto r = records();
  for (std::size_t i = 10; i < 15; ++i) wanted(r, i);  // every record of class 0
  LotRecords kept{r};
  const auto t = empty_lots();
  sim::core::rng::GameRng a{1};
  const auto whole = choose_record(t, 2, 1, 15, 0, classes(), r, a);  // a drawn start in class 0
  ASSERT_TRUE(whole);
  for (std::uint8_t limit = 0; limit <= LotRecords::MAX_LIMIT; ++limit)
    const_cast<LotRecords::Bits&>(kept.opens(limit))[0] &= ~(std::uint64_t{1} << *whole);
  const sim::core::EnvCell::Force verify(LOT_CHOICE_VERIFY, true);
  sim::core::rng::GameRng b{1};
  EXPECT_DEATH((void)choose_record(t, 2, 1, 15, 0, classes(), kept, b),
               "QZ_LOT_CHOICE_VERIFY: the search over the kept bits chose another record");
}

TEST(ChooseRecord, MayChooseTellsWhereAChoiceCanBeMade) {
  // Every record takes any lot: where a choice can be made it gives a
  // record or makes a draw.
  auto r = std::vector<LotRecord>(40, LotRecord{64, 0, 1, 0, 255});
  const auto t = empty_lots();
  for (std::uint32_t type = 0; type < 64; ++type)
    for (std::uint32_t x = 0; x < 5; ++x)
      for (std::uint32_t y = 0; y < 5; ++y) {
        sim::core::rng::GameRng rng{3};
        const auto got = choose_record(t, x, y, type, 0, classes(), r, rng);
        EXPECT_EQ(may_choose(x, y, type), got.has_value() || rng.state != 3u) << type << " at " << x << "," << y;
      }
}

}  // namespace
