#pragma once
// The wave output on SDL2 audio: one device at 22050 Hz, 16-bit stereo, whose
// callback plays the oldest queued buffer (silence when none is queued).
#include <memory>

#include "platform/audio/device.hpp"

namespace platform::sdl {

// Result codes of its open.
inline constexpr std::uint32_t AUDIO_INIT_FAILED = 1;
inline constexpr std::uint32_t AUDIO_OPEN_FAILED = 2;

std::unique_ptr<audio::device::Output> make_audio();

}  // namespace platform::sdl
