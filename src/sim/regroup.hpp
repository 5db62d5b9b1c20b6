#pragma once
// New free hoods for the groups of free hoods: their description, drawn
// as the played game draws it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/person/init.hpp"
#include "sim/world/object.hpp"

namespace sim::rng {
struct GameRng;
}
namespace sim::world {
struct World;
}

namespace sim::regroup {

struct Person19Init {
  std::uint32_t body = 0;
  std::array<std::uint8_t, 4> hostility4{};
  std::array<std::uint8_t, 4> fear4{};
  std::array<std::uint8_t, 4> attitude4{};
  person::CivilianInit civilian;
  std::uint8_t face = 0;
  std::uint8_t face_part = 0;
  std::uint16_t anim = 0;
  std::uint8_t look = 0;
  std::uint8_t sprite_set = 6;
  bool operator==(const Person19Init&) const = default;
};

// Hostility towards gang slots 0 to 3, then fear, by the level byte's row
// (the default row for a computer gang's slot or a level of 4 and up).
std::array<std::uint8_t, 8> person19_gang_rolls(const std::array<bool, 4>& computer, std::uint8_t level,
                                                rng::GameRng& rng);

// One new free hood; `attitude_base` is the caller's base of its attitudes.
Person19Init person19_init(const person::PersonWorld& pw, const std::array<bool, 4>& computer, std::uint8_t level,
                           std::int32_t attitude_base, rng::GameRng& rng);

// New members for a group of free hoods up to eight: their ids; none
// without person kit or game assets, an empty list for a group of another
// class or one already full. Stops until the world's person kit is built.
std::optional<std::vector<world::object::ObjId>> fill_members(world::World& w, world::object::ObjId group);

}  // namespace sim::regroup
