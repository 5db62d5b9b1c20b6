#include "sim/tick/actor_message.hpp"

#include "base/fatal.hpp"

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

void on_message_world(world::World&, people::PeopleRun&, world::object::ObjId, world::object::ObjId, std::uint8_t) {
  base::not_built("sim::tick::actor_message::on_message_world");
}
void drop_dead_links_world(world::World&, world::object::ObjId) {
  base::not_built("sim::tick::actor_message::drop_dead_links_world");
}

}  // namespace sim::tick::actor_message
