#pragma once
// The per-gang message logs.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/map/behaviour/pos.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::news::message_log {

// One report of a gang member to the boss.
struct LogMessage {
  std::optional<std::uint32_t> other;  // a second person (kinds 7 and 66)
  std::uint32_t serial = 0;
  std::uint32_t from = 0;  // the sender's object id
  map::behaviour::Pos pos;      // where it happened
  std::uint8_t kind = 0;
  std::uint8_t detail = 0;  // the order's crime type for kinds 8 to 11
  bool operator==(const LogMessage&) const = default;
};

// The log of one gang slot: four lists, oldest first.
struct Log {
  std::array<std::vector<LogMessage>, 4> lists;
  std::array<std::uint32_t, 4> arrivals{};  // entries stored per list, never reset
  std::array<bool, 4> changed{};
  bool operator==(const Log&) const = default;
};

struct MessageLogs {
  std::array<Log, 8> logs;  // by gang slot
  std::uint32_t next_serial = 0;
  bool operator==(const MessageLogs&) const = default;
};

// The palette indices of the inks of gang colour slots 4 to 7, slot 4 in the
// lowest byte. Stored once for the process: the first call wins.
void set_fan_inks(std::uint32_t inks);
// What the first set_fan_inks stored, or none before it.
std::optional<std::uint32_t> fan_inks();

// Messages of gang people to their boss.
void fight(world::World& world, world::object::ObjId person, std::uint32_t gang_word, const map::behaviour::Pos& pos);
std::optional<map::behaviour::Pos> pos_of(const world::World& world, world::object::ObjId id);
void seen(world::World& world, world::object::ObjId person, std::uint32_t gang_word, world::object::ObjId seen);
void simple(world::World& world, std::uint8_t kind, world::object::ObjId person, std::uint32_t gang_word,
            const map::behaviour::Pos& pos);
void under_attack(world::World& world, world::object::ObjId person, std::uint32_t gang_word,
                  const map::behaviour::Pos& pos);

}  // namespace sim::news::message_log
