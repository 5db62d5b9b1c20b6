#pragma once
// Chunk 24 (the version text) and chunk 25 (the settings block) of a saved game.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/cur.hpp"
#include "formats/error.hpp"

namespace formats::save::header {

struct Version {
  std::string text;               // up to the first zero byte, UTF-8 (lossy)
  std::vector<std::uint8_t> raw;  // every stored byte

  bool operator==(const Version&) const = default;
};

// The ten values of the game's set-up, then two optional
// blocks (an empty block is distinct from an absent one).
struct Settings {
  std::uint32_t objective = 0;  // 0 none; the short game by 1 territory, 2 wealth, 3 power
  std::uint32_t territory_goal = 0;
  std::uint32_t v_08 = 0;  // the wealth goal; also one byte per gang slot g & 3
  std::uint32_t power_goal = 0;  // weeks
  std::uint32_t screen_width = 0;
  std::uint32_t economy_opponents = 0;  // the economy in the low byte, the opponents in the second
  std::uint32_t start_cash = 0;
  std::uint32_t hoods = 0;
  std::uint32_t businesses = 0;
  std::uint32_t setup_extra = 0;
  std::optional<std::vector<std::uint8_t>> blob_a;
  std::optional<std::vector<std::uint8_t>> blob_b;

  bool operator==(const Settings&) const = default;
};

// Record layout chosen by the version text: "V1.0b1..." is a scenario.
struct Layout {
  enum Value : std::uint8_t { Scenario, Save };
  Value value = Save;

  constexpr Layout(Value v = Save) : value(v) {}
  static Layout from_version(std::string_view text);
  bool operator==(const Layout&) const = default;
};

Result<Version> parse_version(std::span<const std::uint8_t> bytes);
Result<Settings> parse_settings(std::span<const std::uint8_t> bytes);

// Presence byte, and when it is not 0 a u32 length and that many bytes.
Result<std::optional<std::vector<std::uint8_t>>> optional_blob(cur::Cur& c);

}  // namespace formats::save::header

namespace formats::save::write_chunks {

// Chunk 24: the length of raw, then raw.
std::vector<std::uint8_t> version(const header::Version& v);
// Chunk 25: the ten values, then each block (presence written as 0 or 1).
std::vector<std::uint8_t> settings(const header::Settings& s);

}  // namespace formats::save::write_chunks
