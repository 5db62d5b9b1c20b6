/*
 * Turns damage data into playable marker scripts, and converts running markers and effects between
 * their saved and working forms. Loading and saving mirror each other field by field, so a field
 * added to one direction must be added to the other or it is lost in a saved game. Optional saved
 * tiles become a flag plus coordinates on loading and are rebuilt from that flag on saving. Both
 * directions keep the list order, and the effect counter travels inside the saved markers.
 */
#include "sim/world/map_markers.hpp"

#include <algorithm>

namespace sim::world::map_markers {

world::map_markers::MarkerData world::map_markers::MarkerData::from_damage(const formats::locations::DamageDat& damage) {
  world::map_markers::MarkerData m;
  m.steps.reserve(damage.sets.size());
  for (const auto& set : damage.sets) {
    std::vector<world::map_markers::ScriptStep> script;
    script.reserve(set.parts.size());
    // The braces fill ScriptStep by position, so this order must match the order in which its
    // fields are declared.
    for (const auto& p : set.parts) script.push_back({p.images, p.dx, p.dy, p.flag});
    m.steps.push_back(std::move(script));
  }
  m.frames.reserve(damage.groups.size());
  // The cap comes before the narrowing cast: a group of 256 images gives 255, where the bare cast
  // would wrap to 0.
  for (const auto& g : damage.groups)
    m.frames.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(g.size(), 255)));
  return m;
}

namespace {

namespace misc = formats::save::misc;

world::map_markers::MarkerPart part_of(const misc::MarkerTile& t) {
  if (!t.xy) return world::map_markers::MarkerPart{};
  return world::map_markers::MarkerPart{1, static_cast<std::int16_t>(t.xy->first), static_cast<std::int16_t>(t.xy->second)};
}

// Only negative values are masked: -1 is 0xFFFF as a word and is stored as 255, while 300 stays
// 300. Loading doesn't undo this, so that -1 comes back as 255.
std::uint16_t saved_coord(std::int16_t v) {
  return static_cast<std::uint16_t>(v < 0 ? static_cast<std::uint16_t>(v) & 0xFF : static_cast<std::uint16_t>(v));
}

// Without `present` the coordinates are dropped, so an inactive part loads again at (0, 0)
// whatever it held before.
misc::MarkerTile tile_of(bool present, std::int16_t x, std::int16_t y) {
  misc::MarkerTile t;
  if (present) t.xy.emplace(saved_coord(x), saved_coord(y));
  return t;
}

}  // namespace

// The saved markers and effects keep the working ones' names; an effect's
// depths are its entity's heading and back heading, its frame step the action.
world::map_markers::Markers world::map_markers::Markers::from_saved(const std::vector<misc::SavedMarker>& markers,
                            const std::vector<misc::SavedEffect>& effects) {
  world::map_markers::Markers m;
  m.markers.reserve(markers.size());
  for (const auto& s : markers) {
    world::map_markers::MapMarker k;
    // The casts keep the bit pattern, so a script of -1 (none) is saved as 0xFFFFFFFF and read
    // back as -1.
    k.script_a = static_cast<std::int32_t>(s.script_a);
    k.script_b = static_cast<std::int32_t>(s.script_b);
    k.step = static_cast<std::int32_t>(s.step);
    k.word_1 = s.word_1;
    k.word_2 = s.word_2;
    k.variant = s.variant;
    k.on_block = s.tile_a.xy.has_value();
    if (s.tile_a.xy) {
      k.x = static_cast<std::int16_t>(s.tile_a.xy->first);
      k.y = static_cast<std::int16_t>(s.tile_a.xy->second);
    }
    k.part_a = part_of(s.tile_b);
    k.part_b = part_of(s.tile_c);
    m.markers.push_back(k);
  }
  if (!markers.empty()) m.next_effect = markers.back().effect_counter;
  m.effects.reserve(effects.size());
  for (const auto& s : effects) {
    world::map_markers::Effect e;
    e.sprite = s.base.sprite;
    e.depth_a = s.base.heading;
    e.depth_b = s.base.back_heading;
    e.frame = s.base.frame;
    e.frame_step = s.base.action;
    e.mark = s.base.kind;
    e.pos = world::map_markers::EffectPos{s.base.pos.x, s.base.pos.y};
    // The saved position's sx and sy are kept here just as they are, so that saving can write them
    // back.
    e.spare = {s.base.pos.sx, s.base.pos.sy};
    e.dx = static_cast<std::int32_t>(s.dx);
    e.dy = static_cast<std::int32_t>(s.dy);
    e.serial = static_cast<std::int32_t>(s.serial);
    e.from_b = s.from_b;
    e.variant = s.variant;
    m.effects.push_back(e);
  }
  return m;
}

void world::map_markers::Markers::to_saved(misc::Chunk19& into) const {
  auto& out = into.map_markers;
  out.clear();
  out.reserve(markers.size());
  for (const auto& k : markers) {
    misc::SavedMarker s;
    s.script_a = static_cast<std::uint32_t>(k.script_a);
    s.script_b = static_cast<std::uint32_t>(k.script_b);
    s.effect_counter = next_effect;
    s.step = static_cast<std::uint32_t>(k.step);
    s.word_1 = k.word_1;
    s.word_2 = k.word_2;
    s.variant = k.variant;
    s.tile_a = tile_of(k.on_block, k.x, k.y);
    s.tile_b = tile_of(k.part_a.active != 0, k.part_a.x, k.part_a.y);
    s.tile_c = tile_of(k.part_b.active != 0, k.part_b.x, k.part_b.y);
    out.push_back(s);
  }
  auto& saved = into.effects;
  // Effects are replaced even when there are no markers, so none from an earlier save remain in
  // the chunk.
  saved.clear();
  saved.reserve(effects.size());
  for (const auto& e : effects) {
    misc::SavedEffect s;
    s.base.sprite = e.sprite;
    s.base.heading = e.depth_a;
    s.base.back_heading = e.depth_b;
    s.base.frame = e.frame;
    s.base.action = e.frame_step;
    s.base.kind = e.mark;
    s.base.pos = formats::save::objects::Pos{e.pos.x, e.pos.y, e.spare[0], e.spare[1]};
    s.dx = static_cast<std::uint32_t>(e.dx);
    s.dy = static_cast<std::uint32_t>(e.dy);
    s.serial = static_cast<std::uint32_t>(e.serial);
    s.from_b = e.from_b;
    s.variant = e.variant;
    saved.push_back(s);
  }
}

}  // namespace sim::world::map_markers
