#pragma once
// Projectiles thrown in the street.
#include <cstdint>

#include "sim/world/pos.hpp"
#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}
namespace sim::vehicles::vehicle {
class SpriteFrames;
}

namespace sim::combat::projectile {

// Steps every projectile; `fix_gc1` is the correction GC1.
void world_step(world::World& world, people::PeopleRun& run, const vehicles::vehicle::SpriteFrames& frames, bool fix_gc1);

// A projectile of a kind thrown by a person from a position to a target,
// with its argument byte, before it is put into the world.
struct Projectile {
  world::object::ObjId thrower = 0;
  std::uint8_t kind = 0;
  world::Pos from;
  world::Pos to;
  std::uint8_t arg = 0;
  bool operator==(const Projectile&) const = default;
};
Projectile setup(world::World& world, world::object::ObjId thrower, std::uint8_t kind, const world::Pos& from,
                 const world::Pos& to, std::uint8_t arg);
// Puts the projectile into the world.
void spawn(world::World& world, const Projectile& projectile);

}  // namespace sim::combat::projectile
