#pragma once
// Figures of the building window's view that need only the building's own bytes.
#include <array>
#include <cstdint>
#include <optional>

#include "formats/save/city.hpp"
#include "sim/week/business_week.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::building_window {

// The gang slot holding the gang object, if any.
// The illegal business record of a Kind2 or Kind4 body.
const formats::save::city::Kind2* illegal_record(const formats::save::city::TileBody& body);

// Whether the window lets the viewer act as controller and owner: on unless
// the player pointer is displaced (mode 1 with an offset other than '0').
bool edition_switch(const world::World& world);

// 1..10 from the controller's two guard bytes; 0 when not guarded.
std::uint8_t guard_level(bool guarded, std::uint8_t g1, std::uint8_t g2);

// 255 for ordinary buildings, else the special building's text index.
std::uint8_t window_mode(std::uint8_t kind);

struct ButtonState {
  bool has_building = false;  // the tile has a Building record
  bool viewer_controls = false;
  std::uint8_t kind = 0;      // the clicked tile's kind
  std::uint32_t word = 0;     // the view's building word
  std::uint16_t bits_38_b = 0;
  bool empty = false;         // bit 4 of bits_28
  bool headquarters = false;  // the viewer's headquarters
  bool door = false;          // the block's centre names the anchor
};

// The four button bytes; without control only the first is set (to 2).
std::array<std::uint8_t, 4> buttons(const ButtonState& s);

// What the window finds at a clicked tile for the viewer's gang slot.
struct BuildingView {
  std::optional<week::TileControl> controller;  // with a Building record
  std::optional<std::uint32_t> controller_slot;
  bool owned_by_gang = false;
  std::optional<std::uint32_t> owner_slot;
  world::object::Ref controller_link, owner_link;
  std::uint32_t block = 0, cell = 0, anchor_cell = 0;
  bool guarded = false;
  std::uint8_t guard = 0;
  std::array<std::uint8_t, 4> buttons{2, 0, 0, 0};
  std::int64_t value = 0;
  std::int32_t x = 0, y = 0, anchor_x = 0, anchor_y = 0;
  std::uint32_t word = 0;  // the building word
  bool listed = false;     // in one of the viewer's property lists
  bool door = false;
  bool viewer_controls = false;
  bool headquarters = false;  // the viewer's headquarters
  std::uint8_t owner_relation = 0;
  std::uint8_t mode = 255;
  std::uint8_t kind = 0;
  std::uint8_t shown_guard = 0;
  bool operator==(const BuildingView&) const = default;
};

// None off the map. Values the building as `value` does (a what-if that
// stamps the block).
std::optional<BuildingView> view(world::World& world, std::int32_t x, std::int32_t y, std::uint32_t viewer);

}  // namespace sim::economy::building_window
