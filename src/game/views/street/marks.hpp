#pragma once
// The gang marks drawn with hoods, riders and two other kinds of people,
// and the small ping-pong animation of the player's own marks.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/views/street/drawable.hpp"
#include "game/views/street/opts.hpp"

namespace game::views::street {

struct StreetArt;

struct Marks {
  std::vector<std::uint16_t> sprites;  // in list order; drawn last to first
  std::optional<std::pair<ObjId, std::uint32_t>> state;
  bool operator==(const Marks&) const = default;
};

using MarkStates = std::unordered_map<ObjId, std::uint32_t>;

// One step of the mark animation: frames 1 to 6 up and down.
std::uint32_t next_mark(std::uint32_t s);
// The mark animation of a gang slot for a base animation (0, 6, 12 or 16).
std::size_t mark_animation(const StreetArt& art, const StreetOpts& o, std::uint32_t slot, std::uint32_t base);

Marks marks(const StreetArt& art, const Drawable& d, const MarkStates& states, const StreetOpts& o);

}  // namespace game::views::street
