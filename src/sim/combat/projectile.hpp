#pragma once
// Projectiles thrown in the street.
#include <cstdint>

#include "sim/behaviour/pos.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct PeopleRun;
}
namespace sim::tick::vehicle {
class SpriteFrames;
}

namespace sim::tick::projectile {

// Steps every projectile; `fix_gc1` is the correction GC1.
void world_step(world::World& world, people::PeopleRun& run, const vehicle::SpriteFrames& frames, bool fix_gc1);

// A projectile of a kind thrown by a person from a position to a target,
// with its argument byte, before it is put into the world.
struct Projectile {
  world::object::ObjId thrower = 0;
  std::uint8_t kind = 0;
  behaviour::Pos from;
  behaviour::Pos to;
  std::uint8_t arg = 0;
  bool operator==(const Projectile&) const = default;
};
Projectile setup(world::World& world, world::object::ObjId thrower, std::uint8_t kind, const behaviour::Pos& from,
                 const behaviour::Pos& to, std::uint8_t arg);
// Puts the projectile into the world.
void spawn(world::World& world, const Projectile& projectile);

}  // namespace sim::tick::projectile
