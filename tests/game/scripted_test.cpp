// The value forms of scripted input, as tables.
#include "game/scripted.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace sc = game::scripted;
using sc::Click;
using sc::Point;

// Without '>' the release repeats the press. A half that does not read drops its whole item and no
// other, so ";; 1 , 2 ;3,4>x;3,4>5,6>7,8" leaves just (1,2).
TEST(ScriptedForms, ClickLists) {
  struct Case {
    std::string_view list;
    std::vector<Click> want;
  } cases[] = {
      {"10,10", {{{10, 10}, {10, 10}, false}}},
      {"10,10!", {{{10, 10}, {10, 10}, true}}},
      {"10,10>50,60", {{{10, 10}, {50, 60}, false}}},
      {"10,10!>50,60!!", {{{10, 10}, {50, 60}, true}}},
      {"10,10>50,60!", {{{10, 10}, {50, 60}, false}}},  // only the press part makes it double
      {"x;5,5", {{{5, 5}, {5, 5}, false}}},
      {";; 1 , 2 ;3,4>x;3,4>5,6>7,8", {{{1, 2}, {1, 2}, false}}},  // the release "5,6>7,8" does not read
      {"", {}},
      {"-3,+4>0,0", {{{-3, 4}, {0, 0}, false}}},
  };
  for (const Case& c : cases) EXPECT_EQ(sc::clicks(c.list), c.want) << c.list;
}

TEST(ScriptedForms, DragListsAndTheirSteps) {
  // Each item needs exactly two points: "1,1" has one, the end of "2,2:x" does not read and
  // "3,3:4,4:5,5" has three, so those are dropped and their neighbours stay.
  EXPECT_EQ(sc::drags("0,0:8,0;1,1;2,2:x;3,3:4,4:5,5;-1,-2:7,9"),
            (std::vector<sc::Drag>{{{0, 0}, {8, 0}}, {{-1, -2}, {7, 9}}}));
  struct Case {
    Point from, to;
    std::vector<Point> want;
  } cases[] = {
      {{0, 0}, {8, 0}, {{0, 0}, {2, 0}, {5, 0}, {8, 0}}},  // n = 2, m = 3
      {{5, 5}, {5, 5}, {{5, 5}, {5, 5}}},
      {{0, 0}, {-3, 1}, {{0, 0}, {-3, 1}}},  // towards zero
      {{10, 0}, {0, -9}, {{10, 0}, {7, -3}, {4, -6}, {0, -9}}},
  };
  // Point i of m lies at from + (to - from) * i / m, cut towards zero. From (10,0) to (0,-9) in
  // three steps x moves by -10/3 = -3 and -20/3 = -6, giving 7 and 4; rounding down would give 6
  // and 3.
  for (const Case& c : cases) EXPECT_EQ(sc::drag_points(c.from, c.to), c.want);
  // The widest drag: the step count stays bounded and the end exact.
  const Point lo{INT32_MIN, INT32_MIN}, hi{INT32_MAX, INT32_MAX};
  // The distance on each axis is 2^32 - 1, more than an int32 holds, so the steps need a wider
  // type.
  auto far = sc::drag_points(lo, hi);
  EXPECT_EQ(far.size(), std::size_t(sc::MAX_DRAG_STEPS) + 1);
  EXPECT_EQ(far.front(), lo);
  EXPECT_EQ(far.back(), hi);
  // A product that wrapped would send a middle point back, which the checks of the two ends would
  // miss.
  for (std::size_t i = 1; i < far.size(); ++i) EXPECT_GE(far[i].first, far[i - 1].first);
}

TEST(ScriptedForms, KeyListsAndTypedText) {
  struct Case {
    std::string_view item;
    std::optional<std::uint32_t> want;
  } cases[] = {
      {"33", 33},      {"+33", 33},          {"0x21", 0x21},  {"0x+1fF", 0x1FF}, {"0x10021", 0x10021},
      {"0x", {}},      {"+", {}},            {"", {}},        {"0X21", {}},      {"-1", {}},
      {"0x-1", {}},    {"4294967296", {}},   {"0x100000000", {}}, {" 33", {}},   {"0x2g", {}},
      {"4294967295", 0xFFFFFFFF},
  };
  // A '+' may stand before the digits, also after "0x". 4294967295 is the last value that fits;
  // 4294967296 is refused, not wrapped to 0.
  for (const Case& c : cases) EXPECT_EQ(sc::key_code(c.item), c.want) << c.item;
  EXPECT_EQ(sc::keys("0x10021,0x,+,,191"), (std::vector<std::uint32_t>{0x10021, 191}));
  EXPECT_EQ(sc::keys(""), std::vector<std::uint32_t>{});

  EXPECT_EQ(sc::typed("ab<"), (std::vector<std::uint32_t>{'a', 'b', 8}));
  // C3 A9 is one character in UTF-8 and gives one code, 0xE9; each '<' gives an 8, the ASCII
  // backspace.
  EXPECT_EQ(sc::typed("\xc3\xa9<<"), (std::vector<std::uint32_t>{0xE9, 8, 8}));
  EXPECT_EQ(sc::typed(""), std::vector<std::uint32_t>{});
}

