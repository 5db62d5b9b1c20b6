/*
 * Carries out what the goal code asks of other people, the map and the run's counters, for a
 * context tied to one world and one run. People are named by object id plus one, with 0 for
 * nobody, and a name that leads nowhere gives an empty answer or no change. Calls that alter
 * another person load it, change what was loaded and store it as their last step; leaving early
 * skips the store.
 */
#include "sim/people/world_ctx.hpp"

#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/network.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/combat/melee.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/civilian.hpp"
#include "sim/world/goal_steps.hpp"
#include "sim/world/world.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/sounds.hpp"

namespace sim::people {

const core::Faults& WorldCtx::faults() const { return world_.faults; }

std::uint16_t WorldCtx::anim_index(std::uint8_t look, std::uint8_t action) const {
  return people::anim_index(run_.tables.anim_index, look, action);
}

std::span<const world::TileMark> WorldCtx::tile_marks() const { return world_.vehicle_places; }

// The world operations of the context.

namespace {

using world::object::Class;

// The live object named by id + 1.
std::optional<ObjId> live(const world::World& w, std::uint32_t ref) {
  // The test for 0 must come first, since ref - 1 would wrap. Ref 5 names object 4, which needs at
  // least five objects.
  if (ref == 0 || ref - 1 >= w.objects.size() || w.is_dead(ref - 1)) return std::nullopt;
  return static_cast<ObjId>(ref - 1);
}

bool law_class(Class c) { return c == Class::Policeman || c == Class::PoliceSquad || c == Class::FbiAgent || c == Class::FbiLeader; }
bool hood_class(Class c) { return c == Class::Hood || c == Class::Gangster || c == Class::Lieutenant; }

// The weapon sits in either of two record types; a record with neither gives none.
std::optional<std::uint8_t> law_byte(const world::object::ObjData& d) {
  if (const auto* a = d.part<formats::save::objects::person::Type11>()) return a->weapon;
  if (const auto* b = d.part<formats::save::objects::person::Type13>()) return b->weapon;
  return std::nullopt;
}

}  // namespace

// A view of the other person taken at the time of the call; none for a dead object or one without
// a person part.
std::optional<goals::OtherView> WorldCtx::other(std::uint32_t ref) {
  const auto id = live(world_, ref);
  if (!id) return std::nullopt;
  const auto& d = world_.obj(*id).data;
  const auto* civ = world::person_part(d);
  const auto* e = d.entity();
  if (civ == nullptr || e == nullptr) return std::nullopt;
  goals::OtherView v;
  v.head = world::head_goal(world_, *id);
  v.pos = e->pos;
  v.has_route = civ->base.route.has_value();
  v.kind = e->kind;
  // Data without an actor part reports life state 0.
  v.life_state = d.actor() ? world::life_state(*d.actor()) : 0;
  v.heading = e->heading;
  return v;
}

std::uint32_t WorldCtx::hood_melee(std::uint32_t ref) {
  const auto id = live(world_, ref);
  if (!id || !hood_class(world_.obj(*id).cls)) return goals::NO_HOOD_MELEE;
  const auto* h = world_.obj(*id).data.part<formats::save::objects::person::Hood>();
  if (h == nullptr) return goals::NO_HOOD_MELEE;
  const std::uint32_t voice = people::sounds::gender(world_, *id) & 1;
  // Packs four values: bit 0 from b_2, the voice at bit 8, skill 1 from bit 16 and skill 8 from
  // bit 24. With both bits set and skills 20 and 30 the word is 0x1E140101.
  return (h->b_2 & 1u) | voice << 8 | std::uint32_t{h->skills[1]} << 16 | std::uint32_t{h->skills[8]} << 24;
}

std::optional<std::uint8_t> WorldCtx::law_weapon(std::uint32_t ref) {
  const auto id = live(world_, ref);
  if (!id || !law_class(world_.obj(*id).cls)) return std::nullopt;
  return law_byte(world_.obj(*id).data);
}

void WorldCtx::with_other_head(std::uint32_t ref, std::uint32_t arg, goals::HeadFn fn) {
  const auto id = live(world_, ref);
  if (!id) return;
  auto p = load(*id);
  // With no goals fn is not called and nothing is stored.
  if (!p || p->goals.empty()) return;
  fn(arg, p->goals.front());
  store(*p);
}

void WorldCtx::other_face(std::uint32_t ref, const world::goals::Pos& target) {
  const auto id = live(world_, ref);
  if (!id) return;
  auto p = load(*id);
  if (!p) return;
  // Both headings come from one call and are set together; the direction count depends on the
  // person's animation.
  const auto [face, back] = goals::face_dirs(dir_count(p->anim), p->pos, target);
  p->heading = face;
  p->back_heading = back;
  store(*p);
}

void WorldCtx::other_start_goal(std::uint32_t ref) {
  const auto id = live(world_, ref);
  if (!id) return;
  auto p = load(*id);
  if (!p) return;
  // The head order decides the has-route argument, and this same context serves the other person's
  // goal.
  goals::start_goal(*p, p->goals, p->head.has_value(), *this);
  store(*p);
}

void WorldCtx::message(std::uint32_t receiver, std::uint32_t sender, std::uint32_t code) {
  messages::ctx_message(*this, receiver, sender, code);
}

// Performs no call: it only counts the slot under a fixed note. The low 16 bits choose the note,
// so 0x10048 counts as +0x48.
void WorldCtx::call(std::uint32_t, std::uint32_t slot, std::uint32_t) {
  if (run_.stubs == nullptr) return;
  switch (slot & 0xFFFF) {
    case 0x48: run_.stubs->hit("person virtual call slot +0x48"); return;
    case 0x58: run_.stubs->hit("person virtual call slot +0x58"); return;
    case 0xA0: run_.stubs->hit("person virtual call slot +0xA0"); return;
    case 0xB8: run_.stubs->hit("person virtual call slot +0xB8"); return;
    case 0xBC: run_.stubs->hit("person virtual call slot +0xBC"); return;
    case 0xF8: run_.stubs->hit("person virtual call slot +0xF8"); return;
    case 0x138: run_.stubs->hit("person virtual call slot +0x138"); return;
    default: run_.stubs->hit("person virtual call (other slot)"); return;
  }
}

std::uint32_t WorldCtx::tile(std::int16_t x, std::int16_t y) {
  const auto* t = run_.tables.map ? run_.tables.map->tile(x, y) : nullptr;
  // Without a map, or off its edge, the packed word is 0.
  return t ? goals::tile_word::pack(t->kind, t->street_kind, t->flags28) : 0;
}

bool WorldCtx::change_tile(std::uint32_t ref, std::int16_t old_x, std::int16_t old_y, std::int16_t new_x,
                           std::int16_t new_y) {
  // The coordinates serve only for this comparison; the world's own move is given just the object
  // id. An unchanged tile answers true with nothing done, and ref 0 answers false for a changed
  // one.
  const bool same = old_x == new_x && old_y == new_y;
  if (ref == 0 || same) return same;
  // Tests the range only; unlike live, it does not turn away a dead object.
  if (ref - 1 >= world_.objects.size()) return false;
  world_.walk_onto_tile(static_cast<ObjId>(ref - 1));
  return true;
}

// This and the street and path calls below need a map in the run's tables; only tile answers
// without one.
bool WorldCtx::on_network(std::int16_t x, std::int16_t y) { return map::path::on_network(*run_.tables.map, x, y); }

void WorldCtx::spiral_to_street(world::goals::Pos& pos) {
  auto p = world::Pos::from_saved(pos);
  // The search works on a converted copy, written back afterwards, and is given the world's
  // generator.
  map::path::spiral_to_street(*run_.tables.map, world_.rng, p);
  pos = p.to_saved();
}

world::goals::Pos WorldCtx::random_street_pos() {
  return people::random_street_pos(*run_.tables.map, world_.rng, run_.stubs).to_saved();
}

bool WorldCtx::plan_path(world::goals::GoalList& goals, const world::goals::Pos& from, const world::goals::Pos& to, std::uint8_t a,
                         std::uint8_t b) {
  return people::plan_path_into(*run_.tables.map, world_.rng, goals, world::Pos::from_saved(from),
                           world::Pos::from_saved(to), a, b, world_.faults.gm2);
}

// Without a goal list no attack is made, only a count; melee_attack_list is the one that attacks.
void WorldCtx::melee_attack() {
  if (run_.stubs) run_.stubs->hit("Melee_attack 0x465330 without the goal list");
}

void WorldCtx::melee_attack_list(world::goals::GoalList& goals, world::Person& person) { combat::melee::attack(*this, goals, person); }

void WorldCtx::melee_message(std::uint32_t receiver, std::uint32_t sender, std::uint32_t code, world::goals::Goal& extra) {
  messages::ctx_message_with(*this, receiver, sender, code, &extra);
}

// Takes a person out of the body marker that holds it. The lookup goes by id alone, without asking
// whether the person is alive.
void WorldCtx::release_held(std::uint32_t ref) {
  if (ref == 0 || run_.markers == nullptr) return;
  const ObjId id = static_cast<ObjId>(ref - 1);
  auto& markers = *run_.markers;
  auto it = markers.person_marker.find(id);
  if (it == markers.person_marker.end()) return;
  const std::size_t slot = it->second;
  // A slot out of range or a marker of another kind leaves both the marker and the index as they
  // were.
  if (slot >= markers.markers.size() || markers.markers[slot].kind != combat::arrest_marker::KIND_BODY) return;
  markers.remove_from_marker(world_, slot, id);
  // Erased by key and not through the iterator, which holds even if the removal above has changed
  // the index.
  markers.person_marker.erase(id);
}

void WorldCtx::step_back(world::goals::GoalList& goals, world::Person& person) { combat::melee::step_back(*this, goals, person); }

// Does not go through live, so a dead hood still reports its weapon. The answer 0 also covers a
// bad ref and other classes.
std::uint8_t WorldCtx::weapon_of(std::uint32_t ref) {
  if (ref == 0 || ref - 1 >= world_.objects.size()) return 0;
  const auto& o = world_.obj(static_cast<ObjId>(ref - 1));
  if (!hood_class(o.cls)) return 0;
  const auto* h = o.data.part<formats::save::objects::person::Hood>();
  return h ? h->weapon : 0;
}

// Reads the same byte as law_weapon, but answers for dead objects too and gives 0 where that one
// gives none.
std::uint8_t WorldCtx::shoot_body_of(std::uint32_t ref) {
  if (ref == 0 || ref - 1 >= world_.objects.size()) return 0;
  const auto& o = world_.obj(static_cast<ObjId>(ref - 1));
  return law_class(o.cls) ? law_byte(o.data).value_or(0) : 0;
}

// Ignores its arguments and finds nothing, so callers always take their path for no result.
std::optional<std::uint32_t> scan_search(goals::GoalCtx&, std::uint8_t, std::uint8_t) { return std::nullopt; }

}  // namespace sim::people
