/*
 * Resamples 32-bit frames by working out, per axis, which one or two source pixels feed each
 * destination pixel, and then applying those tables. A Scaler keeps its tables until a size or the
 * sampling changes. Sharp copies pixels directly; the other samplings scale source rows
 * horizontally into a small cache and blend pairs of them vertically, on several threads when the
 * job is large. run_dirty updates an earlier picture in place and falls back to a full run when
 * the sizes or the sampling do not match.
 */
#include "platform/display/scaler.hpp"

#include <algorithm>
#include <cstring>

#include "base/fatal.hpp"
#include "base/pool.hpp"
#include "platform/pixel_filter.hpp"

namespace platform::display {
namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // Division truncates toward zero, so a negative inexact quotient is one too high: -2 / 8 gives 0
  // and becomes -1. taps_linear relies on this to recognise positions before the first pixel.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool use_avx2() {
  // Asked once; the initialisation of a local static is thread-safe, which matters because pool
  // workers get here through h_scale and v_blend.
  static const bool on = pixel_filter::avx2();
  return on;
}

void h_scale(std::span<const std::uint32_t> src, std::span<const Tap> x_taps, std::span<std::uint32_t> dst) {
  if (use_avx2()) {
    h_row_avx2(src, x_taps, dst);
  } else {
    h_row(src, x_taps, dst);
  }
}

void v_blend(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, std::uint32_t w,
             std::span<std::uint32_t> dst) {
  if (use_avx2()) {
    v_row_avx2(a, b, w, dst);
  } else {
    v_row(a, b, w, dst);
  }
}

}  // namespace

// Destination pixel i covers the source stretch from i*S/D to (i+1)*S/D. If the boundary m falls
// inside it, l gets the share before the boundary and m the rest. For 2 to 3 pixels the taps are
// {0,256}, {0,128}, {1,256}: pixel 1 spans 2/3 to 4/3, half on each side. The first branch keeps
// index + 1 inside the source for blended taps.
std::vector<Tap> taps(std::uint32_t src, std::uint32_t dst, bool smooth) {
  std::vector<Tap> out;
  out.reserve(dst);
  const std::uint64_t S = src, D = dst;
  for (std::uint64_t i = 0; i < D; ++i) {
    std::uint64_t h = i * S, l = h / D, m = l + 1;
    if (m >= S) {
      out.push_back({std::uint32_t(std::min(S - 1, l)), 256});
    } else if (smooth && D * m < S * (i + 1)) {
      out.push_back({std::uint32_t(l), std::uint32_t((D * m - h) * 256 / S)});
    } else {
      out.push_back({std::uint32_t(std::min(S - 1, l)), 256});
    }
  }
  return out;
}

std::vector<Tap> taps_linear(std::uint32_t src, std::uint32_t dst) {
  std::vector<Tap> out;
  out.reserve(dst);
  const std::int64_t S = src, D = dst;
  for (std::int64_t i = 0; i < D; ++i) {
    if (S < 2) {
      out.push_back({0, 256});
      continue;
    }
    // The centre of pixel i in source coordinates, (i + 1/2) * S/D - 1/2, kept as the fraction n/d
    // to stay in integers. For 2 to 4 pixels, i = 1 gives 2/8, so p = 0, r = 2 and weight 192; i =
    // 0 gives -2/8, which lies before the first pixel and takes it whole.
    std::int64_t n = (2 * i + 1) * S - D, d = 2 * D;
    std::int64_t p = floor_div(n, d), r = n - p * d;
    if (p < 0) {
      out.push_back({0, 256});
    } else if (p < S - 1) {
      out.push_back({std::uint32_t(p), std::uint32_t((d - r) * 256 / d)});
    } else {
      out.push_back({std::uint32_t(S - 1), 256});
    }
  }
  return out;
}

std::vector<Tap> TapMode::table(Sampling sampling, std::uint32_t src, std::uint32_t dst) {
  switch (sampling) {
    case Sampling::Sharp: return taps(src, dst, false);
    case Sampling::Smooth: return taps(src, dst, true);
    // Linear and PixelArt both land here. Presenter replaces PixelArt before calling a Scaler, but
    // a direct run_mode or resample with it interpolates linearly.
    default: return taps_linear(src, dst);
  }
}

void h_row(std::span<const std::uint32_t> src, std::span<const Tap> x_taps, std::span<std::uint32_t> dst) {
  std::size_t n = std::min(x_taps.size(), dst.size());
  for (std::size_t c = 0; c < n; ++c) {
    Tap t = x_taps[c];
    // At weight 256 the neighbour must not be read: index may be the last pixel. The copy also
    // keeps the top byte, which blend clears.
    dst[c] = t.weight == 256 ? src[t.index] : blend(src[t.index], src[t.index + 1], t.weight);
  }
}

