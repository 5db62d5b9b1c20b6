#pragma once
// The framed box with a wrapped text and a row of picture buttons put over
// the screen for questions and notices. It lays out, draws and hit-tests;
// what a button means is up to the code that opened it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/gfx/frame.hpp"

namespace game::gfx {
struct Art;
}
namespace game::session::weekproc {
struct WeekProc;
}
namespace sim::world {
struct World;
}

namespace game::ui::msgbox {

// Kinds of box with a button row; any other kind has none.
inline constexpr std::int32_t KIND_OK = 0;
inline constexpr std::int32_t KIND_YES_NO = 4;
// The waiting box of the week's processing: no buttons.
inline constexpr std::int32_t KIND_WAITING = 9003;

// Colour table entries of the box's background and its text.
inline constexpr std::size_t BACKGROUND = 240;
inline constexpr std::size_t TEXT_INK = 1;

struct Button {
  std::uint64_t sprite = 0;  // in the art's button sheet; the pressed look follows it
  std::int32_t x = 0;        // inside the box
  bool operator==(const Button&) const = default;
};

struct Hit {
  bool found = false;
  std::size_t index = 0;  // the button, or the button count when none
  bool operator==(const Hit&) const = default;
};

// The button sprites of a kind, left to right.
std::vector<std::uint64_t> kind_buttons(std::int32_t kind);
// The tallest glyph with its y offset, at least 1; 12 for a font without glyphs.
std::int32_t line_height(gfx::Font font);

struct MsgBox {
  std::optional<std::size_t> pressed;
  std::vector<std::string> lines;
  std::vector<Button> buttons;
  std::int32_t x = 0, y = 0;  // the frame's top-left corner
  std::int32_t w = 0, h = 0;  // inner size
  std::int32_t style = 0;
  std::int32_t button_y = 0;

  // Lays out `text` in a box about `width` wide at (x, y). Callers that
  // centre it move it afterwards.
  static MsgBox make(const gfx::Art& art, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t style,
                     std::string_view text, std::int32_t kind);
  // The end-of-week notice.
  static MsgBox week_end(const gfx::Art& art, std::string_view text);

  // With TVN_MSGBOX set, a line describing the box goes to standard output.
  void draw(gfx::Frame& frame, const gfx::Art& art) const;
  // The window part under a point (corners and edges 1 to 8, close box 400,
  // title buttons 401 and 402, buttons 408 + i, body 9), none outside.
  std::optional<std::int32_t> zone(const gfx::Art& art, std::int32_t px, std::int32_t py) const;
  Hit hit(const gfx::Art& art, std::int32_t px, std::int32_t py) const;

  // The text of the TVN_MSGBOX line, without its line feed.
  std::string trace() const;
  bool operator==(const MsgBox&) const = default;
};

// The waiting box of the week's processing over the world's gangs, centred
// on the frame, while the stepwise run shows it.
std::optional<MsgBox> waiting_box(const gfx::Art& art, const session::weekproc::WeekProc& run,
                                  const sim::world::World& world, std::int32_t frame_w, std::int32_t frame_h);

}  // namespace game::ui::msgbox
