/*
 * Works out what a captive can tell a gang about his own gang and stores it on the gang object
 * that holds him. fill draws names and places at random, leaving out what gang number g already
 * knows, and push turns the result into a path with links. kidnapped runs both for the victim and,
 * for two kinds, for the people under him.
 */
#include "sim/combat/captive.hpp"

#include <algorithm>

#include "sim/gangs/actions.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/captive_links.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::combat::captive {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;

constexpr std::uint8_t FINE = 48;

bool hood_class(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= 20 && n <= 25;
}

void add_unique(std::vector<ObjId>& to, ObjId id) {
  if (std::find(to.begin(), to.end(), id) == to.end()) to.push_back(id);
}

bool known_to(const world::World& w, ObjId id, std::uint8_t g) {
  // Bits 8 to 31 of the word hold one flag per gang, so 23 is the highest number that fits. Gang 3
  // is bit 11, 0x800.
  if (g > 23 || !hood_class(w.obj(id).cls)) return false;
  const auto* hb = w.obj(id).data.part<rec::HoodBase>();
  return hb && (hb->flags >> (8 + g) & 1) != 0;
}

// Takes a random element out of the list.
template <class T>
T take(world::World& w, std::vector<T>& list) {
  // The list must not be empty, since its size is the divisor; both loops in fill test that first.
  const auto at = static_cast<std::size_t>(static_cast<std::int32_t>(w.rng.next()) % static_cast<std::int32_t>(list.size()));
  T v = list[at];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
  return v;
}

}  // namespace

CaptiveTalk fill(world::World& w, ObjId captive, std::uint8_t g) {
  CaptiveTalk talk;
  talk.captive = captive;
  const auto link = world::person_links::gang_link(w.obj(captive));
  const auto gang = link ? link->to() : std::nullopt;
  // Without a gang the talk still names the captive but has no names or places.
  if (!gang || *gang >= w.objects.size()) return talk;
  const auto* hb = hood_class(w.obj(captive).cls) ? w.obj(captive).data.part<rec::HoodBase>() : nullptr;
  const std::uint32_t t = hb ? hb->time_served : 0;
  auto candidates = gangs::actions::gang_people(w, *gang);
  std::erase_if(candidates, [&](ObjId id) { return known_to(w, id, g); });
  // One name for every 8 of time served and one place for every 16: 40 gives up to five names and
  // two places, 7 gives nothing.
  for (std::uint32_t i = 0; i < t / 8 && !candidates.empty(); ++i) add_unique(talk.names, take(w, candidates));
  std::vector<std::pair<std::uint16_t, std::uint16_t>> places;
  for (const auto& slot : w.gang_slots) {
    if (slot.gang != *gang) continue;
    for (const auto& tile : slot.tiles.tiles_1dc) {
      const std::pair at{tile.x, tile.y};
      if (std::find(places.begin(), places.end(), at) == places.end() &&
          !map::gang_bits::knows_at(w, static_cast<std::int16_t>(tile.x), static_cast<std::int16_t>(tile.y), g))
        places.push_back(at);
    }
    // Only the first slot with this gang counts.
    break;
  }
  for (std::uint32_t i = 0; i < t / 16 && !places.empty(); ++i) {
    auto [x, y] = take(w, places);
    if (w.on_map(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y))) {
      const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
      const auto* b = w.game.city.blocks.get(block);
      const std::size_t tile = world::tile_in_block(x, y);
      if (b && tile < b->tiles.size()) {
        // The coordinates are replaced by those the tile itself records; off the map the drawn
        // ones stay.
        x = b->tiles[tile].base.own_x;
        y = b->tiles[tile].base.own_y;
      }
    }
    talk.places.push_back(formats::save::objects::Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), FINE, FINE});
  }
  return talk;
}

void push(world::World& w, ObjId gang, CaptiveTalk talk) {
  if (gang >= w.objects.size() || w.obj(gang).cls != Class::Gang) return;
  auto& o = w.obj_mut(gang);
  auto* g = o.data.get<Class::Gang>();
  if (!g) return;
  rec::GangPath path;
  path.points = std::move(talk.places);
  g->paths.push_back(std::move(path));
  // The index of the new path ties its links to it. For a third path with two names the links are
  // CAPTIVE {2,0,0}, NAMED {2,0,0} and NAMED {2,1,0}.
  const auto i = static_cast<std::uint32_t>(g->paths.size() - 1);
  o.links.push_back({world::captive_links::CAPTIVE, {i, 0, 0}, world::object::To{talk.captive}});
  for (std::size_t j = 0; j < talk.names.size(); ++j)
    o.links.push_back({world::captive_links::NAMED, {i, static_cast<std::uint32_t>(j), 0}, world::object::To{talk.names[j]}});
}

void kidnapped(world::World& w, ObjId gang, ObjId victim, std::uint8_t g) {
  const auto* e = w.obj(victim).data.entity();
  const std::uint8_t kind = e ? e->kind : 0;
  if (kind != 0x1A && kind != 0x1B && kind != 0x1C && kind != 0x1F) return;
  push(w, gang, fill(w, victim, g));
  if (kind != 0x1C && kind != 0x1F) return;
  const auto hoods = w.obj(victim).child_list(world::link_names::HOODS);
  // The list is copied because push changes objects during the loop. Each of these people gets his
  // own path.
  for (ObjId h : std::vector<ObjId>(hoods.begin(), hoods.end())) push(w, gang, fill(w, h, g));
}

}  // namespace sim::combat::captive
