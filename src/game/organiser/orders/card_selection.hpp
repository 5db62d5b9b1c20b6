#pragma once
// The open job card's selection: its order class, the chosen area and the
// operations that change them.
#include <cstdint>
#include <utility>

#include "formats/save/objects/field_types.hpp"

namespace game::session {
struct Session;
}
namespace sim::world {
struct World;
}

namespace game::organiser::orders {

struct TargetLists;

// What a press on the card's plan panel did: nothing, changed the chosen
// area, or asks to zoom onto a point.
struct PlanPress {
  enum class Kind : std::uint8_t { Nothing, Changed, Zoom };
  Kind kind = Kind::Nothing;
  std::pair<std::int32_t, std::int32_t> point{0, 0};
};

struct CardSel {
  std::uint8_t order_class = 0;
  // The tiles that are valid targets, and those the player has chosen.
  formats::save::objects::BitGrid target_set, area;
  // The order can be given.
  bool ready = false;
  // How the card takes picks on the map panels: 0 none, 1 and 4 by a press,
  // 2, 3 and 5 by dragging an area.
  std::uint8_t mode = 0;

  // The chosen person (none without `has`), with the quoted cost when `quote`.
  void set_person_with_quote(session::Session& s, bool has, std::uint32_t person, bool quote, std::int32_t cost);
  // The texts, cost and readiness after `area` changed.
  void changed_with_quote(session::Session& s, bool quote, std::int32_t cost = 0);
  // A recruit card takes the recruit type; whether that changed it.
  bool set_recruit(const sim::world::World& w, const TargetLists& lists, std::uint8_t type);
  // A press on the plan panel at a block cell.
  PlanPress plan_press(const sim::world::World& w, std::pair<std::int32_t, std::int32_t> cell);
  // An area dragged on the plan panel between two block cells; true when
  // the chosen area changed.
  bool plan_release(const sim::world::World& w, std::pair<std::int32_t, std::int32_t> start,
                    std::pair<std::int32_t, std::int32_t> end);
  // The building at tile (x, y) marked in `area`, or cleared.
  void building(const sim::world::World& w, std::int32_t x, std::int32_t y, bool on);

  bool operator==(const CardSel&) const = default;
};

}  // namespace game::organiser::orders
