#pragma once
// Name balloons over people and the location label of a clicked building,
// all dropped together 4000 ms after the last one was made, and the views'
// millisecond clock: time since its first call plus a skew that scripted
// runs advance.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/gfx/frame.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace game::gfx {
struct Art;
}

namespace game::views::street {

class Street;

inline std::atomic<std::uint64_t> SKEW{0};
std::uint64_t now_ms();

// How long balloons and the label stay.
inline constexpr std::uint64_t BALLOON_MS = 4000;
// Palette indices of the images.
inline constexpr std::uint8_t BALLOON_BACK = 253, BALLOON_FRAME = 213, LABEL_FRAME = 247, BALLOON_TEXT = 134;

struct Balloon {
  std::vector<std::uint8_t> pixels;
  sim::world::object::ObjId person = 0;
  std::int32_t w = 0, h = 0;
  std::int32_t px = 0, py = 0;  // street picture, recomputed each frame
  std::int32_t wx = 0, wy = 0;  // window
};

struct Label {
  std::vector<std::uint8_t> pixels;
  std::int32_t a = 0, b = 0;  // the anchor in fine map units
  std::array<std::int32_t, 4> picture_rect{};
  std::array<std::int32_t, 4> window_rect{};
  std::int16_t tile_x = 0, tile_y = 0;
  std::int32_t w = 0, h = 0;
};

struct Balloons {
  std::vector<Balloon> list;
  std::optional<Label> label;
  std::uint64_t until = 0;

  void add(Balloon b, std::uint64_t now);
  void show_label(const gfx::Art& art, const sim::world::World& w, const Street& street, std::int16_t tx,
                  std::int16_t ty, std::int32_t px, std::int32_t py, std::uint64_t now);
  void clear();
  void draw(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const Street& street, std::uint64_t now);
};

// The person's given name and surname; each empty when it cannot be read.
std::pair<std::string, std::string> names(const sim::world::World& w, sim::world::object::ObjId person);
// w x h of the background with a frame two pixels thick.
std::vector<std::uint8_t> boxed(std::int32_t w, std::int32_t h, std::uint8_t frame);
// Writes text in the art's current font in the text colour.
void text_into(std::vector<std::uint8_t>& image, std::int32_t w, std::int32_t h, const gfx::Art& art, std::int32_t x,
               std::int32_t y, std::string_view text);
Balloon make(const gfx::Art& art, const sim::world::World& w, sim::world::object::ObjId person);
// The location name shown for a tile; "Unknown" where none is known.
std::string label_text(const sim::world::World& w, std::int32_t x, std::int32_t y);
// The object's fine map position; none for a dead slot, no entity or a
// negative tile.
std::optional<std::pair<std::int32_t, std::int32_t>> feet(const sim::world::World& w, sim::world::object::ObjId o);
constexpr bool person_class(std::uint8_t v) { return v >= 16 && v <= 36; }
std::uint8_t tile_kind(const sim::world::World& w, std::int32_t x, std::int32_t y);
// The line height of the balloons: the tallest glyph of the text font, 12
// without glyphs.
std::int32_t line_height(const gfx::Art& art);

}  // namespace game::views::street
