#pragma once
// The flocks of birds over the city: three birds per junction record,
// stepped every people half-tick and sent back in at random once the whole
// flock has left the map.
//
// A junction's bird record holds the leader in its entity head (sprite,
// heading, frame, back heading, animation `action`), the leader's altitude
// and climb, the flight direction (`dx`, `dy`), the chain of further records
// (`a`) and each follower with its own chain (`b`, `c`).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "formats/save/objects/chunks_elements.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/frames.hpp"

namespace sim::people::birds {

struct Bird {
  std::int32_t altitude = 0;
  std::int32_t climb = 0;  // -1, 0 or +1
  std::int16_t x = 0;      // tile
  std::int16_t y = 0;
  std::uint8_t sx = 0;  // offsets 0 to 95
  std::uint8_t sy = 0;
  std::uint16_t sprite = 0;  // object type of the vehicle sprite file
  std::uint8_t heading = 0;
  std::uint8_t frame = 0;
  std::uint8_t back = 0;
  std::uint8_t anim = 0;
  bool operator==(const Bird&) const = default;
};

struct Flock {
  std::optional<Bird> follower_1;
  std::optional<Bird> follower_2;
  Bird leader;
  std::int32_t dx = 1;  // -1 or +1
  std::int32_t dy = 1;
  bool operator==(const Flock&) const = default;
};

using Record = formats::save::objects::chunks::Junction;
using FrameLookup = std::function<std::uint8_t(std::uint16_t type, std::uint8_t anim, std::uint8_t dir)>;
using OnMap = std::function<bool(std::int16_t x, std::int16_t y)>;

// The further records of the chain, then follower 1 and its chain, then
// follower 2 and its chain; a follower's bird number is its place here.
std::vector<const formats::save::objects::chunks::Marker*> markers(const Record& r);
// The bird numbers of the two followers.
std::pair<std::uint8_t, std::uint8_t> follower_numbers(const Record& r);

namespace detail {
inline Bird bird_of(const formats::save::objects::Entity& e, std::int32_t altitude, std::int32_t climb) {
  Bird b;
  b.altitude = altitude;
  b.climb = climb;
  b.x = e.pos.x;
  b.y = e.pos.y;
  b.sx = e.pos.f_4;
  b.sy = e.pos.f_5;
  b.sprite = e.sprite;
  b.heading = e.heading;
  b.frame = e.frame;
  b.back = e.back_heading;
  b.anim = e.action;
  return b;
}

inline void put(const Bird& b, formats::save::objects::Entity& e) {
  e.pos.x = b.x;
  e.pos.y = b.y;
  e.pos.f_4 = b.sx;
  e.pos.f_5 = b.sy;
  e.heading = b.heading;
  e.frame = b.frame;
  e.back_heading = b.back;
}
}  // namespace detail

inline Flock read(const Record& r) {
  Flock f;
  f.leader = detail::bird_of(r.base, static_cast<std::int32_t>(r.altitude), static_cast<std::int32_t>(r.climb));
  f.dx = static_cast<std::int32_t>(r.dx);
  f.dy = static_cast<std::int32_t>(r.dy);
  if (!r.b.v.empty()) {
    const auto& m = r.b.v.front();
    f.follower_1 = detail::bird_of(m.base, static_cast<std::int32_t>(m.altitude), static_cast<std::int32_t>(m.climb));
  }
  if (!r.c.v.empty()) {
    const auto& m = r.c.v.front();
    f.follower_2 = detail::bird_of(m.base, static_cast<std::int32_t>(m.altitude), static_cast<std::int32_t>(m.climb));
  }
  return f;
}

// Writes the flock back: positions, headings, frames, altitudes and climbs
// (and the leader's direction); never sprites or animations.
inline void write(const Flock& f, Record& r) {
  detail::put(f.leader, r.base);
  r.altitude = static_cast<std::uint32_t>(f.leader.altitude);
  r.climb = static_cast<std::uint32_t>(f.leader.climb);
  r.dx = static_cast<std::uint32_t>(f.dx);
  r.dy = static_cast<std::uint32_t>(f.dy);
  auto follower = [](const std::optional<Bird>& b, formats::save::objects::chunks::MarkerChain& chain) {
    if (!b || chain.v.empty()) return;
    auto& m = chain.v.front();
    detail::put(*b, m.base);
    m.altitude = static_cast<std::uint32_t>(b->altitude);
    m.climb = static_cast<std::uint32_t>(b->climb);
  };
  follower(f.follower_1, r.b);
  follower(f.follower_2, r.c);
}

namespace detail {
// Moves by d fine units with the carry of map positions.
inline void move(std::int16_t& tile, std::uint8_t& off, std::int32_t d) {
  const std::int32_t o = std::int32_t{off} + d;
  if (o >= 0 && o <= 95) {
    off = static_cast<std::uint8_t>(o);
    return;
  }
  const std::int32_t v = std::int32_t{tile} * 96 + o + 19200;
  tile = static_cast<std::int16_t>(v / 96 - 200);
  off = static_cast<std::uint8_t>(v % 96);
}
}  // namespace detail

// One step with any frame and map lookups (callables of FrameLookup's and
// OnMap's forms); true when the flock has left the map.
template <class Frames, class Inside>
bool fly(Flock& f, std::uint8_t speed, const Frames& frames, const Inside& on_map, core::rng::GameRng& rng) {
  auto wobble = [&](Bird& b) {
    sim::vehicles::frames::bird_wobble(b.frame, b.altitude, b.climb, frames(b.sprite, b.anim, b.heading), speed, rng);
  };
  wobble(f.leader);
  const std::int32_t step = 4 * std::int32_t{speed};
  const std::int16_t ox = f.leader.x, oy = f.leader.y;
  detail::move(f.leader.x, f.leader.sx, step * f.dx);
  detail::move(f.leader.y, f.leader.sy, step * f.dy);
  bool on = f.leader.x == ox && f.leader.y == oy ? true : on_map(f.leader.x, f.leader.y);
  for (auto* b : {&f.follower_1, &f.follower_2}) {
    if (!*b) continue;
    Bird& w = **b;
    wobble(w);
    const std::int16_t bx = w.x, by = w.y;
    detail::move(w.x, w.sx, step * f.dx);
    detail::move(w.y, w.sy, step * f.dy);
    if ((w.x == bx && w.y == by) || on_map(w.x, w.y)) on = true;
  }
  return !on;
}

// One step; true when the flock has left the map.
bool bird_fly(Flock& f, std::uint8_t speed, const FrameLookup& frames, const OnMap& on_map, core::rng::GameRng& rng);
// bird_fly, then a respawn on a 40 x 32 city when it answered true.
bool bird_tick(Flock& f, std::uint8_t speed, const FrameLookup& frames, const OnMap& on_map, core::rng::GameRng& rng);
void respawn(Flock& f, core::rng::GameRng& rng);
// A new position and direction on a city of width x height blocks: eight draws.
void respawn_in(std::int32_t width, std::int32_t height, Flock& f, core::rng::GameRng& rng);

}  // namespace sim::people::birds
