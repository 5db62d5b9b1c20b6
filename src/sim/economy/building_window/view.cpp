/*
 * Collects what the building window shows for a clicked tile and one viewing gang. The position
 * becomes a clicked cell and an anchor cell; flags and owner come from the anchor, while the tile
 * kind and the works bit come from the clicked tile. These facts decide whether the viewer
 * controls the building, which in turn decides the button bytes and the guard figure shown. The
 * price is taken near the end and can stamp the block, so a view is not a pure read.
 */
#include "sim/economy/building_window/view.hpp"

#include <algorithm>

#include "formats/save/city.hpp"
#include "sim/economy/building_window/value.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/plan_overlay.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/gang_slot_of.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::building_window {

namespace city = formats::save::city;
using world::object::ObjId;

const city::Kind2* illegal_record(const city::TileBody& body) {
  if (const auto* k = std::get_if<city::body::Kind2>(&body)) return &k->k2;
  if (const auto* k = std::get_if<city::body::Kind4>(&body)) return &k->k2;
  return nullptr;
}

bool edition_switch(const world::World& w) { return !world::player_pointer::displaced(w); }

std::uint8_t guard_level(bool guarded, std::uint8_t g1, std::uint8_t g2) {
  static constexpr std::uint8_t LEVELS[16] = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};
  if (!guarded) return 0;
  // Sums of 0..127 fall into sixteen steps of 8: bytes 40 and 30 give 70, 70 / 8 = 8 and so level
  // 6. Larger sums would index past the table and get 10. A guarded building with both bytes 0
  // still gets 1.
  const unsigned sum = unsigned{g1} + g2;
  return sum > 127 ? 10 : LEVELS[sum / 8];
}

std::uint8_t window_mode(std::uint8_t kind) {
  switch (kind) {
    case 8: return 1;
    case 10: return 0;
    case 12: return 2;
    default: return 255;
  }
}

std::array<std::uint8_t, 4> buttons(const ButtonState& s) {
  const bool checked = s.kind != city::tile_kind::GROUP && s.kind != city::tile_kind::BUILDING_ONLY && s.kind != 12;
  if (!s.has_building || !checked || !s.viewer_controls) return {2, 0, 0, 0};
  // 0x200 is the for-sale bit and 0x80 the shut-down bit; either one clears the first two buttons
  // and sets the third to 2.
  const bool shut_or_sale = (s.bits_38_b & 0x280u) != 0;
  const std::uint8_t a = !shut_or_sale && !s.door ? 1 : 0;
  // The word packs bits_38_a from bit 16 and the works bit at 24: 0x01020000 gives works = 2, so
  // the third button is 2 and the fourth 1.
  const std::uint32_t works = (s.word >> 16) & 0xFFu;
  std::array<std::uint8_t, 4> b{};
  b[0] = s.empty || s.headquarters ? 0 : a;
  b[1] = s.kind == city::tile_kind::ILLEGAL ? 0 : a;
  b[2] = shut_or_sale || works != 0 || s.empty || s.headquarters ? 2 : static_cast<std::uint8_t>((s.bits_38_b >> 8) & 1u);
  b[3] = works == 0 ? 2 : static_cast<std::uint8_t>((s.word >> 24) & 1u);
  return b;
}

