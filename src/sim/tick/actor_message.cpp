#include "sim/tick/actor_message.hpp"

namespace sim::tick::actor_message {

std::uint8_t tag(const world::World& w, world::ObjId id) {
  auto it = w.message_marks.find(id);
  return it == w.message_marks.end() ? 0 : it->second;
}

void set_tag(world::World& w, world::ObjId id, std::uint8_t value) {
  if (value == 0)
    w.message_marks.erase(id);
  else
    w.message_marks[id] = value;
}

}  // namespace sim::tick::actor_message
