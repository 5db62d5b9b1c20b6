#pragma once
// Shapes of the synthetic interface sounds, construction noises, speech
// samples and music tracks, shared by their writer and the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace synth::sound {

struct RawFile {
  std::string path;
  std::vector<std::uint8_t> bytes;  // little-endian 16-bit values, maybe an odd byte more
};
// The three interface sounds and four of the five construction noises
// ("Sound/Jackhammer.raw" is left out).
std::vector<RawFile> raw_files();

struct SpeechFile {
  std::string path;
  std::vector<std::int16_t> pcm;  // mono, 22050 Hz
};
std::vector<SpeechFile> speech_files();

struct MusicFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
};
// "Music/0.mp3" to "Music/6.mp3" but for file 4: 1 s tones at 22050 Hz of
// 220 + 110 * n Hz, and file 6 half a second at 44100 Hz stereo.
std::vector<MusicFile> music_files();

}  // namespace synth::sound