std::optional<BuildingView> view(world::World& w, std::int32_t x, std::int32_t y, std::uint32_t viewer) {
  const auto at = tile_index(w, x, y);
  if (!at) return std::nullopt;
  BuildingView v;
  v.block = at->first;
  v.cell = v.anchor_cell = at->second;
  const auto& blk = w.game.city.blocks[v.block];
  const city::Tile& clicked = blk.tiles[v.cell];
  if ((clicked.kind == city::tile_kind::LEGAL || clicked.kind == city::tile_kind::HOUSES) && clicked.a >= 0 && clicked.a <= 4 && clicked.b >= 0 &&
      clicked.b <= 4 && static_cast<std::size_t>(clicked.a + 5 * clicked.b) < blk.tiles.size())
    v.anchor_cell = static_cast<std::uint32_t>(clicked.a + 5 * clicked.b);
  const city::Tile& anchor = blk.tiles[v.anchor_cell];
  const std::uint32_t width = w.game.city.width;
  v.x = static_cast<std::int16_t>(x);
  v.y = static_cast<std::int16_t>(y);
  v.anchor_x = static_cast<std::int32_t>(5 * (v.block % width) + v.anchor_cell % 5);
  v.anchor_y = static_cast<std::int32_t>(5 * (v.block / width) + v.anchor_cell / 5);
  v.kind = clicked.kind;
  v.mode = window_mode(clicked.kind);

  std::uint32_t ctl_block = v.block, ctl_cell = v.anchor_cell;
  // For these kinds control is looked up on the tile that controller_tile names, but the owner is
  // still read from the anchor's own link.
  if (anchor.kind == city::tile_kind::STORE || anchor.kind == city::tile_kind::FAMILY || anchor.kind == city::tile_kind::GROUP) {
    const auto map = w.place_map_shared();
    const auto t = map::plan_overlay::controller_tile(w, *map, v.block, v.anchor_cell);
    ctl_block = t.block;
    ctl_cell = t.tile;
  }
  if (const auto* link = w.tile_links.find(ctl_block, ctl_cell)) v.controller_link = link->controller;
  if (const auto* link = w.tile_links.find(v.block, v.anchor_cell)) v.owner_link = link->owner;
  if (const auto owner = v.owner_link.to())
    if ((v.owner_slot = world::gang_slot_of(w, *owner))) v.owned_by_gang = true;

  const city::Building* b = buildings::building_of(anchor.body);
  const bool checked = clicked.kind != city::tile_kind::GROUP && clicked.kind != city::tile_kind::BUILDING_ONLY && clicked.kind != 12;
  if (b) {
    v.controller = week::tile_controller(w, ctl_block, ctl_cell);
    v.controller_slot = v.controller->slot;
    v.guarded = v.controller->kind == 1;
    v.word = b->bits_38_b | (std::uint32_t{b->bits_38_a} & 7u) << 16;
  }
  // The works bit is kept per tile, so it is read from the clicked tile and not from the anchor.
  if (const auto* cb = buildings::building_of(clicked.body); cb && (cb->bits_40_lo & 0x40)) v.word |= 1u << 24;
  if (v.guarded && checked) v.guard = guard_level(true, v.controller->skill_a, v.controller->skill_b);

  if (viewer < w.gang_slots.size()) {
    const auto key = map::tile_controller::list_pos(w, v.block, v.anchor_cell);
    const auto& t = w.gang_slots[viewer].tiles;
    for (const auto* list : {&t.tiles_1dc, &t.tiles_1fc, &t.tiles_21c, &t.tiles_23c, &t.tiles_25c})
      if (std::find(list->begin(), list->end(), key) != list->end()) v.listed = true;
  }
  // Cell 12 is the centre of the 5 by 5 block (column 2, row 2). Its record holds a map position,
  // compared here with the anchor's.
  if (blk.tiles.size() > 12)
    if (const auto* k2 = illegal_record(blk.tiles[12].body))
      v.door = static_cast<std::int16_t>(k2->rec_56.a) == v.anchor_x && static_cast<std::int16_t>(k2->rec_56.b) == v.anchor_y;

  const bool edition = edition_switch(w);
  const std::optional<ObjId> viewer_gang =
      viewer < w.gang_slots.size() ? std::optional<ObjId>(w.gang_slots[viewer].gang) : std::nullopt;
  v.viewer_controls = clicked.kind >= 1 && clicked.kind <= 10 && v.controller && v.controller->kind != 0 &&
                      v.controller_slot == viewer && edition;
  // The gang's stored position is compared with the clicked tile, not with the anchor.
  if (const auto* k2 = std::get_if<city::body::Kind2>(&anchor.body); k2 && k2->k2.business == 10 && viewer_gang)
    if (const auto* g = w.obj(*viewer_gang).data.get<world::object::Class::Gang>())
      v.headquarters = g->pos_2d0.x == v.x && g->pos_2d0.y == v.y;
  if (b) {
    const auto owner = v.owner_link.to();
    // 1 covers an unowned building and, with the edition switch on, one the viewer owns. Under the
    // same switch a headquarters with another owner gets 1 too.
    if (!owner || (viewer_gang && *owner == *viewer_gang && edition)) v.owner_relation = 1;
    else if (v.headquarters) v.owner_relation = edition ? 1 : 0;
  }
  if (b) {
    ButtonState s;
    s.has_building = true;
    s.viewer_controls = v.viewer_controls;
    s.kind = clicked.kind;
    s.word = v.word;
    s.bits_38_b = b->bits_38_b;
    s.empty = b->bits_28 & 0x10;
    s.headquarters = v.headquarters;
    s.door = v.door;
    v.buttons = buttons(s);
    // The clicked cell is enough, since value makes the step to the anchor itself.
    v.value = value(w, v.block, v.cell);
  }
  v.shown_guard = v.viewer_controls ? v.guard : 0;
  return v;
}

}  // namespace sim::economy::building_window
