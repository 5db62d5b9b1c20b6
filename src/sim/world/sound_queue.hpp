#pragma once
// The world's queues of speech and street sounds, read by the sound output.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace sim::world {

// One utterance at fine coordinates: phrase 1 in bits 0-8 of `phrases`,
// phrase 2 in bits 16-24, phrase 3 in bits 0-8 of `phrase3`; each phrase
// a sample (bits 0-7) and a voice bit (bit 8); sample 0 is no phrase.
struct Speech {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t phrases = 0;
  std::uint16_t phrase3 = 0;
  bool operator==(const Speech&) const = default;
};

// One sound effect: kind 0 for an explicit sample, 1 to 6 a street sound.
struct SoundEffect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t value = 0;
  std::uint8_t kind = 0;
  std::uint8_t sample = 0;
  bool operator==(const SoundEffect&) const = default;
};

// Nothing drains the queues without sound output, so each keeps its
// newest entries only.
struct SoundQueues {
  static constexpr std::size_t CAP = 4096;
  std::deque<Speech> speech;
  std::deque<SoundEffect> effects;

  void push(const Speech& s) { keep(speech, s); }
  void push(const SoundEffect& e) { keep(effects, e); }
  bool operator==(const SoundQueues&) const = default;

 private:
  template <class T>
  static void keep(std::deque<T>& q, const T& v) {
    if (q.size() >= CAP) q.pop_front();
    q.push_back(v);
  }
};

}  // namespace sim::world
