/*
 * Ends an officer's life: works out from his front goal whether his leader hears of it, sends the
 * message, then lets him die as a person. boss_notice makes that choice from plain values, and
 * base_die gathers them from the world and acts on the result. Only life states 0 and 4 go
 * through.
 */
#include "sim/combat/officer_die/base_die.hpp"

#include "sim/law/force_links.hpp"
#include "sim/people/hood_goals/dying.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person_links.hpp"

namespace sim::combat::officer_die {

namespace {

using world::object::ObjId;

constexpr std::uint8_t COMPOUND = 6;
constexpr std::uint8_t FOLLOW = 3;
constexpr std::size_t FLAG_BYTE = 0x18;
constexpr std::uint8_t TOLD = 0x40;
constexpr std::uint8_t NOTICE_MESSAGE = 5;

// The target of the first link of that name, when it is not a dead slot.
std::optional<ObjId> alive_link(const world::World& w, const std::optional<world::object::Ref>& l) {
  const auto to = l ? l->to() : std::nullopt;
  if (!to || w.is_dead(*to)) return std::nullopt;
  return to;
}

}  // namespace

// Goal references are slot + 1, so ref 8 gives subject 7. A compound head with bit 0x40 set
// returns the caller's code, without it 2; a follow head returns 0 only while the live route
// target is that same subject.
Notice boss_notice(bool has_order, const world::goals::Goal* head, bool route_target_alive, std::uint32_t route_target,
                   std::uint8_t kind6_code) {
  if (!has_order || !head || head->ref() == 0) return {};
  const std::uint32_t subject = head->ref() - 1;
  if (head->kind() == COMPOUND) return {subject, (head->u8(FLAG_BYTE) & TOLD) ? kind6_code : std::uint8_t{2}};
  if (head->kind() == FOLLOW)
    return {subject, route_target_alive && route_target == subject ? std::uint8_t{0} : std::uint8_t{2}};
  return {};
}

Notice base_die_plan(std::uint8_t life, std::uint8_t kind6_code, bool has_order, const world::goals::Goal* head,
                     bool route_target_alive, std::uint32_t route_target, bool boss_alive) {
  // Code 255 marks a life state that is left alone. A missing boss forces code 2 but keeps the
  // subject.
  if (life != 0 && life != 4) return {0, 255};
  const Notice n = boss_notice(has_order, head, route_target_alive, route_target, kind6_code);
  return boss_alive ? n : Notice{n.subject, 2};
}

void base_die(world::World& w, people::PeopleRun& run, ObjId officer) {
  auto p = run.load(w, officer);
  if (!p) return;
  const auto boss = alive_link(w, law::force_links::squad_link(w.obj(officer)));
  const auto target = alive_link(w, world::person_links::route_target_link(w.obj(officer)));
  if (world::life_state(*p) != 0 && world::life_state(*p) != 4) return;
  const std::uint8_t kind6_code = p->kind == 0x11 || p->kind == 0x12 ? 1 : 0;
  auto* head = p->goals.empty() ? nullptr : &p->goals.front();
  // A missing target is passed as 0, which could also be a slot number, so the separate flag
  // decides whether it counts.
  const Notice n = boss_notice(p->head.has_value(), head, target.has_value(), target.value_or(0), kind6_code);
  if (boss && n.code != 2) {
    people::messages::send_holding(*p, w, run, *boss, n.subject, NOTICE_MESSAGE);
    // Only code 1 clears the bit. The front goal is fetched again here because send_holding was
    // given the person.
    if (n.code == 1 && !p->goals.empty())
      p->goals.front().set_u8(FLAG_BYTE, static_cast<std::uint8_t>(p->goals.front().u8(FLAG_BYTE) & ~TOLD));
  }
  // Comes after the notice, which is read from the goals he held while alive. `p` is a loaded
  // copy, so the store is what puts the result into the world.
  people::hood_goals::person_die(*p, w, run);
  run.store(w, *p);
}

}  // namespace sim::combat::officer_die
