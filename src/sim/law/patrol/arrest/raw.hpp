#pragma once
// The gang people's record bytes that arrests read and write, each through
// the record field that holds it; a byte the records do not keep reads 0
// and is not written.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::arrest::raw {

using world::object::ObjId;

inline constexpr std::uint32_t ARRESTED = 0x80, CHASED = 0x40;

// Bits of the status word (the hood part's flags); 0 without one.
bool has_flag(const world::World& world, ObjId id, std::uint32_t bit);
void set_flag(world::World& world, ObjId id, std::uint32_t bit, bool on);
inline bool arrested(const world::World& w, ObjId id) { return has_flag(w, id, ARRESTED); }
inline void set_arrested(world::World& w, ObjId id) { set_flag(w, id, ARRESTED, true); }

// The answer bias; not kept, reads 0.
std::uint8_t bias(const world::World& world, ObjId id);
// The weapon byte of a hood, squad leader or lieutenant; none for others.
std::optional<std::uint8_t> weapon(const world::World& world, ObjId id);
void set_weapon(world::World& world, ObjId id, std::uint8_t weapon);
// The squad leader's building bit; not kept, reads 0.
bool holds_building(const world::World& world, ObjId id);
// Where a gang lies low; none for no gang.
std::optional<world::Pos> lie_low_pos(const world::World& world, ObjId gang);
// The stock count of a weapon's slot: a lieutenant's or a gang's; none
// for a weapon without a slot or an object without a stock.
std::uint32_t* stock(world::World& world, ObjId holder, std::uint8_t weapon);

}  // namespace sim::law::patrol::arrest::raw
