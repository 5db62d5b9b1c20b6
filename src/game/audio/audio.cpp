/*
 * Loads the game's samples, turns sound requests into mixer voices and keeps the voice ids so that
 * later calls can follow, replace or stop them. The three raw interface samples and the log table
 * are required for opening; the bank, the test sound, speech files and construction noises may be
 * absent, and their calls then start nothing. Speech moves on by at most one step per call, so it
 * relies on being called repeatedly. An ambient frame queues its requests, runs a scan and hands
 * the chosen sources to apply_voices, with scan_ and playing_ carrying the state from one frame to
 * the next.
 */
#include "game/audio/audio.hpp"

#include <algorithm>

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "formats/sound.hpp"
#include "game/audio/ambient/scan.hpp"
#include "game/shell/crt.hpp"

namespace game::audio {

namespace device = platform::audio::device;

std::optional<Pcm> wav_pcm(std::span<const std::uint8_t> bytes) {
  auto w = formats::sound::parse_wav(bytes);
  if (!w || w->format != 1 || w->channels == 0) return std::nullopt;
  if (w->sample_rate == 0 || w->sample_rate > 1'000'000) return std::nullopt;
  const std::size_t ch = w->channels;
  std::vector<std::int16_t> out;
  if (w->bits == 16) {
    const std::size_t values = w->data.size() / 2;
    out.reserve((values + ch - 1) / ch);
    // Each pass averages one frame of ch values into one mono value. A cut-off last frame still
    // counts: 5 stereo values give 3 outputs, the last being the lone value divided by 2.
    for (std::size_t i = 0; i < values; i += ch) {
      std::int32_t sum = 0;
      for (std::size_t c = i; c < std::min(values, i + ch); ++c)
        sum += static_cast<std::int16_t>(base::le16(w->data, 2 * c));
      // The divisor is cast to a signed type because dividing by the unsigned ch would turn a
      // negative sum into a huge positive one.
      out.push_back(static_cast<std::int16_t>(sum / static_cast<std::int32_t>(ch)));
    }
  } else if (w->bits == 8) {
    const std::size_t values = w->data.size();
    out.reserve((values + ch - 1) / ch);
    for (std::size_t i = 0; i < values; i += ch) {
      std::int32_t sum = 0;
      // 8-bit WAV data is unsigned with silence at 128, so the bias comes off before averaging.
      // Stereo bytes 255 and 128 give 127 + 0, averaged to 63 and scaled to 16128; the extremes
      // -32768 and 32512 still fit 16 bits.
      for (std::size_t c = i; c < std::min(values, i + ch); ++c) sum += w->data[c] - 128;
      out.push_back(static_cast<std::int16_t>(sum / static_cast<std::int32_t>(ch) * 256));
    }
  } else {
    return std::nullopt;
  }
  return Pcm::from_values(std::move(out), w->sample_rate);
}

VoiceId Backend::play(const Pcm& pcm, std::int32_t volume, std::int32_t pan, bool looping) {
  return out_.mixer()->play(pcm, volume, pan, looping);
}
bool Backend::is_playing(VoiceId id) const { return out_.mixer()->is_playing(id); }
void Backend::stop(VoiceId id) { out_.mixer()->stop(id); }
void Backend::set(VoiceId id, std::int32_t volume, std::int32_t pan) { out_.mixer()->set(id, volume, pan); }
void Backend::set_frequency(VoiceId id, std::uint32_t rate) { out_.mixer()->set_frequency(id, rate); }
void Backend::set_master(float gain) { out_.mixer()->master_gain = gain; }
void Backend::set_muted(bool muted) { out_.mixer()->muted = muted; }

namespace {

// Also guards the table lookup in phrase_name, where ids 2 to 75 become indices 0 to 73.
bool is_phrase(std::uint8_t id) { return id >= 2 && id <= 75; }

std::string sample_file(bool female, std::string_view name) {
  return base::cat("Samples/", female ? "Female" : "Male", "/", name, ".wav");
}

constexpr std::string_view NOISES[] = {"Bulldozer", "Saw", "Hammering", "Excavator", "Jackhammer"};

// A sample the game can do without; a damaged one is named once.
std::optional<Pcm> optional_wav(const formats::GameDir& dir, std::string_view rel) {
  // A file that is not there gives nothing and no warning; only one that was read but cannot be
  // used is reported.
  auto b = dir.read_optional(rel, formats::FileKind::sound);
  if (!b) return std::nullopt;
  auto pcm = wav_pcm(*b);
  if (!pcm) {
    // wav_pcm gives no reason for its refusal, so the file is parsed again to tell a broken WAV
    // from a readable one in an unsupported form.
    auto w = formats::sound::parse_wav(*b);
    formats::warn_left_out(dir.path(rel), w ? std::string("not a sample of 8 or 16-bit PCM") : w.error().display());
  }
  return pcm;
}

}  // namespace

std::string_view phrase_name(std::uint8_t id) {
  return is_phrase(id) ? formats::sound::SPEECH_PHRASES[id - 2] : std::string_view();
}

std::expected<Audio, std::string> Audio::open(const formats::GameDir& dir, sim::world::CrtStreams& streams,
                                              Options options) {
  // Only the address is kept in the result, so a store passed in the options has to outlive the
  // sound.
  shell::prefs::Store& store = options.prefs ? *options.prefs : shell::prefs::live();
  auto log_bytes = dir.read("Data/Log.dat", formats::FileKind::table);
  if (!log_bytes) return std::unexpected(log_bytes.error().display());
  auto log = formats::sound::LogTable::parse(*log_bytes);
  if (!log) return std::unexpected(base::cat(dir.path("Data/Log.dat").string(), ": ", log.error().display()));
  std::array<Pcm, 3> raw;
  // The order matters: indices 0, 1 and 2 become click_, not_valid_ and incoming_ below.
  const std::string_view raw_names[] = {"Sound/Click.raw", "Sound/NotValid.raw", "Sound/IncommingMessage.raw"};
  for (std::size_t i = 0; i < raw.size(); ++i) {
    auto b = dir.read(raw_names[i], formats::FileKind::sound);
    if (!b) return std::unexpected(b.error().display());
    raw[i] = Pcm::from_le_bytes(*b, formats::sound::BANK_RATE);
  }
  auto out = options.output ? device::AudioOut::open_with(std::move(options.output)) : device::AudioOut::open();
  if (!out) return std::unexpected(out.error());
  Backend backend(std::move(*out));
  backend.set_master(master_gain(store.get()));

  std::optional<Bank> bank;
  // A missing or damaged bank does not fail the open; bank_ stays empty and ambient_frame returns
  // at once.
  if (auto b = dir.read_optional("Sound/Sound.dat", formats::FileKind::sound)) {
    auto parsed = formats::sound::parse_bank(*b);
    if (!parsed) formats::warn_left_out(dir.path("Sound/Sound.dat"), parsed.error().display());
    if (parsed) {
      std::vector<Pcm> pcms;
      pcms.reserve(parsed->samples.size());
      // The samples are cut out while parsed is still intact; it is moved into the bank only
      // afterwards. Bank order is kept because apply_voices indexes pcms by sample number.
      for (const auto& s : parsed->samples)
        pcms.push_back(Pcm::from_le_bytes(formats::sound::sample_data(*b, s), formats::sound::BANK_RATE));
      bank = Bank{std::move(*parsed), std::make_shared<const std::vector<Pcm>>(std::move(pcms))};
    }
  }
  auto music_out = options.music ? std::move(options.music) : std::make_unique<DeviceMusic>();
  // The player starts with its interface flag set, so a first update(true) is not taken for a
  // switch from the street.
  Audio a(std::move(backend), MusicPlayer(dir, true, streams, std::move(music_out), store), streams);
  a.prefs_ = &store;
  a.click_ = std::move(raw[0]);
  a.not_valid_ = std::move(raw[1]);
  a.incoming_ = std::move(raw[2]);
  a.log_ = *log;
  a.interface_volume_ = log->centibels(2000);
  a.bank_ = std::move(bank);
  a.test_ = optional_wav(dir, "Sound/Test.wav");
  a.dir_ = dir;
  a.opened_ = std::chrono::steady_clock::now();
  return a;
}

void Audio::click() { play(click_, interface_volume_, 0, false); }

void Audio::incoming_message() { play(incoming_, interface_volume_, 0, false); }

void Audio::not_valid() {
  // A refusal sound still playing is left to finish, so repeated calls do not pile up; click has
  // no such check and may overlap itself.
  if (not_valid_voice_ && backend_.is_playing(*not_valid_voice_)) return;
  not_valid_voice_ = play(not_valid_, interface_volume_, 0, false);
}

void Audio::test_sound(bool on) {
  // The old voice is stopped in both cases, so switching on twice restarts the loop instead of
  // layering a second one that no id would reach.
  if (test_voice_) backend_.stop(*test_voice_);
  test_voice_.reset();
  if (on && test_) test_voice_ = play(*test_, 0, 0, true);
}

const std::optional<Pcm>& Audio::cached(const std::string& rel) {
  auto it = cache_.find(rel);
  if (it == cache_.end()) {
    // A failed load is stored as an empty entry too, so a missing or damaged file is neither read
    // nor reported again. References into the map stay valid when later entries are added.
    it = cache_.emplace(rel, optional_wav(dir_, rel)).first;
  }
  return it->second;
}

void Audio::play_org(const std::string& rel) {
  // There is one organiser voice: a request arriving while it sounds is dropped, not queued.
  if (org_voice_ && backend_.is_playing(*org_voice_)) return;
  const auto& pcm = cached(rel);
  org_voice_ = pcm ? std::optional(play(*pcm, 0, 0, false)) : std::nullopt;
}

void Audio::org_sample(std::string_view name, bool female) { play_org(sample_file(female, name)); }

void Audio::org_wav(std::string_view rel) { play_org(std::string(rel)); }

// Up to three phrases wait in slots_ and are spoken in slot order. One call starts a phrase, later
// calls wait for its voice to end, the call that notices the end frees the slot, and the call
// after that starts the next phrase. New requests are taken only between phrases.
void Audio::speech(std::span<const SpeechRequest> requests, const Ear& ear) {
  if (!requests.empty() && !speaking_) {
    for (const auto& r : requests) {
      if (!is_phrase(r.phrases[0].id)) continue;
      // The first request with a valid first phrase wins the empty slot, and the speaker's
      // position is taken with it for the range test below.
      if (slots_[0].state == 2) {
        slots_[0] = {std::string(phrase_name(r.phrases[0].id)), std::uint8_t(r.phrases[0].female ? 1 : 0)};
        speaker_x_ = r.x;
        speaker_y_ = r.y;
      }
      for (std::size_t k = 1; k < 3; ++k)
        if (slots_[k].state == 2 && is_phrase(r.phrases[k].id))
          slots_[k] = {std::string(phrase_name(r.phrases[k].id)), std::uint8_t(r.phrases[k].female ? 1 : 0)};
    }
  }
  const bool finished = !speech_voice_ || !backend_.is_playing(*speech_voice_);
  std::size_t b = 0;
  while (b < 3 && slots_[b].state == 2) ++b;
  if (b == 3) {
    if (!speaking_) speech_voice_.reset();
    return;
  }
  if (speaking_) {
    if (finished) {
      speaking_ = false;
      slots_[b] = {};
      speech_voice_.reset();
    }
    return;
  }
  // Range is tested only before the first slot's phrase. At a distance of 535 or more all three
  // slots are dropped, but once that phrase has started the rest follow wherever the ear moves.
  if (b == 0 && ear_distance(speaker_x_, speaker_y_, ear) >= SPEECH_RANGE) {
    slots_ = {};
    speech_voice_.reset();
    return;
  }
  speaking_ = true;
  // Without a usable file there is no voice, which the next call reads as finished, so the phrase
  // is skipped and the queue does not stall.
  const auto& pcm = cached(sample_file(slots_[b].state == 1, slots_[b].name));
  speech_voice_ = pcm ? std::optional(play(*pcm, 0, 0, false)) : std::nullopt;
}

void Audio::update(bool interface) {
  const shell::prefs::Prefs p = prefs_->get();
  backend_.set_master(master_gain(p));
  // Applied here as well because MusicPlayer::update returns early while paused; this way the
  // volume follows the preferences even then.
  music_.apply_volume(music_volume(p));
  music_.update(interface);
}

void Audio::focus(bool active) {
  backend_.set_muted(!active);
  music_.focus(active);
}

void Audio::construction_tick() {
  // The noises are loaded on the first tick and kept. Slot i plays noise i, so NOISES and
  // noise_slots_ must have the same length; an unreadable noise keeps its place with no sound.
  if (!noises_) {
    noises_.emplace();
    for (std::string_view n : NOISES) {
      Noise z{std::string(n), std::nullopt};
      if (auto b = dir_.read_optional(base::cat("Sound/", n, ".raw"), formats::FileKind::sound))
        z.sound = Pcm::from_le_bytes(*b, formats::sound::BANK_RATE);
      noises_->push_back(std::move(z));
    }
    noise_slots_ = {};
  }
  for (std::size_t i = 0; i < noise_slots_.size(); ++i) {
    NoiseSlot& s = noise_slots_[i];
    if (s.playing && backend_.is_playing(s.voice)) continue;
    // A silent slot starts on 5 of the 8 possible values, 3 to 7, and otherwise waits for the next
    // tick.
    if ((shell::crt::main_draw(*streams_) & 7) < 3) continue;
    // Both draws come before the check for a sample, so a missing file does not change how far the
    // shared random stream advances.
    const std::uint32_t r2 = shell::crt::main_draw(*streams_);
    const std::uint32_t r3 = shell::crt::main_draw(*streams_);
    if (const auto& pcm = (*noises_)[i].sound) {
      // The volume falls between 0 and -8191 and the pan between -8192 and 8191.
      s.voice = play(*pcm, -static_cast<std::int32_t>(r2 & 0x1FFF), static_cast<std::int32_t>(r3 & 0x3FFF) - 8192,
                     false);
      s.playing = true;
    }
  }
}

void Audio::construction_stop() {
  for (auto& s : noise_slots_) {
    if (s.playing) backend_.stop(s.voice);
    s = {};
  }
}

std::uint64_t Audio::now_ms() const {
  const auto d = std::chrono::steady_clock::now() - opened_;
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

template <class ScanFn>
void Audio::ambient_frame(const sim::world::World& w, const Ear& ear,
                          std::span<const ambient::SoundRequest> requests, std::uint64_t now, ScanFn scan) {
  if (!bank_) return;
  // Holding a share of the samples keeps them alive until apply_voices has finished with them.
  const std::shared_ptr<const std::vector<Pcm>> pcms = bank_->pcms;
  const ambient::Bank bank = bank_->bank.samples;
  // Requests are queued before the scan so that they can compete for voices in this same frame.
  for (const auto& r : requests) scan_.queue(r, bank, now);
  // The scan sees playing_ as the previous frame left it; apply_voices replaces it only
  // afterwards.
  const auto voices = scan(w, ear, bank, ambient::voice_count(bank_->bank), scan_, now, playing_,
                           [this](std::uint64_t v) { return backend_.is_playing(v); });
  apply_voices(voices, *pcms);
}

void Audio::street_ambient_at(const sim::world::World& w, const Ear& ear,
                              std::span<const ambient::SoundRequest> requests, std::uint64_t now) {
  ambient_frame(w, ear, requests, now, &ambient::scan);
}

void Audio::plan_ambient_at(const sim::world::World& w, const Ear& ear,
                            std::span<const ambient::SoundRequest> requests, std::uint64_t now) {
  ambient_frame(w, ear, requests, now, &ambient::plan_scan);
}

void Audio::street_ambient(const sim::world::World& w, const Ear& ear,
                           std::span<const ambient::SoundRequest> requests) {
  street_ambient_at(w, ear, requests, now_ms());
}

void Audio::plan_ambient(const sim::world::World& w, const Ear& ear, std::span<const ambient::SoundRequest> requests) {
  plan_ambient_at(w, ear, requests, now_ms());
}

void Audio::apply_voices(std::span<const ambient::Voice> plans, const std::vector<Pcm>& pcms) {
  // Entries are taken out of old as their keys turn up in the plans, so whatever remains at the
  // end is a source that was not selected this time.
  ambient::Playing old = std::exchange(playing_, {});
  for (const auto& v : plans) {
    const std::int32_t volume = log_.centibels(v.volume);
    // Pan in pixels becomes a level of 4999 - 20 * |pan|, floored at 0, then goes through the log
    // table and gets its sign back. A pan of -100 looks up 2999 and negates the result; from 250
    // pixels on the level is 0.
    const std::uint32_t a = static_cast<std::uint32_t>(static_cast<std::uint16_t>(v.pan < 0 ? -v.pan : v.pan)) * 20;
    const std::int32_t u = log_.centibels(a > 4999 ? 0 : static_cast<std::int32_t>(4999 - a));
    const std::int32_t pan = v.pan < 0 ? -u : u;
    auto it = old.find(v.key);
    const bool tracked = it != old.end();
    std::pair<std::uint64_t, VoiceId> entry{};
    if (tracked) {
      entry = it->second;
      old.erase(it);
    }
    // A source that goes on keeps its voice and only gets a new volume, pan and rate, so it does
    // not start over.
    if (tracked && !v.start) {
      backend_.set(entry.second, volume, pan);
      backend_.set_frequency(entry.second, v.frequency);
      playing_[v.key] = entry;
      continue;
    }
    // On a restart the old voice goes first; its id is about to be forgotten and nothing could
    // stop it later.
    if (tracked) backend_.stop(entry.second);
    // A source that has no voice and is not marked to start stays out of playing_, as does one
    // whose sample number lies past the bank.
    if (!v.start || v.sample >= pcms.size()) continue;
    const VoiceId id = play(pcms[v.sample], volume, pan, v.looping);
    backend_.set_frequency(id, v.frequency);
    playing_[v.key] = {v.sample, id};
  }
  std::erase_if(finishing_voices_, [this](VoiceId id) { return !backend_.is_playing(id); });
  // A deselected source listed in scan_.finishing may play to its end; its voice id moves to
  // finishing_voices_ so that stop_ambient can still reach it. The others are cut off.
  for (const auto& [key, entry] : old) {
    if (std::find(scan_.finishing.begin(), scan_.finishing.end(), key) != scan_.finishing.end())
      finishing_voices_.push_back(entry.second);
    else
      backend_.stop(entry.second);
  }
}

void Audio::stop_ambient() {
  for (const auto& [key, entry] : playing_) backend_.stop(entry.second);
  playing_.clear();
  for (VoiceId id : finishing_voices_) backend_.stop(id);
  finishing_voices_.clear();
  // The scan is emptied together with the voices, so it does not go on from sources whose voices
  // are gone.
  scan_.clear();
}

}  // namespace game::audio
