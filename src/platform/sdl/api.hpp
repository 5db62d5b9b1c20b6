#pragma once
// SDL2's calls, looked up in the library when the first window or sound
// output on SDL is made: a run without one starts without SDL and the many
// libraries it needs.
#include <SDL.h>

namespace platform::sdl::api {

// Every SDL function the backend calls.
#define TVN_SDL_CALLS(X)                                                                                              \
  X(CaptureMouse) X(CloseAudioDevice) X(CreateRGBSurfaceWithFormatFrom) X(CreateWindow) X(DestroyWindow) X(FillRect) \
  X(FreeSurface) X(GetDisplayBounds) X(GetDisplayUsableBounds) X(GetGlobalMouseState) X(GetModState)                \
  X(GetMouseFocus) X(GetMouseState)                                                                                   \
  X(GetWindowBordersSize) X(GetWindowDisplayIndex) X(GetWindowFlags) X(GetWindowID) X(GetWindowPosition)             \
  X(GetWindowSize) X(GetWindowSurface) X(InitSubSystem) X(LogSetPriority) X(MapRGB) X(MaximizeWindow)                \
  X(OpenAudioDevice) X(PauseAudioDevice) X(PollEvent) X(Quit) X(QuitSubSystem) X(RaiseWindow) X(RestoreWindow)       \
  X(SetHint) X(SetWindowBordered) X(SetWindowPosition) X(SetWindowSize) X(SetWindowTitle) X(ShowCursor)              \
  X(ShowSimpleMessageBox) X(ShowWindow) X(UpdateWindowSurface) X(UpperBlit) X(WaitEvent) X(WaitEventTimeout) X(WasInit)

struct Calls {
#define TVN_SDL_FIELD(name) decltype(&::SDL_##name) name = nullptr;
  TVN_SDL_CALLS(TVN_SDL_FIELD)
#undef TVN_SDL_FIELD
};

// Loads the library and looks every call up, once; none when the library
// or one of the calls is missing.
const Calls* load();
// The calls, once load() has given them.
const Calls& sdl();

}  // namespace platform::sdl::api
