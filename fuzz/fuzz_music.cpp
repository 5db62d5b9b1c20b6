// Music tracks (MP3) as the program hands them to the decoder: the input is
// the track's file, opened and decoded through the music device's track
// reader until it ends or a bound of decoded samples is reached. A read
// gives at most the room it was given, and less only at the end.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/audio/device.hpp"
#include "support.hpp"

namespace {

// About three minutes of stereo samples.
constexpr std::size_t MOST_VALUES = std::size_t{8} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto path = fuzz::scratch() / "track.mp3";
  fuzz::write_file(path, fuzz::Span(data, size));
  auto track = platform::audio::device::Track::open(path.string());
  if (!track) return 0;
  std::array<std::int16_t, 4096> buffer;
  for (std::size_t values = 0; values < MOST_VALUES && !track->ended();) {
    const std::size_t n = track->read(buffer);
    fuzz::check(n <= buffer.size());
    fuzz::check(n == buffer.size() || track->ended());
    values += n;
  }
  std::array<std::int16_t, 2> after;
  if (track->ended()) fuzz::check(track->read(after) == 0);
  return 0;
}
