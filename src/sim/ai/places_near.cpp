/*
 * Moves a position to a random building that can be entered nearby, and resolves tiles to anchors
 * and links to gang slots. The search tries random tiles in a box that widens when its tries run
 * out. The world forms run it on a copy of the generator and let world_anchor() turn the tile
 * found into the building's position. controller_gang() stands apart from the search.
 */
#include "sim/ai/places_near.hpp"

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::places_near {

namespace city = formats::save::city;
using world::object::Class;

namespace {

// One try's coordinate: c - r + draw mod 2r on 16 bits, kept in 0..max.
std::int32_t try_coord(core::rng::GameRng& rng, std::int32_t c, std::int32_t r, std::int32_t max) {
  const std::uint32_t d = rng.next();
  // With c = 10 and r = 3 this is 7 + d mod 6, so 7 to 12; 13 is not reached. The clamp below
  // piles results that fall off the map onto its border tiles.
  auto v = static_cast<std::int32_t>(static_cast<std::int16_t>(c - r + static_cast<std::int32_t>(d % static_cast<std::uint32_t>(2 * r))));
  if (v < 0) v = 0;
  if (v > max) v = max;
  return v;
}

}  // namespace

// The centre stays put while the radius grows, and pos changes only on success. A start at 990
// makes 50 tries each at 990, 995 and 1000, then gives up.
bool pos_random_near(core::rng::GameRng& rng, map::behaviour::StreetMap& s, const PosFn& position, world::Pos& pos,
                     std::int32_t r) {
  if (r > 1000) return false;
  // A radius of 0 would make try_coord() take a remainder by zero.
  if (r < 1) base::fatal(base::cat("pos_random_near: radius ", r));
  const auto [tw, th] = s.rule_tiles();
  const std::int32_t xmax = tw - 1, ymax = th - 1;
  if (xmax < 0 || ymax < 0) base::fatal("pos_random_near: a map without tiles");
  for (;;) {
    for (std::int32_t i = 0; i < 50; ++i) {
      // x is drawn before y, and both draws are spent even if the tile is refused.
      const std::int32_t x = try_coord(rng, pos.x, r, xmax);
      const std::int32_t y = try_coord(rng, pos.y, r, ymax);
      const auto v = s.tile(x, y);
      // building_enterable() receives the generator, so it must stay behind the kind test: calling
      // it for more tiles could change the draws.
      if (!v || v->kind < 1 || v->kind > 11 || !map::behaviour::building_enterable(rng, s, x, y)) continue;
      const auto [ax, ay] = position(x, y);
      pos = world::Pos::at(ax, ay, 48, 48);
      return true;
    }
    if (r > 995) return false;
    r += 5;
  }
}

bool pos_random_near_k8(world::World& w, const world::map::Map& map, const world::map::Map& anchors, world::Pos& pos,
                        std::int32_t r) {
  core::draw_probe::note([&] { return base::cat("pos_random_near ", pos.x, ",", pos.y, " seed=", base::hex(w.rng.state)); });
  gang_ai_recruit::Streets s(map);
  core::rng::GameRng rng = w.rng;
  const bool found = pos_random_near(
      rng, s, [&](std::int32_t x, std::int32_t y) { return world_anchor(w, anchors, x, y); }, pos, r);
  // Written back even when nothing was found, since the failed tries have drawn too.
  w.rng = rng;
  return found;
}

// Tiles are read from the given map, anchors from the world's shared one.
bool pos_random_near_world(world::World& w, const world::map::Map& map, world::Pos& pos, std::int32_t r) {
  const auto shared = w.place_map_shared();
  return pos_random_near_k8(w, map, *shared, pos, r);
}

Xy world_anchor(const world::World& w, const world::map::Map& map, std::int32_t x, std::int32_t y) {
  const auto cell = map::tile_virtuals::saved_cell(w, x, y);
  if (!cell) return {x, y};
  const city::Tile& t = *cell->tile;
  // A part tile without a linked anchor gives (-1, -1), not itself. With a at -1 the checks below
  // decide instead.
  if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a != -1) {
    if (const auto a = map.linked_anchor_bytes(x, y))
      return {static_cast<std::int16_t>(a->first), static_cast<std::int16_t>(a->second)};
    return {-1, -1};
  }
  if (const auto* k8 = std::get_if<city::body::Kind8>(&t.body)) return map::path::kind8_anchor(map, x, y, k8->business);
  if (t.kind == city::tile_kind::STORE || t.kind == city::tile_kind::FAMILY) {
    const auto* mt = map.tile(x, y);
    return map::path::kind67_anchor(map, x, y, t.kind, mt ? mt->sub44 : 0);
  }
  return {x, y};
}

std::uint8_t controller_gang(const world::World& w, const world::object::Ref& link) {
  const auto o = link.to();
  if (!o || *o >= w.objects.size()) return 15;
  const auto* e = w.obj(*o).data.entity();
  if (!e) return 15;
  if (e->kind == 30) {
    for (std::size_t i = 0; i < w.gang_slots.size(); ++i)
      if (w.gang_slots[i].gang == *o) return static_cast<std::uint8_t>(i);
    return 15;
  }
  // Kind 30 was settled above. The other kinds also need a class between Accountant and
  // Lieutenant, compared as numbers, so the order of the Class values matters.
  if (e->kind != 28 && e->kind != 29 && e->kind != 31) return 15;
  const auto c = static_cast<std::uint8_t>(w.obj(*o).cls);
  if (c < static_cast<std::uint8_t>(Class::Accountant) || c > static_cast<std::uint8_t>(Class::Lieutenant)) return 15;
  const auto* hb = w.obj(*o).data.part<formats::save::objects::person::HoodBase>();
  return hb ? static_cast<std::uint8_t>(hb->flags & 0x1F) : 15;
}

}  // namespace sim::ai::places_near
