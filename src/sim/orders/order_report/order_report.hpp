#pragma once
// The week's end reports of a lieutenant's orders: the report codes of his
// gangsters' orders and of his plans, and the marks violent orders leave.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/save/objects/person_route.hpp"
#include "formats/save/report.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::people {
struct Stubs;
}

namespace sim::orders::order_report {

using RouteHead = formats::save::objects::person::RouteHead;

// One map tile's building as the reports see it.
struct TileInfo {
  std::optional<world::object::ObjId> owner;       // the tile link's controller
  std::optional<world::object::ObjId> controller;  // its owner
  std::uint16_t flags = 0;                         // the low 11 bits of bits_38_b
  std::uint8_t kind = 0;                           // the tile's own kind
  std::uint8_t damage = 0;                         // the low three bits of bits_38_a
  bool operator==(const TileInfo&) const = default;
};
std::optional<TileInfo> tile_info(const world::World& world, std::size_t block, std::size_t tile);

// The entity type of an object; 0 without an entity.
std::uint8_t entity_class(const world::World& world, world::object::ObjId id);
// The person's gang has the target (or, without one, a person of the
// wanted entity type) in its list "any".
bool candidate_found(const world::World& world, const world::Person& person, std::uint8_t wanted, bool has_target,
                     world::object::ObjId target);
// Moves the squad takings to the lieutenant and the gang takings column.
void move_money(world::World& world, const world::Person& person, std::uint8_t column);
inline void raid_money(world::World& world, const world::Person& person) { move_money(world, person, 1); }

// Records on the target person or tile that the person's gang attacked it.
void gang_part_tile_target(world::World& world, const RouteHead& head, std::uint32_t result,
                           const world::Person& person, std::optional<world::object::ObjId> target);

// Reports the person's current order and his queued orders; the person is
// not stored.
void gangster_report_orders(world::World& world, people::Stubs& stubs, const world::Person& person);
void gangster_report_orders(world::World& world, const world::Person& person);

// Reports the lieutenant's gangsters, the lieutenant and his plans at the
// end of the week; the notes of the played game's faults go to `stubs`.
void lieutenant_report_orders(world::World& world, people::Stubs& stubs, world::object::ObjId lieutenant);

// ---- area and premises results --------------------------------------------

// The persons an area job concerned, each once in scan order, and the
// report code when there are any.
struct Scan {
  std::vector<world::object::ObjId> targets;
  std::uint32_t code = 2;
  std::vector<formats::save::report::Item> items(const world::World& world) const;
};
// A scanned tile whose owner is not a business owner.
void judge_other(world::World& world, people::Stubs& stubs, world::object::ObjId person, world::object::ObjId other,
                 Scan& scan);
void report_extort(world::World& world, people::Stubs& stubs, const RouteHead& head, const world::Person& person);
void report_collect(world::World& world, people::Stubs& stubs, const RouteHead& head, const world::Person& person);
Scan scan_0x13(world::World& world, const RouteHead& head, people::Stubs& stubs);
void report(world::World& world, people::Stubs& stubs, const RouteHead& head, std::uint32_t code,
            const world::Person& person, Scan& scan);
std::uint32_t buy_result(world::World& world, const world::Person& person, RouteHead& head);
std::uint32_t build_result(world::World& world, people::Stubs& stubs, world::object::ObjId person, bool dead,
                           RouteHead& head);
// A gangster or lieutenant takes charge of his gang's business at (x, y).
void take_over(world::World& world, const world::Person& person, std::int16_t x, std::int16_t y);
// The stay mark of a gangster or lieutenant.
void set_runs(world::World& world, world::object::ObjId id, std::uint8_t value);

}  // namespace sim::orders::order_report
