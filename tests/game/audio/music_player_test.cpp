/*
 * Checks how the music player chooses tracks and what it sends to its output. The MusicNext tests
 * call the choice rule directly with settings and a random state. The others build a Player, which
 * joins a real MusicPlayer to a recorder, a preferences store and the random streams; they edit
 * preferences or end a track by clearing the recorder's flag, call update(), and read the log. A
 * track's file number is one less than its track number, so track 2 is logged as 1.mp3.
 */
#include "game/audio/music_player.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/shell/crt.hpp"
#include "support/scoped.hpp"
#include "synth/sound_files.hpp"

namespace {

using namespace game::audio;

// Records what the player sends; "playing" is whatever the test says.
struct Recorder final : MusicOut {
  std::vector<std::string>* log;
  // Set by play() but not cleared by stop(); a test clears it to let the track end.
  bool playing = false;
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  std::expected<void, std::string> play(const std::filesystem::path& p, std::uint32_t v) override {
    log->push_back(base::cat("play ", p.filename().string(), " ", v));
    playing = true;
    return {};
  }
  void stop() override { log->push_back("stop"); }
  void pause() override { log->push_back("pause"); }
  void resume() override { log->push_back("resume"); }
  bool is_playing() override { return playing; }
  void set_volume(std::uint32_t v) override { log->push_back(base::cat("volume ", v)); }
};

// Holds everything the player works on. p comes last, so it is destroyed before the folder, store,
// log and streams it uses.
struct Player {
  test_support::TempDir dir;
  game::shell::prefs::Store store;
  std::vector<std::string> log;
  // Points into the recorder that p owns, so it is valid only as long as p is.
  Recorder* out = nullptr;
  game::shell::crt::State streams;
  std::optional<MusicPlayer> p;

