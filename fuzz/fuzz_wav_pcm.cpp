// The game's samples: a WAV file turned into the mixer's sound, as the
// organiser's speech, the tutorial's narration and the options' test sound
// are. Bytes 0 to 3 are the voice's volume, pan and frequency, byte 4 whether
// it loops; the rest is the file. A sound comes only from an 8 or 16-bit PCM
// file with channels and a rate, one sample a frame of the file (its
// channels averaged); played, the mixer's two forms give the same frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/sound.hpp"
#include "game/audio/audio.hpp"
#include "platform/audio/mixer.hpp"
#include "support.hpp"

namespace {

using fuzz::check;
namespace pa = platform::audio;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const auto volume = -static_cast<std::int32_t>(in.u8()) * 40;
  const auto pan = static_cast<std::int32_t>(static_cast<std::int8_t>(in.u8())) * 80;
  const std::uint32_t rate = std::uint32_t{in.u16()} * 4;
  const bool looping = in.u8() & 1;
  const fuzz::Span file = in.rest();

  const auto pcm = game::audio::wav_pcm(file);
  const auto wav = formats::sound::parse_wav(file);
  if (!pcm) return 0;
  check(wav && wav->format == 1 && wav->channels > 0 && (wav->bits == 8 || wav->bits == 16));
  const std::size_t values = wav->bits == 16 ? wav->data.size() / 2 : wav->data.size();
  check(pcm->rate == wav->sample_rate && pcm->len == (values + wav->channels - 1) / wav->channels);
  check(pcm->samples && pcm->samples->size() == pcm->len);

  // A few short buffers of the voice, through both mixers.
  pa::Mixer fast, plain;
  for (pa::Mixer* m : {&fast, &plain}) {
    const pa::VoiceId id = m->play(*pcm, volume, pan, looping);
    m->set_frequency(id, rate);
  }
  std::vector<std::int16_t> a(2 * 257), b(a.size());
  for (int round = 0; round < 4; ++round) {
    fast.mix(a);
    plain.mix_reference(b);
    check(a == b);
  }
  return 0;
}
