#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/device.hpp"
#include "platform/headless/audio.hpp"
#include "support/scoped.hpp"
#include "synth/sound_files.hpp"

namespace {

using namespace platform::audio::device;
using platform::headless::AudioSink;
using namespace std::chrono_literals;

// The installation's tracks last a minute; these are two of their phrases
// each (about eight seconds, file 6 four), so that a phrase follows another
// and a test can play a track buffer by buffer.
std::vector<synth::sound::MusicFile> short_tracks() {
  auto out = synth::sound::music_phrases();
  for (auto& f : out) {
    const auto once = f.bytes;
    f.bytes.insert(f.bytes.end(), once.begin(), once.end());
  }
  return out;
}

struct Fixture {
  test_support::TempDir dir;
  std::shared_ptr<AudioSink::State> state = std::make_shared<AudioSink::State>();
  std::optional<AudioOut> out;
  std::size_t writes = 4;

  Fixture() {
    for (const auto& f : short_tracks()) dir.write(f.path, f.bytes);
    auto o = AudioOut::open_with(std::make_unique<AudioSink>(AudioSink::Mode::Manual, state));
    EXPECT_TRUE(o);
    if (o) out.emplace(std::move(*o));
    EXPECT_TRUE(AudioSink::wait_writes(*state, 4, 2s));
  }
  // Plays one buffer and waits for its refill.
  void step() {
    AudioSink::pump(*state, 1);
    ASSERT_TRUE(AudioSink::wait_writes(*state, ++writes, 2s));
  }
  std::vector<std::int16_t> capture() {
    std::lock_guard g(state->lock);
    return state->capture;
  }
};

TEST(Music, ClosedDeviceDoesNothing) {
  Music m;
  m.pause();
  m.resume();
  m.set_volume(300);
  m.stop();
  EXPECT_FALSE(m.is_open());
  EXPECT_FALSE(m.is_playing());
  EXPECT_EQ(m.volume(), 0u);
}

TEST(Music, OpenFailureNamesThePathWithoutQuotes) {
  test_support::TempDir dir;
  auto bad = dir.write("no\"track.mp3", "this is not an MP3 file at all, only text");
  Music m;
  auto r = m.play(bad, 500);
  ASSERT_FALSE(r);
  std::string text = bad.string();
  std::erase(text, '"');
  EXPECT_EQ(r.error().rfind("MCI open " + text + ": error ", 0), 0u) << r.error();
  EXPECT_FALSE(m.is_open());
}

// A track that is a pipe is refused before the decoder would wait on it.
TEST(Music, APipeIsRefusedNotWaitedOn) {
  test_support::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "0.mp3").c_str(), 0600), 0);
  auto t = platform::audio::device::Track::open((dir / "0.mp3").string());
  ASSERT_FALSE(t);
  EXPECT_TRUE(t.error().ends_with(" (not a regular file (a pipe))")) << t.error();
}

// The reader the device plays from: whole buffers while the track lasts,
// one short one at its end, then nothing.
TEST(Music, TrackReadsWholeBuffersUntilItEnds) {
  test_support::TempDir dir;
  for (const auto& f : synth::sound::music_files()) dir.write(f.path, f.bytes);
  auto t = Track::open((dir / "Music/1.mp3").string());
  ASSERT_TRUE(t) << t.error();
  std::vector<std::int16_t> buffer(BUFFER_VALUES);
  std::size_t whole = 0, last = 0;
  while (!t->ended()) {
    last = t->read(buffer);
    if (last == buffer.size()) ++whole;
    else EXPECT_TRUE(t->ended());
  }
  EXPECT_GE(whole, 43u);  // one second of stereo samples
  EXPECT_LT(last, buffer.size());
  EXPECT_EQ(t->read(buffer), 0u);

  auto bad = dir.write("text.mp3", "this is not an MP3 file at all, only text");
  auto none = Track::open(bad.string());
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().rfind("MCI open " + bad.string() + ": error ", 0), 0u) << none.error();
}

