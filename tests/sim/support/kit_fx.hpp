#pragma once
// A small person kit and the assets it draws from.
#include <memory>

#include "sim/world/assets.hpp"
#include "sim/world/map.hpp"

namespace kit_fx {

namespace w = sim::world;

// Assets with `groups` look groups (group g's list A holds 2 g and 2 g + 1)
// and face lists for all face groups, every body of type 1.
inline w::assets::GameAssets assets(std::size_t groups) {
  w::assets::GameAssets a;
  for (std::uint16_t g = 0; g < groups; ++g)
    a.people_looks.push_back({{static_cast<std::uint16_t>(2 * g), static_cast<std::uint16_t>(2 * g + 1)}, {}});
  for (int g = 0; g < 14; ++g) a.face_lists.push_back({{1}, {1}});
  a.face_variants = std::vector<std::array<std::int32_t, 4>>(64, {1, 1, 1, 1});
  return a;
}

// A free face cell in every group and sex.
inline w::FaceSlot face_slot() {
  w::FaceSlot slot;
  slot.used = {formats::save::names_used::PairBitmap{4, 2, {0}}, formats::save::names_used::PairBitmap{4, 2, {0}}};
  return slot;
}

inline w::assets::PersonKit kit() {
  w::assets::PersonKit k;
  k.face_slots.assign(15, face_slot());
  k.map = std::make_shared<const w::map::Map>();  // no blocks: no places, no draws
  k.consts_a = {10, 20, 5, 30};
  k.consts_d = {10, 20, 5, 30};
  k.const_e = 100;
  k.next_id = 7;
  return k;
}

}  // namespace kit_fx
