#include "sim/combat/crime_commit.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/combat/crime_commit/announce.hpp"
#include "sim/combat/crime_commit/events.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::crime_commit {

namespace {

using world::object::Class;
using world::object::Link;
using world::object::ObjId;
namespace rec = formats::save::objects::person;

constexpr std::uint8_t NO_GANG = 15;
constexpr std::uint8_t SUSPICIOUS = 60;
constexpr std::int32_t SIMPLE_RADIUS = 5;
constexpr std::uint8_t GROUPS = 3;
constexpr std::string_view VICTIM = "+0x44";

bool gang_class(const world::World& w, ObjId id) {
  const auto c = w.obj(id).cls;
  return c >= Class::T1A && c <= Class::T1F;
}

const rec::HoodBase* hood_base(const world::World& w, ObjId id) {
  return gang_class(w, id) ? w.obj(id).data.part<rec::HoodBase>() : nullptr;
}

rec::HoodBase* hood_base_mut(world::World& w, ObjId id) {
  return gang_class(w, id) ? w.obj_mut(id).data.part<rec::HoodBase>() : nullptr;
}

std::uint8_t gang_of(const world::World& w, const world::Person* person, ObjId id) {
  if (person && person->id == id && gang_class(w, id)) return static_cast<std::uint8_t>(person->hood_flags & 31);
  const auto* h = hood_base(w, id);
  return h ? static_cast<std::uint8_t>(h->flags & 31) : NO_GANG;
}

formats::save::objects::Pos pos_of(const world::World& w, const world::Person* person, ObjId id) {
  if (person && person->id == id) return person->pos;
  if (const auto* e = w.obj(id).data.entity()) return e->pos;
  return {-1, -1, 48, 48};
}

void add_suspicion(world::World& w, ObjId id, std::uint32_t s) {
  if (auto* h = hood_base_mut(w, id)) h->suspicion = static_cast<std::uint16_t>(h->suspicion + s);
}

// The event's place: the anchor of the crime's tile; the victim link.
void place_event(world::World& w, people::PeopleRun& run, ObjId event, const formats::save::objects::Pos& at,
                 bool with_victim, ObjId victim) {
  const auto [ax, ay] = map::path::tile_anchor(*run.tables.map, at.x, at.y);
  auto& o = w.obj_mut(event);
  o.data.get<Class::CrimeEvent>()->pos = {static_cast<std::int16_t>(ax), static_cast<std::int16_t>(ay), 48, 48};
  std::erase_if(o.links, [](const Link& l) { return l.field == VICTIM; });
  if (with_victim) o.links.push_back(Link{VICTIM, {0, 0, 0}, world::object::To{victim}});
}

// Witnesses around the centre, thinned by the skill, then the groups told.
void witness_and_tell(world::World& w, people::PeopleRun& run, ObjId event, std::uint8_t gang,
                      const formats::save::objects::Pos& centre, std::int32_t radius, std::int32_t skill) {
  if (!find_witnesses(w, run, event, gang, centre.x, centre.y, radius)) return;
  const auto seen = static_cast<std::int32_t>(law::court_week::linked(w, event, "+0x1C").size());
  thin(w, event, (skill * seen) >> 6);
  const std::vector<ObjId> groups = w.lists.rows[GROUPS];
  for (const ObjId g : groups) announce(w, g, event);
}

}  // namespace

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
  witness_and_tell(w, run, *event, gang, centre, SIMPLE_RADIUS, h ? h->intelligence / 4 : 0);
  return event;
}

std::optional<world::object::ObjId> slot_144(world::Person&, world::World&, people::PeopleRun&, bool,
                                             world::object::ObjId) {
  base::not_built("sim::combat::crime_commit::slot_144");
}

}  // namespace sim::combat::crime_commit
