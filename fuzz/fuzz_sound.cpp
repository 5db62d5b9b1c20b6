// Sound readers: byte 0 picks the reader, the rest is the file. A parsed
// bank gives every sample's data, which must lie in the file and come back
// unchanged through the WAV wrapper; a volume table answers for levels
// inside and outside its range.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "formats/sound.hpp"
#include "support.hpp"

namespace sound = formats::sound;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t reader = in.u8() % 3;
  fuzz::Span b = in.rest();
  switch (reader) {
    case 0: {
      auto bank = sound::parse_bank(b);
      if (!bank) break;
      // Samples may overlap: wrap at most a few times the file's bytes.
      std::size_t budget = 4 * b.size() + 4096;
      for (const auto& s : bank->samples) {
        if (s.length > budget) break;
        budget -= s.length;
        fuzz::Span pcm = sound::sample_data(b, s);
        fuzz::check(pcm.size() == s.length && pcm.data() >= b.data() && pcm.data() + pcm.size() <= b.data() + b.size());
        auto wav = sound::to_wav(pcm);
        auto back = sound::parse_wav(wav);
        fuzz::check(back && std::equal(pcm.begin(), pcm.end(), back->data.begin(), back->data.end()));
      }
      break;
    }
    case 1:
      if (auto w = sound::parse_wav(b))
        fuzz::check(w->data.empty() || (w->data.data() >= b.data() && w->data.data() + w->data.size() <= b.data() + b.size()));
      break;
    case 2:
      if (auto t = sound::LogTable::parse(b))
        for (std::int32_t level : {-1, 0, 1, 2500, 4999, 5000, 1 << 30}) (void)t->centibels(level);
      break;
  }
  return 0;
}
