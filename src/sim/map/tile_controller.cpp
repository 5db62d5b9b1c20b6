/*
 * Changes who controls and who owns a city tile, and keeps the records derived from that in step:
 * the tile link, the building's known bits, the presence counters, the gang's area grid and its
 * tile lists. set_controller_on writes the new link, undoes the old holder's traces and then
 * applies the new holder by class, calling set_owner where ownership changes too. Links, bits and
 * list entries belong to the given tile, while counters and area cells belong to the block of the
 * tile's anchor. The functions that end a gang go through the same two operations, so their
 * bookkeeping matches.
 */
#include "sim/map/tile_controller.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/combat/building_attack/controller_slot.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/map/gang_bits/tiles.hpp"
#include "sim/map/person_place.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/economy/tile_sale.hpp"
#include "sim/world/world.hpp"

namespace sim::map::tile_controller {

namespace city = formats::save::city;
namespace p = formats::save::objects::person;
using world::World;
using world::object::Class;

namespace {

// A width of 0 counts as 1, because list_pos divides by it.
std::uint32_t width_of(const World& w) { return w.game.city.width == 0 ? 1 : w.game.city.width; }

bool small_city(const World& w) {
  return w.game.city.width <= city::STANDARD_WIDTH && w.game.city.height <= city::STANDARD_HEIGHT;
}

// The low five bits hold the tile and the rest the block: block 3, tile 7 gives 103. The wide_bits
// maps are keyed this way, so an erase must use the same packing.
std::uint32_t tile_key(std::uint32_t block, std::uint32_t tile) { return block << 5 | tile; }

city::Block* stamp(World& w, std::uint32_t block) { return w.game.city.blocks.get_mut(block); }
// Stamps the block for a change of the tile alone (its links and bits).
void stamp_tile(World& w, std::uint32_t block, std::uint32_t tile) { (void)w.game.city.blocks.tile_mut(block, tile); }

city::Building* building_mut(World& w, std::uint32_t block, std::uint32_t tile) {
  return economy::buildings::building_of(tile_mut(w, block, tile).body);
}

// Only slots 0 to 3 have a bit here; callers pair this with gang_bits::tile_forget, which is
// called whatever the slot.
void clear_known_bit(World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t g) {
  if (auto* b = building_mut(w, block, tile); b && g < 4) b->bits_28 &= static_cast<std::uint8_t>(~(1u << g));
}

// The anchor tile of the building: the tile base's stored position.
struct Anchor {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t block(const World& w) const { return width_of(w) * world::block_of(y) + world::block_of(x); }
};

Anchor anchor_of(const city::Tile& t) { return {t.base.own_x, t.base.own_y}; }

// Must agree with counter_of: it answers true exactly where that returns a pointer, and both
// callers dereference the result on the strength of this test.
bool has_counter(const World& w, std::uint32_t g) {
  const std::size_t slots = w.gang_slots.size();
  if (slots > 4 && g < slots) return g <= 7;
  return g <= 5;
}

// With more than four slots, a gang within them counts in the presence array, up to index 7.
// Otherwise gangs 4 and 5 have bytes of their own: gang 4 uses presence[4] in a game of six slots
// but b_6e in a game of four.
std::uint8_t* counter_of(World& w, city::Block& b, std::uint32_t g) {
  const std::size_t slots = w.gang_slots.size();
  if (slots > 4 && g < slots) return g <= 7 ? &b.presence[g] : nullptr;
  if (g < 4) return &b.presence[g];
  if (g == 4) return &b.b_6e;
  if (g == 5) return &b.b_6f;
  return nullptr;
}

// Lowers g's presence counter in the anchor's block; true when the gang's
// area cell is to be cleared (the counter reached 0, or the block lies
// outside the list).
bool lower_presence(World& w, Anchor a, std::uint32_t g) {
  // A gang without a counter also keeps its area cell, since false tells lower_and_clear to leave
  // it.
  if (!has_counter(w, g)) return false;
  city::Block* b = stamp(w, a.block(w));
  if (!b) return true;
  std::uint8_t* c = counter_of(w, *b, g);
  *c = static_cast<std::uint8_t>(*c - 1);
  return *c == 0;
}

void raise_presence(World& w, Anchor a, std::uint32_t g) {
  city::Block* b = stamp(w, a.block(w));
  if (!b || !has_counter(w, g)) return;
  std::uint8_t* c = counter_of(w, *b, g);
  *c = static_cast<std::uint8_t>(*c + 1);
}

// The object must be a gang, as the data pointer is used without a test.
formats::save::objects::BitGrid& area_of(World& w, ObjId gang) {
  return w.obj_mut(gang).data.get<Class::Gang>()->grid_b;
}

// One area cell stands for a whole block, so it may go only with the gang's last hold there: a
// counter going from 2 to 1 keeps the cell, from 1 to 0 clears it.
void lower_and_clear(World& w, Anchor a, std::uint32_t g, std::optional<ObjId> gang) {
  if (lower_presence(w, a, g) && gang) world::gclear(area_of(w, *gang), world::block_of(a.x), world::block_of(a.y));
}

void set_building_flag(World& w, ObjId person, bool on) {
  if (auto* squad = w.obj_mut(person).data.part<p::Type1C>())
    squad->squad_flags = static_cast<std::uint8_t>(on ? squad->squad_flags | 1 : squad->squad_flags & ~1);
}

// Keeping entries unique is what lets list_remove stop after erasing one match.
void add_unique(std::vector<ListPos>& list, ListPos pos) {
  if (std::find(list.begin(), list.end(), pos) == list.end()) list.push_back(pos);
}

void remove_controlled(World& w, ObjId gang, std::uint8_t kind, ListPos pos) {
  if (auto* t = gang_tiles(w, gang))
    if (auto* list = controlled_list(*t, kind)) list_remove(*list, pos);
}

// Undoes the released state that set_controller_on leaves behind (bit 0x10 and a pause of 4). A
// tile of kind 1 keeps the bit and loses just the pause.
void final_state(World& w, std::uint32_t block, std::uint32_t tile, std::uint8_t kind) {
  if (auto* b = building_mut(w, block, tile)) {
    if (kind != 1) b->bits_28 &= static_cast<std::uint8_t>(~0x10u);
    b->pause = 0;
  }
}

// A negative coordinate keeps its low byte, so -56 becomes 200; a value of 0 or more passes
// unchanged.
std::uint16_t low_byte_if_negative(std::int16_t v) {
  return v < 0 ? static_cast<std::uint16_t>(v & 0xFF) : static_cast<std::uint16_t>(v);
}

// A squad or lieutenant leaves the tile for its gang's headquarters.
void send_home(World& w, const world::map::Map* map, ObjId person, ObjId gang) {
  const auto& hq = w.obj(gang).data.get<Class::Gang>()->pos_2d0;
  // Without a map the place is written straight into the actor, with the home spot cut to its low
  // byte in a small city. With a map the move goes through person_place instead.
  if (!map) {
    const bool small = small_city(w);
    const auto cut = [&](std::int16_t v) {
      return small ? static_cast<std::uint16_t>(v & 0xFF) : static_cast<std::uint16_t>(v);
    };
    set_actor_place(w, person, hq.x, hq.y, cut(hq.x), cut(hq.y));
    return;
  }
  if (auto* a = w.obj_mut(person).data.actor()) {
    a->spot_x = low_byte_if_negative(hq.x);
    a->spot_y = low_byte_if_negative(hq.y);
  }
  // x takes bits 0 to 15, y bits 16 to 31, sx starts at bit 32 and sy at bit 40. The casts to 16
  // bits come first so that a negative coordinate can't spread its sign into the higher fields.
  const std::uint64_t packed = std::uint64_t{static_cast<std::uint16_t>(hq.x)} |
                               std::uint64_t{static_cast<std::uint16_t>(hq.y)} << 16 |
                               std::uint64_t{hq.sx} << 32 | std::uint64_t{hq.sy} << 40;
  person_place::person_set_pos(w, *map, person, packed);
}

// Undoes the old controller's hold on the tile.
void undo_controller(World& w, const world::map::Map* map, std::uint32_t block, std::uint32_t tile, ObjId old,
                     std::uint8_t kind, Anchor a, ListPos pos) {
  const Class cls = w.obj(old).cls;
  // These holders are retired and leave no counter, area cell or list entry to undo here.
  if (cls == Class::Actor || cls == Class::CityPerson) {
    gangs::actions::retire(w, old);
    return;
  }
  if (cls == Class::Gangster || cls == Class::Lieutenant) {
    const std::uint32_t g = person_slot_index(w, old);
    stamp_tile(w, block, tile);
    clear_known_bit(w, block, tile, g);
    gang_bits::tile_forget(w, block, tile, g);
    const auto gang = gang_of(w, old);
    lower_and_clear(w, a, g, gang);
    set_building_flag(w, old, false);
    // Without a gang up the owner chain the bits, counter and flag are already dealt with, but
    // there is no headquarters to go to and no list to edit.
    if (!gang) return;
    send_home(w, map, old, *gang);
    remove_controlled(w, *gang, kind, pos);
    return;
  }
  if (cls == Class::Gang) {
    const std::uint32_t g = gang_slot_index(w, old);
    stamp_tile(w, block, tile);
    clear_known_bit(w, block, tile, g);
    gang_bits::tile_forget(w, block, tile, g);
    lower_and_clear(w, a, g, old);
    remove_controlled(w, old, kind, pos);
  }
}

void mark_known(World& w, std::uint32_t block, std::uint32_t tile, std::uint32_t g) {
  // A tile without a building body gets no mark at all, not even through gang_bits.
  auto* b = building_mut(w, block, tile);
  if (!b) return;
  if (g < 4) b->bits_28 |= static_cast<std::uint8_t>(1u << g);
  gang_bits::tile_mark(w, block, tile, g);
}

// A squad, gang or lieutenant takes the tile.
void take_for_gang(World& w, std::uint32_t block, std::uint32_t tile, ObjId who, std::uint8_t kind, Anchor a,
                   ListPos pos) {
  const Class cls = w.obj(who).cls;
  // A gang carries its slot itself, while a person's comes from its flags and its gang from the
  // owner chain, which may hold none.
  const std::uint32_t g = cls == Class::Gang ? gang_slot_index(w, who) : person_slot_index(w, who);
  const std::optional<ObjId> gang = cls == Class::Gang ? std::optional<ObjId>(who) : gang_of(w, who);
  stamp_tile(w, block, tile);
  mark_known(w, block, tile, g);
  const std::uint32_t bx = world::block_of(a.x), by = world::block_of(a.y);
  // Two tiles in from the block's start on both axes is its middle, tile 2 * 5 + 2 = 12. If that
  // tile has a kind from 1 to 10, the gang comes to know the tile it stands for as well.
  const std::int64_t cx = world::block_start(std::int64_t{bx}) + 2, cy = world::block_start(std::int64_t{by}) + 2;
  const std::uint32_t centre_block = width_of(w) * by + bx;
  // tile_at is fatal for a block outside the list, so both tests must come before it.
  if (w.on_map(cx, cy) && w.game.city.blocks.get(centre_block)) {
    const std::uint8_t ck = tile_at(w, centre_block, 12).base.own_kind;
    if (ck >= 1 && ck <= 10) {
      const auto [vb, vt] = economy::tile_sale::virtual_tile(w, centre_block, 12);
      stamp_tile(w, vb, vt);
      mark_known(w, vb, vt, g);
    }
  }
  // Control and ownership each raise the counter, so a gang with both counts twice, and
  // undo_controller and set_owner each take one back. Raising first also keeps the count above 0
  // while set_owner swaps the owner.
  raise_presence(w, a, g);
  if (gang) world::gset(area_of(w, *gang), bx, by);
  const auto owner = owner_of(w, block, tile);
  // When the same gang already owns a tile of kind 1 to 10, set_owner is skipped and the owner's
  // share of the counter stays as it is. Otherwise set_owner wipes the known bits marked above and
  // marks the new owner again.
  const bool keep = kind >= 1 && kind <= 10 && owner && gangs::actions::gang_index(w, *owner) == g;
  if (!keep) set_owner(w, block, tile, gang.has_value(), gang.value_or(0));
  if (cls != Class::Gang) {
    if (cls == Class::Gangster || cls == Class::Lieutenant) set_building_flag(w, who, true);
    set_actor_place(w, who, static_cast<std::int16_t>(a.x), static_cast<std::int16_t>(a.y),
                    static_cast<std::uint16_t>(a.x), static_cast<std::uint16_t>(a.y));
  }
  final_state(w, block, tile, kind);
  if (gang)
    if (auto* t = gang_tiles(w, *gang))
      if (auto* list = controlled_list(*t, kind)) add_unique(*list, pos);
}

// Callers ask this before place_of and tile_at: the first casts to unsigned without a test, and
// the second is fatal for a block that doesn't exist.
bool on_city(const World& w, std::int64_t x, std::int64_t y) {
  if (!w.on_map(x, y)) return false;
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(world::block_of(y)) * w.game.city.width +
                                         static_cast<std::size_t>(world::block_of(x)));
  return b != nullptr;
}

std::pair<std::uint32_t, std::uint32_t> place_of(const World& w, std::int64_t x, std::int64_t y) {
  return {static_cast<std::uint32_t>(world::block_index(x, y, w.game.city.width)), static_cast<std::uint32_t>(world::tile_in_block(x, y))};
}

}  // namespace

