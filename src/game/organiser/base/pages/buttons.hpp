#pragma once
// The buttons of the newspaper, graphs, maps and options pages, and the
// options page's panels.
#include <cstdint>

namespace game::organiser::pages {

// The open panel of the options page.
enum class OptPanel : std::uint8_t { None, Save, Load, Quit, Volume, Cd, Info };

// A page button: the kind and, where the kind carries one, its value
// (a section, a step, a category, a switch, a slot, a knob, a track).
struct PgBtn {
  enum class Kind : std::uint8_t {
    Section,
    Article,
    GraphCat,
    GraphBar,
    GraphAll,
    MapOverlay,
    MapTool,
    MapClick,
    ClosePage,
    OptPanel,
    Slot,
    Accept,
    Reject,
    QuitGame,
    NewCity,
    Restart,
    Knob,
    Mute,
    TestSfx,
    CdMode,
    CdAmbient,
    CdTrack,
  };
  Kind kind = Kind::Section;
  std::int64_t value = 0;

  static PgBtn panel(OptPanel p) { return {Kind::OptPanel, static_cast<std::int64_t>(p)}; }
  static PgBtn slot(std::size_t i) { return {Kind::Slot, static_cast<std::int64_t>(i)}; }
  bool operator==(const PgBtn&) const = default;
};

}  // namespace game::organiser::pages
