#include "sim/message_log.hpp"

#include <atomic>

namespace sim::message_log {

namespace {
// Bit 32 set once a value is stored; the value in the low 32 bits.
std::atomic<std::uint64_t> FAN_INKS{0};
constexpr std::uint64_t SET = std::uint64_t{1} << 32;
}  // namespace

void set_fan_inks(std::uint32_t inks) {
  std::uint64_t empty = 0;
  FAN_INKS.compare_exchange_strong(empty, SET | inks);
}

std::optional<std::uint32_t> fan_inks() {
  const std::uint64_t v = FAN_INKS.load();
  if (!(v & SET)) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

}  // namespace sim::message_log