// The first gang up the person's owner chain.
std::optional<ObjId> gang_of(const World& w, ObjId person) {
  std::optional<world::object::Owner> at = w.obj(person).owner;
  // The step bound ends the search if the owner links form a loop, since a chain longer than the
  // object count must repeat itself. The person itself is not examined, just its owners.
  for (std::size_t steps = 0; at && steps <= w.objects.size(); ++steps) {
    const auto& o = w.obj(at->id);
    if (o.cls == Class::Gang) return at->id;
    at = o.owner;
  }
  return std::nullopt;
}

// ---- shared helpers ----

const city::Tile& tile_at(const World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* b = w.game.city.blocks.get(block);
  if (!b || tile >= city::TILES_PER_BLOCK)
    base::fatal(base::cat("tile (", block, ", ", tile, ") out of range (", w.game.city.blocks.size(), " blocks)"));
  return b->tiles[tile];
}

city::Tile& tile_mut(World& w, std::uint32_t block, std::uint32_t tile) {
  // Called for its range check alone, so that the dereference below can't meet a missing block or
  // tile.
  tile_at(w, block, tile);
  return *w.game.city.blocks.tile_mut(block, tile);
}

world::TileLink& link_of(World& w, std::uint32_t block, std::uint32_t tile) {
  // A missing entry is added with both links null, so even a set_controller_on call that changes
  // nothing may leave one. controller_of and owner_of read without adding.
  if (auto* l = w.tile_links.find_mut(block, tile)) return *l;
  w.tile_links.push_link(world::TileLink{block, static_cast<std::uint8_t>(tile), world::object::Null{},
                                         world::object::Null{}});
  auto* l = w.tile_links.find_mut(block, tile);
  if (!l) base::fatal("the entry was just found or added");
  return *l;
}

