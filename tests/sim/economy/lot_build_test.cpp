#include "sim/economy/lot_build.hpp"

#include <gtest/gtest.h>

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

}  // namespace
