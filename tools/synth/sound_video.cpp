// The installed game's videos, sound bank, single WAV files and volume table.
#include "synth/sound_video.hpp"

#include <algorithm>
#include <cmath>

#include "formats/sound.hpp"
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
    // The credits: a small cut video of about three seconds with raw 8-bit
    // sound and a frame time in 10 us units (250 ms), one frame fewer than
    // the opening video, which is the cut video with the most frames.
    VideoFile f{"Video/Cut/Credits.smk", {}, {}};
    f.video.width = 64;
    f.video.height = 48;
    f.video.rate = -25'000;
    f.video.tracks[0] = smk::track_word(11'025, false, false, false);
    frames(f.video, 11);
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

std::vector<BankSample> bank_samples() {
  std::vector<BankSample> out;
  const double hz[] = {220, 330, 440, 550, 660};
  for (std::uint32_t i = 0; i < 5; ++i) {
    BankSample s;
    s.pcm.resize(400 + 150 * i);
    for (std::size_t k = 0; k < s.pcm.size(); ++k) s.pcm[k] = tone(k, hz[i], formats::sound::BANK_RATE, 6000);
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
  // The ambient numbers reach 72: short tones whose settings vary priority,
  // extra instances (0 and 1), looping, equal radii, doppler and period.
  for (std::uint32_t i = 5; i < BANK_SAMPLES; ++i) {
    BankSample s;
    s.pcm.resize(200 + 50 * (i % 7));
    for (std::size_t k = 0; k < s.pcm.size(); ++k)
      s.pcm[k] = tone(k, 200.0 + 15.0 * i, formats::sound::BANK_RATE, 5000);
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
