#pragma once
// Dying in the street: the fall of a killed person.
#include <array>
#include <cstdint>
#include <optional>

namespace sim::core::rng {
struct GameRng;
}

namespace sim::people::hood_goals {

// A fall heading: each of dx, dy is -1, 0 or 1.
struct Heading {
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  bool operator==(const Heading&) const = default;
};

// Direction 0..7 to its heading.
inline constexpr std::array<Heading, 8> FALL_HEADINGS = {
    {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}}};

// The direction of a heading; (0, 0) gives 0.
std::uint8_t direction_of(Heading h);

// The heading a body falls in: the known heading (or a drawn one), turned
// by a drawn step of -1, 0 or +1 directions, then kept off the street's
// edge of the given kind when the edge is known.
Heading fall_direction(core::rng::GameRng& rng, std::optional<Heading> known, bool edge_known, std::uint8_t edge_kind);

}  // namespace sim::people::hood_goals
