#pragma once
// Tiny worlds and banks for the ambient sound tests.
#include <cstdint>
#include <vector>

#include "formats/sound.hpp"
#include "game/audio/positional.hpp"
#include "sim/world/world.hpp"

namespace ambient_fx {

namespace rec = sim::world::object::rec;

struct Settings {
  std::uint8_t priority = 5;
  std::uint8_t extra = 0;
  bool looping = false;
  std::int32_t volume = 4000;
  std::int32_t radius = 2000;
  std::int32_t full_radius = 100;
  std::uint8_t doppler = 0;
  std::uint32_t period = 0;
};

inline formats::sound::Sample sample(const Settings& s) {
  formats::sound::Sample out;
  out.words[1] = s.priority | std::uint32_t{s.extra} << 8 | std::uint32_t{s.looping} << 16;
  out.words[2] = static_cast<std::uint32_t>(s.volume);
  out.words[3] = static_cast<std::uint32_t>(s.radius);
  out.words[4] = static_cast<std::uint32_t>(s.full_radius);
  out.words[5] = s.doppler;
  out.words[6] = s.period;
  return out;
}

// 73 samples with the default settings.
inline std::vector<formats::sound::Sample> bank(std::size_t n = 73) { return std::vector(n, sample({})); }

// A city of w x h blocks of plain street tiles.
inline sim::world::World world(std::uint32_t w = 4, std::uint32_t h = 4) {
  sim::world::World out;
  out.game.city.width = w;
  out.game.city.height = h;
  out.game.city.blocks = formats::save::city::Blocks(std::vector<formats::save::city::Block>(std::size_t{w} * h));
  return out;
}

inline formats::save::city::Tile& tile(sim::world::World& w, std::int32_t x, std::int32_t y) {
  auto* b = w.game.city.blocks.get_mut(static_cast<std::size_t>(w.game.city.width * (y / 5) + x / 5));
  return b->tiles[static_cast<std::size_t>(x % 5 + 5 * (y % 5))];
}

// A person of entity kind `kind` on tile (x, y).
inline sim::world::object::ObjId person(sim::world::World& w, std::int16_t x, std::int16_t y, std::uint8_t kind,
                                        std::uint8_t action = 0, std::uint8_t weapon = 0, std::uint8_t bits = 0,
                                        std::uint8_t f_0f = 9) {
  rec::Civilian c;
  auto& e = c.base.base.base;
  e.kind = kind;
  e.pos.x = x;
  e.pos.y = y;
  e.pos.sx = 48;
  e.pos.sy = 48;
  e.action = action;
  e.frame = f_0f;
  c.base.base.bits_24b = bits;
  c.base.look = weapon;
  return w.objects.push(sim::world::object::make(sim::world::object::ObjData(c)));
}

template <class V>
V vehicle_at(std::int16_t x, std::int16_t y, std::uint8_t engine) {
  V v;
  v.base.base.kind = 8;
  v.base.base.pos.x = x;
  v.base.base.pos.y = y;
  v.base.base.pos.sx = 48;
  v.base.base.pos.sy = 48;
  v.base.motion[7] = engine;
  return v;
}

// A 640 x 480 ear whose centre lies over fine position (c, c).
inline game::audio::Ear ear_over(std::int32_t c) { return {2 * c - 320, -288, 640, 480, false}; }
// The ear over the centre of tile (t, t).
inline game::audio::Ear ear_at(std::int32_t t) { return ear_over(96 * t + 48); }

}  // namespace ambient_fx
