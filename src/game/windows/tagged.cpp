#include "game/windows/tagged.hpp"

#include <algorithm>

#include "game/gfx/art.hpp"
#include "game/gfx/text.hpp"

namespace game::windows::tagged {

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
