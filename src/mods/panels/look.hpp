#pragma once
// What the display panels share: their colours and measures, the box they
// draw in, rows of text, money figures, and the panel base that keeps the
// box it last drew so that a click can be tested against it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "mods/mod.hpp"

namespace mods::panels::look {

inline constexpr std::uint32_t BACK = 0x182028;   // the box
inline constexpr std::uint32_t EDGE = 0xA8B0B8;   // its outline
inline constexpr std::uint32_t INK = 0xF0F0F0;    // text
inline constexpr std::uint32_t TITLE = 0xF0C848;  // a box's first row
inline constexpr std::uint32_t DIM = 0x98A0A8;    // text of less weight
inline constexpr std::int32_t ROW = 12;           // a row of text
inline constexpr std::int32_t PAD = 4;            // text from the box's edge
inline constexpr std::int32_t MARGIN = 4;         // a box from the frame's edge
inline constexpr std::int32_t TOP = 48;           // below the toolbar
inline constexpr std::int32_t BOTTOM = 104;       // above the bottom bar

// A box's height for that many rows of text.
constexpr std::int32_t rows_height(std::int32_t rows) { return rows * ROW + 2 * PAD; }

// The box: background and a one-pixel outline.
void box(DrawContext& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// One row of a box w wide at (x, y): the label from the left, the value
// set against the right edge.
void row(DrawContext& c, std::int32_t x, std::int32_t y, std::int32_t w, std::string_view label, std::string_view value,
         std::uint32_t ink);

// A text row of a panel: a label and a value set to the right, either may be empty.
struct Row {
  std::string label;
  std::string value;
  bool operator==(const Row&) const = default;
};

// The views over which the panels show: the organiser covers the frame.
bool shown_over(glue::View v);
// The views a click may centre.
bool centres(glue::View v);

// A display panel: draws a box of its own size inside its place and takes
// the presses that fall in the box it last drew. Text is cut at the place's
// edges, so a box with text spans its place's width.
class Panel : public Mod {
 public:
  bool event(const Event& e, const Snapshot& s, Requests& out) override;
  void draw(DrawContext& c, const Snapshot& s, bool over_street) final;
  bool floats() const override { return true; }
  // The box it last drew, in frame pixels; empty while it drew none.
  const game::gfx::Rect& shown() const { return shown_; }

 protected:
  // The box in panel coordinates for the snapshot; empty for none.
  virtual game::gfx::Rect box_of(const Snapshot& s, std::int32_t panel_w, std::int32_t panel_h) const = 0;
  // Draws the contents of box b (panel coordinates), the box already filled.
  virtual void draw_box(DrawContext& c, const Snapshot& s, const game::gfx::Rect& b) const = 0;
  // A left press at (x, y) from the box's top-left corner.
  virtual void press(const Snapshot&, std::int32_t, std::int32_t, Requests&) const {}

 private:
  game::gfx::Rect shown_;
};

}  // namespace mods::panels::look
