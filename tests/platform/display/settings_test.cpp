/*
 * Follows display settings through their three sources: stored numbers, command-line words and the
 * sampling cycle. from_stored and with_args each return a Settings, values turns one back into
 * name and number pairs to store, and effective reduces smooth, linear, filter and filter_allowed
 * to the one Sampling in use. Stored and typed input may be out of range or unknown, so the tests
 * also fix what each bad value falls back to.
 */
#include "platform/display/settings.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace platform::display;

// Stands in for the real store with a map. A missing name yields nullopt rather than 0, since 0 is
// a valid stored value, such as Integer for the mode.
Settings from(std::map<std::string, std::uint32_t> stored) {
  return Settings::from_stored([&](std::string_view name) -> std::optional<std::uint32_t> {
    auto it = stored.find(std::string(name));
    if (it == stored.end()) return std::nullopt;
    return it->second;
  });
}

Settings args(Settings s, std::vector<std::string> a) { return Settings::with_args(s, a); }

TEST(DisplaySettings, StoredValues) {
  Settings none = from({});
  EXPECT_EQ(none, Settings{});
  EXPECT_TRUE(none.smooth && !none.linear && none.fullscreen && !none.filter_allowed);
  EXPECT_EQ(none.mode, ScaleMode::Fit);
  EXPECT_EQ(none.filter, 2);

  Settings s = from({{"ZR_DISPLAY_MODE", 7}, {"ZR_DISPLAY_LINEAR", 1}, {"ZR_DISPLAY_SMOOTH", 0},
                     {"ZR_FULLSCREEN_V2", 0}, {"ZR_DISPLAY_FILTER", 5}});
  EXPECT_EQ(s.mode, ScaleMode::Fit);
  EXPECT_TRUE(s.linear);
  EXPECT_FALSE(s.smooth);
  EXPECT_EQ(s.filter, 1);
  using V = std::vector<std::pair<std::string, std::uint32_t>>;
  // Writing back normalises: the unknown mode 7 is saved as 1 (Fit), and linear is saved as 0
  // because smooth is off, although s.linear is still true. The filter is left out while it is not
  // allowed.
  EXPECT_EQ(s.values(), (V{{"ZR_DISPLAY_MODE", 1}, {"ZR_DISPLAY_SMOOTH", 0}, {"ZR_DISPLAY_LINEAR", 0},
                           {"ZR_FULLSCREEN_V2", 0}}));
  s.filter_allowed = true;
  EXPECT_EQ(s.values().back(), (std::pair<std::string, std::uint32_t>{"ZR_DISPLAY_FILTER", 1}));
  s.filter = 2;
  // 2 means that no filter was ever chosen, so even when allowed it is not written.
  EXPECT_EQ(s.values().size(), 4u);
  EXPECT_EQ(from({{"ZR_DISPLAY_MODE", 0}}).mode, ScaleMode::Integer);
  EXPECT_EQ(from({{"ZR_DISPLAY_MODE", 2}}).mode, ScaleMode::Stretch);
}

TEST(DisplaySettings, WordTables) {
  EXPECT_EQ(scale_mode::parse("  Stretch \t"), ScaleMode::Stretch);
  EXPECT_EQ(scale_mode::parse("4:3"), ScaleMode::Fit);
  EXPECT_EQ(scale_mode::parse("WHOLE"), ScaleMode::Integer);
  EXPECT_EQ(scale_mode::parse(""), std::nullopt);
  EXPECT_EQ(scale_mode::parse("\"fit\""), std::nullopt);  // no quote trimming here
  EXPECT_EQ(sampling::parse(" \"Pixel_Art\" "), Sampling::PixelArt);
  // Spaces are trimmed both outside and inside the quotes. scale_mode::parse above does not strip
  // quotes at all.
  EXPECT_EQ(sampling::parse("\" off \""), Sampling::Sharp);
  EXPECT_EQ(sampling::parse("Interpolation"), Sampling::Linear);
  // Note that "bilinear" selects Smooth, not Linear.
  EXPECT_EQ(sampling::parse("bilinear"), Sampling::Smooth);
  EXPECT_EQ(sampling::parse("pixel art"), std::nullopt);
  EXPECT_EQ(sampling::debug(Sampling::PixelArt), "PixelArt");
}

