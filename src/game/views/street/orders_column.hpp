#pragma once
// The street view's orders: the people picked for the next order, the
// column of six buttons beside the last pick (or docked in the bottom HUD's
// strip), the double-click timing of the street's presses, the predicates
// on the people the mouse handling picks, giving an order through the plan
// store's street orders, and the status text of each outcome.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/views/street/balloons.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}
namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx

namespace game::views::street {

using sim::world::object::ObjId;

// The gang number of a gang person (bits 0 to 4 of its hood record's
// flags); 0 for objects without a hood record.
std::uint32_t gang_number(const sim::world::World& w, ObjId p);
// The played game's type number of an object's class (0 for a missing
// object).
std::uint8_t kind(const sim::world::World& w, ObjId p);
// The hood record's whole flags word; 0 for objects without one.
std::uint32_t f84(const sim::world::World& w, ObjId p);
// Not a dead slot and with no or a zero life state.
bool alive(const sim::world::World& w, ObjId p);
// A dead slot, a non-zero life state, or a hood record's out-of-play bit.
bool out(const sim::world::World& w, ObjId p);
// A living gang person (classes 20 to 25) of that gang number, able to take
// a street order.
bool is_own_hood(const sim::world::World& w, ObjId p, std::uint32_t gang);
// The player's gang number; none in a world without gang slots.
std::optional<std::uint32_t> player_gang_number(const sim::world::World& w);

// The system's double-click time in the program: the loop's 500 ms.
inline constexpr std::uint64_t DOUBLE_CLICK_MS = 500;

struct DoubleClick {
  std::uint64_t time = DOUBLE_CLICK_MS;
  std::uint64_t deadline = 0;
  std::uint64_t until = 0;
  bool armed = false;

  static DoubleClick system() { return DoubleClick{}; }
  // A press: true when it is a double click.
  bool press(std::uint64_t now);
  void release(std::uint64_t now);
};

// Buttons 413 to 418: Kill, Assault, Tail, Go to, Flee, Cancel.
inline constexpr std::int32_t FIRST_BUTTON = 413, LAST_BUTTON = 418;
inline constexpr std::uint8_t NO_MODE = 255;

struct Column {
  std::int32_t x = -1, y = 0;  // x -1: hidden
  std::int32_t w = 30, h = 140;
  std::array<std::uint8_t, 6> states{};
  std::uint8_t mode = NO_MODE;

  bool shown() const { return x >= 0; }
  void hide() {
    x = -1;
    mode = NO_MODE;
  }
  void refresh();
  void open_at(std::int32_t px, std::int32_t py, std::int32_t ax, std::int32_t ay, std::int32_t aw, std::int32_t ah);
  // Docked in the bottom HUD's bar, the floating column takes no press and
  // is not drawn.
  std::optional<std::int32_t> hit(std::int32_t px, std::int32_t py, bool docked) const;
  // (tooltip, anchor x, anchor y)
  std::optional<std::array<std::int32_t, 3>> tooltip(std::int32_t px, std::int32_t py) const;
  std::optional<std::array<std::int32_t, 3>> docked_tooltip(std::int32_t px, std::int32_t py, std::int32_t fw,
                                                           std::int32_t fh) const;
  void draw(gfx::Frame& f, const gfx::Art& art, bool docked) const;
  void draw_docked(gfx::Frame& f, const gfx::Art& art) const;
};

// The top-left corner of the bottom HUD's docked order strip.
std::pair<std::int32_t, std::int32_t> docked_origin(std::int32_t fw, std::int32_t fh);

// What a button or a completed order did: a button was pressed, the
// selection changed by a pick (change 0 removed, 1 added), or an order was
// given (the squads that took it, the people refused for lack of a gun, the
// order kind).
struct ActButton {
  std::uint32_t id = 0;
  bool operator==(const ActButton&) const = default;
};
struct ActSelection {
  ObjId person = 0;
  std::uint8_t change = 0;
  bool operator==(const ActSelection&) const = default;
};
struct ActGiven {
  std::vector<ObjId> given, no_gun;
  std::uint8_t kind = 0;
  bool operator==(const ActGiven&) const = default;
};
struct Act {
  using Button = ActButton;
  using Selection = ActSelection;
  using Given = ActGiven;
  std::variant<Button, Selection, Given> v;
  bool operator==(const Act&) const = default;
};

struct Orders {
  std::vector<ObjId> selected;
  Balloons balloons;
  DoubleClick clicks;
  Column column;
  std::array<std::uint32_t, 8> lt_cycle{};
  bool not_valid = false;
  bool fresh_press = true;
  bool press_used = false;

  static Orders make(const gfx::Art& art);
  // Empties the selection and clears the marks; the column stays.
  void clear(sim::world::World& w);
  // 2 refused, 1 added, 0 removed.
  std::uint8_t toggle(sim::world::World& w, ObjId p);
};

// The order kind of a mode: Kill 26, Assault 24, Tail 29, Go to and Flee 0.
std::uint8_t order_kind(std::uint8_t mode);

Act press_column(Orders& o, sim::world::World& w, sim::people::PeopleRun& run, std::int32_t button);
Act give(sim::world::World& w, sim::people::PeopleRun& run, Orders& o, std::uint8_t mode, std::optional<ObjId> target,
         std::optional<sim::world::Pos> place);
std::string describe(const Act& a);

}  // namespace game::views::street
