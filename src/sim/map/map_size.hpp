#pragma once
// Rules that adapt the standard city's tables to a larger one: gang bit
// grids widened to the map, business capacities and city-wide constants
// scaled with the city's area, the house business fitted to a new city.
// A city of at most 40 by 32 blocks is standard and keeps every number.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/economy.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/gang.hpp"
#include "formats/tables/constants.hpp"
#include "formats/tables/economics.hpp"
#include "formats/tables/tables.hpp"
#include "sim/core/env_switch.hpp"

namespace sim::map::map_size {

using formats::save::objects::BitGrid;

// Each adaptation's switch, off only for the value "0".
inline constinit core::EnvCell FL1{"QZ_FL1", core::EnvRule::OnUnlessZero};  // gang grids widened
inline constinit core::EnvCell FL2{"QZ_FL2", core::EnvRule::OnUnlessZero};  // business table scaled
inline constinit core::EnvCell FL3{"QZ_FL3", core::EnvRule::OnUnlessZero};  // house capacity fitted
inline constinit core::EnvCell FBI_AREA{"QZ_FBI_AREA", core::EnvRule::OnUnlessZero};  // the FBI step's large-city area rule
inline bool fan_fix_fl1() { return FL1.on(); }
inline bool fan_fix_fl2() { return FL2.on(); }
inline bool fan_fix_fl3() { return FL3.on(); }
inline bool fan_rule_fbi_area() { return FBI_AREA.on(); }

inline constexpr std::uint32_t STANDARD_WIDTH = 40;
inline constexpr std::uint32_t STANDARD_HEIGHT = 32;
inline constexpr std::uint64_t STANDARD_BLOCKS = STANDARD_WIDTH * STANDARD_HEIGHT;

// Wider than 40 or higher than 32 blocks.
inline bool is_large(std::uint32_t w, std::uint32_t h) { return w > STANDARD_WIDTH || h > STANDARD_HEIGHT; }
// (w * h) / 1280.
inline std::uint64_t size_factor(std::uint32_t w, std::uint32_t h) { return std::uint64_t{w} * h / STANDARD_BLOCKS; }
// Whether counts over the whole city scale: large and at least twice the standard area.
inline bool scales(std::uint32_t w, std::uint32_t h) {
  return is_large(w, h) && std::uint64_t{w} * h >= 2 * STANDARD_BLOCKS;
}

// v times the size factor f, saturated to the signed 32-bit range.
std::int32_t scaled(std::int32_t v, std::uint64_t f);

// A zeroed grid of the whole bytes of its cells, as the played game stores
// it: when the cell count is not a multiple of 8 the last cells have no
// byte, read as clear and cannot be set.
BitGrid zero_grid(std::uint32_t w, std::uint32_t h);

// Widens the grid to at least w by h cells, keeping every set cell at its
// (x, y); false when it was large enough already.
bool widen_grid(BitGrid& grid, std::uint32_t w, std::uint32_t h);

// The constants of a city size: the table itself, or a scaled copy.
class SizedConstants {
 public:
  static SizedConstants borrowed(const formats::tables::constants::Constants& own) {
    SizedConstants s;
    s.own_ = &own;
    return s;
  }
  static SizedConstants owned(formats::tables::constants::Constants scaled) {
    SizedConstants s;
    s.scaled_ = std::move(scaled);
    return s;
  }
  const formats::tables::constants::Constants& get() const { return scaled_ ? *scaled_ : *own_; }
  const formats::tables::constants::Constants* operator->() const { return &get(); }
  bool scaled() const { return scaled_.has_value(); }

 private:
  SizedConstants() = default;
  const formats::tables::constants::Constants* own_ = nullptr;
  std::optional<formats::tables::constants::Constants> scaled_;
};

struct MapSize {
  // w by h cells.
  static BitGrid block_grid(std::uint32_t w, std::uint32_t h);
  // 5w by 5h cells for a city of w by h blocks.
  static BitGrid tile_grid(std::uint32_t w, std::uint32_t h);
  // Widens the gang's two block grids to (w, h) and its tile grid to
  // (5w, 5h) on a large city with FL1 on; true when any was widened.
  static bool fit_gang_grids(std::uint32_t w, std::uint32_t h, formats::save::objects::person::Gang& gang);
  // Multiplies every business's capacity triple by the size factor, with
  // saturation, on a large city of at least twice the standard area with FL2 on.
  static void scale_economics(std::uint32_t w, std::uint32_t h,
                              std::vector<formats::tables::economics::Business>& businesses);
  // Sets the house business's capacity to the lots it holds and its two
  // further values in proportion, on a large city with FL3 on; true when fitted.
  static bool fit_house_capacity(std::uint32_t w, std::uint32_t h, formats::save::economy::Economy& economy,
                                 const formats::tables::Tables& tables);
  // Entries 0, 8, 9 and 120 scaled by the size factor where counts scale.
  static SizedConstants constants_of_size(const formats::tables::constants::Constants& constants, std::uint32_t w,
                                          std::uint32_t h);
};

}  // namespace sim::map::map_size

namespace sim::world {
struct World;
}  // namespace sim::world

namespace sim::map::map_size {

// The game constants for the city's size: the table itself on a standard city.
sim::map::map_size::SizedConstants constants_of_size(const world::World& w);

}  // namespace sim::map::map_size
