#pragma once
// The zoomed street picture (levels 5 to 12): every distinct source enlarged
// once by 2 or 3 with the pixel-art upscaler (or by repetition) and kept
// across frames, then sampled at the exact zoom level in bands.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "game/gfx/frame.hpp"
#include "game/views/street/canvas.hpp"
#include "platform/pixel_filter.hpp"

namespace game::views::street {

inline constexpr std::uint64_t ZOOM_CACHE_LIMIT = 268435456;  // 256 MiB
// Fewer new sprites than this are enlarged on one thread.
inline constexpr std::size_t UPSCALE_JOBS_PER_THREADS = 16;

// The enlargement factor of a level: 2 below 9, 3 from 9.
constexpr std::int32_t zoom_factor(std::int32_t level) { return level < 9 ? 2 : 3; }

// Pixel repetition: (h k) rows of (w k) bytes; empty for a short source.
std::vector<std::uint8_t> repeat(std::span<const std::uint8_t> pixels, std::uint64_t length, std::int32_t w,
                                 std::int32_t h, std::int32_t factor);

struct Zoom {
  struct Job {
    std::uint32_t slot = 0;
    Src src;
    std::int32_t w = 0, h = 0, factor = 2;
  };

  std::vector<std::uint8_t> picture;
  std::vector<platform::pixel_filter::SpriteUpscaler> upscalers;  // one per worker slot
  std::vector<std::vector<std::uint8_t>> cache;
  std::vector<Job> pending;
  std::unordered_map<std::uint64_t, std::uint32_t> slots;
  std::uint64_t upscaled = 0;
  std::uint64_t cache_bytes = 0;
  std::chrono::nanoseconds upscale_time{0};
  gfx::Colours palette{};
  std::int32_t level = 5;
  std::int32_t width = 0, height = 0;
  std::int32_t ox = 0, oy = 0;  // zoomed position of the area's top-left corner
  std::int32_t dx = 0, dy = 0;  // added to an operation's position: the signed view origin
  bool plain = false;
  // The thread counts instead of the automatic ones (tests, bench).
  std::optional<std::size_t> threads, upscale_threads;

  Zoom(std::int32_t level, std::int32_t width, std::int32_t height, const gfx::Colours& palette);

  // The cache slot of a source of w x h (registered on first use).
  std::uint32_t register_src(const Src& s, std::int32_t w, std::int32_t h);
  // Clears the picture and evicts a cache grown past its limit.
  void frame_start();
  void upscale_pending(const StreetArt& art);
  // One band of the picture, rows from `r0`.
  void draw_band(std::span<const Op> ops, std::int32_t r0, std::span<std::uint8_t> band) const;
};

}  // namespace game::views::street
