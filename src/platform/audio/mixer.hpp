#pragma once
// Mono samples, playing voices and the software mixer that renders them into
// interleaved 16-bit stereo at the output rate.
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace platform::audio {

inline constexpr std::uint32_t OUTPUT_RATE = 22'050;

// One mono sample; the values are shared by every voice that plays them.
struct Pcm {
  std::shared_ptr<const std::vector<std::int16_t>> samples;
  std::uint64_t len = 0;
  std::uint32_t rate = OUTPUT_RATE;

  // Little-endian signed 16-bit values; a last odd byte is ignored.
  static Pcm from_le_bytes(std::span<const std::uint8_t> bytes, std::uint32_t rate);
  static Pcm from_values(std::vector<std::int16_t> values, std::uint32_t rate);
  // len * 1000 / rate; a rate of 0 counts as 1.
  std::uint64_t duration_ms() const;
};

// Names one voice; 0 is never handed out.
using VoiceId = std::uint64_t;

struct Voice {
  std::shared_ptr<const std::vector<std::int16_t>> samples;
  std::uint64_t len = 0;
  std::uint32_t rate = OUTPUT_RATE;
  VoiceId id = 0;
  std::uint64_t position = 0;  // 32.32 fixed point
  std::uint64_t step = 0;      // 32.32, added once per output frame
  float left = 0.0f;
  float right = 0.0f;
  bool looping = false;
};

// (rate << 32) / 22050.
std::uint64_t step_of(std::uint32_t rate);

// Levels in hundredths of a decibel: -10000 or below is silence, nothing
// above 0 amplifies.
float centibels_to_gain(std::int32_t level);
// (left, right): a positive pan attenuates the left channel, a negative one
// the right; the louder side keeps the volume's gain.
std::pair<float, float> stereo_gains(std::int32_t volume, std::int32_t pan);

// Shared under a lock by its owner; it has no lock of its own.
struct Mixer {
  std::vector<Voice> voices;
  std::uint64_t next_id = 1;
  float master_gain = 1.0f;
  bool muted = false;

  VoiceId play(const Pcm& pcm, std::int32_t volume, std::int32_t pan, bool looping);
  void stop(VoiceId id);
  void stop_all();
  bool is_playing(VoiceId id) const;
  void set(VoiceId id, std::int32_t volume, std::int32_t pan);
  // A rate of 0 leaves the step as it was (a step of 0 would never end).
  void set_frequency(VoiceId id, std::uint32_t rate);
  // Fills interleaved stereo and advances the voices; with an odd length the
  // last value is left as it was.
  void mix(std::span<std::int16_t> out);
  // The same one frame at a time: the plain form mix is checked against.
  void mix_reference(std::span<std::int16_t> out);
};

}  // namespace platform::audio
