#pragma once
// The frame around the main view: its title, the toolbar row with its
// pressed and greyed buttons and the five message log buttons at the row's
// right end; the control under a point and the buttons a gang's staff greys.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sim::world {
struct World;
}
namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx

namespace game::ui::toolbar {

// The view kind (0 street, 1 plan, 2 rooftop), the frame's size and the
// kind's toolbar sprite's size.
struct Layout {
  std::uint8_t kind = 0;
  std::int32_t screen_w = 800, screen_h = 600;
  std::int32_t sprite_w = 288, sprite_h = 24;
  // The kind's toolbar sprite of the window icons; 288 x 24 without it.
  static Layout make(const gfx::Art& art, std::uint8_t kind, std::int32_t w, std::int32_t h);
  bool operator==(const Layout&) const = default;
};

// The toolbar sprite of a view kind.
constexpr std::size_t sprite_of(std::uint8_t kind) { return kind == 0 ? 0 : kind == 1 ? 2 : 1; }

// 0 none, 100 + n a toolbar button, 11 the row beyond them, 400 the close
// box, 408 to 412 the message log buttons. `close_top` is the frame's
// bottom border height, the top of the close box.
std::int32_t hit(const Layout& l, std::int32_t close_top, std::int32_t x, std::int32_t y);

// The buttons the player's staff greys.
std::vector<std::int32_t> greyed(const sim::world::World& w, std::uint8_t kind);

// The message log buttons' state.
struct LogState {
  bool held = false;
  std::uint64_t held_index = 0;
  std::array<bool, 4> flash{};
  bool blink = false;
  std::array<bool, 4> lit{};
  std::uint8_t setting = 0;
};

// The frame, the title and the row.
void draw(gfx::Frame& f, const gfx::Art& art, std::uint8_t kind, const Layout& l, std::string_view title,
          std::span<const std::int32_t> pressed, bool extra, std::int32_t extra_id, std::span<const std::int32_t> greyed,
          const LogState& log);

}  // namespace game::ui::toolbar
