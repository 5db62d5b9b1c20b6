#pragma once
// A small city for the order card's selection: blocks of ground tiles, the
// player's gang in slot 0 and a rival in slot 1, target lists filled by
// hand, and buildings whose lot sizes come from economics records.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/save/city.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "formats/tables/exe.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"
#include "support/street_world.hpp"

namespace card_fx {

namespace city = formats::save::city;
namespace orders = game::organiser::orders;
using orders::BitGrid;
using orders::Id;
using orders::Xy;
using sim::world::object::Class;
using sim::world::object::To;

inline std::string exe(std::uint32_t va) { return std::string(formats::tables::ui_text::exe(va)); }

// The set cells of a grid, row by row.
inline std::vector<Xy> cells(const BitGrid& g) { return orders::cells(g); }

struct CardWorld {
  game::session::Session s;
  orders::TargetLists lists;
  Id gang = 0, rival = 0;

  explicit CardWorld(std::int32_t bw = 3, std::int32_t bh = 2) {
    s.world = test_support::tile_world(bw, bh);
    gang = plan_fx::add_gang(s.world, 0);
    rival = plan_fx::add_gang(s.world, 1);
    s.world.player_gang = 0;
    s.world.tables.exe_texts = formats::tables::exe::ExeTexts::defaults();  // the location phrases
    for (auto& g : lists.grids) g = orders::tile_grid(s.world);
    for (BitGrid* g : {&lists.lots.centres, &lists.lots.lots1, &lists.lots.lots3, &lists.lots.lots8, &lists.lots.lots9})
      *g = orders::tile_grid(s.world);
    // Economics records 0 to 15, each with its lot size in its own slot.
    s.world.game.economy.businesses.resize(16);
  }
  sim::world::World& w() { return s.world; }
  city::Tile& tile(std::int32_t x, std::int32_t y) { return test_support::tile_at(s.world, x, y); }

  // A one-tile building of kind 1, 2 or 4.
  void lot(std::int32_t x, std::int32_t y, std::uint8_t kind = 1) {
    auto& t = tile(x, y);
    t.kind = kind;
    t.a = t.b = -1;
    if (kind == 2) t.body = city::body::Kind2{};
  }
  // A kind-3 business of record `type` whose main tile is the first cell,
  // the others its part tiles; the record's lot size is the cell count.
  void business(std::vector<Xy> at, std::uint8_t type) {
    const auto [mx, my] = at.front();
    auto& t = tile(mx, my);
    t.kind = 3;
    t.a = mx % 5;
    t.b = my % 5;
    city::body::Kind3 body;
    body.k3.business = type;
    t.body = body;
    for (std::size_t i = 1; i < at.size(); ++i) {
      auto& p = tile(at[i].first, at[i].second);
      p.kind = 3;
      p.a = mx % 5;
      p.b = my % 5;
      p.body = city::body::Kind0{};
    }
    s.world.game.economy.businesses[type].raw_07[4] = static_cast<std::uint8_t>(at.size());
  }
  // The building at (x, y) controlled by `who`.
  void control(std::int32_t x, std::int32_t y, Id who) {
    sim::world::TileLink l;
    l.block = static_cast<std::uint32_t>((y / 5) * s.world.city_width() + x / 5);
    l.tile = static_cast<std::uint8_t>(x % 5 + 5 * (y % 5));
    l.controller = To{who};
    s.world.tile_links.push_link(l);
  }
  Id person(Class c, std::int16_t x, std::int16_t y) { return test_support::put(s.world, c, 0, x, y); }
  // A lieutenant of the gang at (0, 0) whose area grid spans the city's
  // blocks, the gang present in every block.
  Id area_lieutenant() {
    const Id lt = plan_fx::member(s.world, Class::Lieutenant, gang, "t1f_a", 0, 0);
    auto& g = s.world.obj_mut(lt).data.get<Class::Lieutenant>()->grid;
    g.w = s.world.game.city.width;
    g.h = s.world.game.city.height;
    g.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>((g.w * g.h + 7) / 8, 0));
    for (auto& b : s.world.game.city.blocks.iter_mut()) b.presence[0] = 1;
    return lt;
  }

  // Target list n: these cells, these ids.
  void targets(std::size_t n, const std::vector<Xy>& at, std::vector<Id> ids = {}) {
    for (const auto& [x, y] : at) sim::world::gset(lists.grids[n], x, y);
    lists.lists[n] = std::move(ids);
  }
  static void set(BitGrid& g, const std::vector<Xy>& at) {
    for (const auto& [x, y] : at) sim::world::gset(g, x, y);
  }
  // Every tile of block (bx, by).
  static std::vector<Xy> block(std::int32_t bx, std::int32_t by) {
    std::vector<Xy> out;
    for (std::int32_t y = 5 * by; y < 5 * by + 5; ++y)
      for (std::int32_t x = 5 * bx; x < 5 * bx + 5; ++x) out.emplace_back(x, y);
    return out;
  }

  orders::CardSel open(std::uint8_t cls, std::optional<Id> lt = std::nullopt,
                       const std::optional<sim::orders::order_issue::PlanLine>& line = std::nullopt) {
    return orders::CardSel::open(s.world, lists, cls, lt, line).value();
  }
};

}  // namespace card_fx
