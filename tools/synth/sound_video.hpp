#pragma once
// Shapes of the synthetic videos, sound bank, WAV files and volume table,
// shared by their writer and the tests that read them back.
#include <cstdint>
#include <string>
#include <vector>

#include "synth/smk_encoder.hpp"

namespace synth::av {

struct VideoFile {
  std::string path;  // relative, with '/'
  smk::Video video;
  std::vector<std::int16_t> track0;  // the samples of audio track 0
};
std::vector<VideoFile> videos();

struct WavFile {
  std::string path;
  std::uint16_t channels = 1;
  std::uint16_t bits = 16;
  std::uint32_t rate = 22'050;
  std::vector<std::uint8_t> data;  // the "data" chunk's body
  std::vector<std::uint8_t> bytes;  // the whole file
};
std::vector<WavFile> wavs();

inline constexpr std::uint32_t BANK_AMBIENT_VOICES = 6;  // header word 9
// The words of the bank's sample records after offset and length.
struct BankSample {
  std::vector<std::int16_t> pcm;
  std::uint32_t id = 0;  // word 2
  std::uint8_t priority = 0, extra = 0, looping = 0;
  std::int32_t volume = 0, radius = 0, full_radius = 0;
  std::uint8_t doppler = 0;
  std::uint32_t period = 0;
};
inline constexpr std::uint32_t BANK_SAMPLES = 74;
std::vector<BankSample> bank_samples();
inline constexpr std::uint32_t BANK_RECORDS = 2;  // further records, word k of record r = 7000 + 15 r + k
std::vector<std::uint8_t> bank_bytes();

// Entry i of "Data/Log.dat".
std::int16_t log_entry(std::size_t i);

}  // namespace synth::av
