// The mixer against sox: the same samples mixed at the same gains.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "formats/sound.hpp"
#include "platform/audio/mixer.hpp"
#include "support/synth_install.hpp"

namespace {

using namespace platform::audio;

// A sine of n samples at 22'050 Hz. The amplitude has to stay within 16 bits, as the cast does not
// clamp.
std::vector<std::int16_t> wave(std::size_t n, double hz, double amp) {
  std::vector<std::int16_t> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = static_cast<std::int16_t>(std::lround(amp * std::sin(2 * 3.14159265358979 * hz * i / 22'050)));
  return v;
}

// Sample bytes with the low byte first, as WAV data needs them.
std::vector<std::uint8_t> le(const std::vector<std::int16_t>& v) {
  std::vector<std::uint8_t> b;
  for (auto s : v) base::put_i16(b, s);
  return b;
}

struct Input {
  std::vector<std::int16_t> pcm;
  std::int32_t level;  // Log.dat level
};

// Mixes the inputs with sox and with the mixer; the largest difference of
// the mixer's left channel from sox's output.
int worst_difference(std::span<const std::uint8_t> log_bytes, const std::vector<Input>& inputs) {
  test_support::TempDir dir;
  auto log = formats::sound::LogTable::parse(log_bytes);
  EXPECT_TRUE(log);
  // -D turns off dither, whose noise would hide small differences, and -m adds the inputs
  // together.
  std::string cmd = "sox -D -m";
  Mixer m;
  std::size_t longest = 0;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const std::int32_t cb = log->centibels(inputs[k].level);
    const auto path = dir / ("in" + std::to_string(k) + ".wav");
    dir.write("in" + std::to_string(k) + ".wav", formats::sound::to_wav(le(inputs[k].pcm)));
    // Nine significant digits carry a float exactly, so sox works with the mixer's own gain. An
    // explicit -v for each input also keeps sox from scaling them by their number.
    char gain[32];
    std::snprintf(gain, sizeof gain, "%.9g", static_cast<double>(centibels_to_gain(cb)));
    cmd += std::string(" -v ") + gain + " '" + path.string() + "'";
    // Centred and not looped, so both channels should equal sox's single one.
    m.play(Pcm::from_values(inputs[k].pcm, 22'050), cb, 0, false);
    longest = std::max(longest, inputs[k].pcm.size());
  }
  const auto out = dir / "out.raw";
  cmd += " -t raw -e signed -b 16 '" + out.string() + "' 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::vector<std::int16_t> want;
  if (std::FILE* f = std::fopen(out.c_str(), "rb")) {
    std::int16_t v;
    while (std::fread(&v, 2, 1, f) == 1) want.push_back(v);
    std::fclose(f);
  }
  EXPECT_EQ(want.size(), longest);
  std::vector<std::int16_t> got;
  // The mixer writes left and right in turn, hence twice the length. For 5000 samples it takes ten
  // buffers of 1024 values; the surplus is not compared.
  while (got.size() < 2 * longest) {
    std::vector<std::int16_t> buf(1024);
    m.mix(buf);
    got.insert(got.end(), buf.begin(), buf.end());
  }
  int worst = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    worst = std::max(worst, std::abs(got[2 * i] - want[i]));
    worst = std::max(worst, std::abs(got[2 * i + 1] - want[i]));
  }
  return worst;
}

class MixerAgainstSox : public test_support::InstallSuite<MixerAgainstSox> {
 protected:
  void SetUp() override {
    // Skips the tests where sox cannot be run, so they do not fail for a missing tool.
    if (std::system("sox --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  }
};

TEST_F(MixerAgainstSox, LevelsFromTheVolumeTable) {
  // Allows one step of difference, for rounding. The unequal lengths also check that voices ending
  // early leave the others undisturbed.
  EXPECT_LE(worst_difference(read("Data/Log.dat"), {{wave(5000, 440, 12'000), 4999},
                                  {wave(3000, 660, 9000), 3000},
                                  {wave(4000, 150, 20'000), 1500}}),
            1);
}

TEST_F(MixerAgainstSox, SaturatingPair) {
  // Equal frequency and phase make the peaks meet: 30'000 + 29'000 is far above 32'767, so both
  // sides must clip alike.
  EXPECT_LE(worst_difference(read("Data/Log.dat"), {{wave(3000, 200, 30'000), 4999}, {wave(3000, 200, 29'000), 4900}}), 1);
}

}  // namespace
