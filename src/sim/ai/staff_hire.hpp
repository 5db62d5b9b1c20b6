#pragma once
// Hiring a computer gang's lawyer and accountant: the lawyer's wage test
// and choice, the accountant test, the hire itself and the office tiles
// where the gang's recruiters look when it has no candidate.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::staff_hire {

using formats::save::objects::BitGrid;
using world::object::ObjId;

inline constexpr std::uint8_t TYPE_ACCOUNTANT = 26, TYPE_LAWYER = 27;

// Whether the gang can pay the candidate, and his wage demand.
std::pair<bool, std::int16_t> lawyer_affordable(const world::World& w, std::uint32_t slot, ObjId candidate);

struct LawyerEntry {
  std::uint8_t type = 0;   // record type
  std::int32_t demand = 0;  // a lawyer's wage demand
};
struct PickInputs {
  std::int32_t wage_bill = 0, income = 0, wages = 0, cash = 0;
};
struct LawyerChoice {
  std::optional<std::size_t> take;    // the entry to hire
  std::optional<std::int32_t> money;  // else ask for this much
  bool operator==(const LawyerChoice&) const = default;
};
LawyerChoice lawyer_pick(std::span<const LawyerEntry> entries, const PickInputs& in);
bool accountant_pick(std::span<const std::uint8_t> types);

// Hires the candidate into the gang's member list `list`; the allowance
// pays his wage.
void take_candidate(world::World& w, std::uint32_t slot, ObjId candidate, std::string_view list);

// The office tiles (lawyer 70, accountant 0 or 67, the lawyers' kind-8
// buildings) the gang can reach, one bit a tile; draws go back to the world.
BitGrid office_tiles(world::World& w, std::uint32_t slot, bool accountant);

}  // namespace sim::ai::staff_hire
