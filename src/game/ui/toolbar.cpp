/*
 * Lays out, hit-tests and draws the frame and toolbar row around the main view. Layout::make takes
 * the row's size from the kind's sprite, and both hit and draw place the controls from that
 * layout, so a position changed in one must change in the other. Button ids are shared too: hit
 * returns them, greyed lists them, and draw turns them into sprite numbers and x positions.
 */
#include "game/ui/toolbar.hpp"

#include <algorithm>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/ui/winframe.hpp"
#include "sim/world/world.hpp"

namespace game::ui::toolbar {

Layout Layout::make(const gfx::Art& art, std::uint8_t kind, std::int32_t w, std::int32_t h) {
  Layout l;
  l.kind = kind;
  l.screen_w = w, l.screen_h = h;
  if (const std::size_t s = sprite_of(kind); s < art.window_icons.size()) {
    l.sprite_w = art.window_icons[s].width;
    l.sprite_h = art.window_icons[s].height;
  }
  return l;
}

std::int32_t hit(const Layout& l, std::int32_t close_top, std::int32_t x, std::int32_t y) {
  // The log buttons are tested before the row because the two areas overlap. With an 800 wide
  // screen and a 24 high sprite, the point (700, 30) gives rx 36 and ry 9, hence 408 + 1 = 409.
  const std::int64_t rx = std::int64_t{x} - (std::int64_t{l.screen_w} - 136), ry = std::int64_t{y} - (l.sprite_h - 3);
  if (ry >= 0 && ry < 25 && rx >= 0 && rx < 120) return 408 + static_cast<std::int32_t>(rx / 24);
  if (y >= 22 && std::int64_t{y} <= std::int64_t{l.sprite_h} + 21 && x >= 4 && std::int64_t{x} < std::int64_t{l.screen_w} - 4) {
    const std::int32_t g = x - 4;
    // Buttons are 24 wide from x = 4: x = 52 gives g = 48 and so 102.
    return g > l.sprite_w ? 11 : 100 + g / 24;
  }
  if (x - 4 >= 0 && x - 4 < 25 && y >= close_top && y <= 20) return 400;
  return 0;
}

std::vector<std::int32_t> greyed(const sim::world::World& w, std::uint8_t kind) {
  const std::size_t n = w.gang_count();
  if (n == 0) return {};
  // Clamped so that a player gang number beyond the slots reads the last one; n is not 0 here.
  const std::size_t slot = std::min<std::size_t>(w.player_gang, n - 1);
  const auto* gang = w.objects.get(w.gang_slots[slot].gang);
  if (!gang) return {};
  auto living = [&](std::string_view field) {
    for (auto id : gang->child_list(field))
      if (!w.is_dead(id)) return true;
    return false;
  };
  const bool l = living(sim::world::link_names::LIEUTENANTS_A), a = living(sim::world::link_names::ACCOUNTANT), b = living(sim::world::link_names::LAWYER);
  // Kind 0 greys 106 only when all three lists lack a living member. The other kinds grey 109
  // without a living lieutenant, and 106 as well when the other two lists have none either.
  if (kind == 0) return l || a || b ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{106};
  if (l) return {};
  if (a || b) return {109};
  return {109, 106};
}

void draw(gfx::Frame& f, const gfx::Art& art, std::uint8_t kind, const Layout& l, std::string_view title,
          std::span<const std::int32_t> pressed, bool extra, std::int32_t extra_id, std::span<const std::int32_t> greyed,
          const LogState& log) {
  const std::int32_t W = l.screen_w, H = l.screen_h;
  winframe::draw(f, art.colours, art.sprites, 0, 0, W - 8, H - 25, 2);
  if (!title.empty()) winframe::draw_title(f, art, 0, 0, W - 8, 2, title, 255, 0);
  const auto& sheet = art.window_icons;
  if (sheet.size() < 62) return;
  const gfx::Clip before = f.clip;
  std::int32_t cx = W - 4, cy = H;
  // The clip is in frame pixels, so in 640 mode the limits are scaled down first.
  if (f.scaled640) cx = static_cast<std::int32_t>(gfx::scale_down(cx)), cy = static_cast<std::int32_t>(gfx::scale_down(cy));
  f.set_clip(0, 0, std::min(cx, f.width), std::min(cy, f.height));
  auto put = [&](std::int64_t n, std::int32_t x, std::int32_t y) {
    if (n >= 0 && static_cast<std::size_t>(n) < sheet.size()) f.sprite(art.colours, sheet[static_cast<std::size_t>(n)], x, y);
  };
  put(static_cast<std::int64_t>(sprite_of(kind)), 4, 21);
  // Tiles the rest of the row: a 288 wide sprite starts this at i = 9, x = 292. The clip cuts off
  // what the last tile draws past W - 4.
  for (std::int64_t i = l.sprite_w / 32; 4 + 32 * i < W - 4; ++i) put(8, static_cast<std::int32_t>(4 + 32 * i), 21);
  const std::int32_t own = kind == 0 ? 104 : kind == 1 ? 102 : 103;
  auto press = [&](std::int32_t id) {
    if (id == own) return;
    const std::int32_t last = kind == 0 ? 109 : 107;
    // Id 102 draws sprite 11 at x = 52; in the second range, 108 draws sprite 20 at x = 196.
    if (id >= 100 && id <= last) put(id - 91, 24 * (id - 100) + 4, 21);
    else if (kind != 0 && id >= 108 && id <= 117) put(id - 88, 24 * (id - 100) + 4, 21);
  };
  for (std::int32_t id : pressed) press(id);
  if (extra) press(extra_id);
  if (sheet.size() >= 79)
    for (std::int32_t id : greyed) put(78, 24 * (id - 100) + 4, 21);
  const std::int32_t y = l.sprite_h - 3;
  put(5, W - 136, y);
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::int32_t x = W - 136 + 24 * static_cast<std::int32_t>(i);
    // A held or flashing button takes precedence over its lit sprite.
    if ((log.held && log.held_index == i) || (log.blink && log.flash[i])) put(49 + i, x, y);
    else if (log.lit[i]) put(57 + i, x, y);
  }
  put(53 + 8 * std::int64_t{log.setting}, W - 40, y);
  f.clip = before;
}

}  // namespace game::ui::toolbar
