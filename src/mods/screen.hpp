#pragma once
// The manager screen: a modal panel listing the built-in mods with their
// state and settings. F12 opens it; Up and Down choose a row, Space or
// Return switches the chosen mod on or off, Left and Right step the chosen
// setting, and Escape or F12 closes it (the profile is then written).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/gfx/frame.hpp"
#include "mods/profiles.hpp"

namespace game::gfx {
struct Art;
}

namespace mods::screen {

inline constexpr std::uint32_t KEY = 0x7B;  // F12

// A mod's line and, below it, one line per setting it reads.
struct Row {
  std::size_t mod = 0;
  std::optional<std::size_t> setting;
  bool operator==(const Row&) const = default;
};

// What the screen shows of one mod.
struct Line {
  const profiles::State* state = nullptr;
  std::string_view title;
  std::string_view mark;               // "" on, "off", "failed"
  std::span<const Setting> settings;   // empty for a mod not made
};

// What a key or click did.
enum class Result : std::uint8_t { none, toggle, setting, closed };

class Screen {
 public:
  bool shown() const { return shown_; }
  void open();
  void close() { shown_ = false; }
  std::size_t cursor() const { return cursor_; }
  // The rows of these mods, top to bottom.
  static std::vector<Row> rows(std::span<const Line> lines);
  // A key while shown; the chosen row is `row()` afterwards.
  Result key(std::uint32_t key, std::span<const Line> lines);
  // A click while shown, in frame pixels.
  Result click(std::int32_t x, std::int32_t y, std::int32_t frame_w, std::int32_t frame_h,
               std::span<const Line> lines);
  std::optional<Row> row(std::span<const Line> lines) const;
  // The value a setting takes after a step left (-1) or right (+1).
  static std::string step(const Setting& s, std::string_view value, std::int32_t d);
  game::gfx::Rect place(std::int32_t frame_w, std::int32_t frame_h, std::size_t rows) const;
  void draw(game::gfx::Frame& frame, const game::gfx::Art* art, std::span<const Line> lines) const;

 private:
  bool shown_ = false;
  std::size_t cursor_ = 0;
};

}  // namespace mods::screen
