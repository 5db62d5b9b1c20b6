// Road vehicles written as a saved game and read back: a queue at a
// junction with its masks and links, a driving car's lane slots and a
// parked truck come back as they were.
#include <gtest/gtest.h>

#include "formats/save/write.hpp"
#include "sim/world/map.hpp"
#include "sim/world/tile_mark.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/world/world.hpp"
#include "synth/street_city.hpp"
#include "sim/lifecycle/load.hpp"

namespace {

using sim::world::World;
using sim::world::object::ObjId;
namespace fs = formats::save;
namespace vsr = sim::vehicles::vehicle_slots_run;
namespace fb = sim::vehicles::vehicle::flag_bytes;
namespace fsv = formats::save::objects::vehicle;

World loaded(fs::Save s) {
  auto w = sim::lifecycle::from_save(std::move(s), {});
  EXPECT_TRUE(w) << w.error().display();
  return w ? std::move(*w) : World{};
}

TEST(VehicleSave, QueuesLanesAndParkedVehiclesComeBack) {
  synth::StreetSpec spec;
  spec.save.width = 8;
  spec.save.height = 6;
  spec.population = {0, 6, 2, 0, false};
  auto save = synth::make_street_save(spec);
  ASSERT_TRUE(save) << save.error().display();
  const auto raw = save->raw;
  World w = loaded(std::move(*save));
  ASSERT_FALSE(HasFailure());
  const auto& cars = w.lists.rows[14];
  const auto& trucks = w.lists.rows[13];
  ASSERT_GE(cars.size(), 4u);
  ASSERT_GE(trucks.size(), 1u);

  // Three cars at the first junction: two granted, one queued behind them.
  const auto& slots = w.game.city.slots;
  const auto at = std::find_if(slots.begin(), slots.end(), [](const auto& s) { return s.has_value(); });
  ASSERT_NE(at, slots.end());
  const auto junction = static_cast<std::int32_t>(at - slots.begin());
  vsr::JWorld jw{w.game, w.game_links, w.objects};
  auto enter = [&](ObjId v, std::uint8_t lane) {
    w.objects.get_mut(v)->data.vehicle()->bits_140 = lane;
    std::uint32_t scratch = 0;
    std::uint32_t word = vsr::Lanes(w.objects, scratch, w.objects.size()).get(v);
    const std::uint32_t granted = jw.call(0, junction, v, word);
    w.objects.get_mut(v)->data.vehicle()->bits_140 = fb::narrow(word, fb::LANE);
    return granted;
  };
  EXPECT_EQ(enter(cars[0], 0x40), 1u);
  EXPECT_EQ(enter(cars[1], 0x50), 0u);  // crosses the first
  EXPECT_EQ(enter(cars[2], 0x60), 1u);
  const auto queue = vsr::load_junction(w.game, w.game_links, w.objects, static_cast<std::uint32_t>(junction));
  ASSERT_TRUE(queue);
  ASSERT_EQ(queue->queue.size(), 3u);

  // A driving car holds lane slots on the tiles ahead; a truck is parked
  // with no plan and no waypoints.
  auto& driving = *w.objects.get_mut(cars[3])->data.vehicle();
  driving.motion[7] = 1;
  for (std::size_t k = 0; k < 3; ++k)
    driving.tiles.v[k] = fsv::VehicleTile{static_cast<std::uint16_t>(driving.base.pos.x),
                                          static_cast<std::uint16_t>(driving.base.pos.y + k), {0x12, 0x34}};
  auto& parked = *w.objects.get_mut(trucks[0])->data.vehicle();
  parked.drive_plan.reset();
  parked.waypoints.clear();
  parked.motion[1] = 0;
  // The driving car waits behind the first; the parked truck has stopped
  // on its tile and marked it, and the driving car has marked its destination.
  ASSERT_TRUE(vsr::set_link(w.objects.get_mut(cars[3])->links, vsr::WAITS_BEHIND, {}, cars[0]));
  const sim::world::Pos stand{static_cast<std::int16_t>(parked.base.pos.x),
                                  static_cast<std::int16_t>(parked.base.pos.y), 0, 0};
  const sim::world::Pos goal{static_cast<std::int16_t>(driving.base.pos.x),
                                 static_cast<std::int16_t>(driving.base.pos.y + 2), 0, 0};
  const sim::world::TileMark marks[] = {{0, 0xC0, stand.x, stand.y}, {0, 0x60, goal.x, goal.y}};
  sim::lifecycle::save_out::apply_tile_marks(w.game.city.blocks, w.game.city.width, marks);
  const auto flags_at = [](const World& in, const sim::world::Pos& p) {
    const sim::world::map::Map m = in.place_map();
    const sim::world::map::Tile* t = m.tile(p.x, p.y);
    return t ? t->flags2c & 0xE0 : 0xFFu;
  };
  ASSERT_EQ(flags_at(w, stand), 0xC0u) << "the parked truck stands on a street tile";
  ASSERT_EQ(flags_at(w, goal), 0x60u) << "the destination is a street tile";

  auto file = fs::write::save_file(sim::lifecycle::save_out::to_save(w, raw), std::nullopt);
  ASSERT_TRUE(file) << file.error().display();
  auto parsed = fs::parse(*file);
  ASSERT_TRUE(parsed) << parsed.error().display();
  World back = loaded(std::move(*parsed));
  ASSERT_FALSE(HasFailure());

  EXPECT_EQ(back.game.city.slots, w.game.city.slots) << "junction masks";
  EXPECT_EQ(vsr::load_junction(back.game, back.game_links, back.objects, static_cast<std::uint32_t>(junction)),
            queue);
  for (std::uint8_t end : {0, 1})
    EXPECT_EQ(back.game_links.junction_get(end, static_cast<std::uint32_t>(junction)),
              w.game_links.junction_get(end, static_cast<std::uint32_t>(junction)));
  for (const auto* row : {&cars, &trucks})
    for (ObjId v : *row) {
      SCOPED_TRACE(v);
      EXPECT_EQ(back.lists.rows[14 - (row == &trucks)], *row);
      EXPECT_EQ(back.obj(v).data, w.obj(v).data) << "lane slots, lane byte and marks";
      for (auto field : {vsr::QUEUE_NEXT, vsr::QUEUE_PREV, vsr::WAITS_BEHIND})
        EXPECT_EQ(vsr::link_obj(back.obj(v).links, field), vsr::link_obj(w.obj(v).links, field)) << field;
    }
  EXPECT_TRUE(back.game.city.blocks == w.game.city.blocks) << "tile lane counters";
  EXPECT_EQ(flags_at(back, stand), 0xC0u) << "stop and parking marks";
  EXPECT_EQ(flags_at(back, goal), 0x60u) << "destination marks";
  EXPECT_EQ(vsr::link_obj(back.obj(cars[3]).links, vsr::WAITS_BEHIND), cars[0]);
  // The working lane state read back equals the one written: slots, depth,
  // lane word, junction index and blocker.
  const auto map = w.place_map(), map_back = back.place_map();
  for (ObjId v : {cars[0], cars[1], cars[2], cars[3], trucks[0]}) {
    SCOPED_TRACE(v);
    const vsr::TurnCodes codes{};
    EXPECT_EQ(vsr::load_slots(*back.obj(v).data.vehicle(), back.obj(v).links, map_back, codes),
              vsr::load_slots(*w.obj(v).data.vehicle(), w.obj(v).links, map, codes));
  }
}

}  // namespace
