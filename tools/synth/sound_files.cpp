// The installed game's raw sounds, speech samples and music tracks.
#include "synth/sound_files.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/bytes.hpp"
#include "formats/sound.hpp"
#include "synth/install.hpp"

namespace synth {

namespace sound {

namespace {

// Samples are spaced for 22050 Hz, so 441 of them last 20 ms. amp must stay within 32767 for the
// result to fit.
std::vector<std::int16_t> tone(std::size_t n, double hz, double amp) {
  std::vector<std::int16_t> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = static_cast<std::int16_t>(std::lround(amp * std::sin(2 * 3.14159265358979 * hz * static_cast<double>(i) / 22'050)));
  return v;
}

std::vector<std::uint8_t> le_bytes(const std::vector<std::int16_t>& v) {
  std::vector<std::uint8_t> b;
  for (auto s : v) base::put_i16(b, s);
  return b;
}

}  // namespace

std::vector<RawFile> raw_files() {
  std::vector<RawFile> out;
  auto add = [&](std::string path, std::size_t n, double hz, bool odd) {
    RawFile f{std::move(path), le_bytes(tone(n, hz, 9000))};
    // A lone byte at the end leaves half a 16-bit value: 2205 samples make 4411 bytes.
    if (odd) f.bytes.push_back(0x7F);
    out.push_back(std::move(f));
  };
  add("Sound/Click.raw", 441, 1500, false);
  add("Sound/NotValid.raw", 2205, 180, true);
  add("Sound/IncommingMessage.raw", 3300, 660, false);
  add("Sound/Bulldozer.raw", 4410, 90, false);
  add("Sound/Saw.raw", 3000, 1200, false);
  add("Sound/Hammering.raw", 1500, 400, false);
  add("Sound/Excavator.raw", 5000, 120, false);
  return out;
}

// phrase_files leaves out the paths listed here, so a new entry replaces the phrase of the same
// path there.
std::vector<SpeechFile> speech_files() {
  return {
      {"Samples/Male/Enemyspotted1.wav", tone(1800, 300, 7000)},
      {"Samples/Female/Enemyspotted1.wav", tone(1600, 520, 7000)},
      {"Samples/Male/Kill1.wav", tone(1200, 250, 6000)},
      {"Samples/Female/What1.wav", tone(900, 610, 6000)},
      {"Samples/Male/GotMe.wav", tone(700, 280, 5000)},
  };
}

std::vector<MusicFile> music_files() {
  std::vector<MusicFile> out;
  for (MusicFile& p : music_phrases()) {
    // Every phrase lasts about four seconds (file 6 two).
    const double phrase = p.path == "Music/6.mp3" ? 77 * 1152 / 44100.0 : 153 * 576 / 22050.0;
    // Rounded up so that no track is shorter than MUSIC_SECONDS. A phrase of 153 frames lasts
    // 3.997 s and is repeated 16 times, about 64 s; file 6 with 2.011 s is repeated 30 times.
    const auto times = static_cast<std::size_t>(std::ceil(MUSIC_SECONDS / phrase));
    MusicFile f{p.path, {}};
    for (std::size_t i = 0; i < times; ++i) f.bytes.insert(f.bytes.end(), p.bytes.begin(), p.bytes.end());
    out.push_back(std::move(f));
  }
  return out;
}

std::vector<SpeechFile> phrase_files() {
  const auto& phrases = formats::sound::SPEECH_PHRASES;
  std::vector<std::string> taken;
  for (const auto& f : speech_files()) taken.push_back(f.path);
  // These two are written with the videos and the sound bank, so they are not made a second time
  // here.
  taken.insert(taken.end(), {"Samples/Male/Freeze.wav", "Samples/Female/ThankYou.wav"});
  std::vector<SpeechFile> out;
  for (std::size_t p = 0; p < phrases.size(); ++p)
    for (bool female : {false, true}) {
      std::string path = std::string("Samples/") + (female ? "Female/" : "Male/") + std::string(phrases[p]) + ".wav";
      if (std::find(taken.begin(), taken.end(), path) != taken.end()) continue;
      // Syllables of a voice: one per two letters of the phrase's name, at
      // the phrase's own pitch, higher for the women.
      const std::size_t syllables = std::max<std::size_t>(2, phrases[p].size() / 2);
      const double base = (female ? 200.0 : 110.0) + 3.0 * static_cast<double>(p % 13);
      // A syllable is a seventh of a second, 1575 samples; a name of six letters gets three of
      // them, about 0.43 s.
      const std::size_t per = SPEECH_RATE / 7;
      std::vector<std::int16_t> v(syllables * per);
      for (std::size_t i = 0; i < v.size(); ++i) {
        const double t = static_cast<double>(i) / SPEECH_RATE, syl = static_cast<double>(i % per) / per;
        // The envelope is 0 where a syllable starts and falls back towards 0 at its end, so
        // syllables join without a click.
        const double env = std::sin(3.14159265358979 * syl);
        // The overtone's ratio steps through 2.0, 2.7, 3.4 and 4.1 from one syllable to the next,
        // starting at a place set by the phrase.
        const double vowel = 2.0 + static_cast<double>((i / per + p) % 4) * 0.7;
        v[i] = static_cast<std::int16_t>(std::lround(
            9000 * env * (0.6 * std::sin(2 * 3.14159265358979 * base * t) + 0.3 * std::sin(2 * 3.14159265358979 * base * vowel * t))));
      }
      out.push_back({std::move(path), std::move(v)});
    }
  return out;
}

// Builds a mono 8-bit PCM file whose byte rate equals its sample rate, as each sample is one byte.
std::vector<std::uint8_t> wav8(const std::vector<std::int16_t>& pcm, std::uint32_t rate) {
  std::vector<std::uint8_t> b;
  b.reserve(46 + pcm.size());
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
  };
  auto u32 = [&](std::uint32_t v) { base::put_u32(b, v); };
  auto u16 = [&](std::uint16_t v) { base::put_u16(b, v); };
  const auto n = static_cast<std::uint32_t>(pcm.size());
  // The RIFF size covers all that follows it, fill byte included, while the data size leaves the
  // fill byte out: 3 samples give 40 and 3 in a file of 48 bytes.
  tag("RIFF"), u32(36 + n + (n & 1)), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(1), u32(rate), u32(rate), u16(1),
      u16(8), tag("data"), u32(n);
  // 8-bit WAV samples are unsigned around 128, so -32768 becomes 0 and 32767 becomes 255. Division
  // rounds towards zero, so values from -255 to 255 all become 128.
  for (auto s : pcm) b.push_back(static_cast<std::uint8_t>(128 + s / 256));
  if (n & 1) b.push_back(0);
  return b;
}

}  // namespace sound

// The speech samples go out as 16-bit data through to_wav, the phrases as 8-bit through wav8, and
// raw sounds and music as they are.
void write_sound_files(Install& in) {
  for (const auto& f : sound::raw_files()) in.write(f.path, f.bytes);
  for (const auto& f : sound::speech_files()) {
    const auto pcm = sound::le_bytes(f.pcm);
    in.write(f.path, formats::sound::to_wav(pcm));
  }
  for (const auto& f : sound::phrase_files()) in.write(f.path, sound::wav8(f.pcm, sound::SPEECH_RATE));
  for (const auto& f : sound::music_files()) in.write(f.path, f.bytes);
}

}  // namespace synth
