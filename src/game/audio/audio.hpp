#pragma once
// The game's sound: interface sounds, speech of people in the street,
// organiser samples, the sound bank, the preference volumes, the focus mute,
// the loading screen's construction noises and the music player.
#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/sound.hpp"
#include "game/audio/ambient/records.hpp"
#include "game/audio/music_player.hpp"
#include "game/audio/positional.hpp"
#include "platform/audio/device.hpp"
#include "platform/audio/mixer.hpp"
#include "sim/world/world.hpp"

namespace game::audio {

using platform::audio::Pcm;
using platform::audio::VoiceId;

// A WAV file as a mono sample at its own rate; nothing for what the mixer
// cannot play (not PCM, no channels, widths other than 8 and 16 bits, rates
// of 0 or above 1,000,000).
std::optional<Pcm> wav_pcm(std::span<const std::uint8_t> bytes);

// The game's handle on the mixer: every operation locks it once.
class Backend {
 public:
  explicit Backend(platform::audio::device::AudioOut out) : out_(std::move(out)) {}
  VoiceId play(const Pcm& pcm, std::int32_t volume, std::int32_t pan, bool looping);
  bool is_playing(VoiceId id) const;
  void stop(VoiceId id);
  void set(VoiceId id, std::int32_t volume, std::int32_t pan);
  void set_frequency(VoiceId id, std::uint32_t rate);
  void set_master(float gain);
  void set_muted(bool muted);
  platform::audio::device::LockedMixer mixer() const { return out_.mixer(); }

 private:
  platform::audio::device::AudioOut out_;
};

// One phrase of a speech request: ids 2 to 75 name a phrase.
struct Phrase {
  std::uint8_t id = 0;
  std::uint8_t female = 0;
};
struct SpeechRequest {
  std::int32_t x = 0;  // fine map position of the speaker
  std::int32_t y = 0;
  std::array<Phrase, 3> phrases{};
};

// The phrase's file name stem, empty outside 2 to 75.
std::string_view phrase_name(std::uint8_t id);

inline constexpr std::int32_t SPEECH_RANGE = 535;  // pixels; at this distance nothing is heard

// The sound bank with one sample per entry, in bank order.
struct Bank {
  formats::sound::SoundBank bank;
  std::shared_ptr<const std::vector<Pcm>> pcms;
};

// What the game's sound opens on.
struct AudioOptions {
  std::unique_ptr<platform::audio::device::Output> output;  // none: the process's output
  std::unique_ptr<MusicOut> music;                          // none: the platform's music device
  shell::prefs::Store* prefs = nullptr;                             // none: the process's preferences
};

class Audio {
 public:
  using Options = AudioOptions;

  // The construction noises and the music draw from `streams`, which
  // outlives the sound; the ambient scans from the world's.
  static std::expected<Audio, std::string> open(const formats::GameDir& dir, sim::world::CrtStreams& streams,
                                                Options options = {});

  VoiceId play(const Pcm& pcm, std::int32_t volume, std::int32_t pan, bool looping) {
    return backend_.play(pcm, volume, pan, looping);
  }
  void click();
  void incoming_message();
  void not_valid();
  void test_sound(bool on);
  void org_sample(std::string_view name, bool female);
  void org_wav(std::string_view rel);
  void speech(std::span<const SpeechRequest> requests, const Ear& ear);
  void update(bool interface);
  void focus(bool active);
  void start_music() { music_.start(); }
  void restart_music() { music_.restart(); }
  void construction_tick();
  void construction_stop();

  // Ambient sound of the street and of the plan, once per frame; now_ms is
  // the time since the open.
  void street_ambient(const sim::world::World& w, const Ear& ear, std::span<const ambient::SoundRequest> requests);
  void plan_ambient(const sim::world::World& w, const Ear& ear, std::span<const ambient::SoundRequest> requests);
  void street_ambient_at(const sim::world::World& w, const Ear& ear, std::span<const ambient::SoundRequest> requests,
                         std::uint64_t now_ms);
  void plan_ambient_at(const sim::world::World& w, const Ear& ear, std::span<const ambient::SoundRequest> requests,
                       std::uint64_t now_ms);
  // Starts, follows and stops the mixer voices of the selected sources.
  void apply_voices(std::span<const ambient::Voice> plans, const std::vector<Pcm>& pcms);
  void stop_ambient();
  std::uint64_t now_ms() const;

  ambient::Scan& ambient_scan() { return scan_; }
  const ambient::Playing& ambient_playing() const { return playing_; }
  const std::vector<VoiceId>& finishing_voices() const { return finishing_voices_; }

  Backend& backend() { return backend_; }
  MusicPlayer& music() { return music_; }
  const std::optional<Bank>& bank() const { return bank_; }
  const formats::sound::LogTable& log() const { return log_; }
  std::int32_t interface_volume() const { return interface_volume_; }
  bool speaking() const { return speaking_; }
  std::optional<VoiceId> speech_voice() const { return speech_voice_; }

 private:
  Audio(Backend backend, MusicPlayer music, sim::world::CrtStreams& streams)
      : backend_(std::move(backend)), music_(std::move(music)), streams_(&streams) {}
  // The cached sample of a game file, read and converted on first use.
  const std::optional<Pcm>& cached(const std::string& rel);
  void play_org(const std::string& rel);

  struct Slot {
    std::string name;
    std::uint8_t state = 2;  // 0 male, 1 female, 2 empty
  };
  struct Noise {
    std::string name;
    std::optional<Pcm> sound;
  };
  struct NoiseSlot {
    bool playing = false;
    VoiceId voice = 0;
  };

  Backend backend_;
  MusicPlayer music_;
  sim::world::CrtStreams* streams_;
  shell::prefs::Store* prefs_ = nullptr;
  Pcm click_, not_valid_, incoming_;
  std::optional<Pcm> test_;
  std::optional<Bank> bank_;
  formats::sound::LogTable log_;
  std::int32_t interface_volume_ = 0;
  formats::GameDir dir_;
  std::unordered_map<std::string, std::optional<Pcm>> cache_;
  std::optional<VoiceId> test_voice_, speech_voice_, org_voice_, not_valid_voice_;
  std::array<Slot, 3> slots_{};
  std::int32_t speaker_x_ = 0, speaker_y_ = 0;
  bool speaking_ = false;
  std::chrono::steady_clock::time_point opened_;
  template <class ScanFn>
  void ambient_frame(const sim::world::World& w, const Ear& ear, std::span<const ambient::SoundRequest> requests,
                     std::uint64_t now_ms, ScanFn scan);

  ambient::Scan scan_;
  ambient::Playing playing_;
  std::vector<VoiceId> finishing_voices_;
  std::optional<std::vector<Noise>> noises_;
  std::array<NoiseSlot, 5> noise_slots_{};
};

}  // namespace game::audio
