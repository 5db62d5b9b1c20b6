#pragma once
// How the game frame is presented: scale mode, sampling, pixel-art filter
// choice and full screen.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::display {

// Codes are those stored with the settings.
enum class ScaleMode : std::uint8_t { Integer = 0, Fit = 1, Stretch = 2 };

namespace scale_mode {
std::optional<ScaleMode> from_code(std::uint32_t code);
std::optional<ScaleMode> parse(std::string_view text);
}  // namespace scale_mode

enum class Sampling : std::uint8_t { Sharp = 0, Smooth = 1, Linear = 2, PixelArt = 3 };

namespace sampling {
std::optional<Sampling> parse(std::string_view text);
// The variant name ("Sharp", "Smooth", "Linear", "PixelArt").
std::string_view debug(Sampling s);
}  // namespace sampling

// Buttons (bit 0 left, bit 1 right) whose press landed off the image.
struct ButtonGate {
  std::uint8_t bits = 0;
  bool operator==(const ButtonGate&) const = default;
};

struct Settings {
  bool smooth = true;
  bool linear = false;
  bool fullscreen = true;
  bool filter_allowed = false;
  ScaleMode mode = ScaleMode::Fit;
  std::uint8_t filter = 2;  // 0 off, 1 on, 2 not chosen

  bool operator==(const Settings&) const = default;

  using Lookup = std::function<std::optional<std::uint32_t>(std::string_view name)>;
  static Settings from_stored(const Lookup& lookup);
  // The stored image: (value name, value) pairs in write order.
  std::vector<std::pair<std::string, std::uint32_t>> values() const;
  static Settings with_args(Settings settings, std::span<const std::string> args);
  void next_sampling();
  // Applies one sampling choice as the option words do.
  void choose(Sampling s);
  // The sampling every presentation path uses.
  Sampling effective() const;
};

}  // namespace platform::display
