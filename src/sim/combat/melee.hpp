#pragma once
// Close combat between people of the street: the attack of a fighter, the
// blow his opponent receives and the step back after an exchange.
#include <cstdint>

#include "formats/tables/combat.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::core::rng {
struct GameRng;
}
namespace sim::people::goals {
class GoalCtx;
}
namespace sim::people {
class WorldCtx;
}
namespace sim::world {
struct Person;
struct World;
}

namespace sim::combat::melee {

using formats::tables::combat::Cart;

// The melee word of a close-combat goal (the u32 at offset 0x10).
namespace word {
inline constexpr std::uint32_t FRONT = 1, STEP_BACK = 2, ENTRY_FLAG = 0x100, LANDED = 0x200;
inline std::uint8_t facing(std::uint32_t w) { return static_cast<std::uint8_t>((w >> 3) & 31); }
inline std::uint32_t with_facing(std::uint32_t w, std::uint32_t f) { return (w & ~0xF8u) | (f & 31) << 3; }
inline std::uint8_t strength(std::uint32_t w) { return static_cast<std::uint8_t>((w >> 10) & 15); }
inline std::uint32_t with_strength(std::uint32_t w, std::uint32_t s) { return (w & ~0x3C00u) | (s & 15) << 10; }
inline std::uint8_t stance(std::uint32_t w) { return static_cast<std::uint8_t>((w >> 14) & 3); }
inline std::uint32_t with_stance(std::uint32_t w, std::uint32_t s) { return (w & ~0xC000u) | (s & 3) << 14; }
}  // namespace word

// The difference of two facings as a byte, made absolute within the byte.
std::uint8_t facing_gap(std::uint8_t a, std::uint8_t b);

// The attack a strike makes: the CART row and the fighter's new action.
struct AttackChoice {
  std::uint8_t type = 0;
  std::uint8_t action = 0;
  bool turn = false;  // an even facing turns one step back
  bool operator==(const AttackChoice&) const = default;
};
// By sprite set and the opponent's guard value (0..3); `special` is a
// landed blow of weapon 9 or 10 on an opponent of strength 1.
AttackChoice attack_choice(std::uint8_t sprite_set, std::uint8_t guard, bool special, core::rng::GameRng& rng);

// A fighter's values packed as knives << 16 | fists << 8 | weapon; 0 for
// a class without them.
std::uint32_t fighter_of(const world::World& world, world::object::ObjId id);
// Restarts the fighter's goal queue after an attack or a step back.
void start_own(people::WorldCtx& ctx, world::goals::GoalList& goals, world::Person& person);

// The person's attack on the opponent of its close-combat goal.
void attack(people::WorldCtx& ctx, world::goals::GoalList& goals, world::Person& person);
// The person steps back out of the exchange.
void step_back(people::WorldCtx& ctx, world::goals::GoalList& goals, world::Person& person);

// A blow the person takes: `own` is its front goal, `opponent` the
// opponent's front goal, if it has one. Animations and draws come through
// `ctx`.
void receive(const Cart& cart, people::goals::GoalCtx& ctx, world::Person& person, world::goals::Goal& own,
             world::goals::Goal* opponent);
// A blow reaching a person loaded in a goal context; `sender` is the
// sender's id + 1. The sender's goal takes the person's countdown.
void receive_in_ctx(people::WorldCtx& ctx, world::Person& person, std::uint32_t sender, world::goals::Goal& sender_head);

}  // namespace sim::combat::melee
