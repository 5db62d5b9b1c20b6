#pragma once
// New free hoods for the groups of free hoods: their description, drawn
// as the played game draws it.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/person.hpp"
#include "sim/people/person/init.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/object.hpp"

namespace sim::core::rng {
struct GameRng;
}
namespace sim::world {
struct World;
}

namespace sim::people::regroup {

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
                                                core::rng::GameRng& rng);

// One new free hood; `attitude_base` is the caller's base of its attitudes.
Person19Init person19_init(const person::PersonWorld& pw, const std::array<bool, 4>& computer, std::uint8_t level,
                           std::int32_t attitude_base, core::rng::GameRng& rng);

// `person19_init` over a person world made from the kit and the assets.
Person19Init person19_init_from_kit(world::assets::KitWorld& kit, const std::array<bool, 4>& computer,
                                    std::uint8_t level, std::int32_t attitude_base, core::rng::GameRng& rng);

// The record of a new member of the group at (x, y): layout byte W (the
// saved layout 1, else 0) sets its body bytes; takes the next route serial.
formats::save::objects::person::Type19 member_record(const Person19Init& p, std::uint8_t layout, std::int16_t x,
                                                     std::int16_t y, std::uint16_t& serial);

// New members for a group of free hoods up to eight: their ids; none
// without person kit or game assets, an empty list for a group of another
// class or one already full.
std::optional<std::vector<world::object::ObjId>> fill_members(world::World& w, world::object::ObjId group);

// Turns the group itself into a freshly drawn free hood at its place, then
// fills it; false without person kit or game assets.
bool regroup_home(world::World& w, world::object::ObjId group);

// The head of a new route from the route counter c.
formats::save::objects::person::RouteHead new_route_head(std::uint16_t c);

}  // namespace sim::people::regroup
