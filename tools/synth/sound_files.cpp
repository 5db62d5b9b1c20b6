// The installed game's raw sounds, speech samples and music tracks.
#include "synth/sound_files.hpp"

#include <cmath>

#include "base/bytes.hpp"
#include "formats/sound.hpp"
#include "synth/install.hpp"

namespace synth {

namespace sound {

namespace {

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

std::vector<SpeechFile> speech_files() {
  return {
      {"Samples/Male/Enemyspotted1.wav", tone(1800, 300, 7000)},
      {"Samples/Female/Enemyspotted1.wav", tone(1600, 520, 7000)},
      {"Samples/Male/Kill1.wav", tone(1200, 250, 6000)},
      {"Samples/Female/What1.wav", tone(900, 610, 6000)},
      {"Samples/Male/GotMe.wav", tone(700, 280, 5000)},
  };
}

}  // namespace sound

void write_sound_files(Install& in) {
  for (const auto& f : sound::raw_files()) in.write(f.path, f.bytes);
  for (const auto& f : sound::speech_files()) {
    const auto pcm = sound::le_bytes(f.pcm);
    in.write(f.path, formats::sound::to_wav(pcm));
  }
  for (const auto& f : sound::music_files()) in.write(f.path, f.bytes);
}

}  // namespace synth