TEST(ScriptedForms, PopupBuildingAndPageSpecs) {
  using K = sc::PopupSpec::Kind;
  struct Case {
    std::string_view spec;
    sc::PopupSpec want;
  } cases[] = {
      {"mw7", {K::MostWanted, 7}},  {"mw+0", {K::MostWanted, 0}}, {"civ12", {K::Civilian, 12}},
      {"mw", {K::FirstLieutenant, 0}}, {"civ", {K::FirstLieutenant, 0}}, {"civx", {K::FirstLieutenant, 0}},
      {"42", {K::Object, 42}},      {"+42", {K::Object, 42}},     {"abc", {K::FirstLieutenant, 0}},
      {"4294967296", {K::FirstLieutenant, 0}}, {"", {K::FirstLieutenant, 0}},
  };
  // A prefix without a readable number, an unknown word and a number past 32 bits all fall back to
  // the first lieutenant with 0; no error is reported.
  for (const Case& c : cases) EXPECT_EQ(sc::popup_spec(c.spec), c.want) << c.spec;
  EXPECT_EQ(sc::popup_fallback("mw7"), (sc::PopupSpec{K::FirstLieutenant, 0}));

  using B = sc::BuildingSpec::Kind;
  EXPECT_EQ(sc::building_spec("auto-plain"), (sc::BuildingSpec{B::AutoPlain, {}}));
  EXPECT_EQ(sc::building_spec("auto-controlled"), (sc::BuildingSpec{B::AutoControlled, {}}));
  EXPECT_EQ(sc::building_spec(" 3 , 4"), (sc::BuildingSpec{B::Tile, {3, 4}}));
  // Unlike a popup spec, a building spec that does not read gives nullopt, not a default.
  EXPECT_EQ(sc::building_spec("auto"), std::nullopt);
  EXPECT_EQ(sc::building_spec("Auto-Plain"), std::nullopt);

  struct Tile {
    Point t;
    bool on;
  } tiles[] = {{{0, 0}, true}, {{39, 29}, true}, {{40, 0}, false}, {{0, 30}, false}, {{-1, 0}, false},
               {{INT32_MAX, INT32_MAX}, false}};
  // Each unit of the 8 by 6 size spans five tiles, so x runs from 0 to 39 and y from 0 to 29.
  for (const Tile& t : tiles) EXPECT_EQ(sc::tile_on_map(t.t, 8, 6), t.on) << t.t.first << "," << t.t.second;

  std::vector<std::string> args = {"tolvane", "--log", "3", "--lieutenant", "+1", "--select-lieutenant", "x"};
  // The last argument is the length of the list: index 3 is in range for 4 but not for 3.
  EXPECT_EQ(sc::index_in(args, "--log", 4), 3u);
  EXPECT_EQ(sc::index_in(args, "--log", 3), std::nullopt);  // past the list: nothing there
  EXPECT_EQ(sc::index_in(args, "--lieutenant", 4), 1u);
  EXPECT_EQ(sc::index_in(args, "--select-lieutenant", 4), std::nullopt);
  EXPECT_EQ(sc::index_in(args, "--building", 4), std::nullopt);
}

}  // namespace

namespace {

TEST(ScriptedForms, OrganiserPages) {
  struct Case {
    std::string_view name;
    std::uint8_t page;
  } cases[] = {{"recruit", 1}, {"accountant", 2}, {"gangs", 3},  {"diplomacy", 3}, {"lawyer", 4},
               {"resources", 5}, {"news", 6},     {"newspaper", 6}, {"graphs", 7}, {"maps", 8},
               {"options", 9}, {"Options", 0},    {"", 0},          {"lieutenants", 0}};
  // Page 0 stands for a name that is not known; case counts.
  for (const Case& c : cases) EXPECT_EQ(game::scripted::page_from_name(c.name), c.page) << c.name;
}

}  // namespace
