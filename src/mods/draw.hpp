#pragma once
// A mod's drawing surface: fills, outlines, text and sprites over the 32-bit
// frame, in coordinates relative to the mod's panel and clipped to it.
#include <cstdint>
#include <string_view>

#include "game/gfx/frame.hpp"

namespace game::gfx {
struct Art;
}

namespace mods {

class DrawContext {
 public:
  // The panel is in frame pixels; it is cut to the frame. Without art no
  // text is drawn.
  DrawContext(game::gfx::Frame& frame, const game::gfx::Art* art, game::gfx::Rect panel);
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  // The panel in frame pixels, and its size.
  const game::gfx::Rect& panel() const { return panel_; }
  std::int32_t width() const { return panel_.w; }
  std::int32_t height() const { return panel_.h; }
  const game::gfx::Art* art() const { return art_; }

  void fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t colour);
  // A one-pixel outline.
  void rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t colour);
  // Text in the art's current font; its width in pixels (0 without art).
  std::int32_t text(std::int32_t x, std::int32_t y, std::string_view s, std::uint32_t colour);
  std::int32_t text_width(std::string_view s) const;
  // The font's line height (0 without art).
  std::int32_t line_height() const;
  void sprite(const game::gfx::Colours& table, const formats::spr::Sprite& s, std::int32_t x, std::int32_t y);

 private:
  game::gfx::Frame& frame_;
  const game::gfx::Art* art_;
  game::gfx::Rect panel_;
  game::gfx::Clip old_clip_;
};

}  // namespace mods
