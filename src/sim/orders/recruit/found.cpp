#include "sim/orders/recruit/found.hpp"

#include <algorithm>

#include "formats/save/report.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/player_pointer.hpp"
#include "sim/map/gang_bits/tile_facts.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::recruit {

void add_candidate(world::World& w, world::object::ObjId gang, world::object::ObjId person) {
  auto& g = w.obj_mut(gang);
  auto it = std::find_if(g.children.begin(), g.children.end(), [](const auto& c) { return c.field == world::link_names::ANY; });
  if (it == g.children.end()) {
    g.children.push_back({world::link_names::ANY, {person}});
  } else if (std::find(it->ids.begin(), it->ids.end(), person) == it->ids.end()) {
    it->ids.push_back(person);
  }
  auto& p = w.obj_mut(person);
  if (!p.owner) p.owner = world::object::Owner{gang, world::link_names::ANY};
}

void add_found_report(world::World& w, world::object::ObjId person) {
  const auto* e = w.obj(person).data.entity();
  if (!e) return;
  const bool large = w.game.city.width > 40 || w.game.city.height > 32;
  const std::int16_t x = e->pos.x, y = e->pos.y;
  const auto local = gangs::player_pointer::local_gang(w);
  const std::uint32_t g = local ? gangs::actions::gang_index(w, *local) : 15;
  const std::uint8_t k = business::kind(w, x, y);
  const bool hidden = w.on_map(x, y) && k >= 1 && k <= 10 && !map::gang_bits::knows_at(w, x, y, g);
  formats::save::report::Place at;
  if (hidden) {
    at = large ? formats::save::report::Place{0xFFFF, 0xFFFF} : formats::save::report::Place{255, 255};
  } else {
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
  w.game_links.push(world::object::Link{world::link_names::REPORT_AT_8, {static_cast<std::uint32_t>(entries.size() - 1), 0, 0},
                                        world::object::To{person}});
}

}  // namespace sim::orders::recruit
