#pragma once
// The earnings of a kind-7 business and the per-gang values.
#include <cstdint>
#include <optional>
#include <span>

#include "formats/save/economy.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::legal_business {

// The market value of an illegal business type: the market table's entry
// for its market position and step; 0 past the illegal records or without
// a market count.
std::uint32_t market_illegal(const world::World& world, std::uint32_t type);
// The income of an illegal business type in a block of district byte
// `district`: the income table's entry at row district / 16 and the type's
// income column, sign-extended; 0 where the table has none.
std::int32_t illegal_income(const world::World& world, std::uint32_t type, std::uint8_t district);
// The income times the type's market table entry, wrapping in 32 bits (0
// past the table): the value the computer gangs estimate an illegal
// business's profit from.
std::int32_t market_income(const world::World& world, std::uint32_t type, std::uint8_t district);

// The gang slots the per-gang tables consider, of the world's slot count.
std::uint32_t considered(std::size_t slots);

// A business's per-gang value for a controller of the gang column `col`
// (none: 0) among G considered slots.
std::int16_t per_gang(const formats::save::economy::Business& record, std::optional<std::uint32_t> col, std::uint32_t G);

// The week's earnings (never above 0) of a kind-7 business on land of the
// class: its base value from the value rows (with the extra when no works
// run), at the percentage of the controller's per-gang value J. 0 without
// controller and owner. J is taken within 1 to the table's length; an empty
// percent table counts as 100 %.
std::int32_t profit_kind7(std::uint8_t controller_kind, bool has_owner, const formats::save::economy::Table16& values,
                          std::uint32_t land_class, std::uint8_t column, std::uint8_t extra, std::uint8_t state,
                          std::int16_t per_gang, std::span<const std::uint8_t> percent);

}  // namespace sim::economy::legal_business