std::optional<ObjId> controller_of(const World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* l = w.tile_links.find(block, tile);
  return l ? l->controller.to() : std::nullopt;
}

std::optional<ObjId> owner_of(const World& w, std::uint32_t block, std::uint32_t tile) {
  const auto* l = w.tile_links.find(block, tile);
  return l ? l->owner.to() : std::nullopt;
}

std::uint32_t gang_slot_index(const World& w, ObjId gang) {
  const auto* g = w.obj(gang).data.get<Class::Gang>();
  if (!g || w.obj(gang).cls != Class::Gang) base::fatal("not a gang object");
  return g->gang_index;
}

// The slot is the low five bits of the flags; a person without that part answers 0, the same as
// slot 0.
std::uint32_t person_slot_index(const World& w, ObjId person) {
  const auto* h = w.obj(person).data.part<p::HoodBase>();
  return h ? (h->flags & 31u) : 0u;
}

world::GangTiles* gang_tiles(World& w, ObjId gang) {
  for (auto& slot : w.gang_slots)
    if (slot.gang == gang) return &slot.tiles;
  return nullptr;
}

// Lists of controlled tiles by kind, with 3 and 9 sharing one; null means that no list is kept for
// the kind. tiles_21c is absent because it follows ownership and is kept by set_owner.
std::vector<ListPos>* controlled_list(world::GangTiles& t, std::uint8_t kind) {
  switch (kind) {
    case 3:
    case 9:
      return &t.tiles_1dc;
    case 2:
      return &t.tiles_1fc;
    case 6:
      return &t.tiles_23c;
    case 7:
      return &t.tiles_25c;
    default:
      return nullptr;
  }
}

