#pragma once
// What the mods see of the game: one read-only picture per frame, built by
// the glue for the active mods only. Plain values, no pointers into the
// session, so a mod cannot reach the world through it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game::shell::mods_glue {

// The view the player looks at.
enum class View : std::uint8_t { none, street, plan, rooftop, organiser };

// A rectangle in map tiles (x, y its top-left tile; w, h in tiles).
struct TileRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  bool operator==(const TileRect&) const = default;
};

// One of a person's control buttons as the floating window shows it.
struct Control {
  std::string name;
  bool enabled = false;  // it can be pressed now
  bool lit = false;      // its state is on
  bool operator==(const Control&) const = default;
};

// A named figure: an ability of a person, a line of the week's money.
struct Figure {
  std::string name;
  std::int64_t value = 0;
  bool operator==(const Figure&) const = default;
};

// The person the HUD follows.
struct Person {
  std::uint32_t id = 0;  // object id
  std::string name;
  std::string status;  // the status word of the floating window
  std::int32_t x = 0, y = 0;  // tile
  std::vector<Control> controls;
  std::vector<Figure> abilities;
  bool operator==(const Person&) const = default;
};

// The building the HUD shows: its name and the lines of its window.
struct Building {
  std::int32_t x = 0, y = 0;  // the tile clicked
  std::string name;
  std::vector<std::string> lines;
  bool operator==(const Building&) const = default;
};

// One drawable of the street view inside the view's rectangle.
struct Drawable {
  std::uint32_t id = 0;     // object id, 0 for effects
  std::uint8_t kind = 0;    // the street view's record kind
  std::int32_t x = 0, y = 0;  // tile
  std::int32_t gang = -1;   // owning gang, -1 for none
  bool operator==(const Drawable&) const = default;
};

// One line of the player's message log, newest first in the snapshot.
struct LogLine {
  std::string text;
  std::optional<std::pair<std::int32_t, std::int32_t>> place;  // tile it is about
  bool operator==(const LogLine&) const = default;
};

struct Snapshot {
  View view = View::none;
  TileRect rect;          // the tiles the view shows
  std::int32_t zoom = 0;  // the street's zoom, 0 off the street
  // The city: its size in blocks, the side of a block in tiles, and per
  // block, row by row, the colour of the gang that holds it (0 no gang; 1
  // blue, 2 red, 3 green, 4 gold, 5 purple, 6 cyan).
  std::int32_t map_w = 0, map_h = 0;
  std::int32_t block_side = 5;
  std::vector<std::uint8_t> blocks;
  // The player's gang.
  std::int32_t gang = -1;
  std::int64_t cash = 0;
  std::int32_t week = 0;  // the week being played, from 1, as the game names it
  std::vector<Figure> week_figures;
  std::optional<Person> focus;
  std::optional<Building> building;  // shown when no person is
  std::vector<Drawable> drawables;
  std::vector<LogLine> log;
  std::int32_t weapons = 0;  // the rows of the weapon table
  bool operator==(const Snapshot&) const = default;
};

}  // namespace game::shell::mods_glue
