#include "sim/week/population_week.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "sim/core/rng.hpp"
#include "sim/people/birds.hpp"

namespace sim::week::population_week {

namespace {

// draw mod n as a signed remainder; 0 for n = 0.
std::int64_t rem(std::uint32_t draw, std::int32_t n) { return n == 0 ? 0 : std::int64_t{draw} % n; }

std::uint8_t byte_of(std::uint64_t word, std::uint32_t k) { return static_cast<std::uint8_t>(word >> (8 * k)); }
std::uint8_t clamp_byte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

Attributes pack(const std::array<std::uint8_t, 4>& hostility, const std::array<std::uint8_t, 4>& fear) {
  Attributes out = 0;
  for (std::uint32_t k = 0; k < 4; ++k)
    out |= Attributes{hostility[k]} << (8 * k) | Attributes{fear[k]} << (32 + 8 * k);
  return out;
}

}  // namespace

Attributes attribute_bases_with(core::rng::GameRng& rng, std::optional<Owner> owner, std::int32_t hb, std::int32_t hr,
                                std::int32_t fb, std::int32_t fr, bool fix) {
  if (owner) return Attributes{owner->hostility} | Attributes{fix ? owner->fear : owner->hostility} << 32;
  std::array<std::uint8_t, 4> hostility{}, fear{};
  for (std::uint32_t k = 0; k < 4; ++k) {
    hostility[k] = static_cast<std::uint8_t>(hb + rem(rng.next(), hr));
    fear[k] = static_cast<std::uint8_t>(fb + rem(rng.next(), fr));
  }
  return pack(hostility, fear);
}

Attributes attribute_bases(core::rng::GameRng& rng, std::optional<std::uint32_t> owner, std::int32_t hb,
                           std::int32_t hr, std::int32_t fb, std::int32_t fr) {
  std::optional<Owner> o;
  if (owner) o = Owner{*owner, *owner};
  return attribute_bases_with(rng, o, hb, hr, fb, fr, false);
}

Attributes roll_attributes(core::rng::GameRng& rng, Attributes bases) {
  std::array<std::uint8_t, 4> hostility{}, fear{};
  for (std::uint32_t k = 0; k < 4; ++k) {
    const std::int64_t j = rng.next() % 16;
    hostility[k] = static_cast<std::uint8_t>(byte_of(bases, k) + j - 8);
    const std::int64_t j2 = rng.next() % 16;
    fear[k] = clamp_byte(std::int64_t{byte_of(bases, 4 + k)} + j2 - 8);
  }
  return pack(hostility, fear);
}

JunctionPlace place_junction_in(std::uint32_t width, std::uint32_t height, core::rng::GameRng& rng) {
  // The flock's new start is the same placement.
  people::birds::Flock f;
  f.follower_1.emplace();
  f.follower_2.emplace();
  const auto blocks = [](std::uint32_t n) { return static_cast<std::int32_t>(std::min<std::uint32_t>(n, 1u << 24)); };
  people::birds::respawn_in(blocks(width), blocks(height), f, rng);
  return {f.dx,
          f.dy,
          static_cast<std::uint16_t>(f.leader.x),
          static_cast<std::uint16_t>(f.leader.y),
          f.follower_1->sx,
          f.follower_1->sy,
          f.follower_2->sx,
          f.follower_2->sy};
}

JunctionPlace place_junction(core::rng::GameRng& rng) { return place_junction_in(40, 32, rng); }

std::int32_t type24_week(std::int64_t n, bool gradual, std::int32_t& pending, std::int32_t& step) {
  if (n == 3) return 0;
  constexpr std::int64_t LIMIT = std::int64_t{1} << 30;
  const auto deficit = static_cast<std::int32_t>(3 - std::clamp<std::int64_t>(n, -LIMIT, LIMIT));
  if (!gradual) return std::max(deficit, 0);
  if (pending < deficit) {
    pending = deficit;
    step = 0;
    return 0;
  }
  step += 1;
  if (step == 2 || step == 4 || step == 8) {
    pending -= 1;
    return 1;
  }
  return 0;
}

std::int32_t civilians_to_create(std::int64_t wanted, std::int64_t present) {
  constexpr std::int64_t MOST = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted - present, 0, MOST));
}

}  // namespace sim::week::population_week
