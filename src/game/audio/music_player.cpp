/*
 * Chooses the next music track from the preferences, stores the choice there and hands its file to
 * the music device. Calls to update drive it: a switch between street and interface, or a track
 * that has ended, leads through choose to next and play_track. Both need active_, which start and
 * start_menu set and which update clears when no new track gets going.
 */
#include "game/audio/music_player.hpp"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "base/text.hpp"
#include "game/shell/crt.hpp"

namespace game::audio {

std::uint32_t music_volume(const shell::prefs::Prefs& p) {
  if (p.cd_mute) return 0;
  const float g = static_cast<float>(p.cd_volume) / 255.0f;
  const float v = std::round(g * g * 1000.0f);
  // The bounds are checked before the cast because converting a float outside the target's range
  // is undefined. A setting of 128 gives 251.97, rounded to 252; 255 gives 1000.
  return v <= 0.0f ? 0u : v >= 4294967295.0f ? 0xFFFF'FFFFu : static_cast<std::uint32_t>(v);
}

float master_gain(const shell::prefs::Prefs& p) {
  if (p.sfx_mute) return 0.0f;
  const float g = static_cast<float>(p.sfx_volume) / 255.0f;
  return g * g;
}

MusicPlayer::MusicPlayer(formats::GameDir dir, bool interface, sim::world::CrtStreams& streams,
                         std::unique_ptr<MusicOut> out, shell::prefs::Store& store)
    : dir_(std::move(dir)), streams_(&streams), prefs_(&store), out_(std::move(out)), last_interface_(interface) {
  volume_ = music_volume(prefs_->get());
}

std::uint32_t MusicPlayer::next(const MusicSettings& m, bool interface, std::uint32_t& stream) {
  if (interface ? m.interface_ambient : m.game_ambient) {
    // The ambient pair is 6 and 7, played in turn; a current track below 6 enters at 6.
    if (m.current_track < 6) return 6;
    const std::uint32_t n = m.current_track + 1;
    return n < 8 ? n : 6;
  }
  if (m.random_play) {
    for (;;) {
      shell::crt::draw(stream);
      const std::uint32_t t = (stream >> 16) & 7;
      // Draws of 4 to 7 are thrown away, which leaves 0 to 3 for tracks 2 to 5, and the current
      // track is refused so that it does not repeat at once.
      if (t < 4 && t + 2 != m.current_track) return t + 2;
    }
  }
  if (m.repeat_play) return m.repeat_track;
  // In order, track 5 wraps to 2, as do the ambient tracks 6 and 7.
  const std::uint32_t n = m.current_track + 1;
  return n < 6 ? n : 2;
}

void MusicPlayer::play_track(std::uint32_t n) {
  // File numbers are one below track numbers: track 2 plays Music/1.mp3. Track 0 is kept at 0 so
  // that the subtraction cannot wrap.
  const auto path = dir_.path(base::cat("Music/", n == 0 ? 0 : n - 1, ".mp3"));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  if (auto r = out_->play(path, volume_); !r) std::fprintf(stderr, "music: %s\n", r.error().c_str());
}

void MusicPlayer::choose(bool interface, Stream stream) {
  MusicSettings m = prefs_->get().music;
  auto pick = [&](std::uint32_t& s) { return next(m, interface, s); };
  m.current_track = stream == Stream::Main ? shell::crt::with_main(*streams_, pick)
                                           : shell::crt::with_timer(*streams_, pick);
  // The choice is stored before playing, so the next one moves on from it even if this file cannot
  // be played.
  prefs_->update([&](shell::prefs::Prefs& p) { p.music = m; });
  play_track(m.current_track);
}

void MusicPlayer::start() {
  const shell::prefs::Prefs p = prefs_->get();
  if (!p.cd) return;
  active_ = true;
  play_track(p.music.current_track);
}

void MusicPlayer::start_menu() {
  if (!prefs_->get().cd || out_->is_playing()) return;
  active_ = true;
  last_interface_ = false;
  choose(false, Stream::Main);
}

void MusicPlayer::restart() {
  if (active_) choose(true, Stream::Main);
}

void MusicPlayer::apply_volume(std::uint32_t v) {
  if (v == volume_) return;
  volume_ = v;
  out_->set_volume(v);
}

void MusicPlayer::update(bool interface) {
  // While paused, a silent device must not be taken for a track that has ended.
  if (paused_) return;
  const shell::prefs::Prefs p = prefs_->get();
  apply_volume(music_volume(p));
  // Crossing between street and interface changes the track only if exactly one of them uses the
  // ambient pair; otherwise the music plays on.
  const bool change = p.music.game_ambient != p.music.interface_ambient && interface != last_interface_ && active_;
  last_interface_ = interface;
  if (change) {
    choose(interface, Stream::Main);
  } else if (active_ && !out_->is_playing()) {
    choose(interface, Stream::Timer);
    // Giving up here avoids a new attempt on every update when files or device are missing.
    if (!out_->is_playing()) active_ = false;
  }
}

void MusicPlayer::focus(bool active) {
  // The paused_ checks let repeated calls with the same state pass without a second pause or
  // resume.
  if (!active && !paused_) {
    paused_ = true;
    out_->pause();
  } else if (active && paused_) {
    paused_ = false;
    out_->resume();
  }
}

}  // namespace game::audio
