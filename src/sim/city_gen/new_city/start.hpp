#pragma once
// The start of every gang slot of a new city: its cell, headquarters,
// boss, headquarters look and value, and the controller tiles' attitudes.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/tables/constants.hpp"
#include "formats/tables/hoods.hpp"
#include "sim/city_gen/new_city/build.hpp"
#include "sim/city_gen/new_city/hq.hpp"
#include "sim/economy/new_business/looks.hpp"

namespace sim::people::person {
class PersonWorld;
}
namespace sim::world {
struct World;
}
namespace sim::world::assets {
struct AssetViews;
}

namespace sim::city_gen::new_city::start {

// The headquarters tile and the centre tile of its block.
struct HqTiles {
  std::int32_t x = 0, y = 0, cx = 0, cy = 0;
  bool operator==(const HqTiles&) const = default;
};

struct GangStart {
  std::uint64_t cell = 0;
  HqTiles hq;
  std::uint32_t business_class = 0;  // 15 to 17; 0 for a kind-9 tile
  economy::new_business::Look look;
  std::uint8_t hq_value = 0;  // 80 to 120
  hq::HoodInit boss;
  std::vector<hq::HqAttitude> attitudes;
  hq::StartMove trace;
  std::uint32_t rng_after = 0;
  bool operator==(const GangStart&) const = default;
};

// What the start pass draws the gangs' starts from.
struct StartInput {
  hq::HqContext hq;
  const formats::tables::hoods::CharacterGeneration* hoods = nullptr;
  const formats::tables::constants::Constants* constants = nullptr;
  // Hostility base and span, fear base and span, loyalty base and span.
  std::array<std::int32_t, 6> leader{};
  std::uint32_t nicknames = 0;
  std::uint8_t opponents = 0;
  const world::assets::AssetViews* views = nullptr;  // the look tables
};

// The cell of slot k for the rotation -(r mod 4) and n slots.
std::uint64_t area_of(std::size_t k, std::uint32_t r, std::size_t n);
// A gang person's start record of that person type (a fixed hood type
// when given).
hq::HoodInit hood_init_type(const ::sim::people::person::PersonWorld& pw, const StartInput& in, std::uint8_t type,
                            std::optional<std::size_t> hood_type, core::rng::GameRng& rng);
inline hq::HoodInit hood_init(const ::sim::people::person::PersonWorld& pw, const StartInput& in, std::uint8_t type,
                              core::rng::GameRng& rng) {
  return hood_init_type(pw, in, type, std::nullopt, rng);
}
// The boss of slot k.
hq::HoodInit lieutenant_init(const ::sim::people::person::PersonWorld& pw, const StartInput& in, std::size_t k,
                             core::rng::GameRng& rng);
// The headquarters look and its value 80 to 120: one draw, then the look's.
std::uint8_t hq_tile(economy::new_business::Look& look, const world::assets::AssetViews& views,
                     core::rng::GameRng& rng);
// The starts of n gang slots; NoAssets before any draw when a span the
// draws divide by is 0, NoHq when a headquarters cannot be found.
std::expected<std::vector<GangStart>, build::BuildError> hq_pass_n(
    const world::map::Map& map, const StartInput& in, const ::sim::people::person::PersonWorld& pw,
    std::span<const std::optional<hq::HqSpot>> presets, std::size_t n, core::rng::GameRng& rng);
// Marks slot k's headquarters and block centre on the map.
void apply_hq(world::map::Map& map, std::size_t k, const HqTiles& hq);
// Every gang claims up to `count` businesses nearest its block centre.
std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> claim_businesses(world::World& w,
                                                                                 std::span<const GangStart> starts,
                                                                                 std::int32_t count);

}  // namespace sim::city_gen::new_city::start
