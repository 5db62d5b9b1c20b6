#pragma once
// The business order step and the bribe and intimidate steps.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::orders::business {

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

// The act duration of the order type: the first number of its row of the
// order type table as an unsigned 16-bit value; 0 without the row.
std::uint16_t act_duration(const world::World& world, std::uint8_t type);

// The building kind byte of the tile itself (not of its anchor); 0 off the map.
std::uint8_t kind(const world::World& world, std::int32_t x, std::int32_t y);
// Stores gang slot g's business note (at most 4) of the building of
// (block, tile), at its anchor.
void set_known(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint8_t g, std::uint8_t value);
// Gang slot g's business note of that building; 0 for slots above 7.
std::uint8_t known(const world::World& world, std::uint32_t block, std::uint32_t tile, std::uint8_t g);
// Gang slot g knows the building of (block, tile), read at its anchor.
void set_gang_bit(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint8_t g);
// No hostile rival gangster stands at (x, y), or rivals do not matter for
// the order. Marks the tile and its controller as known to the person's
// gang (the person's working copy too when he is the controller).
bool rivals_ok(world::World& world, const world::map::Map& map, world::Person& person, std::int32_t x, std::int32_t y);

// The hit of a squad on the victim felt around: the victim's fear or
// hostility, the officials', the people of his kind and, for a business
// owner or a gangster, the owners of the neighbourhood. `map` may be none.
void hit_effects_map(const world::Person& attacker, world::World& world, const world::map::Map* map, std::int32_t u,
                     bool has_victim, world::object::ObjId victim);
void hit_effects(const world::Person& attacker, world::World& world, const people::PeopleRun& run, std::int32_t u,
                 bool has_victim, world::object::ObjId victim);
// fear[g] scaled to p per cent, clamped.
void scale_fear(world::World& world, world::object::ObjId id, std::uint8_t g, std::int32_t p);
// hostility[g] scaled to p per cent, kept in its low eight bits.
void scale_hostility(world::World& world, world::object::ObjId id, std::uint8_t g, std::int32_t p);
// The FBI head's squads with their members, then his agents.
std::vector<world::object::ObjId> fbi_people(const world::World& world);
// The blocks of the square cx +- r, cy +- r on the map, y outermost.
std::vector<std::pair<std::int32_t, std::int32_t>> hit_blocks(std::int32_t cx, std::int32_t cy, std::int32_t r,
                                                              std::int32_t columns, std::int32_t rows);

// The nearest tile of the order's area that still needs the job of the
// kind (7, 12, 18, 19), in rings around the person; his own position when
// none. May draw from the world's generator.
formats::save::objects::Pos pick_tile(world::World& world, const world::map::Map& map, const world::Person& person,
                                      std::uint8_t kind);

// Extortion, protection collection and the block accessors they share.

// The anchor's building flags (11 bits); 0 without a building.
std::uint16_t flags(const world::World& world, std::uint32_t block, std::uint32_t tile);
// Stamps the block, then stores value AND 0x7FF at the anchor's building.
void set_flags(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint16_t value);
// The person's gang link ("+0x74") when it names an object.
std::optional<world::object::ObjId> my_gang(const world::World& world, world::object::ObjId person);
// 128 + floor((hostility[g] - fear[g]) / 2); 128 above slot 7 or without an actor part.
std::uint8_t attitude(const world::World& world, world::object::ObjId id, std::uint8_t g);
// The seventh skill byte of a squad leader, lieutenant or hood; 0 for others.
std::uint8_t intimidation(const world::World& world, world::object::ObjId id);
// The set bits of the gang's `grid_b`; 0 without a gang object.
std::int32_t strength(const world::World& world, std::optional<world::object::ObjId> gang);

// Extorts the business at tile (x, y): 1 when it went over to the squad's gang.
std::uint8_t extort_act(world::Person& person, world::World& world, people::PeopleRun& run, std::int32_t x,
                        std::int32_t y);
// Collects protection in the block of the position, then speaks.
void collect_act(world::Person& person, world::World& world, people::PeopleRun& run,
                 const formats::save::objects::Pos& at);
// The weekly fee (part 1) or the arrears (part 2) the gang takes; -1 when none.
std::int32_t take_fee(world::World& world, std::uint32_t block, std::uint32_t tile,
                      std::optional<world::object::ObjId> gang, std::int32_t part);
// The squad's gang takes the business over and its first fees.
void take_over(world::World& world, world::object::ObjId squad, world::object::ObjId owner, std::uint32_t block,
               std::uint32_t tile, std::optional<world::object::ObjId> gang, std::uint8_t g);
// The owner refuses: the building is marked, the failure reported and the police tipped.
void refused(world::World& world, people::PeopleRun& run, world::Person& person, std::uint32_t block,
             std::uint32_t tile, world::object::ObjId owner, std::optional<world::object::ObjId> gang, std::uint8_t g);

// Bribes and intimidation.

// Walks the squad to the street spot of a building at the position (the
// position itself when none), the order keeping the position (taken by
// value: it may be the order's own).
void walk_to_business(world::Person& person, world::World& world, people::PeopleRun& run,
                      formats::save::objects::Pos to);

// Police officers other than the target are near the order's target tile
// in sight; `with_target` passes the target's entry.
bool officers_at_order(world::World& world, const world::Person& person, people::PeopleRun& run, bool with_target,
                       world::object::ObjId target);
// The squad buys the target: true when he accepts.
bool bribe_act(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId target);
void bribe_speech(world::World& world, const world::Person& person, bool speak, bool known_target,
                  world::object::ObjId target, bool accepted);
// The squad frightens the target: true when it worked on a person it can act on.
bool intimidate_act(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId target);
void intimidate_speech(world::World& world, const world::Person& person, bool speak, bool known_target,
                       world::object::ObjId target, bool worked);
// hostility[g] += dh (at least 0), fear[g] += df (at most 255), below the gang count limit.
void change_attitude(world::World& world, world::object::ObjId id, std::uint8_t g, std::int32_t dh, std::int32_t df);

// The note counted for a tile link whose holder is not a gang.
inline constexpr const char* NOTE_NOT_A_GANG = "collect: tile controller is not a gang";

// ---- assault and kill ----

// Beats the victim up; false when the victim is the stronger.
bool assault_act(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId victim);
// Kills the victim; always true.
bool kill_act(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId victim);
// The values from the largest down, with the random-pivot sort.
void assault_sort(std::vector<std::uint8_t>& values, core::rng::GameRng& rng);
// The leader's value with his three best members': (8a + 4v0 + 2v1 + v2) / 8.
std::uint8_t assault_strength(std::uint8_t a, const std::vector<std::uint8_t>& sorted, std::size_t n);
// An officer's defence against an assault: his strength byte aim shifted
// right by 2 (0 to 63), the same byte in all four officer classes; 0 for
// anyone else.
std::uint8_t officer_fight_value(const world::World& world, world::object::ObjId officer);

}  // namespace sim::orders::business
