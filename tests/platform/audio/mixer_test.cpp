/*
 * Calls the mixer directly on interleaved stereo buffers, with no device or thread. A voice's
 * position is fixed point, with the sample index in the upper 32 bits and the fraction below, and
 * each output frame moves it by the voice's step. Most tests play a ramp whose value is its index
 * plus one, so an output value tells which sample was read. The last test runs the mixer beside
 * mix_reference on equal voices and expects equal buffers and equal voice state after every call.
 */
#include "platform/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

namespace {

using namespace platform::audio;

Pcm ramp(std::size_t n, std::uint32_t rate = OUTPUT_RATE) {
  std::vector<std::int16_t> v(n);
  std::iota(v.begin(), v.end(), std::int16_t{1});
  return Pcm::from_values(std::move(v), rate);
}

// The buffer starts full of 7, so a zero in the result shows that mix wrote silence there and did
// not just leave the buffer alone. The default 1024 values are 512 frames.
std::vector<std::int16_t> mix(Mixer& m, std::size_t values = 1024) {
  std::vector<std::int16_t> out(values, 7);
  m.mix(out);
  return out;
}

// Bytes pair up low first: 01 00 is 1, FF FF is -1, and the odd 34 at the end is dropped. A rate
// of 0 counts as 1 Hz in the duration, so 10 samples last 10,000 ms.
TEST(Pcm, FromBytesAndDuration) {
  const std::uint8_t b[] = {0x01, 0x00, 0xFF, 0xFF, 0x34};
  Pcm p = Pcm::from_le_bytes(b, 11'025);
  ASSERT_EQ(p.len, 2u);
  EXPECT_EQ((*p.samples)[0], 1);
  EXPECT_EQ((*p.samples)[1], -1);
  EXPECT_EQ(Pcm::from_le_bytes(std::span(b, 1), 22'050).len, 0u);
  EXPECT_EQ(ramp(22'050).duration_ms(), 1000u);
  EXPECT_EQ(ramp(10, 0).duration_ms(), 10'000u);
}

// Gain is 10^(centibels / 2000), capped at 1, and exactly 0 from -10,000 down. Pan weakens the
// opposite channel: volume -600 with pan 2000 leaves the right at -600 (0.501) and puts the left
// at -2600 (0.0501).
TEST(Gains, VolumeAndPanLaws) {
  EXPECT_EQ(centibels_to_gain(-10'000), 0.0f);
  EXPECT_EQ(centibels_to_gain(-20'000), 0.0f);
  EXPECT_GT(centibels_to_gain(-9999), 0.0f);
  EXPECT_NEAR(centibels_to_gain(-600), 0.501f, 0.001f);
  EXPECT_NEAR(centibels_to_gain(-2000), 0.1f, 1e-6f);
  EXPECT_EQ(centibels_to_gain(500), 1.0f);
  EXPECT_EQ(stereo_gains(0, 10'000), std::make_pair(0.0f, 1.0f));
  EXPECT_EQ(stereo_gains(0, -10'000), std::make_pair(1.0f, 0.0f));
  EXPECT_EQ(stereo_gains(0, 30'000), std::make_pair(0.0f, 1.0f));
  auto [l, r] = stereo_gains(-600, 2000);
  EXPECT_NEAR(l, 0.0501f, 1e-4f);
  EXPECT_NEAR(r, 0.501f, 1e-3f);
  EXPECT_EQ(stereo_gains(-10'000, -300), std::make_pair(0.0f, 0.0f));
}

TEST(Mixer, OneShotOverTwoBuffers) {
  Mixer m;
  const VoiceId id = m.play(ramp(1000), 0, 0, false);
  EXPECT_EQ(id, 1u);
  auto a = mix(m);
  for (std::size_t j = 0; j < 512; ++j) {
    ASSERT_EQ(a[2 * j], static_cast<std::int16_t>(j + 1));
    ASSERT_EQ(a[2 * j + 1], static_cast<std::int16_t>(j + 1));
  }
  EXPECT_TRUE(m.is_playing(id));
  // 488 of the 1000 samples are left; the remaining 24 frames are silence, and the voice is
  // removed during this same call.
  auto b = mix(m);
  for (std::size_t j = 0; j < 488; ++j) ASSERT_EQ(b[2 * j], static_cast<std::int16_t>(513 + j));
  for (std::size_t j = 488; j < 512; ++j) ASSERT_EQ(b[2 * j], 0);
  EXPECT_FALSE(m.is_playing(id));
  EXPECT_TRUE(m.voices.empty());
}

// At half the output rate the step is half a sample, so 300 samples fill 600 frames: 512 in the
// first buffer and 88 in the second. Samples are repeated, not interpolated.
TEST(Mixer, HalfRateDoublesEachSample) {
  Mixer m;
  m.play(ramp(300, 11'025), 0, 0, false);
  auto a = mix(m);
  for (std::size_t j = 0; j < 512; ++j) ASSERT_EQ(a[2 * j], j < 600 ? static_cast<std::int16_t>(j / 2 + 1) : 0);
  auto b = mix(m);
  for (std::size_t j = 0; j < 88; ++j) ASSERT_EQ(b[2 * j], static_cast<std::int16_t>((512 + j) / 2 + 1));
  EXPECT_EQ(b[2 * 88], 0);
  EXPECT_TRUE(m.voices.empty());
}

TEST(Mixer, LoopsUntilStopped) {
  Mixer m;
  const VoiceId id = m.play(ramp(100), 0, 0, true);
  for (int k = 0; k < 5; ++k) {
    auto a = mix(m);
    // The loop runs on across buffers: the second starts at sample 512 % 100 = 12, which has the
    // value 13.
    for (std::size_t j = 0; j < 512; ++j) ASSERT_EQ(a[2 * j], static_cast<std::int16_t>((512 * k + j) % 100 + 1));
  }
  EXPECT_TRUE(m.is_playing(id));
  m.stop(id);
  EXPECT_FALSE(m.is_playing(id));
}

TEST(Mixer, SilentChannelsAndSaturation) {
  Mixer m;
  m.play(ramp(600), -10'000, 0, false);
  m.play(ramp(600), 0, 10'000, false);
  auto a = mix(m);
  for (std::size_t j = 0; j < 512; ++j) {
    ASSERT_EQ(a[2 * j], 0);
    ASSERT_EQ(a[2 * j + 1], static_cast<std::int16_t>(j + 1));
  }
  Mixer s;
  auto full = Pcm::from_values(std::vector<std::int16_t>(600, 30'000), OUTPUT_RATE);
  auto low = Pcm::from_values(std::vector<std::int16_t>(600, -30'000), OUTPUT_RATE);
  s.play(full, 0, 0, false);
  s.play(full, 0, 0, false);
  // Two voices add up to 60,000, which is clamped and does not wrap; an even index is the left
  // channel, an odd one the right.
  EXPECT_EQ(mix(s)[10], 32'767);
  Mixer t;
  t.play(low, 0, 0, false);
  t.play(low, 0, 0, false);
  EXPECT_EQ(mix(t)[11], -32'768);
}

// A master gain of 0 still plays the voice on by 512 frames unheard, while muting freezes it, so
// after unmuting the sound goes on at sample 512, value 513.
TEST(Mixer, MasterGainAdvancesButMuteStandsStill) {
  Mixer m;
  m.play(ramp(2000), 0, 0, false);
  m.master_gain = 0.0f;
  auto a = mix(m);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(m.voices[0].position >> 32, 512u);
  m.master_gain = 1.0f;
  m.muted = true;
  auto b = mix(m);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(m.voices[0].position >> 32, 512u);
  m.muted = false;
  EXPECT_EQ(mix(m)[0], 513);
}

TEST(Mixer, EmptySampleEndsWithoutSound) {
  Mixer m;
  // Looping does not keep an empty sample alive: the voice is listed until the next mix, which
  // ends it.
  const VoiceId id = m.play(Pcm::from_le_bytes({}, OUTPUT_RATE), 0, 0, true);
  EXPECT_TRUE(m.is_playing(id));
  EXPECT_EQ(mix(m)[0], 0);
  EXPECT_FALSE(m.is_playing(id));
  // A buffer without frames ends empty voices and touches nothing.
  m.play(Pcm::from_le_bytes({}, OUTPUT_RATE), 0, 0, true);
  m.play(ramp(10), 0, 0, false);
  // One value is half a frame, so mix has no frame to write and the ten-sample voice stays.
  std::vector<std::int16_t> one{5};
  m.mix(one);
  EXPECT_EQ(one[0], 5);
  EXPECT_EQ(m.voices.size(), 1u);
}

TEST(Mixer, EndedIdsAndIdsAcrossStopAll) {
  Mixer m;
  const VoiceId a = m.play(ramp(10), 0, 0, false);
  mix(m);
  // The voice ended in the mix above, so these calls find no such id and must do nothing.
  m.set(a, -600, 0);
  m.set_frequency(a, 11'025);
  m.stop(a);
  EXPECT_TRUE(m.voices.empty());
  m.play(ramp(10), 0, 0, true);
  m.stop_all();
  // Ids are not used again after voices end or stop_all: two were given out before, so this is 3.
  EXPECT_EQ(m.play(ramp(10), 0, 0, true), 3u);
}

TEST(Mixer, FrequencyChangeKeepsPosition) {
  Mixer m;
  const VoiceId id = m.play(ramp(5000), 0, 0, false);
  mix(m);
  // The new step is two samples per frame and counts from where the voice stands: sample 512, then
  // 514.
  m.set_frequency(id, 44'100);
  auto a = mix(m);
  EXPECT_EQ(a[0], 513);
  EXPECT_EQ(a[2], 515);
  m.set_frequency(id, 0);  // a step of 0 would never end: the step stays
  EXPECT_EQ(m.voices[0].step, step_of(44'100));
  m.set(id, 0, -10'000);
  auto b = mix(m);
  EXPECT_NE(b[0], 0);
  EXPECT_EQ(b[1], 0);
}

}  // namespace

// The mixer against its plain one-frame-at-a-time form: voices at many
// rates, lengths, gains and starting points, looping or not, over buffers
// of many lengths (odd ones, and longer than the mixer's stretches).
TEST(Mixer, SameAsThePlainForm) {
  struct Case {
    std::uint32_t rate;
    std::size_t len;
    bool looping;
    std::uint64_t position;
    std::optional<std::uint64_t> step;  // none: the rate's
  };
  // Awkward starts and steps: a fraction just below the wrap at sample 100, a start past the end,
  // and a step of 1000 over 64 samples, which has to wrap many times at once and land on 1000 % 64
  // = 40.
  const Case cases[] = {
      {22'050, 5000, false, 0, {}},
      {11'025, 333, true, 0, {}},
      {44'100, 1, true, 0, {}},
      {44'100, 999, true, 0x4000'0000, {}},
      {8'000, 777, false, 0, {}},
      {48'000, 3, true, 0x8000'0000, {}},
      {22'050, 100, true, (std::uint64_t{99} << 32) | 0xFFFF'FFFF, {}},
      {22'050, 50, false, std::uint64_t{400} << 32, {}},  // beyond the end when it starts
      {22'050, 64, true, 0, std::uint64_t{1000} << 32},   // steps over the whole sample
      {22'050, 20, true, 0, 0},                           // never moves
      {22'050, 20, false, 0, std::uint64_t{1} << 63},
      {1, 10, true, 0, {}},
  };
  const std::size_t lengths[] = {0, 1, 2, 7, 512, 1023, 1500, 4096};
  std::uint32_t seed = 1;
  // A fixed seed gives the same samples in each run; the unsigned product wraps by definition.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  Mixer fast, plain;
  int k = 0;
  for (const Case& c : cases) {
    std::vector<std::int16_t> v(c.len);
    for (auto& x : v) x = static_cast<std::int16_t>(next() >> 16);
    const Pcm p = Pcm::from_values(std::move(v), c.rate);
    for (Mixer* m : {&fast, &plain}) {
      m->play(p, -137 * k, 900 * (k - 5), c.looping);
      Voice& voice = m->voices.back();
      // Written straight into the voice, since set_frequency would not take a step of 0. play
      // appends, so back() is the voice just started.
      voice.position = c.position;
      voice.step = c.step.value_or(voice.step);
      m->master_gain = 1.7f;
    }
    ++k;
  }
  // The voices carry on from one buffer to the next, so a small drift in position would show in
  // later rounds.
  for (std::size_t round = 0; round < 3; ++round) {
    for (const std::size_t n : lengths) {
      // The 9s are compared too: with an odd n, both forms have to treat the last half frame
      // alike.
      std::vector<std::int16_t> a(n, 9), b(n, 9);
      fast.mix(a);
      plain.mix_reference(b);
      ASSERT_EQ(a, b) << "round " << round << ", " << n << " values";
      // Voices must end in the same call in both mixers; equal sizes also keep the index below in
      // range for plain.
      ASSERT_EQ(fast.voices.size(), plain.voices.size());
      for (std::size_t i = 0; i < fast.voices.size(); ++i) {
        ASSERT_EQ(fast.voices[i].position, plain.voices[i].position);
        ASSERT_EQ(fast.voices[i].looping, plain.voices[i].looping);
      }
    }
  }
}
