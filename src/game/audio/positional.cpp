/*
 * Projects a map position into the listener's pixel frame and derives distance, level and pan from
 * it; a separate function turns a change of distance into a playback rate. Nothing is kept between
 * calls, so the caller supplies the previous distance.
 */
#include "game/audio/positional.hpp"

#include "sim/core/arith.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::audio {

namespace {

struct Offset {
  std::int64_t sx;  // relative to the ear's origin
  std::int64_t dx;  // relative to the centre of the heard area
  std::int64_t dy;
};

// Sums are taken in 64 bits because two 32-bit coordinates can overflow. With an unflipped 640 by
// 480 ear at 0, 0, position 960, 960 gives sx 1920, dx 1600 and dy -288.
Offset offset(std::int32_t x, std::int32_t y, const Ear& ear) {
  const std::int64_t fx = x, fy = y;
  std::int64_t sx, sy;
  if (ear.flipped) {
    sx = ear.x - (fx + fy);
    sy = ear.y + (fx - fy) / 2 - 144;
  } else {
    sx = (fx + fy) - ear.x;
    sy = (fy - fx) / 2 - ear.y - 48;
  }
  return {sx, sx - (ear.w >> 1), sy - (ear.h >> 1)};
}

std::int32_t distance_of(const Offset& o) {
  return sim::core::arith::isqrt_i32(static_cast<std::uint64_t>(o.dx * o.dx) + static_cast<std::uint64_t>(o.dy * o.dy));
}

}  // namespace

std::int32_t ear_distance(std::int32_t x, std::int32_t y, const Ear& ear) { return distance_of(offset(x, y, ear)); }

Placement positional(std::int32_t x, std::int32_t y, const Ear& ear, std::uint16_t volume, std::int32_t radius,
                     std::int32_t full_radius) {
  const Offset o = offset(x, y, ear);
  const std::int32_t distance = distance_of(o);
  if (distance > radius) return {};
  std::int64_t v = volume;
  // Level falls linearly from full_radius to radius: volume 1000, radii 100 and 500 and distance
  // 300 give q 128 and level 500. Equal radii skip this, which avoids a division by zero.
  if (distance >= full_radius && radius != full_radius) {
    const std::int64_t q = (std::int64_t{distance} - full_radius) * 256 / (std::int64_t{radius} - full_radius);
    v -= (v * q) >> 8;
  }
  Placement p;
  p.audible = true;
  p.distance = distance;
  p.volume = static_cast<std::uint16_t>(v);
  p.pan = static_cast<std::int16_t>(static_cast<std::uint16_t>((ear.w >> 1) - o.sx));
  return p;
}

std::uint32_t doppler_frequency(std::uint8_t factor, std::int32_t previous, std::int32_t distance) {
  if (factor == 0 || previous == 0) return 22'050;
  const auto d = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      std::int64_t{distance} - previous, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
  // Multiplying as unsigned wraps on overflow, where signed arithmetic would be undefined.
  auto s = static_cast<std::int32_t>(static_cast<std::uint32_t>(d) * factor);
  s = std::clamp(s, -400, 400);
  std::int32_t t = static_cast<std::int32_t>(static_cast<std::uint32_t>(distance) * static_cast<std::uint32_t>(s)) >> 12;
  // The floor keeps the sum from going negative before the unsigned cast.
  t = std::max(t, -22'050);
  return static_cast<std::uint32_t>(22'050 + t);
}

}  // namespace game::audio
