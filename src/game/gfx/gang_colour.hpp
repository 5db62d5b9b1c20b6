#pragma once
// Gang colour slots: 0 to 3 are the played game's own colours; 4 to 7 reuse
// the art of slot 0 with strongly red pixels turned to the slot's hue (4 to
// 6) or to grey (7).
#include <array>
#include <cstdint>
#include <optional>

#include "game/gfx/frame.hpp"

namespace sim::world {
struct World;
}

namespace game::gfx::gang_colour {

using gfx::Colours;
using Inks = std::array<std::uint8_t, 4>;

// Palette indices of the base inks of slots 0 to 3.
inline constexpr Inks BASE_INKS = {188, 8, 227, 209};
// Target hues in degrees of slots 4, 5, 6.
inline constexpr std::array<std::uint16_t, 3> SLOT_HUES = {282, 18, 184};
// Inks of slots 4 to 7 when recolouring leaves the base ink unchanged.
inline constexpr std::array<std::uint32_t, 4> FALLBACK_INKS = {0x9040D0, 0xFF6A00, 0x00B8C8, 0xF0F0F0};

// The gang's colour slot: its colour byte masked to 0..3 in a world with four
// gang byte columns, else to 0..7.
std::uint8_t slot(const sim::world::World& world, std::uint8_t gang);
// The slot whose art is drawn.
constexpr std::uint8_t source(std::uint8_t slot) { return slot >= 4 && slot <= 7 ? 0 : slot; }
constexpr bool remapped(std::uint8_t slot) { return slot >= 4 && slot <= 7; }

// 0x00RRGGBB as drawn for the slot.
std::uint32_t recolour_rgb(std::uint32_t colour, std::uint8_t slot);

// A colour table as drawn for a slot: the given table itself for slots that
// are not recoloured, else a recoloured copy.
class Palette {
 public:
  explicit Palette(const Colours& given) : given_(&given) {}
  Palette(const Colours& given, const Colours& own) : given_(&given), own_(own) {}
  const Colours& get() const { return own_ ? *own_ : *given_; }

 private:
  const Colours* given_;
  std::optional<Colours> own_;
};
// Entries 1..255 recoloured for slots 4..7; entry 0 unchanged.
Palette palette(const Colours& table, std::uint8_t slot);

std::uint32_t ink_rgb(const Colours& table, const Inks& inks, std::uint8_t slot);
// The palette index of the slot's ink; none for slots above 7.
std::optional<std::uint8_t> ink_index(const Colours& table, const Inks& inks, std::uint8_t slot);
// The index 1..255 nearest to the colour by squared channel distance; the
// lowest wins ties.
std::uint8_t nearest_index(const Colours& table, std::uint32_t colour);

}  // namespace game::gfx::gang_colour
