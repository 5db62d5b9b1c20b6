/*
 * Draws street pictures at fractional zoom by enlarging sprites by a whole factor and sampling the
 * copies. A frame begins with frame_start, which may empty the cache, so slots from register_src
 * must be obtained after it. register_src queues new sources, upscale_pending turns the queue into
 * cached copies, and draw_band then reads those copies for one range of rows. draw_band changes no
 * member, so separate bands can be drawn side by side while the cache stays untouched.
 */
#include "game/views/street/zoom.hpp"

#include <algorithm>

#include "base/pool.hpp"
#include "game/views/street/art.hpp"

namespace game::views::street {

// Rejects sizes of zero or less and sources shorter than w * h before any pointer arithmetic, so
// the loops cannot read past pixels.
std::vector<std::uint8_t> repeat(std::span<const std::uint8_t> pixels, std::uint64_t length, std::int32_t w,
                                 std::int32_t h, std::int32_t factor) {
  if (w <= 0 || h <= 0 || factor <= 0 || length < std::uint64_t(std::int64_t{w} * h) || pixels.size() < length)
    return {};
  const std::size_t ow = std::size_t(w) * std::size_t(factor), oh = std::size_t(h) * std::size_t(factor);
  std::vector<std::uint8_t> out(ow * oh);
  for (std::size_t r = 0; r < oh; ++r) {
    const std::uint8_t* src = pixels.data() + (r / std::size_t(factor)) * std::size_t(w);
    std::uint8_t* dst = out.data() + r * ow;
    for (std::size_t c = 0; c < ow; ++c) dst[c] = src[c / std::size_t(factor)];
  }
  return out;
}

Zoom::Zoom(std::int32_t level_, std::int32_t width_, std::int32_t height_, const gfx::Colours& palette_)
    : palette(palette_), level(level_), width(width_), height(height_) {}

namespace {
// Packs all that tells two copies apart: the 32-bit source value, plain at bit 32, the factor at
// bits 33 and 34, and the kind from bit 36. Factor 3 with plain set puts 7 in bits 32 to 34. Width
// and height are not in the key, so the first registration fixes them.
std::uint64_t key(std::int32_t factor, const Src& s, bool plain) {
  const std::uint32_t value = s.kind == Src::Kind::Damage ? (s.n & 0xFFFF) << 16 | s.index : s.n;
  return std::uint64_t(static_cast<std::uint8_t>(s.kind)) << 36 | std::uint64_t(factor & 3) << 33 |
         std::uint64_t(plain) << 32 | value;
}
}  // namespace

std::uint32_t Zoom::register_src(const Src& s, std::int32_t w, std::int32_t h) {
  const std::int32_t f = zoom_factor(level);
  const std::uint64_t k = key(f, s, plain);
  if (auto it = slots.find(k); it != slots.end()) return it->second;
  const auto slot = static_cast<std::uint32_t>(cache.size());
  // The empty entry reserves the slot number now; draw_band skips it until upscale_pending fills
  // it.
  cache.emplace_back();
  pending.push_back(Job{slot, s, w, h, f});
  slots.emplace(k, slot);
  return slot;
}

void Zoom::frame_start() {
  const std::size_t n = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
  picture.assign(n, 0);
  // The map holds indexes into the cache, so both must be emptied together.
  if (cache_bytes > ZOOM_CACHE_LIMIT) {
    slots.clear();
    cache.clear();
    cache.shrink_to_fit();
    cache_bytes = 0;
  }
}

void Zoom::upscale_pending(const StreetArt& art) {
  if (pending.empty()) return;
  const auto start = std::chrono::steady_clock::now();
  const std::size_t workers =
      upscale_threads.value_or(pending.size() < UPSCALE_JOBS_PER_THREADS ? 1 : machine_threads());
  while (upscalers.size() < workers) upscalers.emplace_back(std::span<const std::uint32_t, 256>(palette));
  std::vector<Job> jobs = std::move(pending);
  pending.clear();
  // Both divisions round up. 20 jobs on 8 workers give chunks of 3 and 7 chunks, the last with 2
  // jobs.
  const std::size_t chunk = (jobs.size() + workers - 1) / workers;
  const std::size_t chunks = (jobs.size() + chunk - 1) / chunk;
  std::vector<std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>> results(chunks);
  auto run = [&](std::size_t slot, std::size_t c) {
    // A chunk writes to its own result list alone, so no lock is needed; the cache is filled
    // afterwards on the calling thread.
    auto& out = results[c];
    try {
      for (std::size_t j = c * chunk; j < std::min(jobs.size(), (c + 1) * chunk); ++j) {
        const Job& job = jobs[j];
        const auto px = src_pixels(art, job.src);
        std::vector<std::uint8_t> bytes;
        if (plain) {
          bytes = repeat(px, px.size(), job.w, job.h, job.factor);
        } else if (job.w > 0 && job.h > 0 && px.size() >= std::size_t(job.w) * std::size_t(job.h)) {
          bytes = upscalers[slot].upscale(px.first(std::size_t(job.w) * std::size_t(job.h)), std::size_t(job.w),
                                          std::size_t(job.h), std::size_t(job.factor));
        }
        out.emplace_back(job.slot, std::move(bytes));
      }
    } catch (...) {
      out.clear();  // a failed worker gives no copies; its sources stay empty
    }
  };
  if (workers < 2 || chunks < 2) {
    for (std::size_t c = 0; c < chunks; ++c) run(0, c);
  } else {
    (void)base::pool::run(chunks, workers, run);
  }
  for (auto& list : results)
    for (auto& [slot, bytes] : list) {
      if (slot >= cache.size()) continue;
      ++upscaled;
      cache_bytes += bytes.size();
      cache[slot] = std::move(bytes);
    }
  upscale_time += std::chrono::steady_clock::now() - start;
}

namespace {

// C++ division truncates towards zero, which would shift positions left of or above the origin.
// Here -5 / 4 gives -2, not -1.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

void Zoom::draw_band(std::span<const Op> ops, std::int32_t r0, std::span<std::uint8_t> band) const {
  if (width <= 0) return;
  const std::int64_t rows = std::int64_t(band.size()) / width;
  const std::int64_t z = level, f = zoom_factor(level);
  // A level is a scale in quarters. Both edges of a sprite go through this one rounding, so
  // neighbours share an edge without gap or overlap: at level 5, units 1, 2, 3 and 4 land on 1, 2,
  // 4 and 5.
  auto pos = [&](std::int64_t v) { return floor_div(v * z + 1, 4); };
  std::vector<std::int32_t> cols;
  for (const Op& op : ops) {
    if (op.slot < 0 || std::size_t(op.slot) >= cache.size()) continue;
    const auto& copy = cache[std::size_t(op.slot)];
    const std::int64_t cw = std::int64_t{op.w} * f, ch = std::int64_t{op.h} * f;
    if (cw <= 0 || ch <= 0 || std::int64_t(copy.size()) < cw * ch) continue;
    const std::int64_t X = std::int64_t{op.x} + dx, Y = std::int64_t{op.y} + dy;
    const std::int64_t top = pos(Y) - oy, bottom = pos(Y + op.h) - oy;
    const std::int64_t left = pos(X) - ox, right = pos(X + op.w) - ox;
    const std::int64_t ra = std::max<std::int64_t>(top, r0), rb = std::min<std::int64_t>(bottom, std::int64_t{r0} + rows);
    const std::int64_t ca = std::max<std::int64_t>(left, 0), cb = std::min<std::int64_t>(right, width);
    if (ra >= rb || ca >= cb) continue;
    // True at levels 8 and 12, where the enlarged copy already has the final size and needs no
    // resampling.
    const bool one_to_one = z == 4 * f;
    if (!one_to_one) {
      cols.resize(std::size_t(cb - ca));
      for (std::int64_t c = ca; c < cb; ++c)
        cols[std::size_t(c - ca)] =
            std::int32_t(std::clamp<std::int64_t>(floor_div(((c + ox) * 4 + 2) * f, z) - X * f, 0, cw - 1));
    }
    for (std::int64_t r = ra; r < rb; ++r) {
      const std::int64_t sr = std::clamp<std::int64_t>(floor_div(((r + oy) * 4 + 2) * f, z) - Y * f, 0, ch - 1);
      const std::uint8_t* src = copy.data() + sr * cw;
      std::uint8_t* dst = band.data() + (r - r0) * width;
      if (one_to_one) {
        const std::int64_t base = ca + ox - X * f;
        for (std::int64_t c = ca; c < cb; ++c) {
          const std::int64_t sc = std::clamp<std::int64_t>(c - ca + base, 0, cw - 1);
          // Byte 0 is transparent, so what earlier operations painted stays visible there.
          if (const std::uint8_t b = src[sc]) dst[c] = b;
        }
      } else {
        for (std::int64_t c = ca; c < cb; ++c)
          if (const std::uint8_t b = src[cols[std::size_t(c - ca)]]) dst[c] = b;
      }
    }
  }
}

}  // namespace game::views::street
