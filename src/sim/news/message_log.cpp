#include "sim/news/message_log.hpp"

#include <atomic>

#include "base/fatal.hpp"

namespace sim::news::message_log {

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

void fight(world::World&, world::object::ObjId, std::uint32_t, const world::Pos&) {
  base::not_built("sim::news::message_log::fight");
}
std::optional<world::Pos> pos_of(const world::World&, world::object::ObjId) {
  base::not_built("sim::news::message_log::pos_of");
}
void seen(world::World&, world::object::ObjId, std::uint32_t, world::object::ObjId) {
  base::not_built("sim::news::message_log::seen");
}
void simple(world::World&, std::uint8_t, world::object::ObjId, std::uint32_t, const world::Pos&) {
  base::not_built("sim::news::message_log::simple");
}
void under_attack(world::World&, world::object::ObjId, std::uint32_t, const world::Pos&) {
  base::not_built("sim::news::message_log::under_attack");
}

}  // namespace sim::news::message_log
