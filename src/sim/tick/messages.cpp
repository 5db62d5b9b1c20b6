/*
 * Hands a person's queued messages to the on_message handler reached through world::calls().
 * Gangsters and lieutenants drain a list in run.markers keyed by their id; anyone else has at most
 * one message taken per call, from the pending link of the world object. Either way the message is
 * removed before the handler runs, so a handler that looks at the queue does not meet it again.
 */
#include "sim/tick/messages.hpp"

#include "base/fatal.hpp"
#include "sim/tick/arrest_marker.hpp"
#include "sim/tick/people/goal_links.hpp"
#include "sim/tick/people/person.hpp"
#include "sim/world/calls.hpp"
#include "sim/world/world.hpp"

namespace sim::tick::messages {

namespace {

constexpr std::uint8_t GANGSTER = 0x1C, HOOD = 0x1D, LIEUTENANT = 0x1F;

bool out_of_play(const people::Person& p) { return p.bits_24b != 0; }

}  // namespace

void deliver_pending(people::Person& p, world::World& w, people::PeopleRun& run) {
  if (p.kind == GANGSTER || p.kind == LIEUTENANT) {
    if (out_of_play(p) || run.markers == nullptr) return;
    auto& pending = run.markers->gangster_msgs;
    // The lookup is repeated each round because the handler receives run and could change the map,
    // which a kept iterator might not survive.
    for (;;) {
      auto it = pending.find(p.id);
      if (it == pending.end()) return;
      if (it->second.empty()) {
        pending.erase(it);
        return;
      }
      // Messages leave from the back, so a list holding A, B, C is delivered as C, B, A. The pair
      // is copied before pop_back destroys it.
      const auto [sender, code] = it->second.back();
      it->second.pop_back();
      world::calls().on_message(p, w, run, sender, code);
    }
  }
  // A hood out of play keeps its pending link for later; other kinds are not tested here.
  if (p.kind == HOOD && out_of_play(p)) return;
  const auto* l = people::first_link(w.obj(p.id).links, people::PENDING_LINK);
  if (l == nullptr) return;
  const auto sender = l->target.to();
  if (!sender) return;
  const auto* actor = w.obj(p.id).data.actor();
  // The code is read before the link is removed; an object without actor data gives code 0.
  const std::uint8_t code = actor ? actor->f_4c : 0;
  people::remove_pending(w.obj_mut(p.id).links);
  world::calls().on_message(p, w, run, *sender, code);
}

void on_message(people::Person&, world::World&, people::PeopleRun&, std::optional<world::object::ObjId>,
                std::uint8_t) {
  base::not_built("sim::tick::messages::on_message");
}

void ctx_message(people::WorldCtx& ctx, std::uint32_t receiver, std::uint32_t sender, std::uint32_t code) {
  ctx_message_with(ctx, receiver, sender, code, nullptr);
}

void ctx_message_with(people::WorldCtx&, std::uint32_t, std::uint32_t, std::uint32_t, const goals::Goal*) {
  base::not_built("sim::tick::messages::ctx_message_with");
}

}  // namespace sim::tick::messages