void v_row(std::span<const std::uint32_t> upper, std::span<const std::uint32_t> lower, std::uint32_t w,
           std::span<std::uint32_t> dst) {
  std::size_t n = std::min({upper.size(), lower.size(), dst.size()});
  for (std::size_t c = 0; c < n; ++c) dst[c] = blend(upper[c], lower[c], w);
}

void in_bands(std::size_t rows, std::size_t rows_per_band,
              const std::function<void(std::size_t, std::size_t)>& job) {
  if (rows_per_band == 0) rows_per_band = 1;
  // Rounded up so that a short last band is included: 10 rows in bands of 4 give 0-4, 4-8 and
  // 8-10.
  const std::size_t bands = (rows + rows_per_band - 1) / rows_per_band;
  const bool ok = base::pool::run(bands, bands, [&](std::size_t, std::size_t band) {
    job(band * rows_per_band, std::min(rows, (band + 1) * rows_per_band));
  });
  if (!ok) base::fatal("a scoped thread panicked");
}

namespace {

// Two horizontally scaled source rows, kept while consecutive destination
// rows need them.
struct RowCache {
  std::vector<std::uint32_t> rows;
  // The source row held in each half of rows. -1 marks an empty half and matches no real row
  // number.
  std::int64_t tag[2] = {-1, -1};
};

void smooth_row(std::span<const std::uint32_t> src, std::uint32_t sw, std::span<const Tap> x_taps,
                std::span<const Tap> y_taps, std::span<std::uint32_t> out, std::size_t j, RowCache& c) {
  const std::size_t dw = x_taps.size();
  // A new cache is sized on first use. Both tags are reset with the storage, so no tag can claim a
  // row that has not been scaled.
  if (c.rows.size() != dw * 2) {
    c.rows.assign(dw * 2, 0);
    c.tag[0] = c.tag[1] = -1;
  }
  auto row = [&](std::int64_t r, std::int64_t keep) -> std::span<const std::uint32_t> {
    for (int s = 0; s < 2; ++s)
      if (c.tag[s] == r) return {c.rows.data() + s * dw, dw};
    // Overwrites the half that does not hold keep. After rows 3 and 4, the pair 4 and 5 finds 4 in
    // the second half and replaces 3 in the first, so one new row is scaled instead of two.
    int slot = c.tag[0] == keep ? 1 : 0;
    c.tag[slot] = r;
    std::span<std::uint32_t> dst(c.rows.data() + slot * dw, dw);
    h_scale(src.subspan(std::size_t(r) * sw, sw), x_taps, dst);
    return dst;
  };
  Tap t = y_taps[j];
  std::span<std::uint32_t> dst = out.subspan(j * dw, dw);
  std::int64_t r = t.index;
  if (t.weight == 256) {
    auto a = row(r, -1);
    std::memcpy(dst.data(), a.data(), dw * 4);
  } else {
    auto a = row(r, r + 1);
    // a still points into the cache here, so r is passed as the row to keep; otherwise scaling r +
    // 1 could overwrite it before the blend.
    auto b = row(r + 1, r);
    v_blend(a, b, t.weight, dst);
  }
}

// The destination rows listed (all of them when `rows` is null) on the
// calling thread and up to threads - 1 pool workers, a row cache each.
void smooth_parallel(std::span<const std::uint32_t> src, std::uint32_t sw, std::span<const Tap> x_taps,
                     std::span<const Tap> y_taps, std::span<std::uint32_t> out,
                     const std::vector<std::uint32_t>* rows, std::size_t count, std::size_t threads) {
  std::vector<RowCache> caches(std::max<std::size_t>(1, std::min(threads, base::pool::workers() + 1)));
  // slot selects the cache, so two threads must not hold the same slot at once. Each job writes
  // its own destination row, which makes the order of completion irrelevant.
  const bool ok = base::pool::run(count, caches.size(), [&](std::size_t slot, std::size_t i) {
    smooth_row(src, sw, x_taps, y_taps, out, rows ? (*rows)[i] : i, caches[slot]);
  });
  if (!ok) base::fatal("a scoped thread panicked");
}

}  // namespace

void smooth_rows(std::span<const std::uint32_t> src, std::uint32_t sw, std::span<const Tap> x_taps,
                 std::span<const Tap> y_taps, std::span<std::uint32_t> out, std::size_t from,
                 std::size_t to, const std::vector<bool>* dirty) {
  // Lives for one pass, because the tags identify rows by number alone and would also match rows
  // of a different frame.
  RowCache cache;
  for (std::size_t j = from; j < to; ++j) {
    if (!dirty || (*dirty)[j]) smooth_row(src, sw, x_taps, y_taps, out, j, cache);
  }
}

std::size_t scaler_threads(std::size_t work) {
  if (work < 100000) return 1;
  static const std::size_t p = [] {
    const std::size_t n = base::pool::hardware_threads();
    return n == 0 ? std::size_t{1} : std::clamp<std::size_t>(n, 1, 8);
  }();
  return std::max<std::size_t>(1, std::min(work / 50000, p));
}

