/*
 * Sends a flock of birds across the map and brings it back at a random place. bird_tick makes one
 * step through fly and, once no bird is left on the map, calls respawn_in, which redraws the
 * leader's place and direction and sets the followers around it. The order and number of draws are
 * part of the result, as the generator is the caller's.
 */
#include "sim/people/birds.hpp"

namespace sim::people::birds {

namespace ch = formats::save::objects::chunks;

namespace {

// Heading and back heading by flight direction.
std::pair<std::uint8_t, std::uint8_t> headings(std::int32_t dx, std::int32_t dy) {
  // The two headings are half a turn of eight apart, and a direction of 0 counts as positive.
  if (dx < 0) return dy < 0 ? std::pair<std::uint8_t, std::uint8_t>{2, 6} : std::pair<std::uint8_t, std::uint8_t>{0, 4};
  return dy < 0 ? std::pair<std::uint8_t, std::uint8_t>{4, 0} : std::pair<std::uint8_t, std::uint8_t>{6, 2};
}

}  // namespace

std::vector<const ch::Marker*> markers(const Record& r) {
  std::vector<const ch::Marker*> out;
  for (const auto* chain : {&r.a, &r.b, &r.c})
    for (const auto& m : chain->v) out.push_back(&m);
  return out;
}

bool bird_fly(Flock& f, std::uint8_t speed, const FrameLookup& frames, const OnMap& on_map, core::rng::GameRng& rng) {
  return fly(f, speed, frames, on_map, rng);
}

bool bird_tick(Flock& f, std::uint8_t speed, const FrameLookup& frames, const OnMap& on_map, core::rng::GameRng& rng) {
  bool gone = bird_fly(f, speed, frames, on_map, rng);
  if (gone) respawn_in(40, 32, f, rng);
  return gone;
}

void respawn(Flock& f, core::rng::GameRng& rng) { respawn_in(40, 32, f, rng); }

void respawn_in(std::int32_t w, std::int32_t h, Flock& f, core::rng::GameRng& rng) {
  // A block is 5 tiles wide: 40 x 32 blocks give 200 x 160 tiles.
  const std::uint32_t wt = static_cast<std::uint32_t>(5 * w), ht = static_cast<std::uint32_t>(5 * h);
  // Both draws are made before the sizes are tested, so a zero size uses up as many as any other.
  const std::uint32_t d1 = rng.next(), d2 = rng.next();
  f.leader.x = static_cast<std::int16_t>(wt == 0 ? 0 : d1 % wt);
  f.leader.y = static_cast<std::int16_t>(ht == 0 ? 0 : d2 % ht);
  f.dx = (rng.next() & 1) ? 1 : -1;
  f.dy = (rng.next() & 1) ? 1 : -1;
  auto [head, back] = headings(f.dx, f.dy);
  f.leader.heading = head;
  f.leader.back = back;
  f.leader.sx = 48;
  f.leader.sy = 48;
  auto m14 = [&](std::uint32_t r) { return r % 14; };
  auto m8 = [&](std::uint32_t r) { return r % 8; };
  // Named one by one to fix their order; what each is used for depends on the direction.
  std::uint32_t r5 = rng.next(), r6 = rng.next(), r7 = rng.next(), r8 = rng.next();
  std::uint32_t o[4];
  if (f.dx > 0 && f.dy > 0) {
    // In all four cases one follower is set off from the leader's 48 along x and the other along
    // y, by 27 to 40 or 56 to 69, with 44 to 51 on the other axis. All stay within 0 to 95, so no
    // tile carry is needed.
    o[0] = 40 - m14(r5), o[1] = 44 + m8(r6), o[2] = 44 + m8(r7), o[3] = 56 + m14(r8);
  } else if (f.dx > 0) {
    o[0] = 44 + m8(r5), o[1] = 40 - m14(r6), o[2] = 40 - m14(r7), o[3] = 44 + m8(r8);
  } else if (f.dy > 0) {
    o[0] = 56 + m14(r5), o[1] = 44 + m8(r6), o[2] = 44 + m8(r7), o[3] = 40 - m14(r8);
  } else {
    o[0] = 44 + m8(r5), o[1] = 56 + m14(r6), o[2] = 56 + m14(r7), o[3] = 44 + m8(r8);
  }
  auto place = [&](std::optional<Bird>& b, std::uint32_t ox, std::uint32_t oy) {
    // A missing follower stays missing; a present one keeps its altitude, climb and frame.
    if (!b) return;
    b->x = f.leader.x;
    b->y = f.leader.y;
    b->sx = static_cast<std::uint8_t>(ox);
    b->sy = static_cast<std::uint8_t>(oy);
    b->heading = head;
    b->back = back;
  };
  place(f.follower_1, o[0], o[1]);
  place(f.follower_2, o[2], o[3]);
}

}  // namespace sim::people::birds
