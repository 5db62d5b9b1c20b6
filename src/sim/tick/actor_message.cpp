/*
 * Keeps a person's list of seen people and the tags belonging to its places in step. A place's tag
 * has three bits: two in the byte held in message_marks and one in the separate high bits.
 * drop_dead_links_world edits local copies of the list and both tag parts, stores them, and then
 * reports the removed people through world::calls().
 */
#include "sim/tick/actor_message.hpp"

#include <cstdlib>
#include <vector>

#include "base/fatal.hpp"
#include "sim/gang_bits/seen_tags.hpp"
#include "sim/patrol/officer/seen.hpp"
#include "sim/tick/people/person.hpp"
#include "sim/world/calls.hpp"

namespace sim::tick::actor_message {

namespace {

using world::object::ObjId;

void write_tags(world::World& w, ObjId id, std::uint8_t tag_byte, std::uint8_t high) {
  set_tag(w, id, tag_byte);
  gang_bits::set_seen_tags_hi(w, id, high);
}

}  // namespace

std::uint8_t tag(const world::World& w, world::ObjId id) {
  auto it = w.message_marks.find(id);
  return it == w.message_marks.end() ? 0 : it->second;
}

// Zero is not stored, since tag reads a missing entry as 0.
void set_tag(world::World& w, world::ObjId id, std::uint8_t value) {
  if (value == 0)
    w.message_marks.erase(id);
  else
    w.message_marks[id] = value;
}

void on_message_world(world::World&, people::PeopleRun&, ObjId, ObjId, std::uint8_t) {
  base::not_built("sim::tick::actor_message::on_message_world");
}

void drop_dead_links_world(world::World& w, ObjId a) {
  auto memory = patrol::officer::seen(w, a);
  const auto* ae = w.obj(a).data.entity();
  if (memory.count == 0 || ae == nullptr) return;
  const formats::save::objects::Pos at = ae->pos;
  std::uint8_t tag_byte = tag(w, a);
  std::uint8_t high = gang_bits::seen_tags_hi(w, a);
  std::vector<std::pair<ObjId, std::uint8_t>> removed;
  for (std::size_t i = 0; i < memory.count; ++i) {
    const ObjId p = memory.ids[i];
    bool keep = p < w.objects.size() && !w.is_dead(p) && w.obj(p).data.life_state() == 0;
    if (keep) {
      const auto* pe = w.obj(p).data.entity();
      // Three tiles away on either axis is still near; four is not.
      keep = pe != nullptr && std::abs(pe->pos.x - at.x) <= 3 && std::abs(pe->pos.y - at.y) <= 3;
    }
    if (keep) continue;
    // The code must be read before the shift below overwrites this place's bits. For i = 1, tag
    // byte 0xE4 and high bits 2 it is 4 + 1 = 5.
    removed.emplace_back(p, static_cast<std::uint8_t>((high >> i & 1) * 4 + (tag_byte >> (2 * i) & 3)));
    // Move the later places, their tag bits and high bits down by one.
    for (std::size_t j = i; j + 1 < memory.count; ++j) memory.ids[j] = memory.ids[j + 1];
    const std::uint8_t low_mask = static_cast<std::uint8_t>((1u << (2 * i)) - 1);
    // Bits below the place stay and those above move down by two: removing place 1 turns 0xE4 into
    // 0x38.
    tag_byte = static_cast<std::uint8_t>((tag_byte & low_mask) | (tag_byte >> 2 & ~low_mask));
    const std::uint8_t high_mask = static_cast<std::uint8_t>((1u << i) - 1);
    high = static_cast<std::uint8_t>((high & high_mask) | (high >> 1 & ~high_mask));
    --memory.count;
  }
  if (removed.empty()) return;
  patrol::officer::set_seen(w, a, memory.list());
  write_tags(w, a, tag_byte, high);
  // The calls come after the writes, so they find the shortened list and its tags in the world.
  for (auto [p, code] : removed) world::calls().unseen_by_gang(w, p, code);
}

}  // namespace sim::tick::actor_message
