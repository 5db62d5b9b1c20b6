/*
 * Keeps messages as links on the recipient and hands them to the code that acts on them.
 * PoliceSquad and FbiLeader objects have a numbered queue, which deliver empties newest first;
 * anyone else has one pending slot, with its kind in the person's own record.
 */
#include "sim/law/patrol/officer/deliver.hpp"

#include <algorithm>

#include "sim/law/patrol/messages.hpp"
#include "sim/people/goal_links.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::officer {

namespace {

using world::object::Class;
using world::object::Link;

constexpr std::string_view QUEUE = world::link_names::PATROL_MSGQ;

// Depends on the order of the Class values: everything from Actor to Informer counts.
bool person_kind(Class c) { return c >= Class::Actor && c <= Class::Informer; }

}  // namespace

void queue_message(world::World& w, world::object::ObjId recipient, world::object::ObjId sender, std::uint8_t kind,
                   people::Stubs* notes) {
  if (recipient == sender) return;
  const auto& o = w.obj(recipient);
  if (person_kind(o.cls))
    if (const auto* a = o.data.actor(); a && world::life_state(*a) != 0) return;
  auto& links = w.obj_mut(recipient).links;
  std::uint32_t next = 0;
  std::size_t queued = 0;
  for (const auto& l : links)
    if (l.field == QUEUE) {
      // One past the highest number, so queued 3 and 7 give 8 and gaps do not matter.
      next = std::max(next, l.at[0] + 1);
      ++queued;
    }
  if (queued >= QUEUE_CAP) {
    // The oldest: the smallest number, the first among equals.
    auto oldest = links.end();
    for (auto it = links.begin(); it != links.end(); ++it)
      if (it->field == QUEUE && (oldest == links.end() || it->at[0] < oldest->at[0])) oldest = it;
    // One out and one in keeps a full queue at 4096.
    links.erase(oldest);
    if (notes) notes->hit(NOTE_QUEUE_CAPPED);
  }
  links.push_back(Link{QUEUE, {next, kind, 0}, world::object::To{sender}});
}

std::optional<Message> pop_message(world::World& w, world::object::ObjId recipient) {
  auto& links = w.obj_mut(recipient).links;
  auto newest = links.end();
  // The >= picks the last among equal numbers.
  for (auto it = links.begin(); it != links.end(); ++it)
    if (it->field == QUEUE && (newest == links.end() || it->at[0] >= newest->at[0])) newest = it;
  if (newest == links.end()) return std::nullopt;
  // Sender and kind are read first, since erasing invalidates the iterator.
  const auto to = newest->target.to();
  const auto kind = static_cast<std::uint8_t>(newest->at[1]);
  links.erase(newest);
  if (!to) return std::nullopt;
  return Message{*to, kind};
}

std::optional<Message> pending(const world::World& w, world::object::ObjId officer) {
  const auto* l = people::first_link(w.obj(officer).links, people::PENDING_LINK);
  const auto to = l ? l->target.to() : std::nullopt;
  if (!to || *to >= w.objects.size() || w.is_dead(*to)) return std::nullopt;
  const auto* a = w.obj(officer).data.actor();
  return Message{*to, a ? a->message_kind : std::uint8_t{0}};
}

void deliver(world::Person& p, world::World& w, people::PeopleRun& run, std::uint8_t&, std::uint32_t options) {
  if (world::life_state(p) != 0) return;
  const Class c = w.obj(p.id).cls;
  // Messages queued to the boss while he acts are taken in the same loop.
  if (c == Class::PoliceSquad || c == Class::FbiLeader) {
    while (const auto m = pop_message(w, p.id)) messages::boss_message(p, w, run, m->sender, m->kind, options);
    return;
  }
  const auto m = pending(w, p.id);
  if (!m) return;
  // The slot is emptied before the message is acted on, so one that arrives meanwhile is not wiped
  // out.
  std::erase_if(w.obj_mut(p.id).links, [](const Link& l) {
    return l.field == people::PENDING_LINK && l.at == std::array<std::uint32_t, 3>{0, 0, 0};
  });
  officer_message(p, w, run, m->sender, m->kind, options);
}

}  // namespace sim::law::patrol::officer
