/*
 * Drives Audio from opening to playback on a manual headless sink, and checks the results in the
 * mixer's voices, a log of music calls and the random streams. The AudioFront fixture holds the
 * preferences, sink state, music log and streams, and its open() builds an Audio on them and waits
 * until the output thread has primed its buffers. Nothing ends by itself in these tests: they call
 * stop_all() to play the end of a sound, then call the front again to see how it reacts. The WAV
 * conversion is tested apart, on files built in memory.
 */
#include "game/audio/audio.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/text.hpp"
#include "game/shell/crt.hpp"
#include "platform/headless/audio.hpp"
#include "support/bytes.hpp"
#include "support/synth_install.hpp"
#include "synth/sound_video.hpp"

namespace {

using namespace game::audio;
using platform::headless::AudioSink;
using namespace std::chrono_literals;

// Logs the music calls by name. stop() leaves no entry, and is_playing() always answers true, so
// the player never sees a track end and never picks another one. The log belongs to the fixture
// and must outlive the recorder.
struct Recorder final : MusicOut {
  std::vector<std::string>* log;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  std::expected<void, std::string> play(const std::filesystem::path& p, std::uint32_t) override {
    log->push_back("play " + p.filename().string());
    return {};
  }
  void stop() override {}
  void pause() override { log->push_back("pause"); }
  void resume() override { log->push_back("resume"); }
  bool is_playing() override { return true; }
  void set_volume(std::uint32_t v) override { log->push_back(base::cat("volume ", v)); }
};

class AudioFront : public test_support::InstallSuite<AudioFront> {
 protected:
  game::shell::prefs::Store store;
  void edit(const std::function<void(game::shell::prefs::Prefs&)>& f) { store.update(f); }
  // One state serves every Audio a test opens, so its write count keeps growing from one Audio to
  // the next.
  std::shared_ptr<AudioSink::State> sink = std::make_shared<AudioSink::State>();
  std::vector<std::string> music;
  // The Audio draws from this object itself, not from a copy: tests reset it before opening and
  // read it after each call.
  game::shell::crt::State streams;

