#pragma once
// The city plan's coordinates: 32 plan pixels a block, 15 fine units a
// plan pixel; the view rectangle with its scrolling limits, the selection,
// the player's gang and a gang's colour slot.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace game::views::plan {

// A view rectangle on the frame and the plan pixel shown at its top-left.
struct Point {
  std::int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct View {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::int32_t off_x = 0, off_y = 0;

  // The plan pixel under a screen point inside the rectangle.
  bool to_plan(std::int32_t sx, std::int32_t sy, Point& out) const;
  // Keeps the offsets inside the scrolling limits of the world's plan.
  void clamp(const sim::world::World& w);
  // Centres on a plan pixel, then clamps.
  void centre(std::int32_t cx, std::int32_t cy, const sim::world::World& w);
  bool operator==(const View&) const = default;
};

// One axis of the scrolling limits: the plan is `plan_px` wide, the view
// `view` wide.
std::int32_t clamp_offset(std::int32_t off, std::int32_t plan_px, std::int32_t view);

// The plan's selection: kind 0 a place (block a, b and absolute tile tx,
// ty), 1 an object (its id in `a`), 2 nothing.
struct PlanFocus {
  std::int32_t kind = 2;
  std::int32_t a = 0, b = 0, tx = 0, ty = 0;
  bool operator==(const PlanFocus&) const = default;
};

// The plan pixel of a tile coordinate and its sub-tile offset (clamped to 95).
std::int32_t plan_px(std::int16_t tile, std::uint8_t sub);
// The place under a plan pixel; nothing off the plan.
PlanFocus place_at(const sim::world::World& w, std::int32_t px, std::int32_t py);

// The player's gang slot, min(player byte, gang count - 1); none without slots.
bool player_gang(const sim::world::World& w, std::uint32_t& slot);
// The slot number byte of the player's gang record; 255 without slots.
std::uint32_t player_gang_number(const sim::world::World& w);
// A gang slot's colour slot.
std::uint8_t gang_colour(const sim::world::World& w, std::uint32_t gang);

}  // namespace game::views::plan
