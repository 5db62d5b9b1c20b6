#pragma once
// Map markers of damaged buildings, their sprite effects, and the scripts
// and frame counts they play.
#include <array>
#include <cstdint>
#include <vector>

#include "formats/locations.hpp"
#include "formats/save/misc_markers.hpp"

namespace sim::world::map_markers {

struct ScriptStep {
  std::vector<std::uint32_t> images;  // image numbers in the low 16 bits
  std::vector<std::uint16_t> dx;      // same length as images
  std::vector<std::uint16_t> dy;      // same length; 48 is subtracted when placed
  std::uint8_t flag = 0;              // non-zero: yes

  bool operator==(const ScriptStep&) const = default;
};

struct MarkerData {
  std::vector<std::vector<ScriptStep>> steps;  // per script
  std::vector<std::uint8_t> frames;            // per image group, its image count (at most 255)

  static MarkerData from_damage(const formats::locations::DamageDat& damage);

  bool operator==(const MarkerData&) const = default;
};

// An effect site of a marker (tile coordinates).
struct MarkerPart {
  std::uint16_t active = 0;  // 0 or 1
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const MarkerPart&) const = default;
};

struct MapMarker {
  MarkerPart part_a;
  MarkerPart part_b;
  std::int32_t script_a = -1;  // script of part_a; -1 none
  std::int32_t script_b = -1;
  std::int32_t step = 0;       // negative: the marker ends
  std::uint32_t word_1 = 0;
  std::uint32_t word_2 = 0;
  bool on_block = false;  // counted on its block
  std::int16_t x = 0;     // the hit tile
  std::int16_t y = 0;
  std::uint8_t variant = 0;
  bool operator==(const MapMarker&) const = default;
};

struct EffectPos {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const EffectPos&) const = default;
};

// A live sprite effect spawned by a marker.
struct Effect {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t serial = 0;
  EffectPos pos;
  std::uint16_t sprite = 0;
  std::uint8_t depth_a = 0;
  std::uint8_t depth_b = 0;
  std::uint8_t frame = 0;
  std::uint8_t frame_step = 0;
  std::array<std::uint8_t, 2> spare{};
  std::uint8_t mark = 0;
  std::uint8_t from_b = 0;
  std::uint8_t variant = 0;
  bool operator==(const Effect&) const = default;
};

// The world's running markers and live effects, in creation order.
struct Markers {
  std::vector<MapMarker> markers;
  std::vector<Effect> effects;
  std::uint32_t next_effect = 0;  // serial of the next effect; never reset

  // The markers and effects of a saved game, one for one; the counter is
  // the one stored with the last marker (0 without markers).
  static Markers from_saved(const std::vector<formats::save::misc::SavedMarker>& markers,
                            const std::vector<formats::save::misc::SavedEffect>& effects);
  // Replaces chunk 19's markers and effects with the saved forms, one for
  // one in order; its smoke puffs stay. Every saved marker stores the
  // counter of the moment; a negative coordinate is stored as its low byte.
  void to_saved(formats::save::misc::Chunk19& into) const;

  bool operator==(const Markers&) const = default;
};

}  // namespace sim::world::map_markers