TEST(DisplaySettings, CommandLine) {
  Settings base;
  EXPECT_EQ(args(base, {"--display= Stretch "}).mode, ScaleMode::Stretch);
  EXPECT_EQ(args(base, {"--display", "integer", "--display=fit"}).mode, ScaleMode::Fit);
  {
    // Capture has to start before the call, because with_args reports a bad value on stderr and
    // then carries on with the setting unchanged.
    testing::internal::CaptureStderr();
    Settings s = args(base, {"--display", "huge"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "--display huge: expected integer, fit or stretch\n");
    EXPECT_EQ(s.mode, ScaleMode::Fit);
  }
  {
    testing::internal::CaptureStderr();
    Settings s = args(base, {"--display-filter=blur"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "--display-filter blur: expected pixel-art, sharp, smooth or linear\n");
    EXPECT_EQ(s, base);
  }
  Settings pa = args(base, {"--display-filter", "\"Pixel_Art\""});
  EXPECT_EQ(pa.filter, 1);
  EXPECT_EQ(pa.effective(), Sampling::Smooth);  // not offered
  EXPECT_EQ(pa.values().size(), 4u);
  Settings l = args(base, {"--sharp", "--display-filter", "linear"});
  // Linear counts as a kind of smoothing, so choosing it turns smooth back on after --sharp.
  EXPECT_TRUE(l.smooth && l.linear);
  EXPECT_EQ(l.filter, 0);
  // A consumed value is not an option; a trailing option without value is ignored.
  Settings w = args(base, {"--display", "--windowed", "--display-filter"});
  EXPECT_TRUE(w.fullscreen);
  EXPECT_FALSE(args(base, {"--fullscreen", "--windowed", "--DISPLAY=int"}).fullscreen);
  // Option names are case-sensitive, unlike their values, so this argument is ignored and the
  // default Fit stays.
  EXPECT_EQ(args(base, {"--DISPLAY=int"}).mode, ScaleMode::Fit);
  Settings off = args(base, {"--sharp"});
  EXPECT_EQ(off.effective(), Sampling::Sharp);
  off.filter_allowed = true;
  EXPECT_EQ(args(off, {"--display-filter=xbr"}).effective(), Sampling::PixelArt);
  EXPECT_TRUE(args(off, {"--display-filter=xbr"}).filter_allowed);
}

TEST(DisplaySettings, SamplingCycle) {
  for (bool offered : {true, false}) {
    // --sharp also settles the filter. Were it still 2, the offered case would start at PixelArt
    // and its first step would give Sharp instead of Smooth.
    Settings s = Settings::with_args(Settings{}, std::vector<std::string>{"--sharp"});
    s.filter_allowed = offered;
    std::vector<Sampling> seen;
    for (int i = 0; i < 3; ++i) {
      s.next_sampling();
      seen.push_back(s.effective());
    }
    if (offered) {
      EXPECT_EQ(seen, (std::vector{Sampling::Smooth, Sampling::PixelArt, Sampling::Sharp}));
    } else {
      EXPECT_EQ(seen, (std::vector{Sampling::Smooth, Sampling::Linear, Sampling::Sharp}));
    }
  }
  // A filter never chosen (2) shows as pixel art when offered; the next step is sharp.
  Settings s;
  s.filter_allowed = true;
  EXPECT_EQ(s.effective(), Sampling::PixelArt);
  s.next_sampling();
  EXPECT_EQ(s.effective(), Sampling::Sharp);
}

}  // namespace
