// The SDL audio backend under SDL's "disk" driver, which writes what the
// device plays into a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

#include "platform/audio/device.hpp"
#include "platform/headless/audio.hpp"
#include "support/scoped.hpp"

#ifdef TOLVANE_HAVE_SDL
#include "platform/sdl/audio.hpp"
#endif

namespace {

using namespace platform::audio;
using namespace platform::audio::device;
using namespace std::chrono_literals;

// Values run from 100 (i = 0) to at most 20099, so they fit 16 bits and none is 0, which sound_of
// would drop from the comparison.
Pcm voice() {
  std::vector<std::int16_t> v(3000);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::int16_t>(100 + (i * 37) % 20'000);
  return Pcm::from_values(std::move(v), OUTPUT_RATE);
}

// The first n values that are not 0: silence the device played while the
// ring was late (a loaded machine) does not count.
std::vector<std::int16_t> sound_of(const std::vector<std::int16_t>& v, std::size_t n) {
  std::vector<std::int16_t> out;
  for (auto x : v)
    if (x != 0 && out.size() < n) out.push_back(x);
  return out;
}

TEST(SdlAudio, DiskDriverFileHoldsWhatTheHeadlessSinkCaptures) {
#ifndef TOLVANE_HAVE_SDL
  GTEST_SKIP() << "built without SDL";
#else
  test_support::TempDir dir;
  const auto file = dir / "out.raw";
  // Both variables have to be set before the device is opened, since SDL reads them as its audio
  // starts.
  test_support::ScopedEnv driver("SDL_AUDIODRIVER", std::string("disk"));
  test_support::ScopedEnv path("SDL_DISKAUDIOFILE", file.string());
  {
    // The device lives in this block only, so it is closed before the file is read back below.
    auto out = AudioOut::open_with(platform::sdl::make_audio());
    ASSERT_TRUE(out) << out.error();
    out->mixer()->play(voice(), -600, 2000, false);
    const auto until = std::chrono::steady_clock::now() + 5s;
    std::error_code ec;
    while (std::filesystem::file_size(file, ec) < 16 * BUFFER_BYTES && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(20ms);
  }
  std::vector<std::int16_t> disk;
  {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_TRUE(f);
    std::int16_t v;
    while (std::fread(&v, 2, 1, f) == 1) disk.push_back(v);
    std::fclose(f);
  }
  auto state = std::make_shared<platform::headless::AudioSink::State>();
  {
    auto out = AudioOut::open_with(
        std::make_unique<platform::headless::AudioSink>(platform::headless::AudioSink::Mode::Manual, state));
    ASSERT_TRUE(out);
    // The sink takes four writes before the voice is played, and each pump then lets one more
    // through: 5 in total after the first, 16 after the last. Waiting for the count each time
    // keeps the capture independent of thread timing.
    ASSERT_TRUE(platform::headless::AudioSink::wait_writes(*state, 4, 2s));
    out->mixer()->play(voice(), -600, 2000, false);
    for (std::size_t k = 1; k <= 12; ++k) {
      platform::headless::AudioSink::pump(*state, 1);
      ASSERT_TRUE(platform::headless::AudioSink::wait_writes(*state, 4 + k, 2s));
    }
  }
  const auto want = sound_of(state->capture, 6000);
  // Each of the 3000 values of the voice gives two output values. The count is checked first,
  // because two recordings cut short at the same point would compare equal.
  ASSERT_EQ(want.size(), 6000u);
  EXPECT_EQ(sound_of(disk, 6000), want);
#endif
}

TEST(SdlAudio, DeviceThatCannotOpenGivesItsCode) {
#ifndef TOLVANE_HAVE_SDL
  GTEST_SKIP() << "built without SDL";
#else
  test_support::ScopedEnv driver("SDL_AUDIODRIVER", std::string("no-such-driver"));
  auto out = AudioOut::open_with(platform::sdl::make_audio());
  // An unknown driver name comes back as an error value, worded as a waveOut failure although SDL
  // is the backend.
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error(), "waveOutOpen failed (1)");
#endif
}

}  // namespace