void list_remove(std::vector<ListPos>& list, ListPos pos) {
  if (auto it = std::find(list.begin(), list.end(), pos); it != list.end()) list.erase(it);
}

// ---- the operations ----

ListPos list_pos(const World& w, std::uint32_t block, std::uint32_t tile) {
  // Blocks are 5 by 5 tiles: with a width of 40, block 83 is column 3, row 2, so its tile 12 lies
  // at (17, 12).
  const std::uint32_t W = width_of(w);
  std::uint32_t x = (block % W) * 5 + tile % 5;
  std::uint32_t y = (block / W) * 5 + tile / 5;
  // Entries are compared by value, so adding and removing must both use positions cut in this way.
  if (small_city(w)) {
    x &= 0xFF;
    y &= 0xFF;
  }
  return ListPos{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)};
}

void set_actor_place(World& w, ObjId person, std::int16_t x, std::int16_t y, std::uint16_t home_x,
                     std::uint16_t home_y) {
  const Class cls = w.obj(person).cls;
  // Besides Actor, only the classes numbered 20 to 25 are placed; others are left alone without an
  // error.
  const auto n = static_cast<std::uint8_t>(cls);
  if (cls != Class::Actor && (n < 20 || n > 25)) return;
  auto* a = w.obj_mut(person).data.actor();
  if (!a) return;
  a->base.pos.x = x;
  a->base.pos.y = y;
  a->spot_x = home_x;
  a->spot_y = home_y;
}

