/*
 * Converts screen points to plan pixels and plan pixels to blocks and tiles, keeps a view's scroll
 * offsets in range, and finds gang slots and colours. Centring ends in View::clamp, which limits
 * each axis through clamp_offset.
 */
#include "game/views/plan/coords.hpp"

#include <algorithm>

#include "game/gfx/gang_colour.hpp"
#include "game/views/plan/markers.hpp"
#include "sim/world/world.hpp"

namespace game::views::plan {

bool View::to_plan(std::int32_t sx, std::int32_t sy, Point& out) const {
  // The right and bottom sides are exclusive; on a miss `out` is left untouched.
  if (sx < x || sy < y || sx - x >= w || sy - y >= h) return false;
  out = Point{sx + off_x - x, sy + off_y - y};
  return true;
}

std::int32_t clamp_offset(std::int32_t off, std::int32_t plan_px, std::int32_t view) {
  const std::int64_t d = std::int64_t{plan_px} - view;
  // A plan no larger than the view is centred whatever offset was asked for: plan 320 in view 640
  // gives -160.
  if (d <= 0) return static_cast<std::int32_t>(d / 2);
  // Allows scrolling past the plan by about half a view: view 640 and plan 3200 allow -352 to
  // 2912.
  const std::int64_t m = std::int64_t{view / 64} * 32;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(off, -(m + 32), d + m + 32));
}

void View::clamp(const sim::world::World& world) {
  off_x = clamp_offset(off_x, world.city_width() * 32, w);
  off_y = clamp_offset(off_y, world.city_height() * 32, h);
}

void View::centre(std::int32_t cx, std::int32_t cy, const sim::world::World& world) {
  off_x = static_cast<std::int32_t>(std::int64_t{cx} - w / 2);
  off_y = static_cast<std::int32_t>(std::int64_t{cy} - h / 2);
  clamp(world);
}

std::int32_t plan_px(std::int16_t tile, std::uint8_t sub) {
  // A tile is 96 fine units, so tile 5 starts at 480 / 15 = 32, the second block.
  return (std::int32_t{tile} * 96 + std::min<std::int32_t>(sub, 95)) / 15;
}

PlanFocus place_at(const sim::world::World& w, std::int32_t px, std::int32_t py) {
  if (px < 0 || py < 0 || (px >> 5) >= w.city_width() || (py >> 5) >= w.city_height()) return {};
  // The way back: pixel 33 is 495 fine units, hence tile 5.
  const std::int64_t tx = ((std::int64_t{px} * 480) >> 5) / 96, ty = ((std::int64_t{py} * 480) >> 5) / 96;
  return PlanFocus{0, px >> 5, py >> 5, static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty)};
}

bool player_gang(const sim::world::World& w, std::uint32_t& slot) {
  const std::size_t n = w.gang_count();
  if (n == 0) return false;
  slot = static_cast<std::uint32_t>(std::min<std::size_t>(w.player_gang, n - 1));
  return true;
}

std::uint32_t player_gang_number(const sim::world::World& w) {
  std::uint32_t slot = 0;
  if (!player_gang(w, slot)) return 255;
  const auto* g = gang_record(w, slot);
  return g ? g->gang_index : 255;
}

std::uint8_t gang_colour(const sim::world::World& w, std::uint32_t gang) {
  const auto* g = gang_record(w, gang);
  const std::uint8_t s = g ? g->gang_index : 0;
  // Up to four slots use the world's own table, masked to 0 to 3; a record number of 4 or more
  // falls back to the slot's low two bits.
  if (w.gang_slots.size() <= 4) return w.gang_colours[s < 4 ? s : gang & 3] & 3;
  return gfx::gang_colour::slot(w, s);
}

}  // namespace game::views::plan
