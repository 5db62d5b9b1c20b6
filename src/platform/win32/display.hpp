#pragma once
// The live display settings of the UI thread, full screen, the display keys
// and window sizing.
#include <span>
#include <string>
#include <utility>

#include "platform/display/layout.hpp"
#include "platform/display/settings.hpp"
#include "platform/win32/system.hpp"

namespace platform::win32 {

// Reads the stored settings under the key, applies the command line, and
// makes the result live; later changes are stored under the same key.
display::Settings init_display(std::string_view key, std::span<const std::string> args);
display::Settings display_settings();
void set_display_settings(const display::Settings& s);
void store_settings();

void set_fullscreen(Handle h, bool on);
enum class DisplayStep : std::uint8_t { ScaleMode, Sampling };
void display_key(Handle h, DisplayStep step);
// Snaps a window rectangle being dragged to whole multiples of the frame.
void snap_sizing(std::uint64_t edge, WinRect& rect, std::int32_t bw, std::int32_t bh);
std::pair<std::int32_t, std::int32_t> border(Handle h);
display::Rect current_layout(std::int32_t cw, std::int32_t ch);

}  // namespace platform::win32