// Returns 1 when the controller changed and 0 when there was nothing to do: the same holder again,
// or a release of a tile nobody controls. `who` is read only when `set` is true, and the map,
// which may be null, serves just to send an old holder home.
std::int32_t set_controller_on(World& w, std::shared_ptr<const world::map::Map> shared, std::size_t block_index,
                               std::size_t tile_index, bool set, ObjId who) {
  const world::map::Map* map = shared.get();
  const auto block = static_cast<std::uint32_t>(block_index);
  const auto tile = static_cast<std::uint32_t>(tile_index);
  const std::optional<ObjId> old = link_of(w, block, tile).controller.to();
  if (old && set && who == *old) return 0;
  if (!old && !set) return 0;
  const city::Tile& t = tile_at(w, block, tile);
  const std::uint8_t kind = t.base.own_kind;
  const Anchor a = anchor_of(t);
  const ListPos pos = list_pos(w, block, tile);

  // The link changes before the old hold is undone, so whatever undo_controller calls already
  // finds the tile in its new state.
  link_of(w, block, tile).controller = set ? world::object::Ref(world::object::To{who}) : world::object::Ref();
  stamp_tile(w, block, tile);
  // Business states and attack marks belong to the old hold, so both the building's fields and the
  // wide entries are reset on a change in either direction.
  if (auto* b = building_mut(w, block, tile)) {
    b->bits_40_hi = 0;
    b->attack_marks = 0;
  }
  w.wide_bits.tile_business_states.erase(tile_key(block, tile));
  w.wide_bits.tile_attack_marks.erase(tile_key(block, tile));

  if (old) undo_controller(w, map, block, tile, *old, kind, a, pos);

  stamp_tile(w, block, tile);
  // This wipe has to come before the new holder is applied, or it would erase the marks that
  // holder has just received.
  if (auto* b = building_mut(w, block, tile)) b->bits_28 &= static_cast<std::uint8_t>(~0x0Fu);
  w.wide_bits.tile_known_bits.erase(tile_key(block, tile));

  if (!set) {
    // A released tile gets bit 0x10 and a pause of 4, which final_state takes back when someone
    // next moves in. Ownership ends together with control.
    if (auto* b = building_mut(w, block, tile)) {
      b->bits_28 |= 0x10;
      b->pause = 4;
    }
    set_owner(w, block, tile, false, 0);
    return 1;
  }
  switch (w.obj(who).cls) {
    case Class::CityPerson:
    case Class::Mayor:
    case Class::PoliceHead:
    case Class::FbiHead:
      set_owner(w, block, tile, false, 0);
      // Set after set_owner, which clears these four bits.
      if (auto* b = building_mut(w, block, tile)) b->bits_28 |= 0x0F;
      gang_bits::tile_know_all(w, block, tile);
      final_state(w, block, tile, kind);
      return 1;
    case Class::Gangster:
    case Class::Gang:
    case Class::Lieutenant:
      take_for_gang(w, block, tile, who, kind, a, pos);
      return 1;
    case Class::Actor:
      set_actor_place(w, who, static_cast<std::int16_t>(a.x), static_cast<std::int16_t>(a.y),
                      static_cast<std::uint16_t>(a.x), static_cast<std::uint16_t>(a.y));
      set_owner(w, block, tile, false, 0);
      final_state(w, block, tile, kind);
      return 1;
    // Other classes take control without touching the owner link.
    default:
      final_state(w, block, tile, kind);
      return 1;
  }
}

