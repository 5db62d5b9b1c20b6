#pragma once
// The layout of a saved game being read or written: how many gangs it holds,
// how wide its per-gang arrays and map positions are, and its record format.
#include <cstddef>
#include <cstdint>

namespace formats::save {

// The record format: a saved game's, or a scenario's (shorter records).
enum class Format : std::uint8_t { Save = 0, Scenario = 1 };

// The record format of a save's layout flag (false: the scenario layout).
constexpr Format format_for(bool save_layout) { return save_layout ? Format::Save : Format::Scenario; }

// Width of the per-gang arrays for a gang count: 4 up to 4 gangs, else 8.
constexpr std::size_t width_for_gangs(std::size_t n) { return n <= 4 ? 4 : 8; }

struct Layout {
  std::size_t gang_slots = 4;  // gangs of the save (2..8)
  std::size_t gang_width = 4;  // width of per-gang arrays: 4 or 8
  bool wide = false;           // 16-bit map positions
  Format format = Format::Save;

  // The layout of n gangs: the array width follows from n.
  static constexpr Layout of(std::size_t gangs, bool wide, Format f = Format::Save) {
    return Layout{gangs, width_for_gangs(gangs), wide, f};
  }
  constexpr bool scenario() const { return format == Format::Scenario; }
  // Per-gang columns stored: the array width, at most 8.
  constexpr std::size_t columns() const { return gang_width < 8 ? gang_width : 8; }
  constexpr Layout with(Format f) const {
    Layout l = *this;
    l.format = f;
    return l;
  }
  bool operator==(const Layout&) const = default;
};

}  // namespace formats::save
