#pragma once
// Records of new people: the blank civilian, its filling from a person's
// initialisation, and a fresh route.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/objects/person.hpp"
#include "sim/people/person/init.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/face_slot.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/object.hpp"

namespace sim::people::spawn {

using formats::save::objects::person::Civilian;

// The empty map position: tile (-1, -1), offsets (48, 48).
formats::save::objects::Pos empty_pos();

// The blank civilian of the layout (`saved_layout` 0 or 1).
Civilian ctor_civilian(std::uint8_t saved_layout);

// The blank civilian filled from an initialisation, without route or serial.
Civilian civilian_object(const Civilian& blank, const people::person::CivilianInit& init);

// A new route stamped with the order serial counter, which then rises by one.
formats::save::objects::person::Route fresh_route(std::uint16_t& serial);

// The common description of a new person of the record type (16 a
// civilian, 36 an informer) drawn over the person kit: the person
// initialisation over a person world made from the kit.
people::person::CivilianInit civilian_init_from_kit(world::assets::KitWorld& kw, std::uint8_t record_type, core::rng::GameRng& rng);

// The 24 orderings of (0, 1, 2, 3) in lexicographic order.
extern const std::array<std::array<std::uint8_t, 4>, 24> PERMUTATIONS;

}  // namespace sim::people::spawn

namespace sim::world {
struct World;
}  // namespace sim::world

namespace sim::people::spawn {

// What a new person's initialisation takes; none without game assets.
std::optional<world::assets::PersonKit> person_kit(const world::World& w);
// The same without the map, for makers that place nobody (owners' draws,
// gang grids): the shared map is then not brought up to date for them.
std::optional<world::assets::PersonKit> person_kit_unplaced(const world::World& w);
// The gang slots' area grids, as a person kit holds them.
world::assets::GangGrids gang_grids(const world::World& w);
// The kit's face slots into the used-names table, its counter into the world's.
void store_person_kit(world::World& w, const world::assets::PersonKit& kit);
std::vector<world::FaceSlot> name_pool(const world::World& w);
void set_name_pool(world::World& w, std::span<const world::FaceSlot> pool);
// New civilians, in creation order; empty without game assets.
std::vector<world::object::ObjId> create_civilians(world::World& w, std::int32_t count);
std::optional<world::object::ObjId> spawn_informer(world::World& w);
// Kind 21 a judge, 22 an attorney: the civilian part and the extra word.
std::optional<std::pair<world::object::rec::Civilian, std::uint32_t>> court_person(
    world::World& w, std::uint8_t kind, const std::array<std::int32_t, 5>& court_template);
std::optional<world::object::ObjId> create_judge(world::World& w);
std::optional<world::object::ObjId> create_attorney(world::World& w);

}  // namespace sim::people::spawn
