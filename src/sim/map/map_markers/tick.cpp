/*
 * Runs the markers of damaged buildings from creation to removal. A marker walks through its
 * scripts one step per tick, and each step may spawn effects that then animate on their own, one
 * frame per tick. Markers and effects live in the world, and the tile occupancy keeps a parallel
 * list of effects that has to change in the same order. A block's count is not stored but derived
 * from the marker list, so adding or ending a marker only stamps its block.
 */
#include "sim/map/map_markers/tick.hpp"

#include <memory>

#include "base/scratch.hpp"
#include "sim/combat/damage_looks.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/sounds.hpp"
#include "sim/world/world.hpp"

namespace sim::map::map_markers {

namespace {

using world::map_markers::Effect;
using world::map_markers::EffectPos;
using world::map_markers::MarkerPart;

constexpr std::uint8_t SOUND_HIT = 39;  // or 40

std::int32_t width_tiles(const world::World& w) { return static_cast<std::int32_t>(world::tiles_across(w.game.city.width)); }
std::int32_t height_tiles(const world::World& w) { return static_cast<std::int32_t>(world::tiles_across(w.game.city.height)); }

// The block of (x, y) in unsigned 16-bit arithmetic; small maps cut the
// coordinates to their low byte first.
std::uint32_t block_of(const world::World& w, std::int16_t x, std::int16_t y) {
  std::uint32_t ux = static_cast<std::uint16_t>(x), uy = static_cast<std::uint16_t>(y);
  if (w.game.city.width <= 40 && w.game.city.height <= 32) {
    // A standard city is at most 200 by 160 tiles, so the low byte holds every valid coordinate;
    // an x of 260 would be taken as 4.
    ux &= 0xFF;
    uy &= 0xFF;
  }
  return world::block_of(uy) * w.game.city.width + world::block_of(ux);
}

void hit_sound(world::World& w, std::int16_t x, std::int16_t y) {
  // With sound off no number is drawn, so the switch also decides whether sounds::draw advances.
  if (w.sound_switch == 0) return;
  const auto sample = static_cast<std::uint8_t>(SOUND_HIT + (world::sounds::draw(w) & 1));
  world::sounds::queue_sample(w, std::int32_t{x} * 96, std::int32_t{y} * 96, sample, 0);
}

bool usable(const MarkerPart& part, std::int32_t script, const MarkerData& tables, std::int32_t step) {
  // A step equal to the script's length is past its end, which is how a marker finishes. Script -1
  // stands for no script and is refused before it can index the table.
  return part.active != 0 && script >= 0 && static_cast<std::size_t>(script) < tables.steps.size() &&
         static_cast<std::size_t>(step) < tables.steps[static_cast<std::size_t>(script)].size();
}

void play(Markers& markers, const world::map_markers::ScriptStep& step, const MapMarker& marker,
          const MarkerPart& part, bool from_b, std::vector<RefreshAt>& refresh) {
  // The refresh goes to the marker's own tile, while the effects below sit on the part's tile,
  // which may be a neighbour.
  if (step.flag != 0 && marker.on_block) refresh.push_back({marker.x, marker.y});
  for (std::size_t i = 0; i < step.images.size(); ++i) {
    Effect e;
    e.dx = i < step.dx.size() ? static_cast<std::int16_t>(step.dx[i]) : 0;
    // A missing offset counts as 0 before the 48 is taken off, so an image without a dy lands at
    // -48.
    e.dy = (i < step.dy.size() ? static_cast<std::int16_t>(step.dy[i]) : 0) - 48;
    e.serial = static_cast<std::int32_t>(markers.next_effect++);
    e.pos = EffectPos{part.x, part.y};
    e.sprite = static_cast<std::uint16_t>(step.images[i]);
    e.depth_a = from_b ? 44 : 52;
    e.depth_b = from_b ? 52 : 44;
    e.frame = 0;
    e.frame_step = 4;
    e.from_b = from_b ? 1 : 0;
    e.variant = marker.variant;
    markers.effects.push_back(e);
  }
}

}  // namespace

std::optional<std::uint32_t> marker_block(const world::World& w, std::int16_t x, std::int16_t y) {
  if (x < 0 || y < 0) return std::nullopt;
  const std::uint32_t b = block_of(w, x, y);
  if (b >= w.game.city.blocks.size()) return std::nullopt;
  return b;
}

void count_on_block(world::World& w, std::int16_t x, std::int16_t y) {
  // The returned block is not used: asking for mutable access is itself what stamps it.
  if (const auto b = marker_block(w, x, y)) w.game.city.blocks.get_mut(*b);
}

std::uint8_t block_count(const world::World& w, std::uint32_t block) {
  std::uint8_t n = 0;
  for (const auto& m : w.markers.markers)
    if (m.on_block && m.word_1 == 1 && marker_block(w, m.x, m.y) == block) ++n;
  return n;
}

void create(world::World& w, std::int16_t x, std::int16_t y, std::uint8_t state) {
  MapMarker m;
  if (state == 2 || state == 3) {
    hit_sound(w, x, y);
    count_on_block(w, x, y);
    m.word_1 = 1;
    if (state == 2) {
      m.part_a = MarkerPart{1, x, y};
      m.script_a = 0;
      m.script_b = -1;
      m.variant = 0;
    } else {
      const std::int32_t wt = width_tiles(w), ht = height_tiles(w);
      const std::int32_t xa = x - 1, xb = x + 1;
      // State 3 plays on the tiles left and right of the hit, and a side off the map is left
      // inactive. At x = 0 part a would be at -1 and stays off, while part b plays at 1.
      const bool a = x >= 1 && y >= 0 && xa < wt && y < ht;
      const bool b = y >= 0 && x >= -1 && xb < wt && y < ht;
      m.part_a = MarkerPart{static_cast<std::uint16_t>(a ? 1 : 0), static_cast<std::int16_t>(xa), y};
      m.part_b = MarkerPart{static_cast<std::uint16_t>(b ? 1 : 0), static_cast<std::int16_t>(xb), y};
      m.script_a = m.script_b = 1;
      m.variant = 1;
    }
  } else {
    // Without a script neither part is usable, so the marker ends on its first tick; word_1 at 0
    // keeps it out of block_count until then.
    m.script_a = m.script_b = -1;
    m.word_1 = 0;
    m.variant = 1;
  }
  m.step = 0;
  m.word_2 = 0;
  m.on_block = true;
  m.x = x;
  m.y = y;
  w.markers.markers.push_back(m);
}

bool marker_tick_refresh(Markers& markers, const MarkerData& tables, MapMarker& marker,
                         std::vector<RefreshAt>& refresh) {
  const std::int32_t s = marker.step;
  if (s < 0) return false;
  const bool a = usable(marker.part_a, marker.script_a, tables, s);
  const bool b = usable(marker.part_b, marker.script_b, tables, s);
  // The marker goes on while either part still has a step, so a shorter script on one side does
  // not cut off the other.
  if (!a && !b) return false;
  const auto step = static_cast<std::size_t>(s);
  if (a) play(markers, tables.steps[static_cast<std::size_t>(marker.script_a)][step], marker, marker.part_a, false, refresh);
  if (b) play(markers, tables.steps[static_cast<std::size_t>(marker.script_b)][step], marker, marker.part_b, true, refresh);
  ++marker.step;
  return true;
}

bool marker_tick(Markers& markers, const MarkerData& tables, MapMarker& marker) {
  std::vector<RefreshAt> refresh;
  return marker_tick_refresh(markers, tables, marker, refresh);
}

void tick(world::World& w) { tick_with(w, combat::damage_looks::refresh_block); }

void tick_with(world::World& w, const Refresh& refresh_block) {
  // Without assets the empty tables make every effect and every marker end in this pass.
  static const MarkerData NO_TABLES;
  const MarkerData& tables = w.assets && w.assets->marker_data ? *w.assets->marker_data : NO_TABLES;
  Markers markers = std::move(w.markers);
  // The world holds no markers until they are moved back below, so block_count would return 0 in
  // between. The serial counter is carried over so that numbering runs on.
  w.markers = Markers{};
  w.markers.next_effect = markers.next_effect;

  // Effects: one frame each; those past their last frame go.
  const std::size_t before = markers.effects.size();
  base::Scratch<base::Flags> kept;
  bool* const keep = kept->take(before);
  std::size_t out = 0;
  for (std::size_t i = 0; i < before; ++i) {
    Effect e = markers.effects[i];
    // The frame advances before the test. An effect of 3 frames starts at 0, reaches 1 and 2, and
    // goes in its third pass. Effects made later in this tick get their first advance on the next
    // one.
    ++e.frame;
    bool stays = true;
    if (e.sprite >= tables.frames.size()) {
      e.frame = 255;
      stays = false;
    } else if (e.frame >= tables.frames[e.sprite]) {
      e.frame = static_cast<std::uint8_t>(tables.frames[e.sprite] - 1);
      stays = false;
    }
    keep[i] = stays;
    if (stays) markers.effects[out++] = e;
  }
  markers.effects.resize(out);
  // One flag per old effect, in the old order, makes the occupancy drop the same entries. This has
  // to precede the add_effect calls, which append the new ones.
  w.tile_people.retain_effects(std::span<const bool>(keep, before));

  // Markers: one step each; the new effects are listed on the occupancy.
  std::vector<RefreshAt> refresh;
  std::vector<MapMarker> ended;
  std::size_t stays = 0;
  for (std::size_t i = 0; i < markers.markers.size(); ++i) {
    const std::size_t had = markers.effects.size();
    MapMarker m = markers.markers[i];
    const bool on = marker_tick_refresh(markers, tables, m, refresh);
    for (std::size_t e = had; e < markers.effects.size(); ++e) w.tile_people.add_effect();
    if (on)
      markers.markers[stays++] = m;
    else
      ended.push_back(m);
  }
  markers.markers.resize(stays);
  w.markers = std::move(markers);

  // The callbacks run once the markers are back in the world, so they see the state after this
  // tick.
  for (const auto& r : refresh)
    if (r.x >= 0 && r.y >= 0) refresh_block(w, world::block_of(r.x), world::block_of(r.y));
  for (const auto& m : ended)
    if (m.on_block) count_on_block(w, m.x, m.y);
}

std::size_t week_clear(world::World& w) {
  const std::size_t n = w.markers.markers.size();
  // Blocks are stamped before the clear because their positions come from the markers. The serial
  // counter is not reset.
  for (const auto& m : w.markers.markers)
    if (m.on_block) count_on_block(w, m.x, m.y);
  w.markers.markers.clear();
  w.markers.effects.clear();
  w.tile_people.effects.clear();
  return n;
}

}  // namespace sim::map::map_markers
