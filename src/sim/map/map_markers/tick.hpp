#pragma once
// Map markers of damaged buildings: their creation, the pass of every tick
// that plays their scripts and effects, and the week's clearing.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sim/world/map_markers.hpp"

namespace sim::world {
struct World;
}

namespace sim::map::map_markers {

using world::map_markers::MapMarker;
using world::map_markers::MarkerData;
using world::map_markers::Markers;

// A tile whose block looks are to be refreshed.
struct RefreshAt {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const RefreshAt&) const = default;
};

// The block looks' refresh of block (x, y).
using Refresh = std::function<void(world::World&, std::int32_t, std::int32_t)>;

// A marker for a building tile hit at (x, y) whose main tile shows damage
// state `state`: states 2 and 3 play, others end on their first step.
void create(world::World& world, std::int16_t x, std::int16_t y, std::uint8_t state);

// One step of the marker; false when it ends. Effects go to markers.effects,
// refresh positions to `refresh`.
bool marker_tick_refresh(Markers& markers, const MarkerData& tables, MapMarker& marker,
                         std::vector<RefreshAt>& refresh);
bool marker_tick(Markers& markers, const MarkerData& tables, MapMarker& marker);

// The pass of every tick, with the block looks' refresh it calls.
void tick(world::World& world);
void tick_with(world::World& world, const Refresh& refresh);

// Removes every marker and effect; the number of markers removed.
std::size_t week_clear(world::World& world);

// The block a marker at (x, y) is counted on: none for a negative
// coordinate or a block off the map.
std::optional<std::uint32_t> marker_block(const world::World& world, std::int16_t x, std::int16_t y);
// Counting a marker on its block, or uncounting it, stamps the block.
void count_on_block(world::World& world, std::int16_t x, std::int16_t y);
// The block's map-marker count (8-bit): its running markers of damage
// states 2 and 3 (word_1 1), each counted once when made and uncounted
// once when it ends. Markers of other states are never counted, so their
// end takes nothing off.
std::uint8_t block_count(const world::World& world, std::uint32_t block);

}  // namespace sim::map::map_markers