TEST(Music, TrackPlaysUntilItsSamplesAreConsumed) {
  Fixture f;
  Music m;
  ASSERT_TRUE(m.play(f.dir / "Music/1.mp3", 5000));
  EXPECT_EQ(m.volume(), 1000u);
  EXPECT_TRUE(m.is_playing());
  std::size_t buffers = 0;
  while (m.is_playing() && buffers < 1000) {
    f.step();
    ++buffers;
  }
  // Two phrases of 153 frames of 576 samples are 345 buffers of 512 frames;
  // the decoder adds its frame padding.
  EXPECT_GE(buffers, 345u);
  EXPECT_LE(buffers, 350u);
  m.pause();
  EXPECT_FALSE(m.is_playing());
}

TEST(Music, PauseHoldsTheTrackAndResumeGoesOn) {
  Fixture f;
  Music m;
  ASSERT_TRUE(m.play(f.dir / "Music/0.mp3", 1000));
  m.pause();
  EXPECT_FALSE(m.is_playing());
  for (int i = 0; i < 8; ++i) f.step();
  for (auto v : f.capture()) ASSERT_EQ(v, 0);
  m.resume();
  EXPECT_TRUE(m.is_playing());
  m.set_volume(0);
  m.stop();
  EXPECT_FALSE(m.is_open());
}

std::unique_ptr<Output> refusing() {
  auto state = std::make_shared<AudioSink::State>();
  state->open_code = 5;
  return std::make_unique<AudioSink>(AudioSink::Mode::Manual, state);
}
std::unique_ptr<Output> manual() { return std::make_unique<AudioSink>(AudioSink::Mode::Manual); }

TEST(Music, ResumeStartsATrackThatCouldNotPlay) {
  test_support::TempDir dir;
  for (const auto& f : synth::sound::music_files()) dir.write(f.path, f.bytes);
  Music m;
  {
    OutputSwap none(&refusing);
    auto r = m.play(dir / "Music/0.mp3", 400);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "MCI play " + (dir / "Music/0.mp3").string() + ": error 1");
    EXPECT_TRUE(m.is_open());
    EXPECT_FALSE(m.is_playing());
  }
  OutputSwap some(&manual);
  m.pause();
  m.resume();
  EXPECT_TRUE(m.is_playing());
  EXPECT_EQ(m.volume(), 400u);
}

TEST(Music, DecodingAgreesWithFfmpeg) {
  if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  Fixture f;
  const auto mp3 = f.dir / "Music/2.mp3";
  const auto raw = f.dir / "ffmpeg.raw";
  const std::string cmd = "ffmpeg -hide_banner -loglevel error -y -i '" + mp3.string() +
                          "' -f s16le -acodec pcm_s16le -ac 1 -ar 22050 '" + raw.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<std::int16_t> want;
  {
    std::FILE* fp = std::fopen(raw.c_str(), "rb");
    ASSERT_TRUE(fp);
    std::int16_t v;
    while (std::fread(&v, 2, 1, fp) == 1) want.push_back(v);
    std::fclose(fp);
  }
  ASSERT_GT(want.size(), 170'000u);  // both phrases
  Music m;
  ASSERT_TRUE(m.play(mp3, 1000));
  while (m.is_playing()) f.step();
  for (int i = 0; i < 4; ++i) f.step();  // the refilled buffers go out
  const auto got = f.capture();
  const std::size_t at = 4 * BUFFER_VALUES;
  ASSERT_GE(got.size(), at + 2 * want.size());
  // The mono track comes out on both channels.
  int worst = 0;
  for (std::size_t i = 0; i < want.size(); ++i)
    worst = std::max({worst, std::abs(got[at + 2 * i] - want[i]), std::abs(got[at + 2 * i + 1] - want[i])});
  EXPECT_LE(worst, 2);
  for (std::size_t i = at + 2 * want.size(); i < got.size(); ++i) ASSERT_EQ(got[i], 0) << i;
}

TEST(Music, FortyFourKilohertzTrackComesOutAtTheOutputRate) {
  Fixture f;
  Music m;
  ASSERT_TRUE(m.play(f.dir / "Music/6.mp3", 1000));
  std::size_t buffers = 0;
  while (m.is_playing() && buffers < 1000) {
    f.step();
    ++buffers;
  }
  // Two phrases of 77 frames of 1152 samples at 44100 Hz: 174 buffers at
  // 22050 Hz.
  EXPECT_GE(buffers, 173u);
  EXPECT_LE(buffers, 178u);
}

}  // namespace
