/*
 * Drives AudioOut through a headless sink in place of a sound card. In manual mode a queued buffer
 * is played only when a test pumps it, so a test moves the output on by whole buffers and then
 * waits for the output's thread to write the refills. Test and sink share one State, whose lock
 * guards the queue and the captured values because that thread works on them at the same time. The
 * last two tests differ: one runs the sink against the clock, the other calls add_scaled with no
 * output at all.
 */
#include "platform/audio/device.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "platform/headless/audio.hpp"

namespace {

using namespace platform::audio;
using namespace platform::audio::device;
using platform::headless::AudioSink;
using namespace std::chrono_literals;

struct Manual {
  std::shared_ptr<AudioSink::State> state = std::make_shared<AudioSink::State>();
  std::unique_ptr<Output> sink() { return std::make_unique<AudioSink>(AudioSink::Mode::Manual, state); }
  // Here n is the total since the output was opened, not since the last call: four primed, 5 after
  // one more refill, 8 after three more.
  bool writes(std::size_t n) { return AudioSink::wait_writes(*state, n, 2s); }
  std::size_t queued() {
    std::lock_guard g(state->lock);
    return state->queue.size();
  }
  std::vector<std::int16_t> capture() {
    std::lock_guard g(state->lock);
    return state->capture;
  }
};

// Values run 1, 2, 3 and so on, so no sample is mistaken for silence; n has to stay within 32767.
Pcm ramp(std::size_t n) {
  std::vector<std::int16_t> v(n);
  std::iota(v.begin(), v.end(), std::int16_t{1});
  return Pcm::from_values(std::move(v), OUTPUT_RATE);
}

TEST(AudioOut, PrimesFourAndRefillsOnePerPlayedBuffer) {
  Manual m;
  auto out = AudioOut::open_with(m.sink());
  ASSERT_TRUE(out) << out.error();
  ASSERT_TRUE(m.writes(4));
  EXPECT_EQ(m.queued(), 4u);
  out->mixer()->play(ramp(3000), 0, 0, false);
  AudioSink::pump(*m.state, 1);
  ASSERT_TRUE(m.writes(5));
  EXPECT_EQ(m.queued(), 4u);
  // A stall: three buffers played before the thread looks again.
  AudioSink::pump(*m.state, 3);
  ASSERT_TRUE(m.writes(8));
  EXPECT_EQ(m.queued(), 4u);
  // The four primed buffers were silent; the voice starts in the fifth.
  AudioSink::pump(*m.state, 4);
  auto c = m.capture();
  ASSERT_EQ(c.size(), 8 * BUFFER_VALUES);
  for (std::size_t i = 0; i < 4 * BUFFER_VALUES; ++i) ASSERT_EQ(c[i], 0);
  // The 2048 frames checked end before the 3000 samples do, so no silence is expected.
  for (std::size_t j = 0; j < 4 * 512; ++j) ASSERT_EQ(c[4 * BUFFER_VALUES + 2 * j], static_cast<std::int16_t>(j + 1));
}

TEST(AudioOut, MutedRingKeepsRunningWithSilence) {
  Manual m;
  auto out = AudioOut::open_with(m.sink());
  ASSERT_TRUE(out);
  ASSERT_TRUE(m.writes(4));
  {
    auto mx = out->mixer();
    mx->muted = true;
    mx->play(ramp(3000), 0, 0, true);
  }
  // The first pump plays the primed silence; the second plays the four buffers mixed while muted.
  AudioSink::pump(*m.state, 4);
  ASSERT_TRUE(m.writes(8));
  AudioSink::pump(*m.state, 4);
  for (auto v : m.capture()) ASSERT_EQ(v, 0);
  EXPECT_EQ(out->mixer()->voices[0].position, 0u);
}

TEST(AudioOut, DropEndsTheThreadWithinOneWait) {
  Manual m;
  auto out = AudioOut::open_with(m.sink());
  ASSERT_TRUE(out);
  // The time covers the destructor of gone, which has to stop the thread and close the sink.
  const auto t0 = std::chrono::steady_clock::now();
  { auto gone = std::move(*out); }
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 500ms);
  std::lock_guard g(m.state->lock);
  EXPECT_TRUE(m.state->closed);
  EXPECT_TRUE(m.state->queue.empty());
}

TEST(AudioOut, TwoOutputsHaveTheirOwnMixers) {
  Manual a, b;
  auto first = AudioOut::open_with(a.sink());
  auto second = AudioOut::open_with(b.sink());
  ASSERT_TRUE(first && second);
  const VoiceId x = first->mixer()->play(ramp(100), 0, 0, true);
  EXPECT_EQ(x, 1u);
  EXPECT_FALSE(second->mixer()->is_playing(x));
  EXPECT_EQ(second->mixer()->play(ramp(100), 0, 0, true), 1u);
  EXPECT_EQ(first->mixer()->voices.size(), 1u);
}

TEST(AudioOut, OpenFailureGivesTheDeviceCode) {
  Manual m;
  // Has to be set before open_with, which makes the sink open and puts the code in its message.
  m.state->open_code = 7;
  auto out = AudioOut::open_with(m.sink());
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error(), "waveOutOpen failed (7)");
}

TEST(AudioOut, RealTimeSinkPlaysAtTheOutputRate) {
  auto state = std::make_shared<AudioSink::State>();
  const auto t0 = std::chrono::steady_clock::now();
  auto out = AudioOut::open_with(std::make_unique<AudioSink>(AudioSink::Mode::RealTime, state));
  ASSERT_TRUE(out);
  std::this_thread::sleep_for(120ms);
  // Locked before the clock is read, so consumed can't grow past the elapsed time it is compared
  // with.
  std::lock_guard g(state->lock);
  // One buffer of 512 frames every 23.2 ms.
  const auto elapsed = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(state->consumed, 3u);
  EXPECT_LE(state->consumed, static_cast<std::size_t>(elapsed / 23'219us) + 1);
}

// Volume counts in thousandths and is capped at 1000, so 5000 adds the music unchanged: 32000 +
// 2000 stops at 32767. At 500 the music is halved, and a shorter out takes just the values it has
// room for.
TEST(AddScaled, ScalesByVolumeAndSaturates) {
  std::vector<std::int16_t> out{100, 32'000, -32'000, 0};
  const std::vector<std::int16_t> music{1000, 2000, -2000, 999};
  add_scaled(out, music, 5000);
  EXPECT_EQ(out, (std::vector<std::int16_t>{1100, 32'767, -32'768, 999}));
  std::vector<std::int16_t> half{0, 0};
  add_scaled(half, music, 500);
  EXPECT_EQ(half, (std::vector<std::int16_t>{500, 1000}));
}

}  // namespace
