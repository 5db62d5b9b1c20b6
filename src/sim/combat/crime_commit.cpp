/*
 * Turns a deed by a gangster, a squad or a lone actor into a crime event of the police. Both
 * commit paths make the event first, then link perpetrators, raise suspicion, set the event's
 * place, collect and thin witnesses, and last offer the event to the groups. The place must be set
 * before the groups are told, because they match the event's block against their area. The tip
 * functions check the tipper's liking first, then run a commit path and mark the event as tipped.
 * A `person` passed along is a working copy that stands in for the stored object with the same id.
 */
#include "sim/combat/crime_commit.hpp"

#include <algorithm>

#include "sim/combat/crime_commit/announce.hpp"
#include "sim/combat/crime_commit/events.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/law/election_shares.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/tile_virtuals.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/route_fields.hpp"

namespace sim::combat::crime_commit {

namespace {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;
namespace rec = formats::save::objects::person;

// Stands for no gang. It lies above the eight gang numbers, so the witness search links nobody for
// such an actor.
constexpr std::uint8_t NO_GANG = 15;
constexpr std::uint8_t SUSPICIOUS = 60;
constexpr std::int32_t SIMPLE_RADIUS = 5;
constexpr std::uint8_t GROUPS = 3;
constexpr std::int32_t SQUAD_RADIUS = 3;
using world::link_names::VICTIM;
constexpr std::string_view SERVES = world::link_names::AT_BC;
using world::link_names::GANG;
constexpr std::size_t STEALTH = 4;
constexpr std::uint8_t LIKES_ABOVE = 200;
// Highest gang number that may index a person's attitudes. The flags hold five bits, up to 31, so
// the tip functions test this before they call `likes`.
constexpr std::uint8_t MAX_GANG = 7;

// Crime types the checks name.
namespace crime {
constexpr std::uint8_t EXTORT = 18, INTIMIDATE = 19, RAID = 21, AMBUSH = 23, ASSAULT = 24, BOMB = 25, KILL = 26,
                       SMASH = 27, TORCH = 28;
}

Class class_of(const world::World& w, ObjId id) { return id < w.objects.size() ? w.obj(id).cls : Class::Plain; }

bool in(Class c, Class lo, Class hi) { return c >= lo && c <= hi; }

bool gang_class(const world::World& w, ObjId id) { return in(class_of(w, id), Class::Accountant, Class::Lieutenant); }

const rec::HoodBase* hood_base(const world::World& w, ObjId id) {
  return gang_class(w, id) ? w.obj(id).data.part<rec::HoodBase>() : nullptr;
}

rec::HoodBase* hood_base_mut(world::World& w, ObjId id) {
  return gang_class(w, id) ? w.obj_mut(id).data.part<rec::HoodBase>() : nullptr;
}

// The working copy wins over the stored record, since its flags may be newer; every other id is
// read from the world.
std::uint8_t gang_of(const world::World& w, const world::Person* person, ObjId id) {
  if (person && person->id == id && gang_class(w, id)) return static_cast<std::uint8_t>(person->hood_flags & 31);
  const auto* h = hood_base(w, id);
  return h ? static_cast<std::uint8_t>(h->flags & 31) : NO_GANG;
}

// An object without a position gets tile (-1, -1), which lies off the map.
formats::save::objects::Pos pos_of(const world::World& w, const world::Person* person, ObjId id) {
  if (person && person->id == id) return person->pos;
  if (id >= w.objects.size()) return {-1, -1, 48, 48};
  if (const auto* e = w.obj(id).data.entity()) return e->pos;
  return {-1, -1, 48, 48};
}

void add_suspicion(world::World& w, ObjId id, std::uint32_t s) {
  if (auto* h = hood_base_mut(w, id)) h->suspicion = static_cast<std::uint16_t>(h->suspicion + s);
}

// Two more police killed in the low five bits, the top three kept.
void add_police_kill(world::World& w, ObjId id) {
  // The mask is applied after the addition, so a carry can't reach the top three bits: 0x43
  // becomes 0x45.
  if (auto* h = hood_base_mut(w, id)) h->bits_a0 = static_cast<std::uint8_t>((h->bits_a0 & 0xE0) | ((h->bits_a0 + 2) & 31));
}

// The stealth skill of squads, hoods and lieutenants; 0 for others.
std::int32_t stealth(const world::World& w, ObjId id) {
  const auto c = class_of(w, id);
  if (c != Class::Gangster && c != Class::Hood && c != Class::Lieutenant) return 0;
  const auto* h = w.obj(id).data.part<rec::Hood>();
  return h ? h->skills[STEALTH] : 0;
}

// Suspicion of a crime against a squad, hood or lieutenant, or the police.
std::uint32_t victim_suspicion(std::uint32_t s, std::uint8_t code) {
  // Integer division drops the rest: 75 gives 7 in the first case and 37 in the second.
  if (code == 0x1C || code == 0x1D || code == 0x1F) return s / 10;
  if (code == 0x11 || code == 0x12) return s / 2;
  return s;
}

// One more street crime of the week for the gang slot of the actor's gang.
void count_crime(world::World& w, ObjId actor) {
  const auto l = w.obj(actor).link(GANG);
  const auto gang = l ? l->to() : std::nullopt;
  if (!gang) return;
  // Slot i and crime counter i belong to the same gang, so the loop stops at the shorter of the
  // two lists.
  for (std::size_t i = 0; i < w.gang_slots.size() && i < w.week_state.crimes.size(); ++i)
    if (w.gang_slots[i].gang == *gang) {
      ++w.week_state.crimes[i];
      return;
    }
}

// The squad or lieutenant the person serves, at most two hood steps up.
std::optional<ObjId> serving(const world::World& w, ObjId id) {
  // The counter bounds the climb and also ends it if links form a loop. A hood under a hood under
  // a squad resolves to the squad; a third hood in a row gives none.
  for (int hoods = 0;; ++hoods) {
    const auto c = class_of(w, id);
    if (c == Class::Gangster || c == Class::Lieutenant) return id;
    if (c != Class::Hood || hoods == 2) return std::nullopt;
    const auto l = w.obj(id).link(SERVES);
    const auto up = l ? l->to() : std::nullopt;
    if (!up || *up >= w.objects.size()) return std::nullopt;
    id = *up;
  }
}

// A person (classes 10 to 30, with a record) who likes the gang above 200.
bool likes(const world::World& w, ObjId tipper, std::uint8_t g) {
  // The caller must have bounded `g`, which indexes the attitudes unchecked here.
  if (!world::object::is_actor(class_of(w, tipper))) return false;
  const auto* a = w.obj(tipper).data.actor();
  return a && a->attitude[g] > LIKES_ABOVE;
}

// The event's place: the anchor of the crime's tile; the victim link.
void place_event(world::World& w, people::PeopleRun& run, ObjId event, const formats::save::objects::Pos& at,
                 bool with_victim, ObjId victim) {
  const auto [ax, ay] = map::path::tile_anchor(*run.tables.map, at.x, at.y);
  auto& o = w.obj_mut(event);
  o.data.get<Class::CrimeEvent>()->pos = {static_cast<std::int16_t>(ax), static_cast<std::int16_t>(ay), 48, 48};
  // An old victim link is removed before the new one goes in, so the event never holds two.
  std::erase_if(o.links, [](const Link& l) { return l.field == VICTIM; });
  if (with_victim) o.links.push_back(Link{VICTIM, {0, 0, 0}, world::object::To{victim}});
}

// Witnesses around the centre, thinned by the skill, then the groups told.
void witness_and_tell(world::World& w, people::PeopleRun& run, ObjId event, std::uint8_t gang,
                      const formats::save::objects::Pos& centre, std::int32_t radius, std::int32_t skill) {
  // The search fails only when the centre is off the map; then no group hears of the event.
  // Finding no witness still lets the groups be told.
  if (!find_witnesses(w, run, event, gang, centre.x, centre.y, radius)) return;
  const auto seen = static_cast<std::int32_t>(law::court_week::linked(w, event, world::link_names::WITNESSES).size());
  // Skill works in 64ths of the witnesses, rounded down: skill 32 with 5 witnesses removes 160 >>
  // 6 = 2, and skill 64 removes them all.
  thin(w, event, (skill * seen) >> 6);
  const std::vector<ObjId> groups = w.lists.rows[GROUPS];
  for (const ObjId g : groups) announce(w, g, event);
}

}  // namespace

// Without a police object nothing changes. Unlike `commit`, the actor's full suspicion is added
// whoever the victim is, and neither the weekly crime count nor the police kills are touched.
std::optional<ObjId> commit_simple(world::World& w, people::PeopleRun& run, const world::Person* person, ObjId actor,
                                   std::uint8_t crime_type, bool with_victim, ObjId victim) {
  const auto event = new_police_event(w, crime_type);
  if (!event) return std::nullopt;
  const std::uint8_t gang = gang_of(w, person, actor);
  add_perp(w, *event, actor, gang);
  if (const std::uint8_t s = crime_evidence(w, crime_type); s >= SUSPICIOUS) add_suspicion(w, actor, s);
  const auto centre = pos_of(w, person, actor);
  place_event(w, run, *event, with_victim ? pos_of(w, person, victim) : centre, with_victim, victim);
  const auto* h = hood_base(w, actor);
  // A quarter of intelligence serves as the thinning skill: 200 gives 50, which removes 3 of 5
  // witnesses. An actor without a hood record removes none by skill.
  witness_and_tell(w, run, *event, gang, centre, SIMPLE_RADIUS, h ? h->intelligence / 4 : 0);
  return event;
}

// The refusals come before any change to the world, so a rejected victim leaves no trace. The
// police kill count comes next and stands even if no event can be made; everything after it needs
// the event.
std::optional<ObjId> commit(world::World& w, people::PeopleRun& run, const world::Person* person, ObjId actor,
                            CrimePlace place, bool with_victim, ObjId victim) {
  if (actor >= w.objects.size() || (with_victim && victim == actor)) return std::nullopt;
  const auto hoods = w.obj(actor).child_list(world::link_names::HOODS);
  // One copy of the hoods, taken up front, serves kills, suspicion and perpetrators alike,
  // whatever changes in the world in between.
  const std::vector<ObjId> mates(hoods.begin(), hoods.end());
  if (with_victim && std::find(mates.begin(), mates.end(), victim) != mates.end()) return std::nullopt;
  const Class vc = with_victim ? class_of(w, victim) : Class::Plain;
  const std::uint8_t code = with_victim ? law::election_shares::record_type(vc) : 0;
  const bool police = with_victim && in(vc, Class::Policeman, Class::FbiLeader);
  const bool squad = with_victim && vc == Class::Gangster;
  const std::uint8_t type = place.crime_type;
  // These four types are not committed against a whole squad; other types, such as ambush or kill,
  // go on.
  if (squad && (type == crime::EXTORT || type == crime::INTIMIDATE || type == crime::ASSAULT || type == crime::SMASH))
    return std::nullopt;
  if (police && type == crime::KILL) {
    people::squad_cursor_set(run, actor, std::nullopt);
    add_police_kill(w, actor);
    for (const ObjId m : mates) add_police_kill(w, m);
  }
  const auto event = new_police_event(w, type);
  if (!event) return std::nullopt;
  people::squad_cursor_set(run, actor, std::nullopt);
  // The range covers 23 to 28, ambush to torch; extortion and intimidation are not counted.
  if (type == crime::RAID || (type >= crime::AMBUSH && type <= crime::TORCH)) count_crime(w, actor);
  // The threshold is tested on the full evidence, before the victim lowers it. A crime worth 60
  // therefore still adds 30 or 6 for the reduced victim codes, while one worth 59 adds nothing.
  if (std::uint32_t s = crime_evidence(w, type); s >= SUSPICIOUS) {
    if (with_victim) s = victim_suspicion(s, code);
    add_suspicion(w, actor, s);
    for (const ObjId m : mates) add_suspicion(w, m, s);
  }
  const std::uint8_t gang = gang_of(w, person, actor);
  // The actor is linked first, so the limit of ten can only leave out hoods. Each link made also
  // overwrites the event's room, so the last one linked decides it.
  add_perp(w, *event, actor, gang);
  for (const ObjId m : mates) add_perp(w, *event, m, gang_of(w, person, m));
  const auto centre = pos_of(w, person, actor);
  auto at = centre;
  if (with_victim) {
    // Only the event moves to the victim or the target; witnesses are still sought around the
    // actor.
    at = pos_of(w, person, victim);
  } else if (type == crime::BOMB || type == crime::SMASH || type == crime::TORCH) {
    at.x = place.x;
    at.y = place.y;
  }
  place_event(w, run, *event, at, with_victim, victim);
  witness_and_tell(w, run, *event, gang, centre, SQUAD_RADIUS, stealth(w, actor));
  return event;
}

// Without a current order the crime has type 0 and the person's own tile. The actor may be his
// squad rather than himself; the working copy then no longer matches the actor's id and the stored
// position and gang are used.
std::optional<ObjId> commit_crime(world::Person& person, world::World& w, people::PeopleRun& run, bool with_victim,
                              ObjId victim) {
  CrimePlace place{person.pos.x, person.pos.y, 0};
  if (person.head) place = {world::destination(*person.head).x, world::destination(*person.head).y, person.head->order_type};
  const auto actor = serving(w, person.id);
  if (!actor) return std::nullopt;
  return commit(w, run, &person, *actor, place, with_victim, victim);
}

// Liking is tested before the crime is committed, so a tipper who would not talk causes no event
// at all.
bool tip(world::Person& person, world::World& w, people::PeopleRun& run, ObjId tipper) {
  const auto g = static_cast<std::uint8_t>(person.hood_flags & 31);
  if (g > MAX_GANG || !likes(w, tipper, g)) return false;
  const auto event = commit_crime(person, w, run, true, tipper);
  if (!event) return false;
  tip_event(w, *event, tipper, g);
  return true;
}

bool tip_on_tile(world::Person& person, world::World& w, people::PeopleRun& run, std::int16_t x, std::int16_t y) {
  const auto kind = map::tile_virtuals::kind_20(w, x, y);
  // Kinds 1 to 10 are buildings; on other tiles there is no controller to ask.
  if (!kind || *kind < 1 || *kind > 10) return false;
  const auto controller = map::tile_virtuals::controller_depth(w, *run.tables.map, x, y, 8);
  return controller && tip(person, w, run, *controller);
}

// The person acts in his own name here, without looking for the squad he serves, and his hoods are
// not linked.
std::optional<ObjId> tip_simple(world::Person& person, world::World& w, people::PeopleRun& run, ObjId tipper) {
  const auto g = static_cast<std::uint8_t>(person.hood_flags & 31);
  if (g > MAX_GANG || !likes(w, tipper, g)) return std::nullopt;
  const std::uint8_t type = person.head ? person.head->order_type : 0;
  const auto event = commit_simple(w, run, &person, person.id, type, true, tipper);
  if (event) tip_event(w, *event, tipper, g);
  return event;
}

}  // namespace sim::combat::crime_commit
