#pragma once
// Edition switches: the street zoom, the organiser's size, the collect-taken
// rule, the screen choices and the interface-scale choice of the main menu.
// At launch the program runs the played game's own sizes and rules; the
// queries take the extended-edition flag, which is off there.
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/shell/options.hpp"
#include "platform/display/layout.hpp"
#include "sim/world/rules.hpp"

namespace game::shell::edition {

// Street zoom in quarter steps (4 = 1x), 1 to 12.
inline std::atomic<std::uint32_t> STREET_ZOOM{4};
// The zoom that F9 toggles to.
inline std::atomic<std::int32_t> STREET_ZOOM_F9{8};
// Organiser size code plus one: 1 original, 2 enlarged up to 1.25x, 3 fill.
inline std::atomic<std::uint32_t> ORGANISER_SIZE{2};
inline std::atomic<bool> COLLECT_TAKEN{false};
// The running game uses the extension block.
inline std::atomic<bool> RUNNING_FAN{false};

// Organiser size codes.
enum class OrganiserSize : std::uint8_t { Original = 0, Enlarged = 1, Fill = 2 };

// Stores the zoom clamped to 1..12 and returns it.
std::uint32_t set_street_zoom(std::int64_t quarter_steps);
std::uint32_t street_zoom_now();
// 4 gives "1x", 5 "1.25x", 6 "1.5x", 10 "2.5x".
std::string street_zoom_name(std::int64_t quarter_steps);
// 1 gives 0, 3 gives 2, anything else 1.
std::uint8_t organiser_size_now();
// Stores code plus one (as a byte) and returns it.
std::uint8_t set_organiser_size(std::uint8_t code);
bool collect_taken();
void set_collect_taken(bool on);
// The run's rule switches, stored at launch before a world is made; each
// world the session makes takes a copy, and the simulation reads only that.
sim::world::Rules rules();
void set_rules(const sim::world::Rules& rules);
void set_merger_answer(std::uint8_t answer);

// The part of the frame to show magnified: the organiser's rectangle, grown
// up to 1.25 times with size code 1, when every pixel outside it is black.
std::optional<platform::display::Rect> organiser_view(bool enabled, std::span<const std::uint32_t> pixels,
                                                      std::int32_t w, std::int32_t h,
                                                      std::optional<platform::display::Rect> organiser,
                                                      std::uint8_t size_code);

// A zoom in quarter steps written as a decimal number of at least 1.
std::optional<std::int32_t> street_zoom_value(std::string_view text);
// (given, zoom). Without the extended edition always (true, 4); with it
// "--street-zoom", then the configuration's street_zoom, then the stored
// value, each clamped to 1..12.
std::pair<bool, std::int32_t> street_zoom(bool fan, Args args, std::optional<std::string_view> config,
                                          std::optional<std::uint32_t> stored);
// The organiser size code. Without the extended edition 0; with it
// "--organiser-size", then the configuration's organiser_size, then the
// stored value, each 0 to 2.
std::uint8_t organiser_size(bool fan, Args args, std::optional<std::string_view> config,
                            std::optional<std::uint32_t> stored);
// Rule switches: off without the extended edition or when the first
// configuration line of their key says false; with it off through their
// "--no-..." option and on otherwise.
bool gang_difficulty_on(bool fan, Args args, std::optional<std::string_view> config);
bool collect_taken_on(bool fan, Args args, std::optional<std::string_view> config);
bool lawyer_multi_on(bool fan, Args args, std::optional<std::string_view> config);

// The recruit terms the configuration sets: the first line of each key
// (recruit_hood_term, recruit_average_term, recruit_best_term), a whole
// number from -9999 to 9999; a term not set stays empty, and a value that
// is not such a number leaves it empty with a warning.
struct RecruitSettings {
  std::optional<std::int32_t> t0, t1, t2;
  std::vector<std::string> warnings;
};
RecruitSettings recruit_settings(std::optional<std::string_view> config);

// The desktop as the extended edition's "desktop" screen choice sees it.
struct Desktop {
  std::int32_t w = 0;
  std::int32_t h = 0;
  double scale = 1.0;
};
// Without the extended edition the text unchanged. With it the word
// desktop (any case) becomes the desktop's size divided by its scale,
// 640x480 to 7680x4320, as "WxH"; without a known desktop it stays.
std::optional<std::string> resolve_desktop(bool fan, std::optional<std::string_view> text,
                                           std::optional<Desktop> desktop = std::nullopt);

struct Screen {
  std::int32_t w = 800;
  std::int32_t h = 600;
  std::optional<std::string> note;
  bool operator==(const Screen&) const = default;
};

struct Edition {
  // The screen of a "--res" text: "640", "800" (also no text) and "1024";
  // any other text gives 800 by 600 with a note. The extended edition also
  // takes "WxH", clamped to 640x480..7680x4320.
  static Screen screen(bool fan, std::optional<std::string_view> text);
};

// The screen choices of the main menu.
struct FanScreen {
  std::uint8_t index = 0;  // 0..12; above 12 counts as 12
  bool flag = true;

  static constexpr std::uint8_t COUNT = 13;
  static std::string_view label(std::uint8_t index);
  static std::string_view res(std::uint8_t index);
  // Width * 65536 + height (1 for the desktop), bit 31 when the flag is off.
  static std::uint32_t code(std::uint8_t index, bool flag);
  static FanScreen from_code(std::optional<std::uint32_t> code);
  bool operator==(const FanScreen&) const = default;
};

// The interface scale choice of the main menu: automatic or 1x to 4x.
struct UiScale {
  bool fixed = false;
  std::uint8_t factor = 0;

  static UiScale automatic() { return {}; }
  static UiScale of(std::uint8_t factor) { return {true, factor}; }
  // Automatic, 1x, 2x, 3x, automatic; any other fixed factor goes to 1x.
  UiScale next() const;
  std::string label() const;
  // 0 for automatic, else the factor.
  std::uint32_t code() const;
  // 1 to 4 gives that factor; anything else, or no value, automatic.
  static UiScale from_code(std::optional<std::uint32_t> code);
  bool operator==(const UiScale&) const = default;
};

}  // namespace game::shell::edition

namespace game::shell {

// The live presentation settings without the pixel-filter offer.
void clear_filter_offer();

// Fixes the edition switches and the fault catalogue before a session is
// made; returns the street zoom (given, quarter steps).
std::pair<bool, std::int32_t> apply_edition(Args args, std::optional<std::string_view> config, bool headless);

}  // namespace game::shell
