/*
 * Finishes details of a world whose gang slots, saved city blocks and police and FBI entries are
 * already in place. The colour functions work on plain numbers, while the other passes find their
 * objects through the world's slots and lists and pass over ids and positions out of range. The
 * suspicion pass takes its byte from gang_standing, and the link pass goes through add_link, so
 * running it again adds nothing.
 */
#include "sim/city_gen/new_city/colours.hpp"

#include <algorithm>
#include <string_view>
#include <variant>

#include "formats/save/city.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_city::build {

namespace {

using world::object::Class;
using world::object::ObjId;

constexpr std::string_view SELF_LINK = world::link_names::TREE_AT_4;
constexpr std::string_view HEAD_LINK = world::link_names::CHIEF;

bool has_link(const world::object::Object& o, std::string_view name) {
  return std::any_of(o.links.begin(), o.links.end(), [&](const auto& l) { return l.field == name; });
}

void add_link(world::World& w, ObjId id, std::string_view name, ObjId to) {
  // The name alone decides: an existing link of that name stays as it is, even when it points to
  // another object.
  if (has_link(w.obj(id), name)) return;
  w.obj_mut(id).links.push_back(world::object::Link{name, {0, 0, 0}, world::object::To{to}});
}

// Every live object of the classes links to `head`.
void link_to_head(world::World& w, ObjId head, Class a, Class b) {
  for (ObjId id = 0; id < w.objects.size(); ++id) {
    const auto cls = w.objects[id].cls;
    if ((cls == a || cls == b) && !w.is_dead(id)) add_link(w, id, HEAD_LINK, head);
  }
}

}  // namespace

// With chosen 6 and n 6, c is 2 and the result is 2, 0, 1, 3, 4, 5; with n 2 the final resize cuts
// it to 2, 0.
std::vector<std::uint8_t> gang_colours_n(std::uint8_t chosen, std::size_t n) {
  const std::uint8_t c = chosen & 3;
  std::vector<std::uint8_t> out{c};
  for (std::uint8_t k = 0; k < 4; ++k)
    if (k != c) out.push_back(k);
  for (std::size_t k = 4; k < n; ++k) out.push_back(static_cast<std::uint8_t>(k));
  out.resize(std::max<std::size_t>(n, 1));
  return out;
}

std::uint32_t gang_colours(std::uint8_t chosen) {
  const auto c = gang_colours_n(chosen, 4);
  // Choice 2 gives the entries 2, 0, 1, 3, packed as 0x03010002.
  return std::uint32_t{c[0]} | std::uint32_t{c[1]} << 8 | std::uint32_t{c[2]} << 16 | std::uint32_t{c[3]} << 24;
}

std::uint8_t gang_standing(const world::World& w, std::size_t slot) {
  if (slot >= w.gang_slots.size()) return 255;
  const auto* o = w.objects.get(w.gang_slots[slot].gang);
  if (!o || o->cls != Class::Gang) return 255;
  const auto* g = o->data.get<Class::Gang>();
  if (!g || !g->hidden_tax.has_value()) return 255;
  const std::int64_t h = *g->hidden_tax;
  // The division drops the fraction toward zero: 5500 gives 4 and 500 gives 0. A hidden tax of 0
  // gives -1, which becomes 255, the same byte as for an empty slot.
  return static_cast<std::uint8_t>((h - 1000) / 1000);
}

void hq_centre_suspicion(world::World& w, std::span<const start::GangStart> starts, std::uint8_t base) {
  namespace city = formats::save::city;
  const std::int64_t wide = w.game.city.width, rows = w.game.city.height;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::uint8_t standing = gang_standing(w, i);
    const auto x = static_cast<std::int16_t>(starts[i].hq.x), y = static_cast<std::int16_t>(starts[i].hq.y);
    if (x < 0 || y < 0 || x >= 5 * wide || y >= 5 * rows) continue;
    const auto block = static_cast<std::size_t>(world::block_index(x, y, wide));
    const auto tile = static_cast<std::size_t>(world::tile_in_block(x, y));
    auto& blocks = w.game.city.blocks;
    // The read-only lookup comes first, so get_mut is reached only for a block and tile that
    // exist.
    if (const auto* b = blocks.get(block); !b || tile >= b->tiles.size()) continue;
    auto& body = blocks.get_mut(block)->tiles[tile].body;
    // The sum wraps at 256, so a slot with standing 255 ends one below the base: base 10 gives 9.
    const auto byte = static_cast<std::uint8_t>(base + standing);
    if (auto* k2 = std::get_if<city::body::Kind2>(&body)) k2->k2.suspicion = byte;
    else if (auto* k4 = std::get_if<city::body::Kind4>(&body)) k4->k2.suspicion = byte;
  }
}

void owner_refs(world::World& w) {
  for (const auto& slot : w.gang_slots)
    if (slot.gang < w.objects.size()) add_link(w, slot.gang, SELF_LINK, slot.gang);
  if (const auto police = w.lists.police; police && *police < w.objects.size() && w.obj(*police).cls == Class::PoliceHead)
    link_to_head(w, *police, Class::Policeman, Class::PoliceSquad);
  if (const auto fbi = w.lists.fbi; fbi && *fbi < w.objects.size()) link_to_head(w, *fbi, Class::FbiAgent, Class::FbiLeader);
}

}  // namespace sim::city_gen::new_city::build
