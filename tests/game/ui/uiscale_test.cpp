/*
 * Covers the choice of the interface's scale factor, from reading its text to fitting it to a
 * window and converting coordinates, and the parsing of a high-resolution view size. The factor
 * used at run time is process-wide, so a test that sets it must restore it.
 */
#include "game/ui/uiscale.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/hires.hpp"

namespace {

using game::ui::uiscale::Scale;

// Restores the process-wide factor after a test.
struct KeepScale {
  // Reads the factor at construction, so the guard has to be declared before the first set_scale.
  std::int32_t k = game::ui::uiscale::RUNTIME_K.load();
  ~KeepScale() { game::ui::uiscale::RUNTIME_K.store(k); }
};

TEST(UiScale, NamedReadsOneOrTwoInItsWrittenForms) {
  struct Case {
    std::string text;
    std::optional<std::int32_t> want;
  } cases[] = {{"2x", 2}, {" 2 ", 2}, {"\"2\"", 2}, {"\"2X\"", 2}, {"1", 1}, {"2xx", 2},   {" 2 x", 2},
               {"3", {}}, {"auto", {}}, {"", {}},  {"0", {}},    {"x", {}}, {"+2", 2},     {"2.0", {}}};
  for (const Case& c : cases) EXPECT_EQ(game::ui::uiscale::named(c.text), c.want) << c.text;
}

TEST(UiScale, ParseTakesTheLastValidValueOfConfigurationThenArguments) {
  std::vector<std::string> none = {"tolvane"};
  EXPECT_EQ(game::ui::uiscale::parse(none, std::nullopt), std::pair(false, 1));
  // An invalid later value does not undo a valid earlier one; the first member of the result tells
  // whether any valid value was found.
  EXPECT_EQ(game::ui::uiscale::parse(none, "ui_scale = 2\nui_scale = auto\n"), std::pair(true, 2));
  EXPECT_EQ(game::ui::uiscale::parse(none, "ui_scale = 2  # big screens\n"), std::pair(true, 2));
  // 3 is out of range and the last option has no value, so 1 stands and wins over the
  // configuration's 2.
  std::vector<std::string> args = {"tolvane", "--ui-scale", "1", "--ui-scale", "3", "--ui-scale"};
  EXPECT_EQ(game::ui::uiscale::parse(args, "ui_scale=2"), std::pair(true, 1));
  std::vector<std::string> bad = {"tolvane", "--ui-scale", "big"};
  EXPECT_EQ(game::ui::uiscale::parse(bad, std::nullopt), std::pair(false, 1));
}

TEST(UiScale, ScaleFallsBackToOneBelowAHalfOf800By600) {
  struct Case {
    std::int32_t w, h, k;
    Scale want;
  } cases[] = {
      {1600, 1000, 2, Scale(1600, 1000, 1)}, {1920, 1200, 2, Scale(1920, 1200, 2)},
      {1920, 1200, 5, Scale(1920, 1200, 2)}, {0, -3, 2, Scale(1, 1, 1)},
  };
  // 1600 x 1000 halved is 800 x 500, too low, so the factor drops to 1; 1920 x 1200 gives 960 x
  // 600 and keeps 2.
  for (const Case& c : cases) EXPECT_EQ(Scale(c.w, c.h, c.k), c.want) << c.w << "x" << c.h;
  Scale s(1920, 1200, 2);
  EXPECT_EQ(s.factor, 2);
  EXPECT_EQ(s.ui_w, 960);
  EXPECT_EQ(s.ui_h, 600);
  Scale f(1600, 1000, 2);
  EXPECT_EQ(f.factor, 1);
  EXPECT_EQ(f.ui_w, 1600);
  EXPECT_EQ(Scale(0, -3, 2).window_w, 1);
}

TEST(UiScale, LogicalCoordinatesRoundTowardMinusInfinity) {
  KeepScale keep;
  game::ui::uiscale::set_scale(2);
  // Plain integer division would turn -1 / 2 into 0 and so move a point left of the window inside
  // it.
  EXPECT_EQ(game::ui::uiscale::to_logical(-1, 3), std::pair(-1, 1));
  EXPECT_EQ(game::ui::uiscale::to_logical(-4, 5), std::pair(-2, 2));
  EXPECT_EQ(game::ui::uiscale::to_physical(-1, 3), std::pair(-2, 6));
  game::ui::uiscale::set_scale(0);
  EXPECT_EQ(game::ui::uiscale::runtime_scale(), 1);
  game::ui::uiscale::set_scale(7);
  EXPECT_EQ(game::ui::uiscale::runtime_scale(), 2);
}

TEST(Hires, ParseAcceptsOnlyViewsLargerThan1024By768) {
  using P = std::optional<std::pair<std::int32_t, std::int32_t>>;
  // A width above 1024 is enough, as 1025x600 shows. Sizes are then limited: 8000x5000 comes down
  // to 7680x4320, and a height of 100 is raised to 480.
  struct Case {
    std::string text;
    P want;
  } cases[] = {{"1024x768", {}},           {"1025x600", P({1025, 600})}, {"1920X1080", P({1920, 1080})},
               {"8000x5000", P({7680, 4320})}, {"0x900", {}},              {" 1280 x 800 ", P({1280, 800})},
               {"1280", {}},                {"axb", {}},                   {"1100x100", P({1100, 480})},
               {"-2000x900", {}}};
  for (const Case& c : cases) EXPECT_EQ(game::shell::hires::parse(c.text), c.want) << c.text;
}

}  // namespace
