#include "platform/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "base/bytes.hpp"
#include "base/cpu.hpp"

namespace platform::audio {

Pcm Pcm::from_le_bytes(std::span<const std::uint8_t> bytes, std::uint32_t rate) {
  std::vector<std::int16_t> v(bytes.size() / 2);
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<std::int16_t>(base::le16(bytes, 2 * i));
  return from_values(std::move(v), rate);
}

Pcm Pcm::from_values(std::vector<std::int16_t> values, std::uint32_t rate) {
  Pcm p;
  p.len = values.size();
  p.samples = std::make_shared<const std::vector<std::int16_t>>(std::move(values));
  p.rate = rate;
  return p;
}

std::uint64_t Pcm::duration_ms() const { return len * 1000 / std::max<std::uint64_t>(rate, 1); }

std::uint64_t step_of(std::uint32_t rate) { return (std::uint64_t{rate} << 32) / OUTPUT_RATE; }

float centibels_to_gain(std::int32_t level) {
  if (level < -9999) return 0.0f;
  return std::pow(10.0f, static_cast<float>(std::min(level, 0)) / 2000.0f);
}

std::pair<float, float> stereo_gains(std::int32_t volume, std::int32_t pan) {
  const float g = centibels_to_gain(volume);
  const std::int32_t p = std::clamp(pan, -10'000, 10'000);
  if (p > 0) {
    const float a = p == 10'000 ? 0.0f : std::pow(10.0f, static_cast<float>(-p) / 2000.0f);
    return {a * g, g};
  }
  if (p < 0) {
    const float a = p == -10'000 ? 0.0f : std::pow(10.0f, static_cast<float>(p) / 2000.0f);
    return {g, a * g};
  }
  return {g, g};
}

VoiceId Mixer::play(const Pcm& pcm, std::int32_t volume, std::int32_t pan, bool looping) {
  Voice v;
  v.samples = pcm.samples;
  v.len = pcm.samples ? std::min<std::uint64_t>(pcm.len, pcm.samples->size()) : 0;
  v.rate = pcm.rate;
  v.id = next_id++;
  v.step = step_of(pcm.rate);
  std::tie(v.left, v.right) = stereo_gains(volume, pan);
  v.looping = looping;
  voices.push_back(std::move(v));
  return voices.back().id;
}

void Mixer::stop(VoiceId id) {
  std::erase_if(voices, [id](const Voice& v) { return v.id == id; });
}

void Mixer::stop_all() { voices.clear(); }

bool Mixer::is_playing(VoiceId id) const {
  return std::any_of(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
}

void Mixer::set(VoiceId id, std::int32_t volume, std::int32_t pan) {
  for (auto& v : voices)
    if (v.id == id) {
      std::tie(v.left, v.right) = stereo_gains(volume, pan);
      return;
    }
}

void Mixer::set_frequency(VoiceId id, std::uint32_t rate) {
  if (rate == 0) return;
  for (auto& v : voices)
    if (v.id == id) {
      v.step = step_of(rate);
      return;
    }
}

namespace {

void ended(Voice& v) {
  v.looping = false;
  v.position = ~std::uint64_t{0};
}

// Frames mixed at a time: the sums and one voice's samples stay in the
// first-level cache.
constexpr std::size_t CHUNK = 256;

// Whether a voice can be mixed in stretches up to the end of its sample:
// the end in 32.32 and a step past it fit in 63 bits, and the step moves.
bool spans_allowed(const Voice& v) {
  return v.len < (std::uint64_t{1} << 31) && v.step != 0 && v.step < (std::uint64_t{1} << 62);
}

// The sums of one stretch of frames, left and right apart, and room for
// the samples of one voice over it.
struct Sums {
  float left[CHUNK];
  float right[CHUNK];
  std::int16_t gathered[CHUNK];
};

// l[k] += left x[k] and r[k] += x[k] right over a stretch, each sum as one
// frame at a time would make it; the compiler vectorises the loop.
[[gnu::always_inline]] inline void add_stretch_body(float* __restrict l, float* __restrict r,
                                                    const std::int16_t* __restrict x, std::size_t n,
                                                    float left, float right) {
  for (std::size_t k = 0; k < n; ++k) {
    const float v = static_cast<float>(x[k]);
    l[k] += left * v;
    r[k] += v * right;
  }
}

// The samples s[(pos + k step) >> 32] of a stretch; whole steps of one and
// two sample apart without the 64-bit sums.
[[gnu::always_inline]] inline void gather_body(const std::int16_t* __restrict s, std::uint64_t pos,
                                               std::uint64_t step, std::size_t n,
                                               std::int16_t* __restrict out) {
  if (step == std::uint64_t{2} << 32) {
    const std::int16_t* x = s + (pos >> 32);
    for (std::size_t k = 0; k < n; ++k) out[k] = x[2 * k];
    return;
  }
  for (std::size_t k = 0; k < n; ++k) out[k] = s[(pos + k * step) >> 32];
}

void add_stretch_plain(float* l, float* r, const std::int16_t* x, std::size_t n, float left, float right) {
  add_stretch_body(l, r, x, n, left, right);
}
void gather_plain(const std::int16_t* s, std::uint64_t pos, std::uint64_t step, std::size_t n, std::int16_t* out) {
  gather_body(s, pos, step, n, out);
}

#if defined(__x86_64__) || defined(__i386__)
// The same loops built for AVX2 (no fused multiply-add: the sums round as
// the plain ones), used where the processor has it.
[[gnu::target("avx2")]] void add_stretch_avx2(float* l, float* r, const std::int16_t* x, std::size_t n,
                                              float left, float right) {
  add_stretch_body(l, r, x, n, left, right);
}
[[gnu::target("avx2")]] void gather_avx2(const std::int16_t* s, std::uint64_t pos, std::uint64_t step,
                                         std::size_t n, std::int16_t* out) {
  gather_body(s, pos, step, n, out);
}
bool wide() { return base::cpu::avx2(); }
#else
constexpr bool wide() { return false; }
inline void add_stretch_avx2(float* l, float* r, const std::int16_t* x, std::size_t n, float left,
                             float right) {
  add_stretch_plain(l, r, x, n, left, right);
}
inline void gather_avx2(const std::int16_t* s, std::uint64_t pos, std::uint64_t step, std::size_t n,
                        std::int16_t* out) {
  gather_plain(s, pos, step, n, out);
}
#endif

// Adds `frames` frames of voice v into the sums, each the same sum in the
// same order as one frame at a time.
void add_voice(Voice& v, Sums& sums, std::size_t frames) {
  const std::int16_t* s = v.samples->data();
  const bool spans = spans_allowed(v);
  std::size_t j = 0;
  while (j < frames) {
    std::uint64_t i = v.position >> 32;
    if (i >= v.len) {
      if (!v.looping) return;
      i %= v.len;
      v.position = (i << 32) | (v.position & 0xFFFF'FFFFull);
    }
    if (!spans) {
      const float x = static_cast<float>(s[i]);
      sums.left[j] += v.left * x;
      sums.right[j] += x * v.right;
      v.position += v.step;
      ++j;
      continue;
    }
    // Frames before the position reaches the end of the sample.
    const std::uint64_t to_end = ((v.len << 32) - v.position + v.step - 1) / v.step;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(to_end, frames - j));
    const std::uint64_t pos = v.position, step = v.step;
    // The samples of the stretch, gathered first unless they lie in a row.
    const std::int16_t* x = s + i;
    if (step != std::uint64_t{1} << 32) {
      (wide() ? gather_avx2 : gather_plain)(s, pos, step, n, sums.gathered);
      x = sums.gathered;
    }
    (wide() ? add_stretch_avx2 : add_stretch_plain)(sums.left + j, sums.right + j, x, n, v.left, v.right);
    v.position = pos + n * step;
    j += n;
  }
}

std::int16_t to_sample(float x, float gain) {
  return static_cast<std::int16_t>(std::clamp(x * gain, -32768.0f, 32767.0f));
}

}  // namespace

void Mixer::mix(std::span<std::int16_t> out) {
  if (muted) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    return;
  }
  const std::size_t frames = out.size() / 2;
  for (auto& v : voices)
    if (v.len == 0) ended(v);
  Sums sums;
  for (std::size_t at = 0; at < frames; at += CHUNK) {
    const std::size_t n = std::min(frames - at, CHUNK);
    std::fill_n(sums.left, n, 0.0f);
    std::fill_n(sums.right, n, 0.0f);
    for (auto& v : voices)
      if (v.len != 0) add_voice(v, sums, n);
    std::int16_t* o = out.data() + 2 * at;
    for (std::size_t k = 0; k < n; ++k) {
      o[2 * k] = to_sample(sums.left[k], master_gain);
      o[2 * k + 1] = to_sample(sums.right[k], master_gain);
    }
  }
  std::erase_if(voices, [](const Voice& v) { return !v.looping && (v.position >> 32) >= v.len; });
}

void Mixer::mix_reference(std::span<std::int16_t> out) {
  if (muted) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    return;
  }
  const std::size_t m = out.size() & ~std::size_t{1};
  std::vector<float> acc(m, 0.0f);
  if (m == 0) {
    for (auto& v : voices)
      if (v.len == 0) ended(v);
  } else {
    for (auto& v : voices) {
      if (v.len == 0) {
        ended(v);
        continue;
      }
      const std::int16_t* s = v.samples->data();
      for (std::size_t j = 0; j < m / 2; ++j) {
        std::uint64_t i = v.position >> 32;
        if (i >= v.len) {
          if (!v.looping) break;
          i %= v.len;
          v.position = (i << 32) | (v.position & 0xFFFF'FFFFull);
        }
        const float x = static_cast<float>(s[i]);
        acc[2 * j] += v.left * x;
        acc[2 * j + 1] += x * v.right;
        v.position += v.step;
      }
    }
  }
  std::erase_if(voices, [](const Voice& v) { return !v.looping && (v.position >> 32) >= v.len; });
  for (std::size_t k = 0; k < m; ++k) out[k] = to_sample(acc[k], master_gain);
}

}  // namespace platform::audio
