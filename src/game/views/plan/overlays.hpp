#pragma once
// The nine plan overlays: their bits in the view's flag word and the rules
// that switch them; the colour planes of one drawing; the lieutenant areas
// and their painting; the gangs' territory edges and the event icons; the
// session's mode, business filter and selected lieutenant.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/overlay_bits.hpp"

namespace sim::world {
struct World;
}
namespace sim::map::plan_overlay {
struct BlockOverlay;
class LazyBlocks;
}
namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx

namespace game::views::plan {

struct View;

using shell::overlay_bits::is_on;
using shell::overlay_bits::overlay_bit;
using shell::overlay_bits::OVERLAY_BITS;
using shell::overlay_bits::OVERLAY_MASK;
using shell::overlay_bits::PlanSwitches;

// The order the overlays that are on are listed in, and the colour planes' order.
inline constexpr std::array<std::uint8_t, 9> LIST_ORDER = {2, 6, 7, 1, 3, 4, 8, 5, 9};
inline constexpr std::array<std::uint8_t, 6> CHAIN_ORDER = {7, 8, 1, 3, 4, 5};
// The colour classes' palette indices.
inline constexpr std::array<std::uint8_t, 8> CLASS_INKS = {124, 124, 8, 4, 7, 247, 3, 3};
// The territory edges' palette indices per gang colour slot 0 to 3.
inline constexpr std::array<std::uint8_t, 4> EDGE_INKS = {188, 8, 123, 209};
inline constexpr std::array<std::uint32_t, 4> EDGE_FALLBACK = {0x9040D0, 0xFF6A00, 0x00B8C8, 0xF0F0F0};

// Switches overlay n: 0 clears them all, one that is on goes off, one that
// is off goes on and off go those it excludes (1, 3, 4, 5 each other; 7
// and 8 each other). Other bits of the word are kept.
std::uint32_t toggle(std::uint32_t set, std::uint32_t n);
// The overlays that are on, in listing order.
std::vector<std::uint8_t> listed(std::uint32_t set);
// The display name: a tooltip or executable text of the installed game.
std::string overlay_name(std::uint32_t n);

// One optional palette index per city block.
using Plane = std::vector<std::optional<std::uint8_t>>;

// Blocks x0 to x1 of rows y0 to y1, inclusive.
struct BlockRect {
  std::int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  static BlockRect city(const sim::world::World& w);
  BlockRect clipped(const sim::world::World& w) const;
};

// The colour planes of one drawing.
struct Chain {
  std::vector<std::pair<std::uint8_t, Plane>> planes;  // in chain order
  std::optional<Plane> lieutenant;                      // overlay 6
  // The block records the planes read, when an overlay reads them (3, 4,
  // 5, 7, 8) or the territory edges (2) are on.
  std::shared_ptr<sim::map::plan_overlay::LazyBlocks> records;
  static Chain make(const sim::world::World& w, std::uint32_t set, const std::array<std::uint8_t, 8>& inks,
                    const PlanSwitches& switches);
  // With `only`, the planes hold its blocks alone (the lieutenant's area all).
  static Chain make_in(const sim::world::World& w, std::uint32_t set, const std::array<std::uint8_t, 8>& inks,
                       const PlanSwitches& switches, const std::optional<BlockRect>& only);
  bool has(std::uint8_t overlay) const;
  // The first plane's colour for the block (of one overlay only, when given).
  std::optional<std::uint8_t> rest(std::size_t block, std::optional<std::uint8_t> only = std::nullopt) const;
};

// A block record's colour under overlay 3, 4, 5, 7 or 8.
std::optional<std::uint8_t> block_colour(std::uint8_t overlay, const sim::map::plan_overlay::BlockOverlay& r,
                                         const std::array<std::uint8_t, 8>& inks, std::int32_t filter,
                                         std::int32_t mode);

// Per gang index: its territory edge byte of every block.
std::vector<std::vector<std::uint8_t>> edge_planes(const sim::world::World& w);
// The same from the records, for the blocks of `only` (0 elsewhere).
std::vector<std::vector<std::uint8_t>> edge_planes(const sim::world::World& w,
                                                   sim::map::plan_overlay::LazyBlocks& records,
                                                   const BlockRect& only);
struct EdgeRect {
  std::int32_t x, y, w, h;
  bool operator==(const EdgeRect&) const = default;
};
// The edge rectangles of a 32-pixel cell whose bits are in the mask, in bit order.
std::vector<EdgeRect> edge_rects(std::uint8_t mask);
// The colour of gang index j's edges.
std::uint32_t plane_rgb(const sim::world::World& w, std::uint32_t j, const std::array<std::uint8_t, 4>& inks,
                        const std::array<std::uint32_t, 256>& table);
// The blink phase 0 to 7, a step every half second since the first call.
std::uint32_t phase();
// Which edge plane colours a piece at a phase: the first of the planes
// tried from (phase + k) mod n that holds the bit; none when none does.
std::optional<std::size_t> edge_owner(const std::vector<std::vector<std::uint8_t>>& planes, std::size_t block,
                                      std::uint8_t bit, std::uint32_t phase);
// The event icon 4 to 7 of a block, from its tiles' flags.
std::optional<std::uint8_t> events(const sim::world::World& w, std::size_t block);

// The player's living lieutenants (class T1F) in list order.
std::vector<std::uint32_t> lieutenants(const sim::world::World& w, std::uint32_t gang);
// The lieutenant the switches select, taken modulo the list.
std::optional<std::uint32_t> selected_lieutenant(const sim::world::World& w, const PlanSwitches& switches);
// A lieutenant's area cell; cells outside the grid are clear.
bool area_cell(const sim::world::World& w, std::uint32_t lieutenant, std::int64_t x, std::int64_t y);
// Flips the eligible cells of the block rectangle in the lieutenant's area
// and gives how many were flipped.
std::uint32_t paint_area(sim::world::World& w, std::uint32_t lieutenant, std::int32_t x0, std::int32_t y0,
                         std::int32_t x1, std::int32_t y1);

// The switches: the mode is kept to 0 to 2, the lieutenant steps round the
// player's list.
std::int32_t mode(const PlanSwitches& s);
void set_mode(PlanSwitches& s, std::uint8_t m);
void set_filter(PlanSwitches& s, std::int32_t f);
void set_lieutenant(PlanSwitches& s, std::uint32_t i);
void step_lieutenant(PlanSwitches& s, const sim::world::World& w, std::int32_t d);

// After the blocks: the territory edges, the event icons and the key.
void draw_overlays(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const View& v, std::uint32_t set);
// The same with the block records of the drawing's chain.
void draw_overlays(gfx::Frame& f, const gfx::Art& art, const sim::world::World& w, const View& v, std::uint32_t set,
                   const Chain* chain);

}  // namespace game::views::plan
