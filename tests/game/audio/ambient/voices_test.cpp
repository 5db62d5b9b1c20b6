// The ambient voices on the mixer: started, followed, finished and stopped.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/audio/ambient/fixture.hpp"
#include "game/audio/ambient/scan.hpp"
#include "game/audio/audio.hpp"
#include "game/shell/crt.hpp"
#include "platform/headless/audio.hpp"
#include "support/synth_install.hpp"

namespace {

using namespace game::audio::ambient;
using namespace ambient_fx;
using game::audio::Audio;
using platform::headless::AudioSink;

// Opens an Audio on a manual headless sink, so a test can hand it voice plans and then read what
// the mixer holds. The Audio goes on using streams and store after it is opened, so both are
// declared before it and are destroyed after it.
class AmbientVoices : public test_support::InstallSuite<AmbientVoices> {
 protected:
  game::shell::crt::State streams;
  game::shell::prefs::Store store;
  // Empty until SetUp, because opening can fail and the result has to be checked before it is
  // moved in.
  std::optional<Audio> a;
  void SetUp() override {
    Audio::Options o;
    // The state is shared so that the test can still watch the writes after the sink itself has
    // moved into the Audio.
    auto sink = std::make_shared<AudioSink::State>();
    o.output = std::make_unique<AudioSink>(AudioSink::Mode::Manual, sink);
    o.prefs = &store;
    auto r = Audio::open(formats::GameDir::from_root(dir_->path()), streams, std::move(o));
    ASSERT_TRUE(r) << r.error();
    a.emplace(std::move(*r));
    // The audio thread primes its four buffers once it runs; wait for that, so
    // that no voice a test starts is mixed (and ended) behind its back.
    ASSERT_TRUE(AudioSink::wait_writes(*sink, 4, std::chrono::seconds(10)));
  }
  const std::vector<platform::audio::Pcm>& pcms() { return *a->bank()->pcms; }
  // Returns a copy, so an id or gain taken from it is a snapshot; call it again after each
  // apply_voices.
  std::vector<platform::audio::Voice> voices() { return a->backend().mixer()->voices; }
  // The defaults give a centred voice at volume 4999. The last field, start, decides whether an
  // untracked key may begin to sound.
  static Voice plan(Key k, std::uint64_t sample, bool start, std::int16_t pan = 0, std::uint16_t volume = 4999) {
    return Voice{k, sample, 22'050, volume, pan, 3, false, start};
  }
};

TEST_F(AmbientVoices, FollowedVoiceIsNotRestarted) {
  const Voice first[] = {plan(TileKey{1, 1}, 4, true)};
  a->apply_voices(first, pcms());
  ASSERT_EQ(voices().size(), 1u);
  const auto id = voices()[0].id;
  // Same key and sample but start is false: the running voice must keep its id and take over only
  // the new rate and pan.
  const Voice next[] = {Voice{TileKey{1, 1}, 4, 44'100, 4999, 250, 3, false, false}};
  a->apply_voices(next, pcms());
  ASSERT_EQ(voices().size(), 1u);
  EXPECT_EQ(voices()[0].id, id);
  EXPECT_EQ(voices()[0].step, platform::audio::step_of(44'100));
  EXPECT_EQ(voices()[0].right, 0.0f);  // 250 pixels left of the centre: the right side is silent
  EXPECT_EQ(voices()[0].left, 1.0f);
  const Voice other[] = {Voice{TileKey{1, 1}, 4, 22'050, 4999, -300, 3, false, false}};
  a->apply_voices(other, pcms());
  EXPECT_EQ(voices()[0].left, 0.0f);
  const Voice centre[] = {plan(TileKey{1, 1}, 4, false)};
  a->apply_voices(centre, pcms());
  EXPECT_EQ(voices()[0].left, voices()[0].right);
}

TEST_F(AmbientVoices, OneShotReplacesTheRunningVoice) {
  const Voice engine[] = {plan(ObjectKey{0, 7}, 2, true)};
  a->apply_voices(engine, pcms());
  const auto old = voices()[0].id;
  // Same key with another sample and start set: the old voice is replaced, so the count stays at
  // one while the id changes.
  const Voice horn[] = {plan(ObjectKey{0, 7}, 14, true)};
  a->apply_voices(horn, pcms());
  ASSERT_EQ(voices().size(), 1u);
  EXPECT_NE(voices()[0].id, old);
  EXPECT_EQ(a->ambient_playing().at(ObjectKey{0, 7}).first, 14u);
  // A plan without start for a key not tracked starts nothing; a sample beyond the bank neither.
  const Voice nothing[] = {plan(TileKey{5, 5}, 3, false), plan(TileKey{6, 6}, 500, true)};
  a->apply_voices(nothing, pcms());
  EXPECT_TRUE(voices().empty());  // the horn was not planned: stopped
}

TEST_F(AmbientVoices, DroppedOneShotsFinishAndLoopsStop) {
  const Voice both[] = {plan(ObjectKey{0, 1}, 42, true), plan(TileKey{2, 2}, 5, true)};
  a->apply_voices(both, pcms());
  ASSERT_EQ(voices().size(), 2u);
  // The scan lists the keys whose voices may play out. Key {0, 1} is listed and survives the empty
  // plan below; the tile's loop is not listed and is stopped. It must be set before apply_voices
  // reads it.
  a->ambient_scan().finishing = {ObjectKey{0, 1}};
  a->apply_voices({}, pcms());
  ASSERT_EQ(voices().size(), 1u);
  EXPECT_EQ(a->finishing_voices().size(), 1u);
  EXPECT_EQ(voices()[0].id, a->finishing_voices()[0]);
  // Emptying the mixer stands for the natural end of the sample. The next apply_voices then drops
  // the id from finishing_voices.
  a->backend().mixer()->stop_all();  // it ended
  a->apply_voices({}, pcms());
  EXPECT_TRUE(a->finishing_voices().empty());
}

TEST_F(AmbientVoices, StopAmbientSilencesAllAndTheNextFrameIsFull) {
  auto w = world();
  auto& t = tile(w, 8, 8);
  t.kind = 3;
  t.a = -1;
  t.base.path_c = 139;
  // A marker value: stop_ambient resets most of the scan checked below, but this entry has to come
  // through unchanged.
  a->ambient_scan().shots[3] = 2;
  a->street_ambient_at(w, ear_at(8), {}, 0);
  a->street_ambient_at(w, ear_at(8), {}, 10);
  ASSERT_EQ(voices().size(), 1u);  // one voice for the tile, kept across frames
  EXPECT_EQ(a->ambient_playing().size(), 1u);
  // The request lies at 8 * 96 + 48 = 816 on both axes, near the ear, and adds a one-shot beside
  // the tile's voice.
  const SoundRequest shot[] = {{8 * 96 + 48, 8 * 96 + 48, 0, 0, 42}};
  a->street_ambient_at(w, ear_at(8), shot, 20);
  EXPECT_EQ(voices().size(), 2u);
  a->stop_ambient();
  EXPECT_TRUE(voices().empty());
  EXPECT_TRUE(a->ambient_playing().empty());
  EXPECT_EQ(a->ambient_scan().shots.at(3), 2);
  EXPECT_EQ(a->ambient_scan().next_seq, 1u);
  EXPECT_FALSE(a->ambient_scan().last_tile);
  // The ear is still over tile {8, 8}. With last_tile cleared, even the same tile counts as new
  // and gets a full scan.
  EXPECT_EQ(street_mode(a->ambient_scan(), {8, 8}), Mode::Full);
}

TEST_F(AmbientVoices, NoBankNoWork) {
  // The bank is removed from a copy, so the install behind dir_ stays whole.
  test_support::TempDir copy;
  std::filesystem::copy(dir_->path(), copy.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(copy / "Sound/Sound.dat");
  Audio::Options o;
  o.output = std::make_unique<AudioSink>(AudioSink::Mode::Manual);
  o.prefs = &store;
  auto silent = Audio::open(formats::GameDir::from_root(copy.path()), streams, std::move(o));
  ASSERT_TRUE(silent) << silent.error();
  auto w = world();
  const SoundRequest r[] = {{0, 0, 0, 0, 1}};
  silent->street_ambient_at(w, ear_at(8), r, 0);
  silent->plan_ambient_at(w, ear_at(8), r, 0);
  EXPECT_TRUE(silent->ambient_scan().queued.empty());
  // Without a bank neither call may draw a random number, so the world's streams and the Audio's
  // own still equal a fresh State.
  EXPECT_EQ(*w.crt_streams, game::shell::crt::State{});
  EXPECT_EQ(streams, game::shell::crt::State{});
}

}  // namespace
