/*
 * Reads a sound bank and WAV files into small structs, and wraps bank PCM as a WAV file.
 * parse_bank lists the samples, sample_data cuts one sample's bytes out of the same bank, and
 * to_wav puts a header in front of them. parse_wav and sample_data return views, so the caller's
 * buffer must outlive their results.
 */
#include "formats/sound.hpp"

#include <algorithm>

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "formats/cur.hpp"
#include "formats/reader.hpp"

namespace formats::sound {

// Reads front to back with one cursor: 13 header words, then header[8] samples of nine words, then
// header[12] records of fifteen. A failed read ends the parse with its error.
Result<SoundBank> parse_bank(Bytes bank) {
  cur::Cur c(bank, "Sound.dat");
  SoundBank b;
  for (auto& w : b.header) {
    TRY(w, c.u32());
  }
  for (std::uint32_t i = 0; i < b.header[8]; ++i) {
    Sample s;
    TRY(s.offset, c.u32());
    TRY(s.length, c.u32());
    for (auto& w : s.words) {
      TRY(w, c.u32());
    }
    // Summed in 64 bits, since two large 32-bit values could wrap around and pass the check.
    if (std::uint64_t{s.offset} + s.length > bank.size())
      return invalid(base::cat("Sound.dat: sample ", s.words[0], " runs past the end"));
    b.samples.push_back(s);
  }
  for (std::uint32_t i = 0; i < b.header[12]; ++i) {
    std::array<std::uint32_t, 15> r{};
    for (auto& w : r) {
      TRY(w, c.u32());
    }
    b.records.push_back(r);
  }
  return b;
}

// Clamps to the bank passed in, so a sample that does not fit it yields fewer bytes or none.
Bytes sample_data(Bytes bank, const Sample& sample) {
  if (sample.offset > bank.size()) return {};
  return bank.subspan(sample.offset, std::min<std::size_t>(sample.length, bank.size() - sample.offset));
}

std::vector<std::uint8_t> to_wav(Bytes pcm) {
  const auto len = static_cast<std::uint32_t>(pcm.size());
  std::vector<std::uint8_t> out(44 + pcm.size());
  std::size_t at = 0;
  auto text = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(t[i]);
  };
  auto num = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  text("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
  num(len + 36, 4);
  text("WAVE");
  text("fmt ");
  num(16, 4);
  num(1, 2);  // PCM
  num(1, 2);  // mono
  num(BANK_RATE, 4);
  num(BANK_RATE * 2, 4);
  num(2, 2);
  num(16, 2);
  text("data");
  num(len, 4);
  std::copy(pcm.begin(), pcm.end(), out.begin() + 44);
  return out;
}

Result<Wav> parse_wav(Bytes wav) {
  // Compares four bytes without a bounds check, so a size test has to come before each use.
  auto tag = [&](std::size_t at, const char* s) { return std::equal(s, s + 4, wav.begin() + at); };
  if (wav.size() < 4) return short_read(4, wav.size(), "WAV");
  if (!tag(0, "RIFF")) return invalid("not a RIFF WAVE file");
  if (wav.size() < 12) return short_read(12, wav.size(), "WAV");
  if (!tag(8, "WAVE")) return invalid("not a RIFF WAVE file");
  if (wav.size() < 20) return invalid("WAV: no data chunk");

  Reader r(wav, "WAV");
  auto u16 = [&](std::size_t at) { return base::le16(wav, at); };
  Wav out;
  bool fmt = false;
  std::uint64_t at = 12;
  while (at + 8 <= wav.size()) {
    const auto head = static_cast<std::size_t>(at);
    TRY(std::uint32_t size, r.u32(head + 4));
    const std::size_t body = head + 8;
    if (tag(head, "fmt ")) {
      if (wav.size() - body < 16) return short_read(body + 16, wav.size(), "WAV");
      out.format = u16(body);
      out.channels = u16(body + 2);
      TRY(out.sample_rate, r.u32(body + 4));
      out.bits = u16(body + 14);
      fmt = true;
    } else if (tag(head, "data")) {
      if (!fmt) return invalid("WAV: data before fmt");
      // A chunk size that runs past the end of the file is cut to the bytes present.
      out.data = wav.subspan(body, std::min<std::size_t>(size, wav.size() - body));
      return out;
    }
    // Chunks start at even distances: a 5-byte body at 20 puts the next header at 26. The 64-bit
    // position cannot wrap on a huge size.
    at = std::uint64_t{body} + size + (size & 1u);
  }
  return invalid("WAV: no data chunk");
}

Result<LogTable> LogTable::parse(Bytes data) {
  Reader r(data, "Log.dat");
  LogTable t;
  for (std::size_t i = 0; i < SIZE; ++i) {
    TRY(t.values[i], r.i16(2 * i));
  }
  return t;
}

// Levels outside the table take the nearest end: -5 reads entry 0 and 6000 reads entry 4999.
std::int32_t LogTable::centibels(std::int32_t level) const {
  return values[static_cast<std::size_t>(std::clamp<std::int32_t>(level, 0, static_cast<std::int32_t>(SIZE) - 1))];
}

}  // namespace formats::sound
