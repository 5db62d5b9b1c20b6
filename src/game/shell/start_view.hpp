#pragma once
// The initial view state that start-up reads from the command line: the
// flags and overlays of the loop's interface state, and the settings that
// the building windows, the person popups and the plan overlays take when
// they are made.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/shell/options.hpp"
#include "game/shell/overlay_bits.hpp"

namespace sim::world {
struct World;
}

namespace game::shell {

// Bits of the plan's overlay set (the interface state's view_flags).
namespace overlay {
using overlay_bits::OVERLAY_BITS;
inline constexpr std::uint32_t LAND = OVERLAY_BITS[1];
inline constexpr std::uint32_t TERRITORY = OVERLAY_BITS[2];
inline constexpr std::uint32_t SECURITY = OVERLAY_BITS[3];
inline constexpr std::uint32_t HOSTILITY = OVERLAY_BITS[4];
inline constexpr std::uint32_t CRIME = OVERLAY_BITS[5];
inline constexpr std::uint32_t LIEUTENANT = OVERLAY_BITS[6];
inline constexpr std::uint32_t CONTROLLED = OVERLAY_BITS[7];
inline constexpr std::uint32_t TYPES = OVERLAY_BITS[8];
inline constexpr std::uint32_t EVENTS = OVERLAY_BITS[9];
}  // namespace overlay

// "--overlay": the overlay set of a comma-separated list of names, each
// trimmed of white space; names it does not know and names given before
// are skipped. A name first clears the overlays that cannot be shown with
// it, so of land, security, hostility and crime, and of controlled and
// types, the last one named wins.
std::uint32_t overlay_set(std::string_view list);

struct StartView {
  bool building_buttons = false;  // "--building-buttons": building windows show their buttons
  bool popup_strip = true;        // cleared by "--no-popup-strip": person popups show their strip
  bool debug_info = false;        // "--debug-info"
  bool people = false;            // "--people"
  std::uint32_t overlays = 0;     // "--overlay"
  std::optional<std::int32_t> biz_type;  // "--biz-type": the overlays' business filter
  std::optional<std::uint8_t> biz_mode;  // "--biz-mode": the overlay mode
  bool demo_msg = false;                 // "--demo-msg"
  bool operator==(const StartView&) const = default;
};

// The first occurrence of an option with a value decides; a value that does
// not read as its number counts as absent.
StartView start_view(Args args);

// What the building windows, the person popups and the plan overlays take
// when they are made: the view state start-up stored last (the defaults
// before).
void store(const StartView& view);
StartView stored();

// "--demo-msg": when the player's gang slot names an object standing on
// the map, an under-attack and a fight message for it at its place, for
// the gang its gang-member part records (classes T1A to T1F), else for the
// player's gang.
void demo_messages(sim::world::World& world, std::uint32_t player);

}  // namespace game::shell
