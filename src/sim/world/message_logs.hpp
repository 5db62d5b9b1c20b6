#pragma once
// The per-gang message logs the world keeps.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/world/pos.hpp"

namespace sim::world::message_log {

// One report of a gang member to the boss.
struct LogMessage {
  std::optional<std::uint32_t> other;  // a second person (kinds 7 and 66)
  std::uint32_t serial = 0;
  std::uint32_t from = 0;  // the sender's object id
  world::Pos pos;      // where it happened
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

}  // namespace sim::world::message_log
