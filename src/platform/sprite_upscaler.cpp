// Palette sprites through the pixel-art kernel and back to palette indices.
#include <cstdlib>
#include <limits>

#include "platform/pixel_filter.hpp"

namespace platform::pixel_filter {

namespace {

// The kernel's colour distance without saturation.
std::int32_t distance(std::uint32_t a, std::uint32_t b) {
  auto yuv = [](std::uint32_t p) {
    const std::int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
    return std::array<std::int32_t, 3>{77 * r + 150 * g + 29 * bl, 128 * bl - 85 * g - 43 * r,
                                       128 * r - 107 * g - 21 * bl};
  };
  // Black against white differs only in the first component, by 65280, which gives 48 * 65280 >> 8
  // = 12240, so the sums stay well inside 32 bits.
  const auto x = yuv(a), y = yuv(b);
  return (48 * std::abs(x[0] - y[0]) + 7 * std::abs(x[1] - y[1]) + 6 * std::abs(x[2] - y[2])) >> 8;
}

constexpr std::uint32_t KEY_CANDIDATES[] = {0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00,
                                            0xFF0080, 0x8000FF, 0x0000FF, 0xFF0000};

}  // namespace

// Picks as key the candidate whose closest palette colour is farthest away, so transparent pixels
// stand out from opaque ones when the kernel compares them. Entry 0 is skipped because that index
// means transparent.
SpriteUpscaler::SpriteUpscaler(std::span<const std::uint32_t, 256> colours) {
  for (std::size_t i = 0; i < 256; ++i) palette[i] = colours[i] & 0x00FFFFFF;
  std::int32_t best = -1;
  for (std::uint32_t candidate : KEY_CANDIDATES) {
    std::int32_t nearest_d = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 1; i < 256; ++i) nearest_d = std::min(nearest_d, distance(candidate, palette[i]));
    // On a tie the later candidate wins.
    if (nearest_d >= best) {
      best = nearest_d;
      key = candidate;
    }
  }
}

// Searches from index 1, so an opaque colour never turns into transparent 0; among equal distances
// the lowest index wins.
std::uint8_t SpriteUpscaler::nearest(std::uint32_t colour) const {
  std::size_t best = 1;
  std::int32_t best_d = std::numeric_limits<std::int32_t>::max();
  for (std::size_t i = 1; i < 256; ++i) {
    const std::int32_t d = distance(colour, palette[i]);
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

std::vector<std::uint8_t> SpriteUpscaler::upscale(std::span<const std::uint8_t> indices,
                                                  std::size_t width, std::size_t height,
                                                  std::size_t scale) {
  // Dividing avoids an overflow in width * height; indices past the image are ignored.
  if (width == 0 || height == 0 || indices.size() / width < height) return {};
  const auto src = indices.first(width * height);
  if (scale <= 1) return {src.begin(), src.end()};
  // The capped factor sizes the output: a scale of 6 gives an image 4 times as wide and high.
  const std::size_t s = std::min<std::size_t>(scale, 4);

  std::vector<std::uint32_t> decision(src.size()), blend(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    // A transparent pixel carries the key for edge decisions but zero colour and alpha for
    // blending, which keeps the key out of the mix.
    decision[i] = src[i] == 0 ? key : palette[src[i]];
    blend[i] = src[i] == 0 ? 0 : palette[src[i]] | 0xFF000000u;
  }
  const Tables tables = filter.tables(s);
  const std::size_t ow = width * s, oh = height * s;
  std::vector<std::uint32_t> out(ow * oh, 0);
  const std::vector<bool> rows(height, true);
  upscale_bands(decision, blend, width, height, s, tables, out, rows, 1, filter.windows);

  // Undoes the alpha premultiplication with rounding: at alpha 128 a channel of 64 becomes (64 *
  // 255 + 64) / 128 = 128. Alpha must not be 0, which both call sites rule out first.
  auto nearest_of = [&](std::uint32_t m) {
    const std::uint32_t a = m >> 24;
    auto un = [&](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    const std::uint32_t colour =
        un((m >> 16) & 0xFF) << 16 | un((m >> 8) & 0xFF) << 8 | un(m & 0xFF);
    if (auto it = cache.find(colour); it != cache.end()) return it->second;
    const std::uint8_t index = nearest(colour);
    cache.emplace(colour, index);
    return index;
  };

  std::vector<std::uint8_t> result(ow * oh);
  for (std::size_t cy = 0; cy < oh; ++cy) {
    const std::size_t sy = cy / s;
    for (std::size_t cx = 0; cx < ow; ++cx) {
      const std::size_t sx = cx / s;
      const std::uint32_t m = out[cy * ow + cx];
      const std::uint32_t a = m >> 24;
      const std::uint8_t ch = src[sy * width + sx];
      std::uint8_t index;
      if (ch != 0) {
        // Keeping the pixel's own index matters when the palette repeats a colour, since the
        // search would return the lowest duplicate.
        index = (a == 0 || m == (palette[ch] | 0xFF000000u)) ? ch : nearest_of(m);
      } else if (a < 128) {
        index = 0;
      } else {
        // A lone transparent pixel with opaque neighbours on all four sides stays open instead of
        // being filled. The bounds tests come first to keep the neighbour reads inside the image.
        const bool hole = sx >= 1 && sy >= 1 && sx + 1 < width && sy + 1 < height &&
                          src[sy * width + sx - 1] != 0 && src[sy * width + sx + 1] != 0 &&
                          src[(sy - 1) * width + sx] != 0 && src[(sy + 1) * width + sx] != 0;
        index = hole ? 0 : nearest_of(m);
      }
      result[cy * ow + cx] = index;
    }
  }
  return result;
}

}  // namespace platform::pixel_filter
