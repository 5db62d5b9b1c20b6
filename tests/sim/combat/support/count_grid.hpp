#pragma once
// A small map for the fight counts: tile kinds, the objects of each tile and
// the objects that see the observed point; every question is recorded.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "sim/combat/fight_counts.hpp"

namespace count_fx {

using sim::combat::fight_counts::Ent;

struct Grid : sim::combat::fight_counts::CountWorld {
  std::int32_t width = 0, height = 0;
  std::map<std::pair<std::int32_t, std::int32_t>, std::uint8_t> kinds;  // 0 when missing
  std::map<std::pair<std::int32_t, std::int32_t>, std::vector<Ent>> ents;
  std::set<std::uint32_t> seeing;  // slots that see the point
  std::vector<std::uint32_t> asked;  // slots whose sight was tested, in order
  std::size_t tiles_read = 0;

  Grid(std::int32_t w, std::int32_t h) : width(w), height(h) {}

  bool sees(const Ent& e) override {
    asked.push_back(e.slot);
    return seeing.count(e.slot) != 0;
  }
  std::span<const Ent> tile_ents(std::int32_t x, std::int32_t y) override {
    ++tiles_read;
    const auto it = ents.find({x, y});
    if (it == ents.end()) return {};
    return it->second;
  }
  std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) override {
    if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
    const auto it = kinds.find({x, y});
    return it == kinds.end() ? 0 : it->second;
  }

  Ent& put(std::int32_t x, std::int32_t y, Ent e) { return ents[{x, y}].emplace_back(e); }
};

inline Ent gangster(std::uint32_t slot, std::uint8_t type, std::uint32_t gang, bool has_gang = true,
                    std::uint32_t gang_slot = 0) {
  Ent e;
  e.slot = slot;
  e.type_code = type;
  e.hood_flags = gang;
  e.has_gang = has_gang;
  e.gang = gang_slot;
  return e;
}

inline Ent officer(std::uint32_t slot, std::uint8_t type, std::optional<std::uint32_t> boss = std::nullopt,
                   std::uint32_t law_bits = 0) {
  Ent e;
  e.slot = slot;
  e.type_code = type;
  e.has_boss = boss ? 1 : 0;
  e.boss = boss.value_or(0);
  e.law_bits = law_bits;
  return e;
}

}  // namespace count_fx