  explicit Player(bool interface = true, bool with_music = true) {
    if (with_music)
      for (const auto& f : synth::sound::music_files()) dir.write(f.path, f.bytes);
    auto r = std::make_unique<Recorder>(&log);
    // The pointer has to be taken before the recorder moves into the player.
    out = r.get();
    p.emplace(formats::GameDir::from_root(dir.path()), interface, streams, std::move(r), store);
  }
  void edit(const std::function<void(game::shell::prefs::Prefs&)>& f) { store.update(f); }
};

TEST(MusicNext, Rules) {
  MusicSettings m;
  std::uint32_t s = 1;
  // Played in order, the tracks run from 2 to 5 and wrap: after 5 comes 2. A current track of 0
  // simply gives 1.
  m.current_track = 5;
  EXPECT_EQ(MusicPlayer::next(m, false, s), 2u);
  m.current_track = 0;
  EXPECT_EQ(MusicPlayer::next(m, false, s), 1u);
  m.repeat_play = true;
  m.repeat_track = 4;
  EXPECT_EQ(MusicPlayer::next(m, false, s), 4u);
  // On the street side the ambient rule goes before repeat: any other track leads to 6, after
  // which 6 and 7 take turns.
  m.game_ambient = true;
  m.current_track = 3;
  EXPECT_EQ(MusicPlayer::next(m, false, s), 6u);
  m.current_track = 6;
  EXPECT_EQ(MusicPlayer::next(m, false, s), 7u);
  m.current_track = 7;
  EXPECT_EQ(MusicPlayer::next(m, false, s), 6u);
  EXPECT_EQ(MusicPlayer::next(m, true, s), 4u);  // the interface side is not ambient
  // In-order, repeat and ambient choices draw nothing; a random number is used for random play
  // alone.
  EXPECT_EQ(s, 1u);
}

TEST(MusicNext, RandomNeverTheCurrentTrack) {
  MusicSettings m;
  m.random_play = true;
  m.current_track = 3;
  // From state 1 the draws are 41 (bits 16-18: 1, track 3, refused) and 18467 (3: track 5).
  std::uint32_t s = 1;
  EXPECT_EQ(MusicPlayer::next(m, false, s), 5u);
  std::uint32_t two = 1;
  game::shell::crt::draw(two);
  game::shell::crt::draw(two);
  // The refused draw counts as well, so the state has moved by two draws.
  EXPECT_EQ(s, two);
  for (std::uint32_t cur = 2; cur <= 5; ++cur) {
    m.current_track = cur;
    for (int k = 0; k < 50; ++k) {
      const std::uint32_t t = MusicPlayer::next(m, false, s);
      ASSERT_NE(t, cur);
      ASSERT_GE(t, 2u);
      ASSERT_LE(t, 5u);
    }
  }
}

TEST(MusicPlayer, VolumeFromThePreferences) {
  Player t;
  EXPECT_EQ(t.p->volume(), 154u);  // the default music volume 100: 153.8
  t.edit([](game::shell::prefs::Prefs& p) { p.cd_volume = 128; });
  t.p->update(true);
  EXPECT_EQ(t.p->volume(), 252u);
  t.edit([](game::shell::prefs::Prefs& p) { p.cd_volume = 255; });
  t.p->update(true);
  t.edit([](game::shell::prefs::Prefs& p) { p.cd_volume = 1; });
  t.p->update(true);
  t.edit([](game::shell::prefs::Prefs& p) { p.cd_mute = true; });
  t.p->update(true);
  // Four updates but three entries: volume 1 gives (1 / 255)² * 1000 = 0.02, rounded to 0, and
  // muting gives 0 again, which is not sent twice.
  EXPECT_EQ(t.log, (std::vector<std::string>{"volume 252", "volume 1000", "volume 0"}));
}

TEST(MusicPlayer, EndOfTrackChoosesFromTheTimerStream) {
  Player t;
  t.edit([](game::shell::prefs::Prefs& p) { p.music.random_play = true; });
  // The start plays the current track, 2, without choosing; the first choice comes when that track
  // ends.
  t.p->start();
  EXPECT_EQ(t.log, (std::vector<std::string>{"play 1.mp3 154"}));
  t.p->update(true);
  EXPECT_EQ(t.log.size(), 1u);
  t.out->playing = false;
  t.p->update(true);
  EXPECT_EQ(t.log.back(), "play 2.mp3 154");  // the first draw, 41, gives track 3
  EXPECT_EQ(t.store.get().music.current_track, 3u);
  // The end of a track draws from the timer stream and must leave the main one untouched.
  EXPECT_EQ(t.streams.main, 1u);
  EXPECT_NE(t.streams.timer, 1u);
}

TEST(MusicPlayer, RepeatPlaysTheSameFileAgain) {
  Player t;
  t.edit([](game::shell::prefs::Prefs& p) { p.music.repeat_play = true; });
  t.edit([](game::shell::prefs::Prefs& p) { p.music.repeat_track = 4; });
  t.p->start();
  for (int i = 0; i < 3; ++i) {
    // play() sets the flag again on every pass, so each track has to be ended anew.
    t.out->playing = false;
    t.p->update(true);
    EXPECT_EQ(t.log.back(), "play 3.mp3 154");
  }
}

TEST(MusicPlayer, AmbientSwitchBetweenStreetAndInterface) {
  Player t;
  t.edit([](game::shell::prefs::Prefs& p) { p.music.game_ambient = true; });
  t.edit([](game::shell::prefs::Prefs& p) { p.music.random_play = true; });
  t.p->start();
  // Changing sides switches the music at once, though the recorder still reports a track playing.
  t.p->update(false);
  EXPECT_EQ(t.log.back(), "play 5.mp3 154");  // track 6
  EXPECT_EQ(t.streams.main, 1u);     // the ambient rule draws nothing
  t.p->update(true);
  EXPECT_EQ(t.streams.timer, 1u);
  // A choice made on a change of side uses the main stream, unlike one made at the end of a track.
  EXPECT_NE(t.streams.main, 1u);  // random, from the main stream
  const auto n = t.log.size();
  t.p->update(true);
  EXPECT_EQ(t.log.size(), n);
  // Both sides ambient: switching changes nothing.
  t.edit([](game::shell::prefs::Prefs& p) { p.music.interface_ambient = true; });
  t.p->update(false);
  t.p->update(true);
  EXPECT_EQ(t.log.size(), n);
}

TEST(MusicPlayer, FolderWithoutMusicCostsAtMostTwoChoices) {
  Player t(true, false);
  t.edit([](game::shell::prefs::Prefs& p) { p.music.random_play = true; });
  t.p->start();
  // Saved after the start, so that only the draws made by the updates are measured.
  const auto timer = t.streams.timer;
  for (int i = 0; i < 5; ++i) t.p->update(true);
  EXPECT_FALSE(t.p->active());
  EXPECT_TRUE(t.log.empty());
  // One choice after the start's current track: its draws, then no more.
  std::uint32_t s = timer;
  game::shell::prefs::Music m = game::shell::prefs::Prefs{}.music;
  m.random_play = true;
  MusicPlayer::next(m, true, s);
  // Five updates have cost exactly the draws of one choice: the player gives up instead of
  // choosing again each time.
  EXPECT_EQ(t.streams.timer, s);
}

TEST(MusicPlayer, FocusPausesOnceAndHoldsTheVolume) {
  Player t;
  t.p->start();
  t.p->focus(false);
  t.p->focus(false);
  t.edit([](game::shell::prefs::Prefs& p) { p.cd_volume = 255; });
  // While the focus is away, update() leaves the volume at 154. The first update after the return
  // sends 1000, hence its place after the resume in the log.
  t.p->update(true);
  EXPECT_EQ(t.p->volume(), 154u);
  t.p->focus(true);
  t.p->focus(true);
  t.p->update(true);
  EXPECT_EQ(t.log, (std::vector<std::string>{"play 1.mp3 154", "pause", "resume", "volume 1000"}));
}

TEST(MusicPlayer, StartMenuOnlyWhenNothingPlays) {
  Player t(false);
  // With something already playing the menu must not interrupt it, so nothing is logged.
  t.out->playing = true;
  t.p->start_menu();
  EXPECT_TRUE(t.log.empty());
  t.out->playing = false;
  t.p->start_menu();
  EXPECT_EQ(t.log, (std::vector<std::string>{"play 2.mp3 154"}));  // 2 -> 3
  EXPECT_EQ(t.store.get().music.current_track, 3u);
  t.edit([](game::shell::prefs::Prefs& p) { p.cd = false; });
  Player off;
  // With cd off none of the three ways to begin music may reach the output.
  off.edit([](game::shell::prefs::Prefs& p) { p.cd = false; });
  off.p->start();
  off.p->start_menu();
  off.p->restart();
  EXPECT_TRUE(off.log.empty());
}

}  // namespace
