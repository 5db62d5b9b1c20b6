// The frame filter: change detection, worker bands and the one-shot form.
#include "platform/pixel_filter.hpp"

#include <algorithm>
#include <cstring>

#include "base/fatal.hpp"
#include "base/pool.hpp"
#include "base/text.hpp"

namespace platform::pixel_filter {

// Work is rows times width times factor. Below 100000 the caller works alone; from there each
// 50000 earns one participant, up to the hardware count, itself capped at 8. So 100000 gives at
// most 2 and 400000 or more at most 8. The hardware count is read once and kept.
std::size_t auto_threads(std::size_t work) {
  if (work < 100000) return 1;
  static const std::size_t P = [] {
    const std::size_t n = base::pool::hardware_threads();
    return n == 0 ? std::size_t{1} : std::clamp<std::size_t>(n, 1, 8);
  }();
  return std::max<std::size_t>(1, std::min(P, work / 50000));
}

std::size_t factor(std::size_t src_w, std::size_t src_h, std::size_t dst_w, std::size_t dst_h) {
  if (src_w == 0 || src_h == 0) return 1;
  if (src_w >= dst_w && src_h >= dst_h) return 1;
  // Both divisions round up and the larger axis wins: 320 x 200 to 640 x 480 gives fx = 2 and fy =
  // 3, so 3. The result may overshoot the target on one axis, and the clamp can leave it short.
  const std::size_t fx = (dst_w + src_w - 1) / src_w, fy = (dst_h + src_h - 1) / src_h;
  return std::clamp<std::size_t>(std::max(fx, fy), 1, 4);
}

void upscale_bands(std::span<const std::uint32_t> decision, std::span<const std::uint32_t> blend,
                   std::size_t width, std::size_t height, std::size_t s, const Tables& tables,
                   std::span<std::uint32_t> out, const std::vector<bool>& rows, std::size_t threads,
                   std::vector<Window>& windows) {
  // Dividing the size by width, rather than multiplying width by height, keeps huge dimensions
  // from overflowing past the check.
  if (s < 2 || s > 4 || width == 0 || height == 0 || decision.size() / width < height ||
      blend.size() / width < height || rows.size() < height ||
      out.size() != width * s * height * s ||
      std::any_of(tables.begin(), tables.end(), [&](const auto& t) { return t.size() != s * s; })) {
    base::fatal("pixel filter bands: sizes do not fit");
  }
  std::vector<std::size_t> marked;
  for (std::size_t y = 0; y < height; ++y)
    if (rows[y]) marked.push_back(y);
  std::size_t participants = std::max<std::size_t>(1, std::min(threads, marked.size()));
  // The calling thread takes part too, hence one more than the pool's workers.
  if (participants > 1) participants = std::min(participants, base::pool::workers() + 1);
  // The list only grows, so scratch buffers survive runs that need fewer participants.
  if (windows.size() < participants) windows.resize(participants);
  const bool separate = decision.data() != blend.data();
  for (std::size_t i = 0; i < participants; ++i) windows[i].prepare(width, s, tables, separate);

  const std::size_t block_row = width * s * s;  // output pixels of one source row
  // Each marked row writes its own block_row stretch of out, and the scratch state belongs to the
  // slot, so the order in which rows are taken does not matter.
  const bool ok = base::pool::run(marked.size(), participants, [&](std::size_t slot, std::size_t i) {
    const std::size_t y = marked[i];
    windows[slot].row(decision, blend, width, height, y, out.data() + y * block_row);
  });
  if (!ok) base::fatal("a scoped thread panicked");
}

namespace {

// Under verify(): stops at the first source row whose output rows differ
// from the frame enlarged afresh in the plain form by a window of its own.
void verify_frame(std::span<const std::uint32_t> src, std::size_t w, std::size_t h, std::size_t s,
                  const Tables& tables, std::span<const std::uint32_t> out) {
  Window plain;
  plain.plain_steps = true;
  plain.prepare(w, s, tables, false);
  const std::size_t block_row = w * s * s;
  std::vector<std::uint32_t> want(block_row);
  for (std::size_t y = 0; y < h; ++y) {
    plain.row(src, src, w, h, y, want.data());
    if (std::memcmp(want.data(), out.data() + y * block_row, block_row * sizeof(std::uint32_t)) != 0)
      base::fatal(base::cat("QZ_PIXEL_VERIFY: the output rows of source row ", y,
                            " differ from the frame enlarged afresh"));
  }
}

}  // namespace

Tables PixelFilter::tables(std::size_t s) {
  if (weight_tables.size() <= s) weight_tables.resize(s + 1);
  Tables& t = weight_tables[s];
  // The four kinds are filled together, so an empty kind 0 means that none of this factor's tables
  // exist yet.
  if (t[0].empty()) {
    for (std::size_t kind = 0; kind < 4; ++kind) t[kind] = cut_weights(s, kind);
  }
  return t;
}

std::span<const std::uint32_t> PixelFilter::run(std::span<const std::uint32_t> source,
                                                std::size_t w, std::size_t h,
                                                std::size_t wanted) {
  changed = true;
  rows_redrawn.clear();
  const std::size_t s = std::clamp<std::size_t>(wanted, 1, 4);
  if (w == 0 || h == 0 || source.size() / w < h) {
    output.clear();
    // A zero scale makes the next enlarging call fail the `same` test and redraw everything; the
    // unscaled path below relies on this too.
    width = height = scale = 0;
    return output;
  }
  const auto src = source.first(w * h);
  if (s == 1) {
    width = height = scale = 0;
    output.assign(src.begin(), src.end());
    return output;
  }

  const bool same = w == width && h == height && s == scale && previous.size() == w * h &&
                    output.size() == w * s * h * s;
  // Starts all true, so a frame with nothing comparable before it is redrawn whole.
  std::vector<bool> changed_rows(h, true);
  std::size_t changes = h;
  if (same) {
    changes = 0;
    for (std::size_t y = 0; y < h; ++y) {
      // Whole pixels are compared, so a change in the top byte alone also counts.
      const bool c = std::memcmp(src.data() + y * w, previous.data() + y * w,
                                 w * sizeof(std::uint32_t)) != 0;
      changed_rows[y] = c;
      changes += c;
    }
  }
  if (changes == 0) {
    changed = false;
    rows_redrawn.assign(h, false);
    if (verify()) verify_frame(src, w, h, s, tables(s), output);
    return output;
  }
  if (!same) {
    output.assign(w * s * s * h, 0);
    width = w;
    height = h;
    scale = s;
  }
  const Tables t = tables(s);

  std::vector<bool> redraw(h, false);
  std::size_t to_redraw = 0;
  for (std::size_t y = 0; y < h; ++y) {
    // A source row influences the output of rows up to two away: a change in row 10 alone redraws
    // rows 8 to 12, cut off at the frame's edges.
    const std::size_t lo = y < 2 ? 0 : y - 2, hi = std::min(h - 1, y + 2);
    for (std::size_t r = lo; r <= hi; ++r) {
      if (changed_rows[r]) {
        redraw[y] = true;
        ++to_redraw;
        // Stopping at the first hit counts each row once, which keeps the work estimate for
        // auto_threads right.
        break;
      }
    }
  }
  const std::size_t workers =
      threads != 0 ? std::max<std::size_t>(1, std::min(threads, h)) : auto_threads(to_redraw * w * s);
  // Unmarked rows keep their pixels from the last call, which is why output is reset only when the
  // size or factor changes.
  upscale_bands(src, src, w, h, s, t, output, redraw, workers, windows);
  if (same) {  // rows that compared equal are already there
    for (std::size_t y = 0; y < h; ++y) {
      if (changed_rows[y]) std::memcpy(previous.data() + y * w, src.data() + y * w, w * sizeof(std::uint32_t));
    }
  } else {
    previous.assign(src.begin(), src.end());
  }
  rows_redrawn = std::move(redraw);
  // Checks the whole frame, so a kept row that should have been redrawn is caught as well.
  if (verify()) verify_frame(src, w, h, s, t, output);
  return output;
}

void upscale(std::span<const std::uint32_t> source, std::size_t width, std::size_t height,
             std::size_t scale, std::vector<std::uint32_t>& out) {
  PixelFilter filter;
  const auto result = filter.run(source, width, height, scale);
  // The result views the local filter's output, so it must be copied before returning. Clearing
  // out only after the run lets source be a view of out itself.
  out.clear();
  out.insert(out.end(), result.begin(), result.end());
}

}  // namespace platform::pixel_filter
