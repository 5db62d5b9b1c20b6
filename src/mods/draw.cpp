/*
 * Lets a mod draw in panel coordinates on the shared frame. The constructor cuts the panel to the
 * frame and makes it the frame's clip; the drawing calls add the panel's corner and leave the
 * cutting to that clip. The destructor puts the former clip back, so contexts on one frame must
 * end in the reverse order of their making.
 */
#include "mods/draw.hpp"

#include <algorithm>

#include "game/gfx/art.hpp"

namespace mods {

DrawContext::DrawContext(game::gfx::Frame& frame, const game::gfx::Art* art, game::gfx::Rect panel)
    : frame_(frame), art_(art), old_clip_(frame.clip) {
  const std::int32_t x0 = std::clamp(panel.x, 0, frame.width);
  const std::int32_t y0 = std::clamp(panel.y, 0, frame.height);
  // The far edges are summed in 64 bits so that x + w cannot overflow. With x -10, w 50 and a 640
  // wide frame, x0 is 0 and x1 is 40, so the panel is 40 wide and its own x 0 lies at frame x 0.
  const std::int64_t x1 = std::clamp<std::int64_t>(std::int64_t{panel.x} + std::max(panel.w, 0), x0, frame.width);
  const std::int64_t y1 = std::clamp<std::int64_t>(std::int64_t{panel.y} + std::max(panel.h, 0), y0, frame.height);
  panel_ = {x0, y0, static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0)};
  frame_.set_clip(panel_.x, panel_.y, panel_.x + panel_.w, panel_.y + panel_.h);
}

DrawContext::~DrawContext() { frame_.clip = old_clip_; }

void DrawContext::fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t colour) {
  frame_.fill(panel_.x + x, panel_.y + y, w, h, colour);
}

void DrawContext::rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t colour) {
  frame_.rect(panel_.x + x, panel_.y + y, w, h, colour);
}

std::int32_t DrawContext::text(std::int32_t x, std::int32_t y, std::string_view s, std::uint32_t colour) {
  if (!art_) return 0;
  game::gfx::Scaled640 plain(frame_, false);
  return frame_.ctext(art_->current_font(), colour, panel_.x + x, panel_.y + y, s);
}

std::int32_t DrawContext::text_width(std::string_view s) const {
  return art_ ? game::gfx::Frame::ctext_width(art_->current_font(), s) : 0;
}

std::int32_t DrawContext::line_height() const {
  if (!art_) return 0;
  std::int32_t h = 0;
  // The tallest glyph sets the height; an empty font gives 0.
  for (const formats::spr::Sprite& g : art_->current_font()) h = std::max<std::int32_t>(h, g.height);
  return h;
}

void DrawContext::sprite(const game::gfx::Colours& table, const formats::spr::Sprite& s, std::int32_t x,
                         std::int32_t y) {
  frame_.sprite(table, s, panel_.x + x, panel_.y + y);
}

}  // namespace mods
