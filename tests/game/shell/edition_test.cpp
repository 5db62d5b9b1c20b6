/*
 * Checks how the settings of the plain and the extended edition are chosen from options,
 * configuration and registry, and how they are named, coded and clamped. The edition is mostly
 * passed in as a bool, so both sides can be tested in one process. Zoom, organiser size and rules
 * are process-wide, so a test that changes them first builds a KeepEdition, which restores them at
 * its end. The apply_edition tests run the whole start-up step in a temporary working directory
 * and then read those shared values.
 */
#include "game/shell/edition.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/fixes.hpp"
#include "game/shell/registry_fx.hpp"
#include "platform/win32/display.hpp"
#include "support/keep_fixes.hpp"
#include "support/scoped.hpp"

namespace {

namespace ed = game::shell::edition;
using platform::display::Rect;

// Puts the process-wide edition values back after a test.
struct KeepEdition {
  test_support::KeepFixes fixes;  // the set-up runs the fault switches' init
  std::uint32_t zoom = ed::STREET_ZOOM.load();
  std::int32_t f9 = ed::STREET_ZOOM_F9.load();
  std::uint32_t size = ed::ORGANISER_SIZE.load();
  bool taken = ed::COLLECT_TAKEN.load();
  bool fan = ed::RUNNING_FAN.load();
  sim::world::Rules rules = ed::rules();
  // This body runs before the members are destroyed, so the values go back while fixes still
  // exists; fixes, declared first, is destroyed last.
  ~KeepEdition() {
    ed::set_rules(rules);
    ed::STREET_ZOOM.store(zoom);
    ed::STREET_ZOOM_F9.store(f9);
    ed::ORGANISER_SIZE.store(size);
    ed::COLLECT_TAKEN.store(taken);
    ed::RUNNING_FAN.store(fan);
  }
};

TEST(Edition, StreetZoomNamesAndClamps) {
  struct Case {
    std::int64_t q;
    const char* name;
  } cases[] = {{4, "1x"}, {5, "1.25x"}, {6, "1.5x"}, {7, "1.75x"}, {10, "2.5x"}, {12, "3x"}, {1, "0.25x"}, {0, "0x"}};
  // The number counts quarters and trailing zeros are dropped: 5 gives 1.25x, 10 gives 2.5x.
  // Naming does not clamp, so 0 has a name, while setting below keeps to 1 to 12 quarters.
  for (const Case& c : cases) EXPECT_EQ(ed::street_zoom_name(c.q), c.name) << c.q;
  KeepEdition keep;
  EXPECT_EQ(ed::set_street_zoom(0), 1u);
  EXPECT_EQ(ed::street_zoom_now(), 1u);
  EXPECT_EQ(ed::set_street_zoom(20), 12u);
  EXPECT_EQ(ed::street_zoom_now(), 12u);
}

TEST(Edition, OrganiserSizeCodes) {
  KeepEdition keep;
  struct Case {
    std::uint32_t stored;
    std::uint8_t now;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {0, 1}, {9, 1}};
  // The stored code is the size plus one, so 1, 2 and 3 read as 0, 1 and 2. A code outside that
  // range, such as 0 or 9, reads as size 1.
  for (const Case& c : cases) {
    ed::ORGANISER_SIZE.store(c.stored);
    EXPECT_EQ(ed::organiser_size_now(), c.now) << c.stored;
  }
  // Setting returns the code, one above the size given. For 255 the sum 256 leaves 0 in a byte, a
  // code the table above reads as size 1.
  EXPECT_EQ(ed::set_organiser_size(2), 3);
  EXPECT_EQ(ed::set_organiser_size(255), 0);  // wraps as a byte
}

// A black frame with a lit organiser area.
std::vector<std::uint32_t> frame(std::int32_t w, std::int32_t h, Rect lit) {
  // Black pixels carry 0xFF in their fourth byte, which must not make them count as lit. The loop
  // below checks no bounds, so lit has to lie inside the frame; its right and bottom edges are
  // exclusive.
  std::vector<std::uint32_t> px(std::size_t(w) * std::size_t(h), 0xFF000000u);
  for (std::int32_t y = lit.y; y < lit.y + lit.h; ++y)
    for (std::int32_t x = lit.x; x < lit.x + lit.w; ++x) px[std::size_t(y) * w + x] = 0x00336699u;
  return px;
}

TEST(Edition, OrganiserViewGrowsTheOrganiserWhenTheRestIsBlack) {
  Rect org{100, 50, 800, 600};
  auto px = frame(1200, 900, org);
  // The grown rectangle is centred on the organiser, then moved into the frame. The centre is x
  // 500, y 350, so 960 by 720 starts at 500 - 480 = 20 and 350 - 360 = -10, which becomes 0.
  EXPECT_EQ(ed::organiser_view(true, px, 1200, 900, org, 1), Rect({20, 0, 960, 720}));
  EXPECT_EQ(ed::organiser_view(true, px, 1200, 900, org, 2), org);
  EXPECT_EQ(ed::organiser_view(false, px, 1200, 900, org, 1), std::nullopt);
  EXPECT_EQ(ed::organiser_view(true, px, 1200, 900, org, 0), std::nullopt);
  EXPECT_EQ(ed::organiser_view(true, px, 1200, 900, std::nullopt, 1), std::nullopt);
  EXPECT_EQ(ed::organiser_view(true, px, 1200, 899, org, 1), std::nullopt);  // pixel count
  auto lit = px;
  // This is the frame's last pixel, while the grown rectangle ends at x 980 and y 720. A single
  // step of one colour is enough to count as lit and prevent the growth.
  lit[899 * 1200 + 1199] = 0x00010000u;  // outside the grown rectangle
  EXPECT_EQ(ed::organiser_view(true, lit, 1200, 900, org, 1), std::nullopt);
  lit = px;
  lit[0] = 0xFF000000u;  // the fourth byte does not count
  EXPECT_EQ(ed::organiser_view(true, lit, 1200, 900, org, 1), Rect({20, 0, 960, 720}));
  // Rectangles that do not fit, and a frame too small to grow into.
  for (Rect r : {Rect{-1, 0, 10, 10}, Rect{0, 0, 0, 10}, Rect{1195, 0, 10, 10}, Rect{0, 0, 1200, 900}})
    EXPECT_EQ(ed::organiser_view(true, px, 1200, 900, r, 2), std::nullopt) << r.x << "," << r.w;
  auto small = frame(820, 620, {10, 10, 800, 600});
  EXPECT_EQ(ed::organiser_view(true, small, 820, 620, Rect{10, 10, 800, 600}, 1), Rect({10, 8, 800, 605}));
  auto tight = frame(800, 700, {0, 0, 800, 600});
  EXPECT_EQ(ed::organiser_view(true, tight, 800, 700, Rect{0, 0, 800, 600}, 1), std::nullopt);  // no room to grow
}

TEST(Edition, ScreenOfTheResOption) {
  // The plain edition takes three exact texts, and no option means 800 by 600 without a message.
  // Nothing is trimmed, so a leading blank makes 640 unknown, and 1024x768 is refused although
  // 1024 names the same size. The message quotes the text as typed.
  struct Case {
    std::optional<std::string> text;
    ed::Screen want;
  } cases[] = {
      {std::nullopt, {800, 600, std::nullopt}},
      {"640", {640, 480, std::nullopt}},
      {"800", {800, 600, std::nullopt}},
      {"1024", {1024, 768, std::nullopt}},
      {"1024x768",
       {800, 600, "--res 1024x768: sizes other than 640 / 800 / 1024 need the Vod avarova (--edition fan); using 800x600"}},
      {"1280X720",
       {800, 600, "--res 1280X720: sizes other than 640 / 800 / 1024 need the Vod avarova (--edition fan); using 800x600"}},
      {"huge", {800, 600, "--res huge: unknown size; using 800x600"}},
      {" 640", {800, 600, "--res  640: unknown size; using 800x600"}},
  };
  for (const Case& c : cases) {
    std::optional<std::string_view> t;
    if (c.text) t = *c.text;
    EXPECT_EQ(ed::Edition::screen(false, t), c.want) << c.text.value_or("(none)");
  }
  EXPECT_EQ(ed::Edition::screen(true, "1920x1080"), ed::Screen({1920, 1080, std::nullopt}));
}

TEST(Edition, DesktopChoiceResolvesOnlyInTheExtendedEdition) {
  // The desktop's pixels are divided by its scale: 2560 and 1440 by 2 give 1280x720. The second
  // desktop comes to 500 by 200 and is raised to 640x480. The word is matched in either letter
  // case.
  ed::Desktop d{2560, 1440, 2.0};
  EXPECT_EQ(ed::resolve_desktop(false, "Desktop", d), "Desktop");
  EXPECT_EQ(ed::resolve_desktop(false, std::nullopt, d), std::nullopt);
  EXPECT_EQ(ed::resolve_desktop(true, "DeskTop", d), "1280x720");
  EXPECT_EQ(ed::resolve_desktop(true, "desktop", ed::Desktop{1000, 400, 2.0}), "640x480");
  EXPECT_EQ(ed::resolve_desktop(true, "1024", d), "1024");
}

TEST(Edition, FanScreenCodes) {
  using ed::FanScreen;
  // A code is width * 65536 + height, with the top bit set when the second value is false. Index
  // 0, the desktop, has no fixed size and is coded as 1.
  EXPECT_EQ(FanScreen::code(0, true), 1u);
  EXPECT_EQ(FanScreen::code(7, true), 1920u * 65536u + 1080u);
  EXPECT_EQ(FanScreen::code(7, false), (1920u * 65536u + 1080u) | 0x80000000u);
  // A code that is absent or matches no entry, such as 12345, gives the desktop with true. The top
  // bit is read apart from the size, so 1 with that bit is still the desktop.
  struct Case {
    std::optional<std::uint32_t> code;
    FanScreen want;
  } cases[] = {
      {std::nullopt, {0, true}},
      {FanScreen::code(7, false), {7, false}},
      {FanScreen::code(12, true), {12, true}},
      {1u | 0x80000000u, {0, false}},
      {12345u, {0, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(FanScreen::from_code(c.code), c.want) << c.code.value_or(0);
  EXPECT_EQ(FanScreen::label(0), "Desktop");
  EXPECT_EQ(FanScreen::res(0), "desktop");
  EXPECT_EQ(FanScreen::res(99), "3840x2160");
}

TEST(Edition, UiScaleChoiceCycles) {
  using ed::UiScale;
  // Stepping runs from automatic through 1, 2 and 3 and back. Scale 4 is valid and can come from
  // its code, but stepping does not arrive at it; it leads on to 1.
  EXPECT_EQ(UiScale::automatic().next(), UiScale::of(1));
  EXPECT_EQ(UiScale::of(1).next(), UiScale::of(2));
  EXPECT_EQ(UiScale::of(2).next(), UiScale::of(3));
  EXPECT_EQ(UiScale::of(3).next(), UiScale::automatic());
  EXPECT_EQ(UiScale::of(4).next(), UiScale::of(1));
  EXPECT_EQ(UiScale::automatic().label(), "UI Scale Auto");
  EXPECT_EQ(UiScale::of(4).label(), "UI Scale 4x");
  EXPECT_EQ(UiScale::from_code(4), UiScale::of(4));
  EXPECT_EQ(UiScale::from_code(5), UiScale::automatic());
  EXPECT_EQ(UiScale::from_code(std::nullopt), UiScale::automatic());
  EXPECT_EQ(UiScale::automatic().code(), 0u);
}

TEST(Edition, RuleSwitchesAreOffWithoutTheExtendedEdition) {
  std::vector<std::string> plain = {"tolvane"};
  std::vector<std::string> no = {"tolvane", "--no-lawyer-multi"};
  // The plain edition ignores the configuration. In the extended one lawyer_multi is on unless
  // switched off. Quotes, blanks, letter case and a trailing comment do not change a value, and
  // the first line of a repeated key wins, so true followed by false is true.
  EXPECT_FALSE(ed::lawyer_multi_on(false, plain, "lawyer_multi = true"));
  EXPECT_TRUE(ed::lawyer_multi_on(true, plain, std::nullopt));
  EXPECT_FALSE(ed::lawyer_multi_on(true, no, std::nullopt));
  EXPECT_FALSE(ed::collect_taken_on(true, plain, "collect_taken = \" FALSE \"\n"));
  EXPECT_FALSE(ed::gang_difficulty_on(true, plain, "gang_difficulty = false  # later\n"));
  EXPECT_TRUE(ed::gang_difficulty_on(true, plain, "gang_difficulty = true\ngang_difficulty = false\n"));
  EXPECT_EQ(ed::street_zoom(false, plain, "street_zoom = 8", 9u), std::pair(true, 4));
  EXPECT_EQ(ed::organiser_size(false, plain, "organiser_size = 2", 2u), 0);
}

// Start-up values whatever the configuration, the command line and the
// registry hold.
TEST(Edition, ApplyEditionRunsThePlayedGamesSizesAndRules) {
  KeepEdition keep;
  game_fx::Registry reg;
  reg.dword("ZR_STREET_ZOOM", 9).dword("ZR_STREET_ZOOM_F9", 20).dword("ZR_ORGANISER_SIZE", 2).write();
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  std::vector<std::string> args = {"tolvane", "--street-zoom", "9", "--organiser-size", "2"};
  std::string config = "collect_taken = true\nlawyer_multi = true\ngang_difficulty = true\n";
  // These start unlike the values expected below, so the checks cannot pass on leftovers or
  // defaults.
  ed::STREET_ZOOM_F9.store(8);
  ed::COLLECT_TAKEN.store(true);
  ed::RUNNING_FAN.store(true);
  ed::set_rules({.gang_difficulty = true, .lawyer_multi = true, .merger_answer = 1});
  auto filter = platform::win32::display_settings();
  filter.filter_allowed = true;
  platform::win32::set_display_settings(filter);

  // The zoom of 9 from the option and the registry gives way to 4 quarters, or 1x. The F9 zoom
  // does come from the registry, clamped from 20 to 12. The two edition rules are switched off,
  // but merger_answer keeps its 1.
  EXPECT_EQ(game::shell::apply_edition(args, config, false), std::pair(true, 4));
  EXPECT_EQ(ed::STREET_ZOOM_F9.load(), 12);
  EXPECT_EQ(ed::ORGANISER_SIZE.load(), 1u);
  EXPECT_EQ(ed::organiser_size_now(), 0);
  EXPECT_FALSE(ed::collect_taken());
  EXPECT_FALSE(ed::RUNNING_FAN.load());
  EXPECT_EQ(ed::rules(), (sim::world::Rules{.gang_difficulty = false, .lawyer_multi = false, .merger_answer = 1}));
  EXPECT_FALSE(platform::win32::display_settings().filter_allowed);
}

// The recruit terms the configuration sets, the first line of each key; a
// value that is no whole number from -9999 to 9999 is not taken, and warned
// of. The start-up puts them in the rules.
TEST(Edition, RecruitTermsFromTheConfiguration) {
  using Term = std::optional<std::int32_t>;
  struct Case {
    std::optional<std::string_view> config;
    // The hood key fills t0, the average key t1 and the best key t2. Empty means absent or
    // refused, which stays distinct from a term of 0.
    Term t0, t1, t2;
    std::size_t warnings;
  };
  const Case cases[] = {
      {std::nullopt, {}, {}, {}, 0},
      {"recruit_hood_term = 300\nrecruit_average_term = \"-4\"  # quoted\nrecruit_best_term = +9999\n", 300, -4, 9999, 0},
      {"recruit_best_term = 60\nrecruit_best_term = 70\n", {}, {}, 60, 0},
      {"recruit_hood_term = 10000\nrecruit_average_term = 3.5\nrecruit_best_term =\n", {}, {}, {}, 3},
  };
  for (const auto& c : cases) {
    const auto got = ed::recruit_settings(c.config);
    const std::string tag(c.config.value_or("none"));
    EXPECT_EQ(got.t0, c.t0) << tag;
    EXPECT_EQ(got.t1, c.t1) << tag;
    EXPECT_EQ(got.t2, c.t2) << tag;
    EXPECT_EQ(got.warnings.size(), c.warnings) << tag;
  }
  EXPECT_EQ(ed::recruit_settings("recruit_hood_term = 10000").warnings,
            std::vector<std::string>{
                "warning: recruit_hood_term = 10000: not a whole number from -9999 to 9999; the city's term is used"});
  KeepEdition keep;
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  const std::vector<std::string> args = {"tolvane"};
  (void)game::shell::apply_edition(args, "recruit_average_term = 12\n", true);
  EXPECT_EQ(ed::rules().recruit_t0, std::nullopt);
  EXPECT_EQ(ed::rules().recruit_t1, 12);
  EXPECT_EQ(ed::rules().recruit_t2, std::nullopt);
}

TEST(Edition, F9ZoomFromTheRegistryOnlyWhenNotHeadlessAndFiveOrMore) {
  KeepEdition keep;
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  std::vector<std::string> args = {"tolvane"};
  {
    game_fx::Registry reg;
    reg.dword("ZR_STREET_ZOOM_F9", 4).write();
    ed::STREET_ZOOM_F9.store(7);
    game::shell::apply_edition(args, std::nullopt, false);
    EXPECT_EQ(ed::STREET_ZOOM_F9.load(), 7);
  }
  {
    game_fx::Registry reg;
    reg.dword("ZR_STREET_ZOOM_F9", 6).write();
    // The 7 left by the block above must survive this call. Just the last argument differs in the
    // next one, which shows that the headless run is what skips the registry's 6.
    game::shell::apply_edition(args, std::nullopt, true);
    EXPECT_EQ(ed::STREET_ZOOM_F9.load(), 7);
    game::shell::apply_edition(args, std::nullopt, false);
    EXPECT_EQ(ed::STREET_ZOOM_F9.load(), 6);
  }
}

}  // namespace
