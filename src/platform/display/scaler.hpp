#pragma once
// Software resampling of 32-bit frames to an exact size: nearest pixel,
// coverage blend or linear interpolation, per axis. Large jobs share their
// rows between the calling thread and the worker pool, each participant
// keeping its own two horizontally scaled source rows.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/display/settings.hpp"

namespace platform::display {

// Source pixel `index` with weight 0..256; the rest goes to index + 1.
// A weight of 256 reads index alone.
struct Tap {
  std::uint32_t index = 0;
  std::uint32_t weight = 256;
  bool operator==(const Tap&) const = default;
};

std::vector<Tap> taps(std::uint32_t src, std::uint32_t dst, bool smooth);
std::vector<Tap> taps_linear(std::uint32_t src, std::uint32_t dst);

struct TapMode {
  // The tap table of one axis for a sampling.
  static std::vector<Tap> table(Sampling sampling, std::uint32_t src, std::uint32_t dst);
};

// a with weight w, b with 256 - w; the top byte of the result is 0.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  std::uint32_t rb = ((w * (a & 0xFF00FF) + (256 - w) * (b & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
  std::uint32_t g = ((w * (a & 0xFF00) + (256 - w) * (b & 0xFF00) + 0x8000) >> 8) & 0xFF00;
  return rb | g;
}

void h_row(std::span<const std::uint32_t> src, std::span<const Tap> x_taps, std::span<std::uint32_t> dst);
void v_row(std::span<const std::uint32_t> upper, std::span<const std::uint32_t> lower, std::uint32_t w,
           std::span<std::uint32_t> dst);
void h_row_avx2(std::span<const std::uint32_t> src, std::span<const Tap> x_taps,
                std::span<std::uint32_t> dst);
void v_row_avx2(std::span<const std::uint32_t> upper, std::span<const std::uint32_t> lower,
                std::uint32_t w, std::span<std::uint32_t> dst);

// Runs job(first row, end row) over consecutive bands of rows_per_band rows,
// the bands shared out between the calling thread and the worker pool;
// returns when all have finished.
void in_bands(std::size_t rows, std::size_t rows_per_band,
              const std::function<void(std::size_t, std::size_t)>& job);

// Destination rows [from, to) of a blended scale, each built from two
// horizontally scaled source rows. With `dirty`, only rows marked in it.
void smooth_rows(std::span<const std::uint32_t> src, std::uint32_t sw, std::span<const Tap> x_taps,
                 std::span<const Tap> y_taps, std::span<std::uint32_t> out, std::size_t from,
                 std::size_t to, const std::vector<bool>* dirty = nullptr);

// Worker count for an amount of work: one per 50000 units from 100000 on,
// at most the hardware threads (1..8).
std::size_t scaler_threads(std::size_t work);

struct Scaler {
  std::vector<Tap> x_taps;
  std::vector<Tap> y_taps;
  std::uint32_t src_w = 0;
  std::uint32_t src_h = 0;
  std::uint32_t dst_w = 0;
  std::uint32_t dst_h = 0;
  Sampling sampling = Sampling::Sharp;

  void run_mode(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh, std::uint32_t dw,
                std::uint32_t dh, Sampling sampling, std::vector<std::uint32_t>& out);
  void run(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh, std::uint32_t dw,
           std::uint32_t dh, bool smooth, std::vector<std::uint32_t>& out);
  void run_linear(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh,
                  std::uint32_t dw, std::uint32_t dh, std::vector<std::uint32_t>& out);
  // Redoes only the destination rows reached by changed source rows (Smooth).
  void run_dirty(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh,
                 std::uint32_t dw, std::uint32_t dh, const std::vector<bool>& changed,
                 std::vector<std::uint32_t>& out);

 private:
  void prepare(std::uint32_t sw, std::uint32_t sh, std::uint32_t dw, std::uint32_t dh, Sampling s);
};

// One-shot resampling with a scaler of its own.
void resample(std::span<const std::uint32_t> src, std::uint32_t sw, std::uint32_t sh, std::uint32_t dw,
              std::uint32_t dh, Sampling sampling, std::vector<std::uint32_t>& out);

}  // namespace platform::display