void Scaler::prepare(std::uint32_t sw, std::uint32_t sh, std::uint32_t dw, std::uint32_t dh, Sampling s) {
  // These fields describe the current tables, and run_dirty compares against them too, so they
  // must change together with the tables.
  if (sw != src_w || sh != src_h || dw != dst_w || dh != dst_h || s != sampling || x_taps.size() != dw) {
    x_taps = TapMode::table(s, sw, dw);
    y_taps = TapMode::table(s, sh, dh);
    src_w = sw, src_h = sh, dst_w = dw, dst_h = dh, sampling = s;
  }
}

void Scaler::run_mode(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh,
                      std::uint32_t dw, std::uint32_t dh, Sampling s, std::vector<std::uint32_t>& out) {
  // Cleared before the checks, so unusable input leaves an empty picture rather than an old one.
  // src must therefore not be a view of out.
  out.clear();
  if (src.size() < std::size_t(sw) * sh || sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
  prepare(sw, sh, dw, dh, s);
  if (s == Sampling::Sharp) {
    out.resize(std::size_t(dw) * dh);
    std::int64_t prev = -1;
    for (std::uint32_t j = 0; j < dh; ++j) {
      std::uint32_t r = y_taps[j].index;
      std::uint32_t* dst = out.data() + std::size_t(j) * dw;
      // A repeated source row is copied from the line just written: 2 rows to 5 use rows 0, 0, 0,
      // 1, 1, so two lines are sampled and three copied. prev starts at -1, so the first row is
      // never taken for a repeat and dst - dw exists.
      if (r == prev) {
        std::memcpy(dst, dst - dw, std::size_t(dw) * 4);
        continue;
      }
      const std::uint32_t* line = src.data() + std::size_t(r) * sw;
      for (std::uint32_t c = 0; c < dw; ++c) dst[c] = line[x_taps[c].index];
      prev = r;
    }
    return;
  }
  out.resize(std::size_t(dw) * dh);
  // Counts pixels handled: sh rows scaled horizontally plus dh rows blended, each dw wide.
  const std::size_t threads = dh < 2 ? 1 : scaler_threads((std::size_t(sh) + dh) * dw);
  if (threads == 1) {
    smooth_rows(src, sw, x_taps, y_taps, out, 0, dh);
  } else {
    smooth_parallel(src, sw, x_taps, y_taps, out, nullptr, dh, threads);
  }
}

void Scaler::run(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh, std::uint32_t dw,
                 std::uint32_t dh, bool smooth, std::vector<std::uint32_t>& out) {
  run_mode(src, sw, sh, dw, dh, smooth ? Sampling::Smooth : Sampling::Sharp, out);
}

void Scaler::run_linear(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh,
                        std::uint32_t dw, std::uint32_t dh, std::vector<std::uint32_t>& out) {
  run_mode(src, sw, sh, dw, dh, Sampling::Linear, out);
}

void Scaler::run_dirty(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh,
                       std::uint32_t dw, std::uint32_t dh, const std::vector<bool>& changed,
                       std::vector<std::uint32_t>& out) {
  // Only the size of out can be checked, not its content. The caller must pass the picture this
  // scaler made last, with src differing from that run solely in the rows marked in changed.
  if (sw != src_w || sh != src_h || dw != dst_w || dh != dst_h || sampling != Sampling::Smooth ||
      x_taps.size() != dw || y_taps.size() != dh || src.size() < std::size_t(sw) * sh ||
      changed.size() != sh || out.size() != std::size_t(dw) * dh) {
    run_mode(src, sw, sh, dw, dh, Sampling::Smooth, out);
    return;
  }
  std::vector<std::uint32_t> dirty;
  for (std::uint32_t j = 0; j < dh; ++j) {
    Tap t = y_taps[j];
    // A destination row depends on index, and on index + 1 only when it blends; the weight test
    // also keeps the lookup inside changed. With 2 rows to 3 and only source row 1 changed, rows 1
    // and 2 are redone and row 0 stays.
    if (changed[t.index] || (t.weight != 256 && changed[t.index + 1])) dirty.push_back(j);
  }
  if (dirty.empty()) return;
  // Up to three passes per row: two horizontal scales and one blend.
  const std::size_t threads = dh < 2 ? 1 : scaler_threads(std::size_t(dw) * dirty.size() * 3);
  smooth_parallel(src, sw, x_taps, y_taps, out, &dirty, dirty.size(), threads);
}

void resample(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh, std::uint32_t dw,
              std::uint32_t dh, Sampling sampling, std::vector<std::uint32_t>& out) {
  // Tables are built and dropped on every call; for a stream of frames, a kept Scaler avoids that.
  Scaler scaler;
  scaler.run_mode(src, sw, sh, dw, dh, sampling, out);
}

}  // namespace platform::display
