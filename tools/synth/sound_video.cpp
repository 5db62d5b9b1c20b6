// The installed game's videos, sound bank, single WAV files and volume table.
#include "synth/sound_video.hpp"

#include <algorithm>
#include <cmath>

#include "formats/sound.hpp"
#include "synth/fonts.hpp"
#include "synth/install.hpp"

namespace synth {

namespace av {

namespace {

void le(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void tag(std::vector<std::uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

smk::Palette6 palette(int shift) {
  smk::Palette6 p{};
  for (std::size_t e = 0; e < 256; ++e) {
    p[3 * e] = static_cast<std::uint8_t>((e + static_cast<std::size_t>(shift)) % 64);
    p[3 * e + 1] = static_cast<std::uint8_t>((e / 4) % 64);
    p[3 * e + 2] = static_cast<std::uint8_t>(63 - e % 64);
  }
  return p;
}

// A picture with a gradient background, a bar and a square that move per
// frame, and a patterned corner: solid, two-colour, full and unchanged blocks.
std::vector<std::uint8_t> picture(std::uint32_t w, std::uint32_t h, std::uint32_t f) {
  std::vector<std::uint8_t> px(std::size_t{w} * h);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t v = static_cast<std::uint8_t>(16 + (y * 64) / h);
      if (x / 8 == (f * 3) % (w / 8)) v = 200;
      std::uint32_t sx = (f * 12) % (w > 32 ? w - 32 : 1), sy = (f * 8) % (h > 32 ? h - 32 : 1);
      if (x >= sx && x < sx + 32 && y >= sy && y < sy + 32) v = ((x ^ y) & 4) ? 240 : 100;
      if (x < 16 && y < 16) v = static_cast<std::uint8_t>((x * 7 + y * 13 + f) % 90 + 120);
      px[std::size_t{y} * w + x] = v;
    }
  return px;
}

// The credits' frames: white lines on black rolling up the screen.
void credits(smk::Video& v, std::uint32_t n) {
  static const char* LINES[] = {"Tolvane", "", "A synthetic installation", "made for testing and playing",
                                "", "Art, texts, sound and music", "drawn by its own writer", "", "Thank you for playing"};
  smk::Palette6 grey{};
  for (std::size_t e = 0; e < 256; ++e) grey[3 * e] = grey[3 * e + 1] = grey[3 * e + 2] = static_cast<std::uint8_t>(e / 4);
  const fonts::Style style{fonts::Face::SansBold, 16, {255}};
  for (std::uint32_t f = 0; f < n; ++f) {
    smk::FrameIn fr;
    fr.pixels.assign(std::size_t{v.width} * v.height, 0);
    const int top = 200 - static_cast<int>(f) * 16;
    for (std::size_t l = 0; l < std::size(LINES); ++l) {
      const std::string text = LINES[l];
      const int w = fonts::width(style, text).value_or(0);
      (void)fonts::draw(fr.pixels, v.width, v.height, style, (static_cast<int>(v.width) - w) / 2, top + 20 * static_cast<int>(l), text);
    }
    fr.key = f == 0;
    if (f == 0) fr.palette = grey;
    v.frames.push_back(fr);
  }
}

std::int16_t tone(std::size_t i, double hz, double rate, double amp) {
  return static_cast<std::int16_t>(std::lround(amp * std::sin(2 * 3.14159265358979 * hz * static_cast<double>(i) / rate)));
}

}  // namespace

std::vector<VideoFile> videos() {
  std::vector<VideoFile> out;
  auto frames = [](smk::Video& v, std::uint32_t n) {
    for (std::uint32_t f = 0; f < n; ++f) {
      smk::FrameIn fr;
      fr.pixels = picture(v.width, v.height, f);
      fr.key = f == 0;
      if (f == 0) fr.palette = palette(0);
      if (f == n / 2) fr.palette = palette(5);
      v.frames.push_back(fr);
    }
  };
  {
    // The opening video: 240 lines high, compressed 16-bit mono sound.
    VideoFile f{"Video/Cut/Intro.smk", {}, {}};
    f.video.width = 320;
    f.video.height = 240;
    f.video.rate = 66;
    f.video.tracks[0] = smk::track_word(22'050, true, true, false);
    frames(f.video, 12);
    std::size_t at = 0;
    for (auto& fr : f.video.frames) {
      std::vector<std::int16_t> s(1455);
      for (auto& v : s) v = tone(at++, 440, 22'050, 8000);
      fr.audio[0] = smk::compress16(s, false);
      f.track0.insert(f.track0.end(), s.begin(), s.end());
    }
    out.push_back(f);
  }
  {
    // The credits: a cut video of about three seconds, 240 lines high so
    // that the menu shows it at double size over its whole frame, with raw
    // 8-bit sound and a frame time in 10 us units (250 ms), one frame fewer
    // than the opening video, which is the cut video with the most frames.
    VideoFile f{"Video/Cut/Credits.smk", {}, {}};
    f.video.width = 320;
    f.video.height = 240;
    f.video.rate = -25'000;
    f.video.tracks[0] = smk::track_word(11'025, false, false, false);
    credits(f.video, 11);
    for (std::size_t i = 0; i < f.video.frames.size(); ++i) {
      std::vector<std::uint8_t> s(2756);
      for (std::size_t k = 0; k < s.size(); ++k)
        s[k] = static_cast<std::uint8_t>(128 + tone(i * s.size() + k, 330, 11'025, 100));
      f.video.frames[i].audio[0] = s;
      for (auto v : s) f.track0.push_back(static_cast<std::int16_t>((v - 128) * 256));
    }
    out.push_back(f);
  }
  // The loading videos, one per screen size, silent.
  for (std::uint32_t w : {640u, 800u, 1024u}) {
    VideoFile f{"Video/City" + std::to_string(w) + ".smk", {}, {}};
    f.video.width = w;
    f.video.height = w * 3 / 4;
    f.video.rate = 100;
    frames(f.video, 6);
    out.push_back(f);
  }
  return out;
}

std::vector<WavFile> wavs() {
  std::vector<WavFile> out;
  auto make = [](WavFile w, bool list_first) {
    if (list_first) {
      // An odd-sized chunk (with its fill byte) before "fmt ".
      tag(w.bytes, "LIST");
      le(w.bytes, 5, 4);
      w.bytes.insert(w.bytes.end(), {'I', 'N', 'F', 'O', 'x', 0});
    }
    tag(w.bytes, "fmt ");
    le(w.bytes, 16, 4);
    le(w.bytes, 1, 2);
    le(w.bytes, w.channels, 2);
    le(w.bytes, w.rate, 4);
    le(w.bytes, w.rate * w.channels * w.bits / 8, 4);
    le(w.bytes, static_cast<std::uint32_t>(w.channels * w.bits / 8), 2);
    le(w.bytes, w.bits, 2);
    tag(w.bytes, "data");
    le(w.bytes, static_cast<std::uint32_t>(w.data.size()), 4);
    w.bytes.insert(w.bytes.end(), w.data.begin(), w.data.end());
    if (w.data.size() & 1) w.bytes.push_back(0);
    std::vector<std::uint8_t> head;
    tag(head, "RIFF");
    le(head, static_cast<std::uint32_t>(w.bytes.size() + 4), 4);
    tag(head, "WAVE");
    w.bytes.insert(w.bytes.begin(), head.begin(), head.end());
    return w;
  };
  {
    WavFile w{"Sound/Test.wav", 1, 16, 22'050, {}, {}};
    for (std::size_t i = 0; i < 2205; ++i) le(w.data, static_cast<std::uint16_t>(tone(i, 880, 22'050, 12000)), 2);
    out.push_back(make(w, false));
  }
  {
    WavFile w{"Samples/Male/Freeze.wav", 2, 8, 11'025, {}, {}};
    for (std::size_t i = 0; i < 1103; ++i)
      for (int c = 0; c < 2; ++c) w.data.push_back(static_cast<std::uint8_t>(128 + tone(i, c ? 300 : 200, 11'025, 90)));
    out.push_back(make(w, true));
  }
  {
    WavFile w{"Samples/Female/ThankYou.wav", 1, 8, 7'993, {}, {}};
    for (std::size_t i = 0; i < 799; ++i) w.data.push_back(static_cast<std::uint8_t>(128 + tone(i, 500, 7'993, 60)));
    out.push_back(make(w, true));
  }
  return out;
}

namespace {

// A small noise source of our own (the same sounds on every run).
struct Noise {
  std::uint32_t state;
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

enum class Sound : std::uint8_t { Engine, Rail, Horn, Slam, Street, Works, Shot, Echo, Talk, Siren, Bell };

// What sample n of the bank is, by the street's use of it: engines of
// trams, cars, trucks and trains, horns and doors, the street's and the
// buildings' background, shots and their echoes, talk and the siren.
Sound sound_of(std::uint32_t n) {
  switch (n) {
    case 0: case 2: case 3: case 5: case 6: case 16: case 17: case 18: return Sound::Engine;
    case 1: case 4: return Sound::Rail;
    case 14: return Sound::Horn;
    case 21: return Sound::Slam;
    case 7: case 8: case 9: case 10: case 11: case 12: case 13: return Sound::Street;
    case 43: case 61: return Sound::Echo;
    case 69: return Sound::Siren;
    default: break;
  }
  if ((n >= 41 && n <= 50) || (n >= 60 && n <= 68)) return Sound::Shot;
  if (n >= 51 && n <= 58) return Sound::Talk;
  if ((n >= 22 && n <= 37) || n >= 70) return Sound::Works;
  return Sound::Bell;
}

// Sample n: its own pitch and length within its kind, so that no two sound
// alike.
std::vector<std::int16_t> sound_pcm(std::uint32_t n) {
  constexpr double R = formats::sound::BANK_RATE, PI = 3.14159265358979;
  Noise noise{0x9E3779B9u * (n + 1)};
  const double k = static_cast<double>(n % 7);
  auto make = [&](double seconds, auto f) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(seconds * R));
    double low = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const double t = static_cast<double>(i) / R;
      const double x = f(t, noise.next(), low);
      v[i] = static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 12000));
    }
    return v;
  };
  switch (sound_of(n)) {
    case Sound::Engine:  // a rumble of a low saw and filtered noise
      return make(1.0, [&](double t, double r, double& low) {
        const double hz = 45 + 9 * k + (n % 3) * 17;
        low += 0.05 * (r - low);
        return 0.35 * (2 * std::fmod(t * hz, 1.0) - 1) + 0.9 * low;
      });
    case Sound::Rail:  // wheels over the joints, twice a second
      return make(1.0, [&](double t, double r, double& low) {
        low += 0.1 * (r - low);
        const double beat = std::fmod(t * 2, 1.0);
        return 0.5 * low + (beat < 0.04 ? 0.6 * r : 0.0) + 0.15 * std::sin(2 * PI * (90 + 10 * k) * t);
      });
    case Sound::Horn:
      return make(0.5, [&](double t, double, double&) {
        return 0.5 * (std::sin(2 * PI * 392 * t) + std::sin(2 * PI * 494 * t)) * std::min(1.0, (0.5 - t) * 20);
      });
    case Sound::Slam:
      return make(0.2, [&](double t, double r, double& low) {
        low += 0.3 * (r - low);
        return 1.2 * low * std::exp(-25 * t);
      });
    case Sound::Street:  // the city's hush with a chirp now and then
      return make(1.5 + 0.2 * k, [&](double t, double r, double& low) {
        low += 0.02 * (r - low);
        const double c = std::fmod(t * (1.3 + 0.2 * k), 1.0);
        const double chirp = c < 0.08 ? 0.4 * std::sin(2 * PI * (2200 + 300 * k + 6000 * c) * t) : 0.0;
        return 1.5 * low + chirp;
      });
    case Sound::Works:  // a machine: a hum with a knock of its own rate
      return make(1.2, [&](double t, double r, double&) {
        const double knock = std::fmod(t * (2 + (n % 5)), 1.0);
        return 0.25 * std::sin(2 * PI * (110 + 23 * static_cast<double>(n % 11)) * t) +
               (knock < 0.05 ? 0.5 * r * (1 - knock * 20) : 0.0);
      });
    case Sound::Shot:
      return make(0.25 + 0.03 * k, [&](double t, double r, double& low) {
        low += (0.2 + 0.08 * k) * (r - low);
        return 1.4 * low * std::exp(-(18 + 3 * k) * t);
      });
    case Sound::Echo:
      return make(0.6, [&](double t, double r, double& low) {
        low += 0.05 * (r - low);
        return 1.5 * low * std::exp(-6 * t);
      });
    case Sound::Talk:  // syllables of a voice, higher for the women's samples
      return make(0.8 + 0.05 * k, [&](double t, double, double&) {
        const double base = n >= 57 ? 210 : 120 + 8 * k;
        const double syl = std::fmod(t * (4 + k * 0.5), 1.0);
        const double env = std::sin(PI * syl) * (syl < 0.8 ? 1 : 0);
        return env * (0.4 * std::sin(2 * PI * base * t) + 0.2 * std::sin(2 * PI * base * (2.5 + syl) * t));
      });
    case Sound::Siren:
      return make(1.6, [&](double t, double, double&) {
        const double hz = 650 + 250 * std::sin(2 * PI * t / 1.6);
        return 0.5 * std::sin(2 * PI * hz * t);
      });
    case Sound::Bell:
      break;
  }
  return make(0.5, [&](double t, double, double&) {
    return 0.4 * std::sin(2 * PI * (300 + 37 * static_cast<double>(n)) * t) * std::exp(-5 * t);
  });
}

}  // namespace

std::vector<BankSample> bank_samples() {
  std::vector<BankSample> out;
  for (std::uint32_t i = 0; i < 5; ++i) {
    BankSample s;
    s.pcm = sound_pcm(i);
    s.id = 100 + i;
    s.priority = static_cast<std::uint8_t>(i * 10);
    s.extra = static_cast<std::uint8_t>(i % 3);
    s.looping = i == 2 ? 1 : 0;
    s.volume = static_cast<std::int32_t>(4999 - 500 * i);
    s.radius = static_cast<std::int32_t>(400 + 100 * i);
    s.full_radius = static_cast<std::int32_t>(50 * i);
    s.doppler = i == 3 ? 2 : 0;
    s.period = i == 4 ? 3 : 0;
    out.push_back(s);
  }
  // The ambient numbers reach 72: settings that vary priority, extra
  // instances (0 and 1), looping, equal radii, doppler and period.
  for (std::uint32_t i = 5; i < BANK_SAMPLES; ++i) {
    BankSample s;
    s.pcm = sound_pcm(i);
    s.id = 100 + i;
    s.priority = static_cast<std::uint8_t>(i % 8);
    s.extra = static_cast<std::uint8_t>(i % 2);
    s.looping = i % 5 == 0 ? 1 : 0;
    s.volume = static_cast<std::int32_t>(4999 - (i * 37) % 2000);
    s.radius = static_cast<std::int32_t>(300 + (i % 4) * 100);
    s.full_radius = i % 9 == 0 ? s.radius : 40;
    s.doppler = i % 6 == 0 ? 30 : 0;
    s.period = i % 11 == 0 ? 4 : 0;
    out.push_back(s);
  }
  // How far each kind of sound carries (street picture pixels from the
  // middle of the view): vehicles, sirens and shots across the whole view
  // and a little beyond, the background of streets and buildings and talk
  // over half of it. Sample 9 keeps its full volume out to its edge.
  for (std::uint32_t i = 0; i < BANK_SAMPLES; ++i) {
    BankSample& s = out[i];
    switch (sound_of(i)) {
      case Sound::Engine: case Sound::Rail: case Sound::Horn: case Sound::Siren: s.radius = 1500, s.full_radius = 400; break;
      case Sound::Shot: case Sound::Echo: case Sound::Slam: s.radius = 1200, s.full_radius = 300; break;
      case Sound::Street: case Sound::Works: s.radius = 900, s.full_radius = 200; break;
      case Sound::Talk: s.radius = 700, s.full_radius = 150; break;
      case Sound::Bell: break;
    }
    if (i % 9 == 0 && i > 0) s.full_radius = s.radius;
  }
  return out;
}

std::vector<std::uint8_t> bank_bytes() {
  const auto samples = bank_samples();
  std::vector<std::uint8_t> b;
  for (std::uint32_t w = 0; w < 13; ++w) {
    std::uint32_t v = w == 8 ? static_cast<std::uint32_t>(samples.size())
                      : w == 9 ? BANK_AMBIENT_VOICES
                      : w == 12 ? BANK_RECORDS
                                : 0;
    le(b, v, 4);
  }
  std::uint32_t data_at = static_cast<std::uint32_t>(52 + 36 * samples.size() + 60 * BANK_RECORDS);
  for (const auto& s : samples) {
    le(b, data_at, 4);
    le(b, static_cast<std::uint32_t>(2 * s.pcm.size()), 4);
    le(b, s.id, 4);
    b.insert(b.end(), {s.priority, s.extra, s.looping, 0});
    le(b, static_cast<std::uint32_t>(s.volume), 4);
    le(b, static_cast<std::uint32_t>(s.radius), 4);
    le(b, static_cast<std::uint32_t>(s.full_radius), 4);
    le(b, s.doppler, 4);
    le(b, s.period, 4);
    data_at += static_cast<std::uint32_t>(2 * s.pcm.size());
  }
  for (std::uint32_t r = 0; r < BANK_RECORDS; ++r)
    for (std::uint32_t k = 0; k < 15; ++k) le(b, 7000 + 15 * r + k, 4);
  for (const auto& s : samples)
    for (auto v : s.pcm) le(b, static_cast<std::uint16_t>(v), 2);
  return b;
}

std::int16_t log_entry(std::size_t i) {
  if (i == 0) return -10'000;
  double cb = 2000.0 * std::log10(static_cast<double>(i) / 4999.0);
  return static_cast<std::int16_t>(std::max(-10'000L, std::lround(cb)));
}

}  // namespace av

void write_sound_video(Install& in) {
  for (const auto& v : av::videos()) in.write(v.path, smk::encode(v.video));
  for (const auto& w : av::wavs()) in.write(w.path, w.bytes);
  in.write("Sound/Sound.dat", av::bank_bytes());
  std::vector<std::uint8_t> log;
  for (std::size_t i = 0; i < formats::sound::LogTable::SIZE; ++i) av::le(log, static_cast<std::uint16_t>(av::log_entry(i)), 2);
  in.write("Data/Log.dat", log);
}

}  // namespace synth
