#pragma once
// The music player: which track plays and when (in order, at random,
// repeating one, or the two ambient tracks), the music volume, the switch
// between street and interface music, and the pause while the window has no
// focus.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "formats/game_dir.hpp"
#include "game/shell/prefs.hpp"
#include "platform/audio/device.hpp"
#include "sim/world/crt_streams.hpp"

namespace game::audio {

// The music part of the player's preferences.
using MusicSettings = shell::prefs::Music;

// The music device as the player steers it.
class MusicOut {
 public:
  virtual ~MusicOut() = default;
  virtual std::expected<void, std::string> play(const std::filesystem::path& path, std::uint32_t volume) = 0;
  virtual void stop() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  virtual bool is_playing() = 0;
  virtual void set_volume(std::uint32_t volume) = 0;
};

// The platform's music device.
class DeviceMusic final : public MusicOut {
 public:
  // A track that opens while there is no sound output stays silent: that
  // is no failure of the music.
  std::expected<void, std::string> play(const std::filesystem::path& path, std::uint32_t volume) override {
    auto r = music.play(path, volume);
    if (!r && music.is_open()) return {};
    return r;
  }
  void stop() override { music.stop(); }
  void pause() override { music.pause(); }
  void resume() override { music.resume(); }
  bool is_playing() override { return music.is_playing(); }
  void set_volume(std::uint32_t volume) override { music.set_volume(volume); }
  platform::audio::device::Music music;
};

// 0 when muted, else (v / 255)^2 * 1000 rounded, v the music volume.
std::uint32_t music_volume(const shell::prefs::Prefs& p);
// 0 when muted, else (v / 255)^2, v the sound volume.
float master_gain(const shell::prefs::Prefs& p);

class MusicPlayer {
 public:
  // Reads and writes the preferences of `store`; chooses tracks from the
  // main and timer streams of `streams`, which outlives the player.
  MusicPlayer(formats::GameDir dir, bool interface, sim::world::CrtStreams& streams,
              std::unique_ptr<MusicOut> out = std::make_unique<DeviceMusic>(),
              shell::prefs::Store& store = shell::prefs::live());

  // The track after the current one under the settings; the random rule
  // advances `stream` (a C run-time state) until it finds one.
  static std::uint32_t next(const MusicSettings& m, bool interface, std::uint32_t& stream);

  void play_track(std::uint32_t n);
  void start();
  void start_menu();
  void restart();
  void update(bool interface);
  void focus(bool active);
  // Takes a new volume and sends it to the device when it differs.
  void apply_volume(std::uint32_t v);

  std::uint32_t volume() const { return volume_; }
  bool active() const { return active_; }
  bool paused() const { return paused_; }
  MusicOut& out() { return *out_; }

 private:
  enum class Stream { Main, Timer };
  void choose(bool interface, Stream stream);

  formats::GameDir dir_;
  sim::world::CrtStreams* streams_;
  shell::prefs::Store* prefs_;
  std::unique_ptr<MusicOut> out_;
  std::uint32_t volume_ = 0;
  bool active_ = false;
  bool paused_ = false;
  bool last_interface_ = false;
};

}  // namespace game::audio
