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
// Every other phrase of both voices, at SPEECH_RATE (written as 8-bit
// WAV files): syllables of a voice of its own pitch per phrase.
inline constexpr std::uint32_t SPEECH_RATE = 11'025;
std::vector<SpeechFile> phrase_files();
std::vector<std::uint8_t> wav8(const std::vector<std::int16_t>& pcm, std::uint32_t rate);

struct MusicFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
};
// "Music/0.mp3" to "Music/6.mp3" but for file 4: tunes of about a minute,
// each its own phrase played over and over, at 22050 Hz mono, file 6 at
// 44100 Hz stereo.
std::vector<MusicFile> music_files();
// The phrases (music_data.cpp): whole MP3 frames that need no earlier frame.
std::vector<MusicFile> music_phrases();
inline constexpr double MUSIC_SECONDS = 60;

}  // namespace synth::sound
