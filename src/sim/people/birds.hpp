#pragma once
// The flocks of birds over the city: three birds per junction record,
// stepped every people half-tick and sent back in at random once the whole
// flock has left the map.
//
// A junction's bird record holds the leader in its entity head (sprite
// `f_0c`, heading `f_0e`, frame `f_0f`, back heading `f_10`, animation
// `f_11`), the leader's altitude and climb (`f_1c`, `f_20`), the flight
// direction (`f_24`, `f_28`), the chain of further records (`a`) and each
// follower with its own chain (`b`, `c`).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "formats/save/objects/chunks_elements.hpp"
#include "sim/core/rng.hpp"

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

Flock read(const Record& r);
// Writes the flock back: positions, headings, frames, altitudes and climbs
// (and the leader's direction); never sprites or animations.
void write(const Flock& f, Record& r);

// One step; true when the flock has left the map.
bool bird_fly(Flock& f, std::uint8_t speed, const FrameLookup& frames, const OnMap& on_map, core::rng::GameRng& rng);
// bird_fly, then a respawn on a 40 x 32 city when it answered true.
bool bird_tick(Flock& f, std::uint8_t speed, const FrameLookup& frames, const OnMap& on_map, core::rng::GameRng& rng);
void respawn(Flock& f, core::rng::GameRng& rng);
// A new position and direction on a city of width x height blocks: eight draws.
void respawn_in(std::int32_t width, std::int32_t height, Flock& f, core::rng::GameRng& rng);

}  // namespace sim::people::birds
