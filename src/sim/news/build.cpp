/*
 * Builds the weekly paper in one of two ways. news_build changes the world as it goes: tips age
 * first, the election leader may be stored, the front page is made, then its milestones and the
 * week's buildings are written back before the back page runs. build_with and build take a const
 * world and run just the two pages with the caller's draw. Either way a single Newspaper passes
 * from front to back.
 */
#include "sim/news/build.hpp"

#include <algorithm>
#include <tuple>

#include "sim/news/back.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/front.hpp"
#include "sim/news/gang_headlines.hpp"
#include "sim/news/text_records.hpp"
#include "sim/map/gang_bits/tiles.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::news {

namespace rp = formats::save::report;
namespace city = formats::save::city;

namespace {
// The building a tile body carries; none for streets and plain tiles.
template <class Body>
auto building_of(Body& body) {
  using B = std::conditional_t<std::is_const_v<Body>, const city::Building, city::Building>;
  return std::visit(
      [](auto& b) -> B* {
        if constexpr (requires { b.building; }) return &b.building;
        else return nullptr;
      },
      body);
}
}  // namespace

// A tip of age 7 becomes 8 and is dropped in the same call, so the tips that remain have ages
// below 8.
void age_tips(std::vector<Tip>& tips) {
  for (auto& t : tips) t.age = static_cast<std::uint8_t>(t.age + 1);
  std::erase_if(tips, [](const Tip& t) { return t.age >= 8; });
}

void learn_report_buildings(world::World& w, bool ge1) {
  std::vector<std::pair<std::int32_t, std::int32_t>> at;
  for (const auto& e : w.game.report.entries)
    if (const auto* p = std::get_if<rp::PlaceByte>(&e.data); p && e.kind == 13) at.emplace_back(p->pos_a, p->pos_b);
  for (const auto& e : w.game.report.entries)
    if (const auto* p = std::get_if<rp::Place>(&e.data); p && e.kind == 14) at.emplace_back(p->pos_a, p->pos_b);
  if (at.empty()) return;
  // Marks are collected here and written after the Ctx is gone, so the censor grids of all slots
  // come from the world as it was before any mark.
  std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> noted;
  {
    const Ctx ctx(w, nullptr);
    const std::size_t n = w.gang_count();
    const std::int64_t width = w.city_width();
    for (std::size_t g = 0; g < w.gang_bytes(); ++g) {
      // Slots past the gang count have no gang to except, so every controlled office censors for
      // them.
      const std::optional<world::object::ObjId> gang =
          g < n ? std::optional<world::object::ObjId>(w.gang_slots[g].gang) : std::nullopt;
      const auto mask = ctx.censored(gang, ge1);
      for (const auto& [x, y] : at) {
        const std::int64_t block = world::block_index(x, y, width);
        // A block outside the grid counts as uncensored, as does any block when the grid is empty;
        // tile_at then decides whether there is a tile.
        if (block >= 0 && static_cast<std::uint64_t>(block) < mask.size() && mask[static_cast<std::size_t>(block)]) continue;
        const auto tile = tile_at(w, x, y, true);
        if (!tile) continue;
        const std::uint8_t kind = tile->tile->base.own_kind;
        if (kind >= 1 && kind <= 10) noted.emplace_back(tile->block, tile->cell, g);
      }
    }
  }
  for (const auto& [block, cell, g] : noted) {
    // Slots 0 to 3 have a bit in the building itself, slot 2 setting 0x4; higher slots are marked
    // through tile_mark.
    if (g < 4) {
      auto* b = w.game.city.blocks.get_mut(block);
      if (auto* building = building_of(b->tiles[cell].body))
        building->bits_28 = static_cast<std::uint8_t>(building->bits_28 | 1u << g);
    } else if (building_of(w.game.city.blocks[block].tiles[cell].body)) {
      map::gang_bits::tile_mark(w, static_cast<std::uint32_t>(block), static_cast<std::uint32_t>(cell),
                                static_cast<std::uint32_t>(g));
    }
  }
}

Newspaper news_build(world::World& w, const formats::names::Names* names, bool ge1) {
  age_tips(w.tips);
  if (elections_of(w).state == 6) store_leader_of(w, law::election_week::leader_world(w));
  Newspaper paper = front(Ctx(w, names));
  headlines::apply_milestones(w, paper);
  learn_report_buildings(w, ge1);
  // Computes a 15-bit draw from the generator's next state without storing that state. The
  // generator moves on below only when back reports that it used the draw, so an unused one leaves
  // later random numbers unchanged.
  const std::uint32_t d = ((w.rng.state * core::rng::MUL + core::rng::ADD) >> 16) & 0x7FFF;
  if (back(Ctx(w, names), paper, d, ge1)) w.rng.next();
  return paper;
}

Newspaper build_with(const world::World& w, const formats::names::Names* names, std::uint32_t draw, bool ge1) {
  const Ctx ctx(w, names);
  Newspaper paper = front(ctx);
  back(ctx, paper, draw, ge1);
  return paper;
}

Newspaper build(const world::World& w, const formats::names::Names* names, std::uint32_t draw) {
  return build_with(w, names, draw, false);
}

}  // namespace sim::news
