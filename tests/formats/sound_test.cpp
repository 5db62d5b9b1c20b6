/*
 * Checks the sound bank, WAV and volume table parsers against byte buffers built in memory, so
 * exact contents and lengths are known. Small helpers append little-endian words, four-character
 * tags and whole chunks; the tests parse the result and compare fields, sample bytes, or the exact
 * error with its needed and available byte counts. One test instead has sox write WAV files and
 * compares the parsed samples with sox's raw output; it is skipped when sox cannot be found.
 */
#include "formats/sound.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using formats::Error;
using namespace formats::sound;
using Buf = std::vector<std::uint8_t>;

// Low byte first, with everything above bit 15 dropped: 22050 (0x5622) becomes 22 56.
void put16(Buf& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Buf& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so shorter ids must be padded with spaces, as
// in "fmt ".
void tag(Buf& b, const char* t) { b.insert(b.end(), t, t + 4); }
Buf slice(Bytes s) { return Buf(s.begin(), s.end()); }

// Lays out 13 header words (52 bytes), 9 words (36 bytes) per sample, 15 words (60 bytes) per
// record, then the extra bytes. Sample offsets count from the start of the file, so callers must
// work out where the data begins.
Buf bank(std::vector<std::array<std::uint32_t, 9>> samples, std::uint32_t records, std::size_t extra) {
  Buf b;
  // Words 8 and 12 carry the two counts; the others hold 100 plus their index, so a field read
  // from the wrong place shows in its value.
  for (std::uint32_t w = 0; w < 13; ++w) put32(b, w == 8 ? static_cast<std::uint32_t>(samples.size()) : w == 12 ? records : 100 + w);
  for (auto& s : samples)
    for (auto w : s) put32(b, w);
  for (std::uint32_t i = 0; i < 15 * records; ++i) put32(b, 1000 + i);
  b.resize(b.size() + extra, 0xAB);
  return b;
}

TEST(SoundBank, Layout) {
  auto empty = parse_bank(bank({}, 0, 0));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->samples.empty() && empty->records.empty());
  EXPECT_EQ(empty->header[0], 100u);
  EXPECT_EQ(empty->header[11], 111u);

  // Two samples, one record, then 8 bytes of data shared by both samples.
  Buf b = bank({{184, 8, 7, 1, 2, 3, 4, 5, 6}, {188, 4, 9, 0, 0, 0, 0, 0, 0}}, 1, 8);
  // The tables end at 52 + 72 + 60 = 184, which is why the first sample's offset is 184.
  ASSERT_EQ(b.size(), 52u + 72 + 60 + 8);
  for (std::size_t i = 0; i < 8; ++i) b[184 + i] = static_cast<std::uint8_t>(i);
  auto p = parse_bank(b);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->samples.size(), 2u);
  EXPECT_EQ(p->samples[0], (Sample{184, 8, {7, 1, 2, 3, 4, 5, 6}}));
  ASSERT_EQ(p->records.size(), 1u);
  EXPECT_EQ(p->records[0][14], 1014u);
  // Offset 188 lies 4 bytes into the shared data, where each byte holds its own index, hence 4 to
  // 7.
  EXPECT_EQ(slice(sample_data(b, p->samples[1])), (Buf{4, 5, 6, 7}));

  // A sample ending at the end of the file, and one a byte further.
  b = bank({{188, 8, 42, 0, 0, 0, 0, 0, 0}}, 0, 0);
  // The tables end at 88; growing the file to 196 makes 188 + 8 fit exactly, while the 9-byte
  // sample below would need 197.
  b.resize(196);
  EXPECT_TRUE(parse_bank(b));
  b = bank({{188, 9, 42, 0, 0, 0, 0, 0, 0}}, 0, 0);
  b.resize(196);
  EXPECT_EQ(parse_bank(b).error(), Error::invalid("Sound.dat: sample 42 runs past the end"));
  // In 32-bit arithmetic 0xFFFFFFFF + 2 wraps to 1 and would seem to fit, so the range check must
  // not wrap.
  b = bank({{0xFFFF'FFFF, 2, 43, 0, 0, 0, 0, 0, 0}}, 0, 0);
  EXPECT_EQ(parse_bank(b).error(), Error::invalid("Sound.dat: sample 43 runs past the end"));
}

TEST(SoundBank, ShortFiles) {
  Buf b = bank({}, 0, 0);
  struct Case {
    std::size_t size;
    std::size_t need;
  };
  // The need is the end of the first word that does not fit: 4 for an empty file, 52 when the
  // thirteenth header word lacks a byte.
  for (Case c : {Case{0, 4}, Case{51, 52}}) {
    EXPECT_EQ(parse_bank(Buf(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(c.size))).error(),
              Error::short_read(c.need, c.size, "Sound.dat"));
  }
  // Counts far beyond the file fail at the first record that does not fit.
  b[32] = 1;  // one sample record
  // With 53 bytes, the sample's first word would end at 56. That is the need reported, not 88 for
  // the whole record.
  b.push_back(0);
  EXPECT_EQ(parse_bank(b).error(), Error::short_read(56, 53, "Sound.dat"));
  b = bank({}, 0, 0);
  b[48] = b[49] = b[50] = b[51] = 0xFF;  // 2^32 - 1 further records
  EXPECT_EQ(parse_bank(b).error(), Error::short_read(56, 52, "Sound.dat"));
}

// The RIFF size stays 0, yet buffers with this head parse successfully below, so parsing must not
// depend on it.
Buf wav_head() {
  Buf b;
  tag(b, "RIFF");
  put32(b, 0);
  tag(b, "WAVE");
  return b;
}
void fmt(Buf& b, std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  tag(b, "fmt ");
  put32(b, 16);
  put16(b, format);
  put16(b, channels);
  put32(b, rate);
  put32(b, 0);  // byte rate and block alignment are not read
  put16(b, 0);
  put16(b, bits);
}
// The size field counts the body alone. A 3-byte body stores size 3 but takes up 4 bytes, and a
// walk that ignores the fill byte would read the next tag one byte early.
void chunk(Buf& b, const char* id, Buf body) {
  tag(b, id);
  put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}

TEST(Wav, BankSampleRoundTrip) {
  Buf pcm = {1, 2, 3, 4, 5, 6};
  Buf w = to_wav(pcm);
  Buf want = wav_head();
  // Low byte of the RIFF size, which covers all that follows the first 8 bytes: 4 + 24 + 8 + 6 =
  // 42.
  want[4] = 42;
  tag(want, "fmt ");
  for (std::uint32_t v : {16u}) put32(want, v);
  put16(want, 1);
  put16(want, 1);
  put32(want, 22050);
  // One 16-bit channel makes 2-byte blocks, so the byte rate is 22050 * 2.
  put32(want, 44100);
  put16(want, 2);
  put16(want, 16);
  tag(want, "data");
  put32(want, 6);
  want.insert(want.end(), pcm.begin(), pcm.end());
  EXPECT_EQ(w, want);
  auto p = parse_wav(w);
  ASSERT_TRUE(p);
  EXPECT_EQ(slice(p->data), pcm);
  EXPECT_EQ(p->format, 1);
  EXPECT_EQ(p->channels, 1);
  EXPECT_EQ(p->sample_rate, 22050u);
  EXPECT_EQ(p->bits, 16);
  EXPECT_EQ(to_wav({}).size(), 44u);
}

TEST(Wav, ChunkWalk) {
  // Odd-sized chunk with its fill byte, an unknown chunk before "fmt ", a
  // second "fmt " that replaces the first, "data" claiming more than there is.
  Buf b = wav_head();
  chunk(b, "LIST", {1, 2, 3});
  fmt(b, 3, 2, 8000, 32);
  chunk(b, "junk", {});
  fmt(b, 1, 1, 11025, 8);
  tag(b, "data");
  put32(b, 1000);
  b.insert(b.end(), {9, 8, 7});
  auto p = parse_wav(b);
  ASSERT_TRUE(p);
  EXPECT_EQ(slice(p->data), (Buf{9, 8, 7}));
  EXPECT_EQ(p->format, 1);
  EXPECT_EQ(p->channels, 1);
  EXPECT_EQ(p->sample_rate, 11025u);
  EXPECT_EQ(p->bits, 8);

  // Odd "data" chunk in the middle: only its own bytes.
  b = wav_head();
  fmt(b, 1, 2, 7993, 16);
  chunk(b, "data", {1, 2, 3, 4, 5});
  chunk(b, "cue ", {0});
  p = parse_wav(b);
  ASSERT_TRUE(p);
  EXPECT_EQ(slice(p->data), (Buf{1, 2, 3, 4, 5}));
}

TEST(Wav, Errors) {
  const Error not_wave = Error::invalid("not a RIFF WAVE file");
  const Error no_data = Error::invalid("WAV: no data chunk");
  EXPECT_EQ(parse_wav(Buf{'R', 'I', 'F'}).error(), Error::short_read(4, 3, "WAV"));
  // Four bytes are enough to reject the tag, so this is not reported as a short read.
  EXPECT_EQ(parse_wav(Buf{'R', 'I', 'F', 'X'}).error(), not_wave);
  Buf b = wav_head();
  EXPECT_EQ(parse_wav(Buf(b.begin(), b.begin() + 11)).error(), Error::short_read(12, 11, "WAV"));
  b[9] = 'X';
  EXPECT_EQ(parse_wav(b).error(), not_wave);
  // Size 12 leaves nothing after the head and 19 leaves seven bytes, one short of a chunk head;
  // both simply end the walk.
  for (std::size_t size : {12, 19}) {
    b = wav_head();
    b.resize(size, 0);
    EXPECT_EQ(parse_wav(b).error(), no_data) << size;
  }
  b = wav_head();
  chunk(b, "data", {1, 2});
  fmt(b, 1, 1, 8000, 8);
  EXPECT_EQ(parse_wav(b).error(), Error::invalid("WAV: data before fmt"));
  b = wav_head();
  fmt(b, 1, 1, 8000, 8);
  chunk(b, "LIST", {1});
  b.resize(b.size() + 7, 0);  // less than a chunk head
  EXPECT_EQ(parse_wav(b).error(), no_data);
  // A chunk size that runs past the end ends the walk.
  b = wav_head();
  fmt(b, 1, 1, 8000, 8);
  tag(b, "LIST");
  put32(b, 0xFFFF'FFFF);
  chunk(b, "data", {1, 2});
  EXPECT_EQ(parse_wav(b).error(), no_data);
  // "fmt " body shorter than 16 bytes.
  b = wav_head();
  tag(b, "fmt ");
  put32(b, 16);
  // The body starts at byte 20 and needs to reach 36. A cut "fmt " is a short read, whereas the
  // cut "LIST" above only ends the walk.
  b.resize(b.size() + 15, 0);
  EXPECT_EQ(parse_wav(b).error(), Error::short_read(36, 35, "WAV"));
}

bool have_sox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

// A file that cannot be opened gives an empty buffer, so SoxFiles also checks that the parsed data
// is not empty; otherwise two empty results would match.
Buf slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Buf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Files written by sox read with their format and exactly the samples sox
// itself reads back.
TEST(Wav, SoxFiles) {
  if (!have_sox()) GTEST_SKIP() << "sox is not installed";
  const auto dir = std::filesystem::path(TOLVANE_BINARY_DIR) / "wav_sox";
  std::filesystem::create_directories(dir);
  struct Case {
    std::uint32_t rate;
    std::uint16_t bits;
    std::uint16_t channels;
    const char* length;
  };
  for (Case c : {Case{11025, 8, 1, "0.0123"}, Case{22050, 16, 1, "0.01"}, Case{7993, 8, 2, "0.0071"},
                 Case{44100, 16, 2, "0.02"}, Case{5513, 16, 2, "0.0107"}}) {
    const std::string name = std::to_string(c.rate) + "_" + std::to_string(c.bits) + "_" + std::to_string(c.channels);
    const auto wav = dir / (name + ".wav");
    const auto raw = dir / (name + ".raw");
    // WAV stores 8-bit samples unsigned and 16-bit samples signed, so the encoding follows the
    // width.
    const std::string make = "sox -n -r " + std::to_string(c.rate) + " -b " + std::to_string(c.bits) + " -c " +
                             std::to_string(c.channels) + " -e " + (c.bits == 8 ? "unsigned" : "signed") + " '" +
                             wav.string() + "' synth " + c.length + " sine 440 sine 660";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    // Raw output has no header and keeps the input's encoding, so it can be compared byte for byte
    // with the data chunk.
    ASSERT_EQ(std::system(("sox '" + wav.string() + "' -t raw '" + raw.string() + "'").c_str()), 0);
    Buf file = slurp(wav);
    auto p = parse_wav(file);
    ASSERT_TRUE(p) << name << ": " << p.error().display();
    EXPECT_EQ(p->format, 1) << name;
    EXPECT_EQ(p->channels, c.channels) << name;
    EXPECT_EQ(p->sample_rate, c.rate) << name;
    EXPECT_EQ(p->bits, c.bits) << name;
    EXPECT_EQ(slice(p->data), slurp(raw)) << name;
    EXPECT_FALSE(p->data.empty()) << name;
  }
}

TEST(LogTable, ReadAndClamp) {
  Buf b;
  // Entry i holds -i as a 16-bit word, so a looked-up value reveals which entry was used.
  for (std::uint32_t i = 0; i < 5000; ++i) put16(b, static_cast<std::uint16_t>(-static_cast<std::int32_t>(i)));
  b.push_back(0x77);  // ignored
  auto t = LogTable::parse(b);
  ASSERT_TRUE(t);
  struct Case {
    std::int32_t level, cb;
  };
  // Levels outside 0 to 4999 take the nearest end entry. The last case is the smallest 32-bit
  // integer, written as a subtraction because 2147483648 does not fit in an int.
  for (Case c : {Case{-5, 0}, Case{0, 0}, Case{2000, -2000}, Case{4999, -4999}, Case{5000, -4999},
                 Case{2'147'483'647, -4999}, Case{-2'147'483'647 - 1, 0}})
    EXPECT_EQ(t->centibels(c.level), c.cb) << c.level;
  EXPECT_EQ(LogTable::parse(Buf(b.begin(), b.begin() + 9999)).error(), Error::short_read(10000, 9999, "Log.dat"));
  EXPECT_EQ(LogTable::parse({}).error(), Error::short_read(2, 0, "Log.dat"));
}

}  // namespace
