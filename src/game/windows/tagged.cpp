#include "game/windows/tagged.hpp"

#include <algorithm>
#include <mutex>

#include "game/gfx/art.hpp"
#include "game/gfx/text.hpp"

namespace game::windows::tagged {

namespace {

gfx::Sprites& button_cell() {
  static gfx::Sprites s;
  return s;
}

gfx::Sprites& arrow_cell() {
  static gfx::Sprites s;
  return s;
}

void read_sheet(const formats::GameDir& dir, const char* name, gfx::Sprites& into) {
  auto bytes = dir.read(name);
  if (!bytes) return;
  if (auto sheet = formats::spr::parse(*bytes)) into = std::move(*sheet);
}

}  // namespace

void init(const formats::GameDir& dir) {
  static std::once_flag once;
  std::call_once(once, [&] {
    read_sheet(dir, "Graphics/TagButtons.spr", button_cell());
    read_sheet(dir, "Graphics/Arrows.spr", arrow_cell());
  });
}

std::span<const formats::spr::Sprite> buttons() { return button_cell(); }

std::span<const formats::spr::Sprite> arrows() { return arrow_cell(); }

std::pair<std::int32_t, std::int32_t> bar_size(std::span<const formats::spr::Sprite> a) {
  return {a.empty() ? 12 : std::int32_t{a[0].width}, a.size() < 2 ? 12 : std::int32_t{a[1].height}};
}

std::vector<Placed> layout(const gfx::Art& art, std::string_view text) {
  const gfx::Font font = art.current_font();
  std::vector<Placed> out;
  std::int32_t x = 0, column = 0;
  for (const gfx::Char& c : gfx::decode(text)) {
    std::int32_t w = 0;
    if (c.code == 1) {
      column += 16;
      w = std::max(column - x, 0);
    } else if (c.code == 9) {
      const std::int32_t step = 15 - (((x % 16) + 16) % 16);
      w = step == 0 ? 16 : step;
    } else if (c.code == 32) {
      w = 4;
    } else {
      w = gfx::Frame::ctext_width(font, text.substr(c.begin, c.end - c.begin));
    }
    out.push_back({c.code, x, w});
    x += w;
  }
  return out;
}

std::int32_t text_width(const gfx::Art& art, std::string_view text) {
  const auto placed = layout(art, text);
  return placed.empty() ? 0 : placed.back().x + placed.back().width;
}

}  // namespace game::windows::tagged
