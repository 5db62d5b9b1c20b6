#include "sim/world/map_markers.hpp"

#include <algorithm>

namespace sim::world::map_markers {

world::map_markers::MarkerData world::map_markers::MarkerData::from_damage(const formats::locations::DamageDat& damage) {
  world::map_markers::MarkerData m;
  m.steps.reserve(damage.sets.size());
  for (const auto& set : damage.sets) {
    std::vector<world::map_markers::ScriptStep> script;
    script.reserve(set.parts.size());
    for (const auto& p : set.parts) script.push_back({p.images, p.dx, p.dy, p.flag});
    m.steps.push_back(std::move(script));
  }
  m.frames.reserve(damage.groups.size());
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

std::uint16_t saved_coord(std::int16_t v) {
  return static_cast<std::uint16_t>(v < 0 ? static_cast<std::uint16_t>(v) & 0xFF : static_cast<std::uint16_t>(v));
}

misc::MarkerTile tile_of(bool present, std::int16_t x, std::int16_t y) {
  misc::MarkerTile t;
  if (present) t.xy.emplace(saved_coord(x), saved_coord(y));
  return t;
}

}  // namespace

// A saved marker: f_00 script_a, f_04 script_b, f_08 the effect counter,
// f_0c step, f_10 and f_14 the two words, b_18 the variant; tile_a the hit
// tile (when counted on its block), tile_b and tile_c the two parts (when
// active). A saved effect: the entity's f_0c the sprite, f_0e and f_10 the
// depths, f_0f the frame, f_11 the frame step, kind the mark, pos the tile
// with the two spare bytes as its offsets; f_0d, f_11 and f_15 dx, dy and
// the serial; b_19 from_b and b_1a the variant.
world::map_markers::Markers world::map_markers::Markers::from_saved(const std::vector<misc::SavedMarker>& markers,
                            const std::vector<misc::SavedEffect>& effects) {
  world::map_markers::Markers m;
  m.markers.reserve(markers.size());
  for (const auto& s : markers) {
    world::map_markers::MapMarker k;
    k.script_a = static_cast<std::int32_t>(s.f_00);
    k.script_b = static_cast<std::int32_t>(s.f_04);
    k.step = static_cast<std::int32_t>(s.f_0c);
    k.word_1 = s.f_10;
    k.word_2 = s.f_14;
    k.variant = s.b_18;
    k.on_block = s.tile_a.xy.has_value();
    if (s.tile_a.xy) {
      k.x = static_cast<std::int16_t>(s.tile_a.xy->first);
      k.y = static_cast<std::int16_t>(s.tile_a.xy->second);
    }
    k.part_a = part_of(s.tile_b);
    k.part_b = part_of(s.tile_c);
    m.markers.push_back(k);
  }
  if (!markers.empty()) m.next_effect = markers.back().f_08;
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
    e.spare = {s.base.pos.f_4, s.base.pos.f_5};
    e.dx = static_cast<std::int32_t>(s.f_0d);
    e.dy = static_cast<std::int32_t>(s.f_11);
    e.serial = static_cast<std::int32_t>(s.f_15);
    e.from_b = s.b_19;
    e.variant = s.b_1a;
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
    s.f_00 = static_cast<std::uint32_t>(k.script_a);
    s.f_04 = static_cast<std::uint32_t>(k.script_b);
    s.f_08 = next_effect;
    s.f_0c = static_cast<std::uint32_t>(k.step);
    s.f_10 = k.word_1;
    s.f_14 = k.word_2;
    s.b_18 = k.variant;
    s.tile_a = tile_of(k.on_block, k.x, k.y);
    s.tile_b = tile_of(k.part_a.active != 0, k.part_a.x, k.part_a.y);
    s.tile_c = tile_of(k.part_b.active != 0, k.part_b.x, k.part_b.y);
    out.push_back(s);
  }
  auto& saved = into.effects;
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
    s.f_0d = static_cast<std::uint32_t>(e.dx);
    s.f_11 = static_cast<std::uint32_t>(e.dy);
    s.f_15 = static_cast<std::uint32_t>(e.serial);
    s.b_19 = e.from_b;
    s.b_1a = e.variant;
    saved.push_back(s);
  }
}

}  // namespace sim::world::map_markers
