#pragma once
// A computer gang's weekly hiring: trimming its candidates, hiring those it
// can afford and that suit its failed orders, and making new lieutenants
// from its best free hoods; with the person view that ranks hoods.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::hire {

using world::object::ObjId;

inline constexpr std::string_view NOTE_WAGE_DIVISOR = "hire: the wage test's divisor 22 - personality[1] has no answer; 0 taken";
inline constexpr std::string_view NOTE_ALL_BUSY = "Gang_ai_hire: every pool hood busy";
inline constexpr std::string_view NOTE_SQUAD_LIEUTENANT = "Gang_ai_hire: lieutenant from a +0xFC squad (no pool hood)";

struct HoodView {
  bool busy = false;
  std::uint8_t intelligence = 0;
  std::array<std::uint8_t, 10> skills{};
  bool operator==(const HoodView&) const = default;
};
HoodView hood_view(const world::World& world, ObjId person);

// The first view not busy with the strictly highest mean of intelligence
// and the masked skills.
std::optional<std::size_t> best_hood(std::uint32_t mask, std::span<const HoodView> views);

struct Kept {
  std::uint32_t kept = 0;
  bool hire = false;
  bool operator==(const Kept&) const = default;
};
Kept candidates_kept(std::uint32_t candidates, std::uint8_t difficulty, std::uint32_t hoods);
std::uint32_t lieutenants_wanted(std::uint32_t hoods);
bool suits_failed_orders(std::uint8_t intelligence, const std::array<std::uint8_t, 10>& skills, std::uint32_t mask);

struct HireTally {
  std::vector<std::string> notes;
  std::uint32_t dropped = 0;
  std::uint32_t hired = 0;
  std::uint32_t lieutenants = 0;
  bool operator==(const HireTally&) const = default;
};
void ai_hire(world::World& world, ObjId gang, std::uint32_t slot, std::uint8_t difficulty, HireTally& tally);

}  // namespace sim::ai::hire
