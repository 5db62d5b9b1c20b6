// Single-precision arithmetic in the order given below; the target is built
// without contraction into fused multiply-adds, so results do not depend on
// the machine.
#include "game/gfx/gang_colour.hpp"

#include <algorithm>
#include <cmath>

#include "sim/world/world.hpp"

namespace game::gfx::gang_colour {

namespace {

// Rounds to the nearest of 0 to 255; the clamp absorbs small float overshoots before the cast.
std::uint32_t channel(float v) {
  float r = std::round(v * 255.0f);
  return static_cast<std::uint32_t>(std::clamp(r, 0.0f, 255.0f));
}

}  // namespace

std::uint32_t recolour_rgb(std::uint32_t c, std::uint8_t slot) {
  if (!remapped(slot)) return c;
  const float r = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
  const float g = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
  const float b = static_cast<float>(c & 0xFF) / 255.0f;
  // v, d and h are the largest channel, the spread and the hue in degrees. The equality tests
  // below are exact because v is a copy of one of the channels.
  const float v = std::max({r, g, b});
  const float d = v - std::min({r, g, b});
  float h = 0.0f;
  if (d > 0.0f) {
    if (v == r) {
      float t = std::fmod((g - b) / d, 6.0f);
      // Reds leaning to blue give a negative remainder; adding 6 moves them to the top of the
      // circle. Full red with a quarter blue gives -0.25, then 5.75, so 345 degrees.
      if (t < 0.0f) t += 6.0f;
      h = 60.0f * t;
    } else if (v == g) {
      h = 60.0f * ((b - r) / d + 2.0f);
    } else {
      h = 60.0f * ((r - g) / d + 4.0f);
    }
  }
  // Dark colours are kept as they are, which also keeps v from being 0 in the division below.
  if (!(v >= 0.12f) || !(v > 0.0f)) return c;
  const float s = d / v;
  // The accepted hues wrap around 0, hence the "or". Greys have no spread, so s is 0 and they stay
  // unchanged.
  if (!(s >= 0.35f) || !(h >= 330.0f || h <= 15.0f)) return c;
  if (slot == 7) {
    // Lifts the brightness and caps it at 1: pure red would reach 1.05 and becomes white.
    const float l = std::min(v * 0.8f + 0.25f, 1.0f);
    const std::uint32_t x = channel(l);
    return x << 16 | x << 8 | x;
  }
  // Converts back with the slot's hue but the old saturation and brightness, so shading survives.
  // Pure red in slot 6 has H near 3.07 and X near 0.93, which gives 0x00EEFF.
  const float H = std::fmod(static_cast<float>(SLOT_HUES[slot - 4]), 360.0f) / 60.0f;
  const float C = s * v;
  const float X = C * (1.0f - std::fabs(std::fmod(H, 2.0f) - 1.0f));
  const float m = v - C;
  float cr, cg, cb;
  switch (static_cast<int>(H)) {
    case 0: cr = C, cg = X, cb = 0.0f; break;
    case 1: cr = X, cg = C, cb = 0.0f; break;
    case 2: cr = 0.0f, cg = C, cb = X; break;
    case 3: cr = 0.0f, cg = X, cb = C; break;
    case 4: cr = X, cg = 0.0f, cb = C; break;
    default: cr = C, cg = 0.0f, cb = X; break;
  }
  return channel(cr + m) << 16 | channel(cg + m) << 8 | channel(cb + m);
}

std::uint8_t slot(const sim::world::World& world, std::uint8_t gang) {
  const std::uint8_t c = world.gang_colours[world.gang_slot_index(gang)];
  // With four columns a stored 6 becomes 2, so slots 4 to 7 cannot occur there.
  return c & (world.gang_bytes() == 4 ? 3 : 7);
}

Palette palette(const Colours& table, std::uint8_t slot) {
  // This Palette only points at the caller's table, which must outlive it.
  if (!remapped(slot)) return Palette(table);
  Colours out = table;
  for (std::size_t i = 1; i < out.size(); ++i) out[i] = recolour_rgb(table[i], slot);
  return Palette(table, out);
}

std::uint32_t ink_rgb(const Colours& table, const Inks& inks, std::uint8_t slot) {
  if (slot < 4) return table[inks[slot]];
  if (slot > 7) return 0;
  // Slots 4 to 7 start from slot 0's ink, just as their art does.
  const std::uint32_t base = table[inks[0]];
  const std::uint32_t r = recolour_rgb(base, slot);
  return r != base ? r : FALLBACK_INKS[slot - 4];
}

std::optional<std::uint8_t> ink_index(const Colours& table, const Inks& inks, std::uint8_t slot) {
  if (slot < 4) return inks[slot];
  if (slot > 7) return std::nullopt;
  return nearest_index(table, ink_rgb(table, inks, slot));
}

std::uint8_t nearest_index(const Colours& table, std::uint32_t colour) {
  auto part = [](std::uint32_t c, int shift) { return static_cast<std::int64_t>((c >> shift) & 0xFF); };
  std::uint8_t best = 1;
  // -1 means no candidate yet. Entry 0 is not considered, as it is the transparent index in keyed
  // drawing.
  std::int64_t best_d = -1;
  for (std::size_t i = 1; i < table.size(); ++i) {
    std::int64_t d = 0;
    for (int sh : {16, 8, 0}) {
      const std::int64_t e = part(table[i], sh) - part(colour, sh);
      d += e * e;
    }
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

}  // namespace game::gfx::gang_colour
