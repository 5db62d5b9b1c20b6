/*
 * Adds a kind 1 entry to the game's report, holding the person's tile, and a link that ties the
 * entry to that person. On the map, a tile whose own kind is 1 to 10 is replaced by a filler place
 * when the local gang does not know it.
 */
#include "sim/gangs/found_report.hpp"

#include "formats/save/report.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/world/world.hpp"

namespace sim::gangs::found_report {

void add_found_report(world::World& w, world::object::ObjId person) {
  const auto* e = w.obj(person).data.entity();
  if (!e) return;
  const bool large = w.game.city.width > 40 || w.game.city.height > 32;
  const std::int16_t x = e->pos.x, y = e->pos.y;
  const auto local = world::player_pointer::local_gang(w);
  const std::uint32_t g = local ? actions::gang_index(w, *local) : 15;
  const std::uint8_t k = map::tile_virtuals::own_kind(w, x, y);
  const bool hidden = w.on_map(x, y) && k >= 1 && k <= 10 && !map::gang_bits::knows_at(w, x, y, g);
  formats::save::report::Place at;
  if (hidden) {
    at = large ? formats::save::report::Place{0xFFFF, 0xFFFF} : formats::save::report::Place{255, 255};
  } else {
    // Maps up to 40 by 32 keep just the low byte: x = -1 becomes 255 there, but 65535 on a larger
    // map.
    const auto keep = [&](std::int16_t v) {
      return large ? static_cast<std::uint16_t>(v) : static_cast<std::uint16_t>(v & 0xFF);
    };
    at = {keep(x), keep(y)};
  }
  formats::save::report::Entry entry;
  entry.kind = 1;
  const auto* a = w.obj(person).data.actor();
  entry.v_04 = a ? a->game_id : w.obj(person).game_id.value_or(0);
  entry.data = at;
  auto& entries = w.game.report.entries;
  entries.push_back(std::move(entry));
  // The link names the entry by its position, so the entry has to be appended first.
  w.game_links.push(world::object::Link{world::link_names::REPORT_AT_8, {static_cast<std::uint32_t>(entries.size() - 1), 0, 0},
                                        world::object::To{person}});
}

}  // namespace sim::gangs::found_report
