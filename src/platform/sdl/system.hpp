#pragma once
// The window system on SDL2: a real window, keyboard by scan code, mouse,
// focus, full screen on the desktop's mode, and 1:1 copies of the scaled
// frame into the window surface.
#include <memory>

#include "platform/win32/system.hpp"

namespace platform::sdl {

// A system on SDL's video, or nothing when no display can be opened.
std::unique_ptr<win32::System> make();
// Lets the window layer choose SDL when a display is there.
void install();

}  // namespace platform::sdl
