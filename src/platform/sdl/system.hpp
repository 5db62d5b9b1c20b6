#pragma once
// The window system on SDL2: a real window, keyboard by scan code, mouse,
// focus, full screen on the desktop's mode, and 1:1 copies of the scaled
// frame into the window surface.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/win32/system.hpp"

namespace platform::sdl {

// A system on SDL's video, or nothing when no display can be opened.
std::unique_ptr<win32::System> make();
// Lets the window layer choose SDL when a display is there.
void install();

// The text of a message box broken into lines of at most `columns`
// characters: at the last blank that fits, a word longer than a line where
// the line ends; the text's own line breaks stay, blanks at a break go.
std::string wrap_lines(std::string_view text, std::size_t columns);
// The columns of a message box on a screen `screen_w` pixels wide: the box
// is never wider than the game's frame (640 pixels) nor than the screen.
std::size_t box_columns(int screen_w);

}  // namespace platform::sdl
