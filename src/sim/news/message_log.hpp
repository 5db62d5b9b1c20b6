#pragma once
// The per-gang message logs: the reports gang people send their boss.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/world/pos.hpp"
#include "sim/world/message_logs.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::news::message_log {

// The palette indices of the inks of gang colour slots 4 to 7, slot 4 in the
// lowest byte. Stored once for the process: the first call wins.
void set_fan_inks(std::uint32_t inks);
// What the first set_fan_inks stored, or none before it.
std::optional<std::uint32_t> fan_inks();

// Messages of gang people to their boss.
void fight(world::World& world, world::object::ObjId person, std::uint32_t gang_word, const world::Pos& pos);
std::optional<world::Pos> pos_of(const world::World& world, world::object::ObjId id);
void seen(world::World& world, world::object::ObjId person, std::uint32_t gang_word, world::object::ObjId seen);
void simple(world::World& world, std::uint8_t kind, world::object::ObjId person, std::uint32_t gang_word,
            const world::Pos& pos);
void under_attack(world::World& world, world::object::ObjId person, std::uint32_t gang_word,
                  const world::Pos& pos);

}  // namespace sim::news::message_log
