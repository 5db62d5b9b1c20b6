#pragma once
// What an attack on a building reads of the attacker and of the people it
// reaches.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::combat::building_attack {

inline constexpr const char* NOTE_NO_CIVILIAN = "Building_attacked: new burning civilian without data-file tables";
inline constexpr const char* NOTE_NO_ACTOR = "Building_attacked: controller 0x0F replaced without an actor part";

// A person's defence against a blast or a fire: 32 without an entity, an
// officer's grade, a gangster's stealth, 0 for an officer or gangster
// record outside their classes, 32 for anyone else.
std::uint8_t defence(const world::World& world, world::object::ObjId id);

// The attack's skill: explosives for a blast, arson for a fire, fists for
// anything else, of a gangster of classes 22, 23 and 25; none otherwise.
struct AttackSkill {
  bool has = false;
  std::uint8_t skill = 0;
};
AttackSkill attack_skill(const world::World& world, std::uint8_t kind, bool has_attacker, world::object::ObjId attacker);

// The strength bonus of the attack kind: 40 a blast, 10 a fire, -63 else.
constexpr std::int32_t attack_bonus(std::uint8_t kind) { return kind == 1 ? 40 : kind == 2 ? 10 : -63; }

// The gang of a tile's controller: a gang object's slot, a gang person's
// gang number (classes 20 to 25), else 15.
std::uint32_t controller_gang(const world::World& world, world::object::ObjId controller);

}  // namespace sim::combat::building_attack