  formats::GameDir game() const { return formats::GameDir::from_root(dir_->path()); }
  Audio open(const formats::GameDir& g) {
    Audio::Options o;
    o.output = std::make_unique<AudioSink>(AudioSink::Mode::Manual, sink);
    o.music = std::make_unique<Recorder>(&music);
    o.prefs = &store;
    // Taken before the open, since the output thread may write as soon as it runs. A second Audio
    // in the same test then waits for its own writes and not for those of the first.
    const std::size_t before = writes();
    auto a = Audio::open(g, streams, std::move(o));
    EXPECT_TRUE(a) << (a ? "" : a.error());
    // The output thread primes its buffers from the mixer once; until then a
    // voice started here could be mixed away before the test looks at it.
    EXPECT_TRUE(AudioSink::wait_writes(*sink, before + platform::audio::device::BUFFERS, 10s));
    return std::move(*a);
  }
  Audio open() { return open(game()); }
  std::size_t writes() {
    // The output thread changes the counter, so it is read under the sink's lock.
    std::lock_guard g(sink->lock);
    return sink->writes;
  }
  static std::size_t voices(Audio& a) { return a.backend().mixer()->voices.size(); }
};

TEST_F(AudioFront, OpensWithTheInstalledFiles) {
  // Set before the open, to show that the gain is right without an update(). 128 gives (128 /
  // 255)² = 0.252.
  edit([](game::shell::prefs::Prefs& p) { p.sfx_volume = 128; });
  Audio a = open();
  ASSERT_TRUE(a.bank());
  EXPECT_EQ(a.bank()->pcms->size(), synth::av::BANK_SAMPLES);
  EXPECT_EQ(a.interface_volume(), synth::av::log_entry(2000));
  EXPECT_NEAR(a.backend().mixer()->master_gain, 0.252f, 0.0005f);
  EXPECT_TRUE(music.empty());
}

TEST_F(AudioFront, MissingFilesFailTheOpenWithTheirPath) {
  // Both files are required, unlike the sample bank: without either one the open fails, and the
  // error names the full path.
  for (std::string_view name : {"Data/Log.dat", "Sound/NotValid.raw"}) {
    test_support::TempDir copy;
    std::filesystem::copy(dir_->path(), copy.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy / std::string(name));
    // Calls Audio::open directly because the fixture's open() expects success.
    auto a = Audio::open(formats::GameDir::from_root(copy.path()), streams,
                         {std::make_unique<AudioSink>(AudioSink::Mode::Manual, sink), nullptr, &store});
    ASSERT_FALSE(a);
    EXPECT_NE(a.error().find((copy / std::string(name)).string()), std::string::npos) << a.error();
  }
}

TEST_F(AudioFront, BadBankLeavesItAbsent) {
  test_support::TempDir copy;
  std::filesystem::copy(dir_->path(), copy.path(), std::filesystem::copy_options::recursive);
  // A bank that cannot be parsed does not fail the open; it leaves bank() empty and the rest
  // usable.
  copy.write("Sound/Sound.dat", "short");
  Audio a = open(formats::GameDir::from_root(copy.path()));
  EXPECT_FALSE(a.bank());
}

TEST_F(AudioFront, InterfaceSounds) {
  Audio a = open();
  a.click();
  a.click();
  EXPECT_EQ(voices(a), 2u);  // clicks overlap
  a.not_valid();
  a.not_valid();
  EXPECT_EQ(voices(a), 3u);  // the not-valid sound never overlaps itself
  a.backend().mixer()->stop_all();
  // The earlier not-valid voice is gone, so the sound may start again. The guard is a voice still
  // playing, not a sound once played.
  a.not_valid();
  EXPECT_EQ(voices(a), 1u);
  a.test_sound(true);
  // A second true while the test sound runs adds nothing; false then removes that voice and leaves
  // the not-valid one, which is read below.
  a.test_sound(true);
  EXPECT_EQ(voices(a), 2u);
  a.test_sound(false);
  EXPECT_EQ(voices(a), 1u);
  const auto& v = a.backend().mixer()->voices.back();
  EXPECT_EQ(v.len, 2205u);  // the odd byte of "Sound/NotValid.raw" is left out
}

TEST_F(AudioFront, OrganiserSampleIsNotQueued) {
  Audio a = open();
  a.org_sample("Kill1", false);
  EXPECT_EQ(voices(a), 1u);
  // The organiser has a single voice for samples and WAV files. While Kill1 runs, both requests
  // are dropped, not kept for later.
  a.org_sample("What1", true);
  a.org_wav("Sound/Test.wav");
  EXPECT_EQ(voices(a), 1u);
  a.backend().mixer()->stop_all();
  // An unknown name starts nothing and does not occupy the voice, so the WAV after it plays at
  // once.
  a.org_sample("Missing", true);
  EXPECT_EQ(voices(a), 0u);
  a.org_wav("Sound/Test.wav");
  EXPECT_EQ(voices(a), 1u);
}

// A 640 x 480 ear whose centre lies over fine position (c, c).
Ear ear_over(std::int32_t c) { return {2 * c - 320, -288, 640, 480, false}; }

// Builds an utterance of up to three phrases; 0 leaves a place empty. The third phrase carries 1
// as its second value, which selects the female recording.
SpeechRequest request(std::int32_t x, std::int32_t y, std::uint8_t a, std::uint8_t b = 0, std::uint8_t c = 0) {
  return {x, y, {Phrase{a, 0}, Phrase{b, 0}, Phrase{c, 1}}};
}

TEST_F(AudioFront, SpeechPhrasesPlayOneAfterAnother) {
  Audio a = open();
  const Ear ear = ear_over(5000);
  const SpeechRequest first[] = {request(5000, 5000, 2, 41, 60)};  // Enemyspotted1, Kill1, What1
  a.speech(first, ear);
  ASSERT_TRUE(a.speaking());
  ASSERT_TRUE(a.speech_voice());
  const SpeechRequest later[] = {request(5000, 5000, 45)};
  a.speech(later, ear);  // dropped while speaking
  EXPECT_EQ(voices(a), 1u);
  a.backend().mixer()->stop_all();
  // Each phrase takes two calls: one notices that the voice has ended, the next starts the
  // following phrase. Between them speaking() is false although phrases are still waiting.
  a.speech({}, ear);  // the phrase ends
  EXPECT_FALSE(a.speaking());
  EXPECT_EQ(voices(a), 0u);
  a.speech({}, ear);  // Kill1 one frame later
  EXPECT_EQ(voices(a), 1u);
  // The sample length tells the recordings apart: 1200 for Kill1 here, 900 for the female What1
  // below.
  EXPECT_EQ(a.backend().mixer()->voices[0].len, 1200u);
  a.backend().mixer()->stop_all();
  a.speech({}, ear);
  a.speech({}, ear);  // What1, female
  EXPECT_EQ(a.backend().mixer()->voices[0].len, 900u);
  a.backend().mixer()->stop_all();
  a.speech({}, ear);
  a.speech({}, ear);
  EXPECT_EQ(voices(a), 0u);
  EXPECT_FALSE(a.speaking());
}

TEST_F(AudioFront, SpeechIgnoresFirstPhrasesOutsideTheVocabulary) {
  Audio a = open();
  // Both requests are at the ear's centre, so distance cannot be the reason for refusing them.
  // First phrases 1 and 76 lie just outside 2 to 75, and the valid phrases after them do not
  // rescue the utterance.
  const SpeechRequest r[] = {request(5000, 5000, 1, 2, 2), request(5000, 5000, 76, 2, 2)};
  a.speech(r, ear_over(5000));
  EXPECT_FALSE(a.speaking());
  EXPECT_EQ(voices(a), 0u);
  EXPECT_EQ(phrase_name(2), "Enemyspotted1");
  EXPECT_EQ(phrase_name(41), "Kill1");
  EXPECT_EQ(phrase_name(60), "What1");
  EXPECT_EQ(phrase_name(75), "Targetdead2");
  EXPECT_EQ(phrase_name(76), "");
}

TEST_F(AudioFront, SpeechRangeIs535Pixels) {
  // The distance to the right is the sum of both coordinates less that of the centre: 5267 + 5267
  // - 10'000 = 534 is heard, 5268 + 5267 - 10'000 = 535 is not. Each case opens a new Audio,
  // because one that is already speaking would drop the request.
  const Ear ear = ear_over(5000);
  {
    Audio a = open();
    const SpeechRequest near[] = {request(5267, 5267, 2)};  // 534 pixels to the right
    a.speech(near, ear);
    EXPECT_TRUE(a.speaking());
  }
  {
    Audio a = open();
    const SpeechRequest far[] = {request(5268, 5267, 2, 41)};  // 535
    a.speech(far, ear);
    EXPECT_FALSE(a.speaking());
    // One more frame, in which a kept second phrase would have started.
    a.speech({}, ear);
    EXPECT_FALSE(a.speaking());  // the whole utterance went
  }
  {
    Audio a = open();
    // The same point that was heard above falls out of range once the ear is flipped, so the flag
    // must enter the distance.
    Ear flipped = ear;
    flipped.flipped = true;
    const SpeechRequest near[] = {request(5267, 5267, 2)};
    a.speech(near, flipped);
    EXPECT_FALSE(a.speaking());
  }
}

TEST_F(AudioFront, PreferencesAndFocus) {
  Audio a = open();
  edit([](game::shell::prefs::Prefs& p) { p.sfx_volume = 255; });
  edit([](game::shell::prefs::Prefs& p) { p.cd_volume = 255; });
  // Changed preferences reach the mixer and the music at update(), not at the edit. The second
  // update below sends no volume again, as the music volume has not changed.
  a.update(false);
  EXPECT_EQ(a.backend().mixer()->master_gain, 1.0f);
  EXPECT_EQ(a.music().volume(), 1000u);
  edit([](game::shell::prefs::Prefs& p) { p.sfx_mute = true; });
  a.update(false);
  EXPECT_EQ(a.backend().mixer()->master_gain, 0.0f);
  a.focus(false);
  // Repeated on purpose: the log must show a single pause.
  a.focus(false);
  EXPECT_TRUE(a.backend().mixer()->muted);
  a.focus(true);
  EXPECT_FALSE(a.backend().mixer()->muted);
  EXPECT_EQ(music, (std::vector<std::string>{"volume 1000", "pause", "resume"}));
}

TEST_F(AudioFront, ConstructionDrawsTheSameWithoutItsFiles) {
  std::vector<game::shell::crt::State> with, without;
  std::vector<std::size_t> started;
  {
    // Both runs start from the same fresh streams, so their states can be compared tick by tick.
    streams = {};
    Audio a = open();
    for (int i = 0; i < 6; ++i) {
      a.construction_tick();
      with.push_back(streams);
      // Counted before stop_all(), which frees the noises for the next tick.
      started.push_back(voices(a));
      a.backend().mixer()->stop_all();  // the noises have ended by the next frame
    }
  }
  test_support::TempDir copy;
  std::filesystem::copy(dir_->path(), copy.path(), std::filesystem::copy_options::recursive);
  for (const char* n : {"Bulldozer", "Saw", "Hammering", "Excavator"})
    std::filesystem::remove(copy / (std::string("Sound/") + n + ".raw"));
  {
    streams = {};
    Audio a = open(formats::GameDir::from_root(copy.path()));
    for (int i = 0; i < 6; ++i) {
      a.construction_tick();
      without.push_back(streams);
      EXPECT_EQ(voices(a), 0u);
    }
  }
  // The random sequence must not depend on which files are installed, so a slot without its noise
  // still makes its draws.
  EXPECT_EQ(with, without);
  // First call: five free slots; four have noises (the Jackhammer file is missing).
  std::uint32_t s = 1, draws = 0, plays = 0;
  // Replays the first tick by hand. A slot draws once and stays quiet if the low three bits are
  // below 3, otherwise it draws twice more. From state 1 the first draw is 41, low bits 1, so slot
  // 0 is quiet; the next is 18467, low bits 3, so slot 1 goes on. The fifth slot draws too but
  // adds no voice.
  for (int i = 0; i < 5; ++i) {
    ++draws;
    if ((game::shell::crt::draw(s) & 7) < 3) continue;
    game::shell::crt::draw(s);
    game::shell::crt::draw(s);
    draws += 2;
    if (i < 4) ++plays;
  }
  EXPECT_EQ(with[0].main, s);
  EXPECT_EQ(started[0], plays);
  // Makes sure that at least one slot took the longer path, or the comparison would prove little.
  EXPECT_GT(draws, 5u);
}

TEST(WavPcm, Conversions) {
  // Builds a WAV with a 16-byte format block; the RIFF size is the data plus the 36 header bytes
  // that follow that field.
  auto wav = [](std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                const fx::Bytes& data) {
    return fx::LeBytes()
        .text("RIFF")
        .u32(static_cast<std::uint32_t>(36 + data.size()))
        .text("WAVEfmt ")
        .u32(16)
        .u16(format)
        .u16(channels)
        .u32(rate)
        .u32(rate * channels * bits / 8)
        .u16(static_cast<std::uint16_t>(channels * bits / 8))
        .u16(bits)
        .text("data")
        .u32(static_cast<std::uint32_t>(data.size()))
        .bytes(data)
        .b;
  };
  // Channels are averaged to one and rounded towards zero: (1000 - 1001) / 2 gives 0 and (-4 + 2)
  // / 2 gives -1.
  auto stereo = wav_pcm(wav(1, 2, 22'050, 16, fx::LeBytes().i16(1000).i16(-1001).i16(-4).i16(2).b));
  ASSERT_TRUE(stereo);
  EXPECT_EQ(*stereo->samples, (std::vector<std::int16_t>{0, -1}));
  // Eight-bit samples are unsigned around 128 and become (value - 128) * 256, so 255 gives 127 *
  // 256 = 32512.
  auto eight = wav_pcm(wav(1, 1, 8000, 8, fx::LeBytes().u8(0).u8(255).u8(128).b));
  ASSERT_TRUE(eight);
  EXPECT_EQ(*eight->samples, (std::vector<std::int16_t>{-32768, 32512, 0}));
  EXPECT_EQ(eight->rate, 8000u);
  // Four bytes for three channels leave the last frame incomplete. Its missing channels count as
  // silence: 158 gives 30 * 256, and a third of that is 10 * 256.
  auto ragged = wav_pcm(wav(1, 3, 22'050, 8, fx::LeBytes().u8(228).u8(28).u8(128).u8(158).b));
  ASSERT_TRUE(ragged);
  EXPECT_EQ(*ragged->samples, (std::vector<std::int16_t>{0, 10 * 256}));
  // Refused in turn: 24 bits, format 3, no channels, a rate of zero, a rate above a million and a
  // wrong file tag.
  EXPECT_FALSE(wav_pcm(wav(1, 1, 22'050, 24, fx::LeBytes().u8(0).u8(0).u8(0).b)));
  EXPECT_FALSE(wav_pcm(wav(3, 1, 22'050, 16, fx::LeBytes().i16(0).b)));
  EXPECT_FALSE(wav_pcm(wav(1, 0, 22'050, 16, fx::LeBytes().i16(0).b)));
  EXPECT_FALSE(wav_pcm(wav(1, 1, 0, 16, fx::LeBytes().i16(0).b)));
  EXPECT_FALSE(wav_pcm(wav(1, 1, 1'000'001, 16, fx::LeBytes().i16(0).b)));
  EXPECT_FALSE(wav_pcm(fx::LeBytes().text("RIFX").b));
}

}  // namespace
