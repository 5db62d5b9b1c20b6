#pragma once
// Handing messages to people: a message of a code to a working person, and
// the messages queued for him. Every sender calls them through delivery();
// tests swap an entry with base::TableSwap.
#include <cstdint>
#include <optional>

#include "base/thread_table.hpp"
#include "sim/people/messages/messages.hpp"

namespace sim::people::messages {

struct Delivery {
  void (*on_message)(world::Person&, world::World&, PeopleRun&, std::optional<ObjId>, std::uint8_t) = &messages::on_message;
  void (*deliver_pending)(world::Person&, world::World&, PeopleRun&) = &messages::deliver_pending;
  static constexpr Delivery standard() { return Delivery{}; }
};

// This thread's table (base::thread_table).
inline const Delivery& delivery() { return base::thread_table<Delivery>(); }

}  // namespace sim::people::messages
