/*
 * Turns the loaded damage data into marker scripts and frame counts, keeping the order of sets and
 * groups so that their indices stay valid.
 */
#include "sim/map_markers.hpp"

#include <algorithm>

namespace sim::map_markers {

MarkerData MarkerData::from_damage(const formats::locations::DamageDat& damage) {
  MarkerData m;
  m.steps.reserve(damage.sets.size());
  for (const auto& set : damage.sets) {
    std::vector<ScriptStep> script;
    script.reserve(set.parts.size());
    for (const auto& p : set.parts) script.push_back({p.images, p.dx, p.dy, p.flag});
    m.steps.push_back(std::move(script));
  }
  m.frames.reserve(damage.groups.size());
  // A group of 300 images is stored as 255; a bare cast would wrap to 44.
  for (const auto& g : damage.groups)
    m.frames.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(g.size(), 255)));
  return m;
}

}  // namespace sim::map_markers
