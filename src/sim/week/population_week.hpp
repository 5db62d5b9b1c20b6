#pragma once
// The weekly population work: what a new city's first population week can
// fail with, and the draws of new residents' attributes and of junctions
// placed anew.
#include <cstdint>
#include <optional>
#include <string>

#include "base/text.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::week::population_week {

struct PopulationError {
  enum Kind : std::uint8_t { NoAssets, NoTemplate };
  Kind kind = NoAssets;
  std::uint8_t missing = 0;  // the template NoTemplate names

  // "NoAssets" or "NoTemplate(7)".
  std::string debug() const {
    return kind == NoAssets ? std::string("NoAssets") : base::cat("NoTemplate(", missing, ")");
  }
  bool operator==(const PopulationError&) const = default;
};

// A site's owner: its hostility and fear bytes towards gang slots 0 to 3,
// slot k in byte k.
struct Owner {
  std::uint32_t hostility = 0;
  std::uint32_t fear = 0;
};

// Hostility bytes in the low word, fear bytes in the high word, slot k in
// byte k of each.
using Attributes = std::uint64_t;

// The bases of a new resident's attributes: the owner's (its hostility
// twice unless `fix`), else eight draws, hostility and fear of each slot
// in turn. A range of 0 gives the base; its draw is made all the same.
Attributes attribute_bases_with(core::rng::GameRng& rng, std::optional<Owner> owner, std::int32_t hostility_base,
                                std::int32_t hostility_range, std::int32_t fear_base, std::int32_t fear_range,
                                bool fix);
// The same without the fix, the word standing for both of the owner's.
Attributes attribute_bases(core::rng::GameRng& rng, std::optional<std::uint32_t> owner, std::int32_t hostility_base,
                           std::int32_t hostility_range, std::int32_t fear_base, std::int32_t fear_range);
// Hostility and fear within 8 of the bases: eight draws.
Attributes roll_attributes(core::rng::GameRng& rng, Attributes bases);

// A junction placed anew: its directions, its tile and the sub-tile
// offsets of its two members.
struct JunctionPlace {
  std::int32_t dx = 0, dy = 0;  // +1 or -1
  std::uint16_t x = 0, y = 0;
  std::uint8_t first_x = 0, first_y = 0, second_x = 0, second_y = 0;
  bool operator==(const JunctionPlace&) const = default;
};

// Eight draws over a map of width x height blocks; a width or height of 0
// gives tile 0 on that axis.
JunctionPlace place_junction_in(std::uint32_t width, std::uint32_t height, core::rng::GameRng& rng);
// On the standard 40 x 32 blocks.
JunctionPlace place_junction(core::rng::GameRng& rng);

// The informers to add this week with `informers` present; `gradual` spreads
// a shortfall over the weeks through the caller's two counters.
std::int32_t type24_week(std::int64_t informers, bool gradual, std::int32_t& pending, std::int32_t& step);
std::int32_t civilians_to_create(std::int64_t wanted, std::int64_t present);

}  // namespace sim::week::population_week
