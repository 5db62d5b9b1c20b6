// The synthetic installation's videos, sound bank, WAV files and volume table,
// read through the game folder.
#include <gtest/gtest.h>

#include "formats/game_dir.hpp"
#include "formats/smk.hpp"
#include "formats/sound.hpp"
#include "support/synth_install.hpp"
#include "synth/install.hpp"
#include "synth/sound_video.hpp"

namespace {

// Passing the class to its own base gives this suite a separate instantiation, so static members
// of the template are not shared with other suites.
class SoundVideoInstall : public test_support::InstallSuite<SoundVideoInstall> {};

TEST_F(SoundVideoInstall, VideosDecodeToTheirPictures) {
  for (const auto& v : synth::av::videos()) {
    auto smk = formats::smk::Smk::parse(read(v.path));
    ASSERT_TRUE(smk) << v.path << ": " << smk.error().display();
    EXPECT_EQ(smk->width, v.video.width);
    EXPECT_EQ(smk->height, v.video.height);
    ASSERT_EQ(smk->frame_count, v.video.frames.size());
    // The audio has to be read before the move below hands the parsed file over to the decoder.
    auto audio = smk->audio(0);
    ASSERT_TRUE(audio) << v.path;
    EXPECT_EQ(*audio, v.track0) << v.path;
    auto d = std::move(*smk).into_decoder();
    for (const auto& f : v.video.frames) {
      // Two layers are checked: the outer one says whether decoding succeeded, the inner one
      // whether there was a frame at all.
      auto r = d.next_frame();
      ASSERT_TRUE(r && *r) << v.path;
      EXPECT_EQ((*r)->palette, f.palette.has_value());
      EXPECT_EQ(d.pixels, f.pixels) << v.path << " frame " << (*r)->index;
    }
    // After the last frame the decoder must report success with no frame, not an error.
    EXPECT_FALSE(d.next_frame().value());
  }
}

TEST_F(SoundVideoInstall, BankWavsAndVolumeTable) {
  auto bytes = read("sound/SOUND.DAT");
  auto bank = formats::sound::parse_bank(bytes);
  ASSERT_TRUE(bank) << bank.error().display();
  EXPECT_EQ(bank->header[9], synth::av::BANK_AMBIENT_VOICES);
  ASSERT_EQ(bank->records.size(), synth::av::BANK_RECORDS);
  // With 15 words to a record, this is word 15 + 14 = 29 of the table, so a wrong record stride
  // would show here.
  EXPECT_EQ(bank->records[1][14], 7029u);
  const auto samples = synth::av::bank_samples();
  // Has to stop the test on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(bank->samples.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto& s = bank->samples[i];
    EXPECT_EQ(s.words[0], samples[i].id);
    EXPECT_EQ(s.words[1] & 0xFF, samples[i].priority);
    // Bank words are unsigned, so the cast restores the sign: 0xFFFFFF9C reads as -100.
    EXPECT_EQ(static_cast<std::int32_t>(s.words[2]), samples[i].volume);
    auto data = formats::sound::sample_data(bytes, s);
    ASSERT_EQ(data.size(), 2 * samples[i].pcm.size());
    // Joins the second 16-bit sample low byte first; the cast makes FE FF come out as -2 instead
    // of 65534.
    EXPECT_EQ(static_cast<std::int16_t>(data[2] | (data[3] << 8)), samples[i].pcm[1]);
  }
  for (const auto& w : synth::av::wavs()) {
    auto b = read(w.path);
    auto p = formats::sound::parse_wav(b);
    ASSERT_TRUE(p) << w.path << ": " << p.error().display();
    EXPECT_EQ(p->format, 1);
    EXPECT_EQ(p->channels, w.channels) << w.path;
    EXPECT_EQ(p->bits, w.bits) << w.path;
    EXPECT_EQ(p->sample_rate, w.rate) << w.path;
    EXPECT_EQ(std::vector<std::uint8_t>(p->data.begin(), p->data.end()), w.data) << w.path;
  }
  auto log = formats::sound::LogTable::parse(read("Data/Log.dat"));
  ASSERT_TRUE(log) << log.error().display();
  // Level -1 clamps to entry 0, the quietest one.
  EXPECT_EQ(log->centibels(-1), -10'000);
  EXPECT_EQ(log->centibels(4999), 0);
  EXPECT_EQ(log->centibels(2000), synth::av::log_entry(2000));
  // Neighbours may be equal but must not fall, so a higher level is never quieter.
  for (std::size_t i = 1; i < 5000; ++i) ASSERT_LE(log->values[i - 1], log->values[i]) << i;
}

}  // namespace