std::int32_t set_controller(World& w, std::uint32_t block, std::uint32_t tile, bool set, ObjId who) {
  return set_controller_on(w, nullptr, block, tile, set, who);
}

void set_owner(World& w, std::uint32_t block, std::uint32_t tile, bool set, ObjId gang) {
  const city::Tile& t = tile_at(w, block, tile);
  const std::uint8_t kind = t.base.own_kind;
  const Anchor a = anchor_of(t);
  const ListPos pos = list_pos(w, block, tile);
  // Tiles of kind 3 and 9 are also listed with their owner, apart from the controller's lists.
  const bool owned_list = kind == 3 || kind == 9;

  // The old owner is undone even if the new one is the same gang. A counter of 1 then falls to 0
  // and the area cell is cleared, and the raise and gset further down restore both.
  if (const auto o = link_of(w, block, tile).owner.to()) {
    const std::uint32_t g = gang_slot_index(w, *o);
    stamp_tile(w, block, tile);
    clear_known_bit(w, block, tile, g);
    gang_bits::tile_forget(w, block, tile, g);
    lower_and_clear(w, a, g, *o);
    if (owned_list)
      if (auto* l = gang_tiles(w, *o)) list_remove(l->tiles_21c, pos);
  }
  stamp_tile(w, block, tile);
  // Known bits of all gangs go here, owner or not, so callers that want marks to last must set
  // them after this call.
  if (auto* b = building_mut(w, block, tile)) b->bits_28 &= static_cast<std::uint8_t>(~0x0Fu);
  w.wide_bits.tile_known_bits.erase(tile_key(block, tile));

  link_of(w, block, tile).owner = set ? world::object::Ref(world::object::To{gang}) : world::object::Ref();
  if (!set) return;
  const std::uint32_t g = gang_slot_index(w, gang);
  stamp_tile(w, block, tile);
  if (auto* b = building_mut(w, block, tile)) {
    if (g < 4) {
      // Each of slots 0 to 3 has four bits in this field: slot 2 clears bits 8 to 11.
      b->bits_40_hi &= static_cast<std::uint16_t>(~(0xFu << (4 * g)));
      b->bits_28 |= static_cast<std::uint8_t>(1u << g);
    }
    gang_bits::set_tile_nibble(w, block, tile, g, 0);
    gang_bits::tile_mark(w, block, tile, g);
  }
  raise_presence(w, a, g);
  world::gset(area_of(w, gang), world::block_of(a.x), world::block_of(a.y));
  if (owned_list)
    if (auto* l = gang_tiles(w, gang)) add_unique(l->tiles_21c, pos);
}

