#pragma once
// What buying, setting up and owning a business change when the order is
// reported: the price paid, the gang slots' property lists, the calming of
// a bought church's group and the business entries of the week's report.
#include <cstdint>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "sim/economy/building_construct/construct.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct GangSlot;
}  // namespace sim::world

namespace sim::orders::order_report {

using map::tile_controller::ListPos;

// The gang with a slot pays `amount` (its spending total grows by it).
void pay(world::World& world, bool has_gang, world::object::ObjId gang, std::int32_t amount);
// Adds the position to the kind's property list (kinds 2, 3, 6, 7) of the
// gang's slot, unless it is there.
void list_add(std::vector<world::GangSlot>& slots, bool has_gang, world::object::ObjId gang, std::uint8_t kind,
              ListPos position);
// A tile position as the property lists keep it: its low bytes on a city
// of at most 40 x 32 blocks.
ListPos packed(const world::World& world, std::int32_t x, std::int32_t y);
// The group whose place is (x, y) grows calmer towards gang slot g.
void church_priest(world::World& world, std::uint16_t x, std::uint16_t y, std::uint8_t g);
// Files a business bought (kind 13) or set up (kind 14) in the week's
// report when the building at (x, y) is one the report lists.
void report_business(world::World& world, std::uint16_t x, std::uint16_t y, std::uint8_t g, bool bought);

// What a construction at the order's tile gives the builder: the report
// code, the controller, the stay mark, the property list and the tile's
// week by the built kind; a business entry of the week's report either way.
std::uint32_t build_outcome(world::World& world, people::Stubs& stubs, world::object::ObjId person,
                            const formats::save::objects::person::RouteHead& head,
                            const economy::building_construct::ConstructResult& built);

// The note of a construction this program does not follow.
inline constexpr const char* NOTE_BUILD_DIVERGED =
    "Order_build_finish 0x4CD2E0: Building_construct 0x556110 of kind 3 / 6 / 7 (not ported)";

}  // namespace sim::orders::order_report
