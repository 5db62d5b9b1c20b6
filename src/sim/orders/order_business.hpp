#pragma once
// The business order step and the bribe and intimidate steps.
#include <cstdint>

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::world::map {
struct Map;
}
namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::order_business {

// Collect protection (kind 7) and extort (kind 18).
void step(world::Person& person, world::World& world, people::PeopleRun& run, std::uint8_t kind);
void bribe_step(world::Person& person, world::World& world, people::PeopleRun& run);
void intimidate_step(world::Person& person, world::World& world, people::PeopleRun& run);

// The squad of gang slot g can get into the building at tile (x, y) from a
// street; may draw from the world's generator.
bool street_tile_near(world::World& world, const people::PeopleRun& run, std::uint8_t g, std::int32_t x, std::int32_t y);
// The building at tile (x, y) (its anchor's kind byte 1 to 10) is
// controlled by gang slot g.
bool controlled_by(const world::World& world, const world::map::Map& map, std::int32_t x, std::int32_t y, std::uint8_t g);
// Reports the failure of a planned or silent order to the gang's message log.
void report_failed(world::World& world, const world::Person& person, std::uint8_t g);

}  // namespace sim::orders::order_business
