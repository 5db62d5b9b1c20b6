// Parses a Smacker video, decodes its frames and every audio chunk, within a
// work budget that grows with the input's size, so that huge declared sizes
// do not stall the run: a frame's blocks and an audio chunk's samples come
// from a few bits each, so more than this is mostly repetition.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/smk.hpp"
#include "support.hpp"

namespace {

// Frames decoded for an input of `size` bytes.
std::size_t frames_for(const formats::smk::Smk& smk, std::size_t size) {
  const std::size_t blocks = std::size_t{smk.width / 4} * (smk.height / 4) + 1;
  return (size + 1024) / blocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace formats::smk;
  auto smk = Smk::parse(std::vector<std::uint8_t>(data, data + size));
  if (!smk) return 0;

  // Frames: about one block per input byte in all (none for a picture
  // larger than that).
  std::size_t frame_budget = frames_for(*smk, size);
  auto decoder = smk->decoder();
  while (frame_budget-- > 0) {
    auto r = decoder.next_frame();
    if (r && !*r) break;
  }

  // Audio: every chunk of every frame, table entries beyond the played
  // frames included, under its track's sample format and then under each
  // of the others, since a damaged header can declare any of them.
  std::size_t sample_budget = 8 * size + 4096;
  std::vector<std::int16_t> samples;
  for (std::size_t i = 0; i < smk->frames.size() && sample_budget > 0; ++i) {
    auto parts = smk->parts(i);
    if (!parts) continue;
    for (std::size_t t = 0; t < 7 && sample_budget > 0; ++t) {
      if (!parts->audio[t] || !smk->tracks[t]) continue;
      for (unsigned other = 0; other <= 8 && sample_budget > 0; ++other) {
        AudioTrack track = *smk->tracks[t];
        if (other > 0) track = {track.rate, ((other - 1) & 1) != 0, ((other - 1) & 2) != 0, ((other - 1) & 4) != 0};
        samples.clear();
        (void)decode_audio(*parts->audio[t], track, samples);
        sample_budget -= std::min(sample_budget, samples.size() + 1);
      }
    }
  }
  if (smk->frame_count <= 16)
    for (std::size_t t = 0; t < 8; ++t) (void)smk->audio(t);

  // A decoder that owns its video, on a sample of the inputs.
  if (frames_for(*smk, size) > 0 && fuzz::hash(fuzz::Span(data, size)) % 8 == 0) {
    auto owned = std::move(*smk).into_decoder();
    (void)owned.next_frame();
  }
  return 0;
}
