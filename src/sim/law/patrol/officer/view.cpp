/*
 * Reads persons through a const world, so neither query changes anything. Both rest on one
 * liveness test, which turns a dead, non-person or out-of-range id into an empty answer or, for a
 * target, into gang 15.
 */
#include "sim/law/patrol/officer/view.hpp"

#include "sim/world/goal_steps.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::officer {

namespace {

using world::object::Class;
constexpr std::uint32_t NO_GANG = 15;

bool live_person(const world::World& w, world::object::ObjId id) {
  // The range test must come first because obj(id) follows it; the entity test lets callers
  // dereference entity() unchecked.
  return id < w.objects.size() && !w.is_dead(id) && world::is_person_class(w.obj(id).data.cls()) &&
         w.obj(id).data.entity() != nullptr;
}

std::uint32_t status_word(const world::object::ObjData& d) {
  const auto* hb = d.part<formats::save::objects::person::HoodBase>();
  return hb ? hb->flags : 0;
}

// The target of the person's shooting goal, none when it has none.
std::optional<world::object::ObjId> shot_target(const world::World& w, world::object::ObjId id) {
  if (!live_person(w, id)) return std::nullopt;
  const auto h = world::head_goal(w, id);
  // References are stored as object id plus one, so 0 means no target and 8 means object 7.
  if (!h || h->kind != 3 || h->ref == 0) return std::nullopt;
  return h->ref - 1;
}

}  // namespace

std::optional<View> view(const world::World& w, world::object::ObjId id) {
  if (!live_person(w, id)) return std::nullopt;
  const auto& d = w.obj(id).data;
  View v;
  if (const auto h = world::head_goal(w, id)) {
    v.has_head = true;
    v.head_kind = h->kind;
    v.head_target = h->ref;
  }
  v.gang_word = status_word(d);
  v.pos = d.entity()->pos;
  const auto* civ = world::person_part(d);
  v.has_route = civ != nullptr && civ->base.route.has_value();
  v.out_of_play = d.actor() != nullptr && world::life_state(*d.actor()) != 0;
  return v;
}

std::optional<std::uint8_t> shooting_at(const world::World& w, world::object::ObjId id) {
  auto target = shot_target(w, id);
  // The leader's own target wins; otherwise the first hood in list order who has one decides.
  if (!target && id < w.objects.size() && (w.obj(id).cls == Class::Gangster || w.obj(id).cls == Class::Lieutenant)) {
    for (const auto m : w.obj(id).child_list(world::link_names::HOODS))
      if ((target = shot_target(w, m))) break;
  }
  if (!target) return std::nullopt;
  if (!live_person(w, *target)) return static_cast<std::uint8_t>(NO_GANG);
  const std::uint8_t type = w.obj(*target).data.entity()->kind;
  if (type < 0x1A || type > 0x1F) return static_cast<std::uint8_t>(NO_GANG);
  // Only the low five bits count: a word of 0x45 gives 5.
  return static_cast<std::uint8_t>(status_word(w.obj(*target).data) & 0x1F);
}

}  // namespace sim::law::patrol::officer
