#pragma once
// The building window: one building of the city with its name, owner and
// coloured text, and the commands the player may give for it. It shows only
// what the building model computes for the tile, and each command is one
// call into the simulation.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/portrait.hpp"
#include "game/ui/windrag.hpp"
#include "sim/economy/building_window/pieces.hpp"
#include "sim/economy/building_window/view.hpp"
#include "sim/world/object.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx
namespace sim::world {
struct World;
}

namespace game::windows::building_win {

enum class Btn : std::uint8_t { Open, Works, ShutDown, Sell, Yes, No, Sack, Run, Wage, Plus, Minus };
inline constexpr std::uint8_t NONE = 255;

enum Mode : std::uint8_t { VIEW = 0, ASK_SHUT = 1, ASK_SELL = 2, WAGE = 3, ASK_SACK = 4 };

// The highest wage the world can hold.
inline constexpr std::int32_t WAGE_MAX = 32767, WAGE_MIN = -32768;

struct Box {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  bool contains(std::int32_t px, std::int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool operator==(const Box&) const = default;
};
struct Button {
  Box r;
  Btn action{};
  bool operator==(const Button&) const = default;
};
struct Tip {
  Box r;
  std::uint16_t id = 0;
  std::int32_t ax = 0, ay = 0;
  bool operator==(const Tip&) const = default;
};
struct Shape {
  Box r;
  std::vector<std::uint8_t> mask;  // one byte per pixel, row by row
  bool operator==(const Shape&) const = default;
};

// What the window reads of the building model for the player's gang.
struct View {
  sim::economy::building_window::BuildingView model;
  std::optional<sim::world::object::ObjId> manager;  // the controller link's object
  bool paid = false;                                // the manager is a person on a wage
  std::int16_t wage = 0;
  std::uint8_t shut_down = 2;  // 2: not the player's
  std::uint8_t sell = 0, open = 2, works = 2;
  std::uint32_t price = 0;
  std::int16_t x = 0, y = 0;
  bool controls = false, personnel = false, headquarters = false, takeover = false;
  std::uint8_t special = 255;
  std::uint8_t rating = 0;
  bool operator==(const View&) const = default;
};

// The player's gang slot, capped at the last gang slot.
std::uint32_t player_of(const sim::world::World& world);
std::optional<View> read_view(sim::world::World& world, std::int32_t x, std::int32_t y, std::uint32_t player);

// The fault-catalogue switches the window follows.
struct Fixes {
  bool gu19 = false, gu20 = false;
  // From the process-wide fault set.
  static Fixes global();
};

struct Coloured {
  std::string text;
  std::vector<std::uint8_t> colours;  // one per character
};

struct BuildingWin {
  std::optional<View> view;
  std::string title;
  std::vector<Button> buttons;
  std::vector<Tip> tips;
  std::vector<ui::windrag::Place> avoid;
  std::vector<Shape> shapes;
  std::optional<sim::world::object::ObjId> sacked;
  std::uint64_t repeat_at = 0;
  bool repeat_armed = true, repeat_first = true;
  ui::portrait::Cache portraits;  // the faces this window has composed
  Box win_rect, close_rect;
  ui::windrag::Borders borders;
  std::int32_t strip_w = 96, strip_h = 24;
  bool placed = false;
  ui::windrag::Geom geom;  // the place with its drag bounds
  std::int32_t wage = 0;
  std::uint16_t tile_x = 0, tile_y = 0;
  std::uint8_t plus_state = 0, minus_state = 0;
  bool wage_changed = false;
  bool small_portraits = false;
  bool close_requested = false;
  bool user_sized = false;
  bool gu19 = false, gu20 = false;
  std::uint8_t mode = VIEW;
  std::uint8_t pressed = NONE;
  bool in_organiser = false;
  // The start-up switch that makes the personnel row live outside the organiser.
  bool show_buttons = false;

  // None when the tile lies off the map.
  static std::optional<BuildingWin> open(sim::world::World& world, std::int32_t x, std::int32_t y,
                                         Fixes fixes = Fixes::global());
  void refresh(sim::world::World& world);

  std::pair<std::string, std::uint8_t> header(const sim::world::World& world) const;
  std::string header_text(const sim::world::World& world) const;
  sim::economy::building_window::text::Fields fields(const sim::world::World& world) const;
  Coloured body_coloured(const sim::world::World& world) const;
  // Alignment marks as spaces.
  std::string body_text(const sim::world::World& world) const;
  std::array<std::uint8_t, 7> states() const;

  void draw(gfx::Frame& frame, const gfx::Art& art, const sim::world::World& world);
  std::optional<std::uint32_t> zone(std::int32_t px, std::int32_t py) const;
  bool click(sim::world::World& world, std::int32_t px, std::int32_t py, std::uint64_t now);
  void held(std::int32_t px, std::int32_t py, std::uint64_t now);
  void release_at(sim::world::World& world, std::int32_t px, std::int32_t py);
  void act(sim::world::World& world, Btn action, std::uint64_t now);
  // One step of the wage buttons; NONE (or any other action) steps nothing.
  std::uint64_t pay_update(std::uint8_t action, std::uint64_t now);
  std::optional<std::int32_t> help(std::int32_t px, std::int32_t py) const;
  std::optional<Tip> tooltip(std::int32_t px, std::int32_t py) const;
  std::pair<std::int32_t, std::int32_t> tile() const;
  ui::windrag::Place place() const { return geom.place(); }

 private:
  std::optional<Btn> button_at(std::int32_t px, std::int32_t py) const;
  bool pay_panel() const;
  bool personnel_row() const;
  bool takeover_case() const;
  void write_wage(sim::world::World& world);
};

// A text wrapped in the window font, trailing empty lines removed.
std::vector<std::string> wrap(const gfx::Art& art, const std::string& text, std::int32_t width);

// The help page of each action (0 none).
std::int32_t help_page(Btn action);

}  // namespace game::windows::building_win