std::int32_t give_business(World& w, std::int16_t x, std::int16_t y, ObjId who) {
  if (!on_city(w, x, y)) return 0;
  const auto [block, tile] = place_of(w, x, y);
  const auto map = w.place_map_shared();
  // The position given may not be the tile that holds the controller, so the change is made on the
  // tile this lookup names. The map serves the lookup alone; an old squad is still sent home by
  // plain position writes.
  const auto [cb, ct] = combat::building_attack::controller_slot_tile(w, *map, block, tile);
  return set_controller_on(w, nullptr, cb, ct, true, who);
}

void gang_end_scan(World& w, std::uint8_t slot) {
  const std::int64_t cols = world::tiles_across(std::int64_t{w.city_width()}), rows = world::tiles_across(std::int64_t{w.city_height()});
  for (std::int64_t x = 0; x < cols; ++x)
    for (std::int64_t y = 0; y < rows; ++y) {
      if (!on_city(w, x, y)) continue;
      const auto [block, tile] = place_of(w, x, y);
      const std::uint8_t kind = tile_at(w, block, tile).base.own_kind;
      if (kind < 1 || kind > 10) continue;
      // Losing the owner wipes the known bits of all gangs on that tile; the lines below then
      // remove this slot's own mark from the tiles it merely knew.
      if (const auto o = owner_of(w, block, tile); o && gang_slot_index(w, *o) == slot)
        set_owner(w, block, tile, false, 0);
      stamp_tile(w, block, tile);
      clear_known_bit(w, block, tile, slot);
      gang_bits::tile_forget(w, block, tile, slot);
    }
}

void gang_end_lists(World& w, ObjId gang) {
  auto* t = gang_tiles(w, gang);
  if (!t) return;
  // Each release erases the tile from the gang's live lists through remove_controlled, so the loop
  // must run over a copy.
  const world::GangTiles copy = *t;
  gang_end_tiles(w, gang, copy);
  t = gang_tiles(w, gang);
  // Clears what the releases left, such as tiles that have a different controller by now.
  t->tiles_1dc.clear();
  t->tiles_1fc.clear();
  t->tiles_23c.clear();
  t->tiles_25c.clear();
}

void gang_end_tiles(World& w, ObjId gang, const world::GangTiles& lists) {
  for (const auto* list : {&lists.tiles_1dc, &lists.tiles_23c, &lists.tiles_25c, &lists.tiles_1fc})
    for (const ListPos& p : *list) {
      if (!on_city(w, p.x, p.y)) continue;
      const auto [block, tile] = place_of(w, p.x, p.y);
      // Only tiles controlled by the gang object itself are released; a listed tile held by one of
      // its people is passed over. The trailing 0 is a filler, as a release doesn't read it.
      if (controller_of(w, block, tile) == gang) set_controller_on(w, nullptr, block, tile, false, 0);
    }
}

}  // namespace sim::map::tile_controller
