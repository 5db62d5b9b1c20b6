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
#include <utility>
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
inline std::pair<std::uint8_t, std::uint8_t> follower_numbers(const Record& r) {
  const auto a = static_cast<std::uint8_t>(r.a.v.size());
  return {a, static_cast<std::uint8_t>(a + r.b.v.size())};
}

namespace detail {
inline Bird bird_of(const formats::save::objects::Entity& e, std::int32_t altitude, std::int32_t climb) {
  Bird b;
  b.altitude = altitude;
  b.climb = climb;
  b.x = e.pos.x;
  b.y = e.pos.y;
  b.sx = e.pos.sx;
  b.sy = e.pos.sy;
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
  e.pos.sx = b.sx;
  e.pos.sy = b.sy;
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

namespace detail {
// One bird's wobble and its move by 4 * speed fine units along (dx, dy);
// true when its tile changed.
inline bool flap(std::uint8_t& frame, std::int32_t& altitude, std::int32_t& climb, std::uint8_t count, std::int16_t& x,
                 std::uint8_t& sx, std::int16_t& y, std::uint8_t& sy, std::uint8_t speed, std::int32_t dx, std::int32_t dy,
                 core::rng::GameRng& rng) {
  sim::vehicles::frames::bird_wobble(frame, altitude, climb, count, speed, rng);
  const std::int32_t step = 4 * std::int32_t{speed};
  const std::int16_t ox = x, oy = y;
  move(x, sx, step * dx);
  move(y, sy, step * dy);
  return x != ox || y != oy;
}
}  // namespace detail

// One step with any frame and map lookups (callables of FrameLookup's and
// OnMap's forms); true when the flock has left the map.
template <class Frames, class Inside>
bool fly(Flock& f, std::uint8_t speed, const Frames& frames, const Inside& on_map, core::rng::GameRng& rng) {
  // Whether the bird, after its step, stayed on its tile or is on the map.
  auto step = [&](Bird& b) {
    return !detail::flap(b.frame, b.altitude, b.climb, frames(b.sprite, b.anim, b.heading), b.x, b.sx, b.y, b.sy, speed,
                         f.dx, f.dy, rng) ||
           on_map(b.x, b.y);
  };
  bool on = step(f.leader);
  for (auto* b : {&f.follower_1, &f.follower_2})
    if (*b && step(**b)) on = true;
  return !on;
}

// fly on the record itself, as read, fly and write would do.
template <class Frames, class Inside>
bool fly_record(Record& r, std::uint8_t speed, const Frames& frames, const Inside& on_map, core::rng::GameRng& rng) {
  const auto dx = static_cast<std::int32_t>(r.dx), dy = static_cast<std::int32_t>(r.dy);
  auto step = [&](formats::save::objects::Entity& e, std::uint32_t& altitude, std::uint32_t& climb) {
    auto a = static_cast<std::int32_t>(altitude), c = static_cast<std::int32_t>(climb);
    const bool moved = detail::flap(e.frame, a, c, frames(e.sprite, e.action, e.heading), e.pos.x, e.pos.sx, e.pos.y,
                                    e.pos.sy, speed, dx, dy, rng);
    altitude = static_cast<std::uint32_t>(a);
    climb = static_cast<std::uint32_t>(c);
    return !moved || on_map(e.pos.x, e.pos.y);
  };
  bool on = step(r.base, r.altitude, r.climb);
  for (auto* chain : {&r.b, &r.c})
    if (!chain->v.empty()) {
      auto& m = chain->v.front();
      if (step(m.base, m.altitude, m.climb)) on = true;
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
