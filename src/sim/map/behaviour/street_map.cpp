/*
 * Gives the behaviour rules a reduced view of map tiles and decides through it whether a building
 * has a door onto a walkable pavement street. building_enterable tests the tile, steps from a
 * block's (2, 2) tile to its main tile, and lets door_scan look at the neighbours. Both reach the
 * map through StreetMap, so another view can replace MapStreets.
 */
#include "sim/map/behaviour/street_map.hpp"

#include "formats/save/city.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"

namespace sim::map::behaviour {

std::optional<TileView> view_tile(const world::map::Map& m, std::int32_t x, std::int32_t y) {
  const world::map::Tile* t = m.tile(x, y);
  if (!t) return std::nullopt;
  const world::map::Tile* a = t;  // the virtual tile
  // An anchor that lies off the map is ignored and the tile serves as its own.
  if (t->anchor)
    if (const world::map::Tile* at = m.tile(t->anchor->first, t->anchor->second)) a = at;
  TileView v;
  // The mask clears bits 11 to 15 of the shifted value.
  v.bits = (a->bits38 >> 3) & 0x1FFF07FFu;
  v.main = t->main;
  v.building_type = t->building_type;
  v.kind = a->kind;
  v.low_bits = static_cast<std::uint8_t>(a->bits38 & 7);
  v.street_kind = t->street_kind;
  v.walkable = (t->flags28 & 1) != 0;
  return v;
}

std::pair<std::int32_t, std::int32_t> MapStreets::rule_tiles() const {
  auto [w, h] = map_->rule_size();
  return {world::tiles_across(w), world::tiles_across(h)};
}
bool MapStreets::street_kind_used(std::uint8_t street_kind) const { return map_->kind_has_pavement(street_kind); }
std::optional<TileView> MapStreets::tile(std::int32_t x, std::int32_t y) { return view_tile(*map_, x, y); }
std::optional<DoorSides> MapStreets::door_sides(std::uint16_t type) const {
  if (type >= map_->doors.size()) return std::nullopt;
  return map_->doors[type];
}

namespace {
// Bits 7 and 10 here are bits 10 and 13 of bits38, because the view is shifted down by three.
bool may_enter(const TileView& v) { return v.kind >= 1 && v.kind <= 10 && (v.bits & 0x480) == 0 && v.low_bits == 0; }
}  // namespace

bool door_scan(core::rng::GameRng& rng, StreetMap& view, const TileView& building, std::int32_t x, std::int32_t y) {
  // Drawn before the door lookup, so a type without a door entry still uses up one number.
  const std::uint32_t d = rng.next();
  const auto sides = view.door_sides(building.building_type);
  if (!sides) return false;
  static constexpr std::int32_t STEP[4][2] = {{-1, 0}, {0, 1}, {0, -1}, {1, 0}};
  // Starts at side d & 3 and goes round: 1 gives 1, 2, 3, 0. The order cannot change the answer,
  // only which tiles the view is asked for.
  const std::uint32_t order[4] = {d & 3, (d + 1) & 3, (d & 3) ^ 2, (d - 1) & 3};
  for (std::uint32_t s : order) {
    if ((*sides)[s] == 255) continue;
    auto n = view.tile(x + STEP[s][0], y + STEP[s][1]);
    if (n && n->kind == formats::save::city::tile_kind::STREET && n->walkable && view.street_kind_used(n->street_kind)) return true;
  }
  return false;
}

bool building_enterable(core::rng::GameRng& rng, StreetMap& view, std::int32_t x, std::int32_t y) {
  core::draw_probe::note([&] { return base::cat("B ", x, ",", y, " seed=", base::hex(rng.state)); });
  auto v = view.tile(x, y);
  if (!v || !may_enter(*v)) return false;
  if (world::in_block(x) == 2 && world::in_block(y) == 2) {
    // Only an ILLEGAL tile passes here; its main tile must then meet the same entry tests, and the
    // doors are looked for around that tile.
    if (v->kind != formats::save::city::tile_kind::ILLEGAL) return false;
    x = v->main.first;
    y = v->main.second;
    v = view.tile(x, y);
    if (!v || !may_enter(*v)) return false;
  }
  return door_scan(rng, view, *v, x, y);
}

std::vector<std::pair<std::int16_t, std::int16_t>> look_around_order() {
  std::vector<std::pair<std::int16_t, std::int16_t>> out;
  out.reserve(361);
  auto add = [&](std::int32_t dx, std::int32_t dy) {
    out.emplace_back(static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy));
  };
  add(0, 0);
  // Ring j adds 8 * j offsets: the two side columns with their corners, then the two rows without
  // them, so no offset comes twice.
  for (std::int32_t j = 1; j <= 9; ++j) {
    for (std::int32_t y = -j; y <= j; ++y) {
      add(-j, y);
      add(j, y);
    }
    for (std::int32_t x = -(j - 1); x <= j - 1; ++x) {
      add(x, -j);
      add(x, j);
    }
  }
  return out;
}

}  // namespace sim::map::behaviour
