/*
 * Attaches furniture to saved city tiles and puts world objects into a set order before they join
 * their tiles. The two jobs share no state: place_furniture touches the blocks alone, while
 * join_tiles_in_creation_order turns each object into a sort key and hands the sorted ids to
 * build_tile_people_in. The objects must already be in the world by then, since an id added later
 * is missing from the order.
 */
#include <algorithm>

#include "formats/save/city.hpp"
#include "sim/city_gen/new_city/plan/finish.hpp"
#include "sim/city_gen/new_city/populate.hpp"
#include "sim/world/world.hpp"

namespace sim::city_gen::new_city::populate {

namespace city = formats::save::city;
using world::object::Class;

void place_furniture(std::span<city::Block> blocks, std::uint32_t width, std::span<const BlockFurniture> furniture,
                     std::span<const std::uint8_t> frames) {
  for (std::size_t i = 0; i < blocks.size() && i < furniture.size(); ++i) {
    const auto e = static_cast<std::int32_t>(i % width), c = static_cast<std::int32_t>(i / width);
    auto& tiles = blocks[i].tiles;
    for (std::size_t n = 0; n < furniture[i].size(); ++n) {
      const auto& list = furniture[i][n];
      if (list.empty()) continue;
      // Furniture lists run down the columns and tiles along the rows, so the index is transposed:
      // list 7 is column 1, row 2, which is tile 1 + 5 * 2 = 11.
      const std::size_t t = n / 5 + 5 * (n % 5);
      if (t >= tiles.size()) continue;
      auto& base = tiles[t].base;
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        city::TileSub sub;
        sub.sprite = it->kind;
        sub.pos.a = static_cast<std::uint16_t>(static_cast<std::int32_t>(n / 5) + 5 * e);
        sub.pos.b = static_cast<std::uint16_t>(static_cast<std::int32_t>(n % 5) + 5 * c);
        std::uint8_t g = 0, h = 0;
        // A negative value carries both headings ready made in its low two bytes, so the frame
        // count is not consulted.
        if (it->value < 0) {
          g = static_cast<std::uint8_t>(it->value);
          h = static_cast<std::uint8_t>(static_cast<std::uint32_t>(it->value) >> 8);
        } else if (it->kind < frames.size() && frames[it->kind] != 0) {
          // The back heading lies half a turn on: value 10 with 8 frames gives 2 and (2 + 4) % 8 =
          // 6.
          const std::int32_t f = frames[it->kind];
          g = static_cast<std::uint8_t>(it->value % f);
          h = static_cast<std::uint8_t>((it->value % f + f / 2) % f);
        }
        sub.pos.c = it->across;
        sub.pos.d = it->down;
        sub.heading = g;
        sub.back_heading = h;
        sub.frame = 0;
        sub.action = 0;
        sub.kind = it->cls;
        base.subs.push_back(sub);
      }
      base.sub_count = static_cast<std::int32_t>(base.subs.size());
    }
  }
}

std::optional<std::uint32_t> creation_stamp(const world::object::Object& obj) {
  const auto n = static_cast<std::uint8_t>(obj.data.cls());
  if (obj.data.cls() == Class::CrimeEvent || (n >= 4 && n <= 30)) return obj.data.game_id();
  return std::nullopt;
}

void join_tiles_in_creation_order(world::World& w) {
  std::optional<std::uint32_t> first;
  for (const ObjId id : w.lists.rows[0]) {
    if (id >= w.objects.size()) continue;
    if (const auto s = creation_stamp(w.objects[id])) first = first ? std::min(*first, *s) : *s;
  }
  const std::uint64_t f = first.value_or(0);
  std::vector<std::pair<std::uint64_t, ObjId>> keys;
  keys.reserve(w.objects.size());
  for (std::size_t i = 0; i < w.objects.size(); ++i) {
    const auto& obj = w.objects[i];
    std::uint64_t key = 0;
    // Stamps are doubled to leave odd keys free, so junctions fall just before the lowest stamp f
    // of row 0: f = 50 gives 99, between 98 and 100. The test for 0 keeps 2 * f - 1 from wrapping
    // to the largest key.
    if (obj.cls == Class::Junction)
      key = f == 0 ? 0 : 2 * f - 1;
    else if (const auto s = creation_stamp(obj))
      key = 2 * std::uint64_t{*s};
    keys.emplace_back(key, static_cast<ObjId>(i));
  }
  // The squads keep the same set of keys but take them in child list order: keys 20, 12, 16 become
  // 12, 16, 20.
  if (w.lists.police && *w.lists.police < w.objects.size()) {
    std::vector<ObjId> squads;
    for (const ObjId id : w.objects[*w.lists.police].child_list(world::link_names::TYPE12_1))
      if (id < keys.size()) squads.push_back(id);
    std::vector<std::uint64_t> sorted;
    for (const ObjId id : squads) sorted.push_back(keys[id].first);
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 0; k < squads.size(); ++k) keys[squads[k]].first = sorted[k];
  }
  // Equal keys fall back to the object id, because the pairs compare their second member too.
  std::stable_sort(keys.begin(), keys.end());
  std::vector<ObjId> order;
  order.reserve(keys.size());
  for (const auto& [key, id] : keys) order.push_back(id);
  w.build_tile_people_in(order);
}

}  // namespace sim::city_gen::new_city::populate
