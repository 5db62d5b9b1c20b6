#pragma once
// The synthetic street city as a world, built by hand from the save's
// records: junctions (world list 2), civilians (0), trams (12) in their
// stop queues, trucks (13), cars (14), the train with its carriages, and
// the gangs.
#include <cstdint>
#include <utility>

#include "sim/vehicles/tram/tram.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/world/world.hpp"
#include "synth/street_city.hpp"

namespace test_support {

inline sim::world::World street_world(const synth::StreetSpec& spec) {
  using namespace sim::world::object;
  auto save = synth::make_street_save(spec);
  if (!save) std::abort();
  sim::world::World w;
  w.game = save->game;
  w.chunk_values.chunk14_head = save->objects.chunk14.head;
  w.railway_column = save->game.chunk0.x;
  w.rng.state = spec.save.seed;
  auto add = [&](std::size_t row, ObjData d) {
    const Class c = d.cls();
    ObjId id = w.add_object(c, std::move(d));
    if (row < sim::world::LIST_ROWS) w.lists.rows[row].push_back(id);
    return id;
  };
  auto& o = save->objects;
  for (const auto& j : o.chunk5.junctions) add(2, ObjData(j));
  for (const auto& r : o.chunk5.residents)
    if (auto* c = std::get_if<formats::save::objects::Box<formats::save::objects::person::Civilian>>(&r.v))
      add(0, ObjData(**c));
  // Each tram stands last in the queue of its line, facing east (key 2).
  for (const auto& t : o.chunk14.trams) {
    const ObjId id = add(12, ObjData(t));
    const std::uint32_t place = sim::vehicles::tram::queue_place(w, t.line, 2);
    w.game_links.push(sim::world::object::Link{"players", {t.line, 2, place}, sim::world::object::To{id}});
  }
  for (const auto& t : o.chunk14.trucks) add(13, ObjData(t));
  for (const auto& c : o.chunk14.cars) add(14, ObjData(c));
  w.lists.train = add(sim::world::LIST_ROWS, ObjData(o.chunk14.train));
  for (const auto& car : o.chunk14.train.carriages.v)
    w.add_object(Class::TrainCarriage, ObjData(car), Owner{w.lists.train, "carriages"});
  auto gang = [&](const formats::save::objects::chunks::ChunkGang& g) {
    sim::world::GangSlot slot;
    slot.gang = add(sim::world::LIST_ROWS, ObjData(g.gang));
    w.gang_slots.push_back(std::move(slot));
  };
  gang(o.chunk6.gang);
  gang(o.gang7);
  if (o.gang8) gang(*o.gang8);
  if (o.chunk9.gang) gang(*o.chunk9.gang);
  for (const auto& g : o.fan_gangs) gang(g);
  w.tile_people = sim::world::tile_people::TilePeople::fresh(static_cast<std::int32_t>(w.game.city.width),
                                                              static_cast<std::int32_t>(w.game.city.height));
  w.build_tile_people();
  w.sync_all_tiles();
  return w;
}

// A hand-made city of bw x bh blocks for the street view's tests: every tile
// a ground tile (kind 0) holding its own position and no overlay, the
// occupancy empty, no gang slots.
inline sim::world::World tile_world(std::int32_t bw, std::int32_t bh) {
  sim::world::World w;
  w.objects = sim::world::object_store::ObjectStore(std::vector<sim::world::object::Object>{});
  w.game.city.width = static_cast<std::uint32_t>(bw);
  w.game.city.height = static_cast<std::uint32_t>(bh);
  std::vector<formats::save::city::Block> blocks(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh));
  for (std::int32_t by = 0; by < bh; ++by)
    for (std::int32_t bx = 0; bx < bw; ++bx)
      for (std::size_t t = 0; t < 25; ++t) {
        auto& tile = blocks[static_cast<std::size_t>(by * bw + bx)].tiles[t];
        tile.kind = 0;
        tile.body = formats::save::city::body::Kind0{};
        tile.base.own_x = static_cast<std::uint16_t>(bx * 5 + std::int32_t(t % 5));
        tile.base.own_y = static_cast<std::uint16_t>(by * 5 + std::int32_t(t / 5));
        tile.base.overlay = 0xFF;
      }
  w.game.city.blocks = formats::save::city::Blocks::from(std::move(blocks));
  w.railway_column = static_cast<std::uint32_t>(bw);
  w.tile_people = sim::world::tile_people::TilePeople::fresh(bw, bh);
  w.tile_people.sync.all_dirty = false;
  return w;
}

// The saved tile at (x, y) of a tile_world, for changing.
inline formats::save::city::Tile& tile_at(sim::world::World& w, std::int32_t x, std::int32_t y) {
  auto* b = w.game.city.blocks.get_mut(static_cast<std::size_t>((y / 5) * w.city_width() + x / 5));
  return b->tiles[static_cast<std::size_t>(x % 5 + (y % 5) * 5)];
}

// A new object of class c whose entity has sprite class `kind` and stands
// at tile (x, y) with the sub-tile offsets; listed on its tile when `list`.
inline sim::world::object::ObjId put(sim::world::World& w, sim::world::object::Class c, std::uint8_t kind,
                                     std::int16_t x, std::int16_t y, std::uint8_t sx = 48, std::uint8_t sy = 48,
                                     bool list = true) {
  auto o = world_fx::obj(c, 1000 + static_cast<std::uint32_t>(w.objects.size()));
  if (auto* e = o.data.entity()) {
    e->kind = kind;
    e->pos = formats::save::objects::Pos{x, y, sx, sy};
  }
  const auto id = w.add_object(c, std::move(o.data));
  if (list) w.tile_people.join(id, x, y);
  return id;
}

}  // namespace test_support
