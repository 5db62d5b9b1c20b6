#pragma once
// The new-city driver's templates: the synthetic base scene with the lot
// bed's economics and owner constants, and the people a build needs.
#include <optional>
#include <string_view>

#include "sim/city_gen/new_city/build_city.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/people/hoods_fx.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/world/world.hpp"
#include "synth/lot_bed.hpp"
#include "synth/saved_games.hpp"

namespace template_fx {

// The base scene with the lot bed's economics and owner constants, and its
// looks when `assets`; nothing when the scene does not load.
inline std::optional<sim::world::World> lot_bed_scene(bool assets) {
  auto save = synth::base_scene();
  if (!save) return std::nullopt;
  auto w = sim::lifecycle::from_save(std::move(*save), {});
  if (!w) return std::nullopt;
  if (assets) w->assets = synth::lot_bed::assets();
  w->tables.economics = synth::lot_bed::economics();
  const auto& a = synth::lot_bed::owner_args().settings;
  auto& c = w->tables.constants.items;
  c[37] = a[0];
  c[36] = a[1];
  c[11] = a[2];
  c[10] = a[3];
  c[63] = a[4];
  return std::move(*w);
}

// Every zero constant set to 10, people looks, face slots and a nickname
// count; with `hoods` a table of two hood types too.
inline void add_people(sim::world::World& t, bool hoods) {
  for (auto& v : t.tables.constants.items)
    if (v == 0) v = 10;
  const auto people = police_fx::assets();
  t.assets->people_looks = people.people_looks;
  t.assets->face_lists = people.face_lists;
  t.assets->people_anims = people.people_anims;
  t.assets->nickname_count = 9;
  for (auto& pair : t.names_used.slots.v) {
    pair[0] = kit_fx::face_slot().used[0];
    pair[1] = kit_fx::face_slot().used[1];
  }
  if (!hoods) return;
  auto& h = t.tables.character_generation;
  const auto two = hoods_fx::two_types(3, 5);
  h.types.insert(h.types.end(), two.types.begin(), two.types.end());
  h.total_weight = two.total_weight;
}

// The driver's step of that name; the list's length when there is none.
inline std::size_t step_index(std::string_view name) {
  const auto s = sim::city_gen::new_city::build::steps();
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i].name == name) return i;
  return s.size();
}

}  // namespace template_fx
