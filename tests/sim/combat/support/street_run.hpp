#pragma once
// A street city of w x h blocks with a people run over its map.
#include <cstdint>

#include "sim/people/people_run.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace street_run {

struct StreetRun {
  sim::world::World w;
  sim::world::map::Map map;
  std::uint16_t orders = 100;
  sim::people::Stubs notes;
  sim::people::PeopleRun run;

  StreetRun(std::uint32_t width, std::uint32_t height, std::uint8_t kind = 0)
      : w(city_fx::city_of(width, height, kind)), map(sim::world::map::Map::from_world(w)) {
    run.tables.map = &map;
    run.route_counter = &orders;
    run.stubs = &notes;
  }
  StreetRun(const StreetRun&) = delete;
  StreetRun& operator=(const StreetRun&) = delete;
};

}  // namespace street_run
