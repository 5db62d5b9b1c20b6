/*
 * Sets people on fire and lets a burning squad leader's home pass to his gang. set_on_fire puts a
 * burning goal in front of the person's other goals, with a heading drawn in the open or pointing
 * to a building's street door. Where no heading can be found it hands him to die. The home is
 * dealt with last, from the world's record.
 */
#include "sim/people/hood_goals/member_steps.hpp"

#include "sim/map/path/doors.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/hood_goals/dying.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people::hood_goals {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

constexpr std::uint8_t BURNING_GOAL = 9, BURNING = 4, GANG_BOSS = 0x1E;

bool building_kind(std::optional<std::uint8_t> k) { return k && *k >= 1 && *k <= 11; }
std::int8_t sign(std::int32_t v) { return static_cast<std::int8_t>((v > 0) - (v < 0)); }

// The burning person's heading: at random in the open, out of the door of
// a building; none when the building has no door to the street.
std::optional<std::pair<std::int8_t, std::int8_t>> heading(world::Person& p, world::World& w, PeopleRun& run) {
  if (!building_kind(map_kind(w, p.pos.x, p.pos.y))) {
    // Two separate draws fix their order; remainders 0..2 become -1..1, and both may be 0.
    const std::uint32_t a = w.rng.next(), b = w.rng.next();
    return std::pair{static_cast<std::int8_t>(a % 3 - 1), static_cast<std::int8_t>(b % 3 - 1)};
  }
  world::Pos at = world::Pos::from_saved(p.pos);
  // With no map or no street door nothing is returned, and set_on_fire then kills the person.
  if (!run.tables.map || !map::path::street_door(*run.tables.map, w.rng, at)) return std::nullopt;
  const std::uint32_t c = w.rng.next(), d = w.rng.next();
  const auto step = at.to_saved();
  const std::pair h{sign(step.x - p.pos.x), sign(step.y - p.pos.y)};
  // The place within the tile is redrawn to 0..95 both ways; the tile itself stays.
  p.pos.sx = static_cast<std::uint8_t>(c % 96);
  p.pos.sy = static_cast<std::uint8_t>(d % 96);
  return h;
}

// A squad leader who holds his home building keeps it for his gang.
void keep_home(world::World& w, ObjId id) {
  // Applies only while the tile at his home spot is a building and its controller is still this
  // very person, so another holder is not displaced.
  const auto& o = w.obj(id);
  const rec::Type1C* lead = o.data.part<rec::Type1C>();
  if (!lead || (lead->squad_flags & 1) == 0 || (o.cls != Class::Gangster && o.cls != Class::Lieutenant)) return;
  const auto* a = o.data.actor();
  if (!a) return;
  const auto x = static_cast<std::int16_t>(a->spot_x.v), y = static_cast<std::int16_t>(a->spot_y.v);
  if (!building_kind(map_kind(w, x, y))) return;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
  const auto tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  const auto* link = w.tile_links.find(block, tile);
  if (!link || link->controller.to() != id) return;
  const auto gang = world::person_links::gang_link(o);
  const auto to = gang ? gang->to() : std::nullopt;
  // The flag tells a missing gang from object 0, as the id passed is 0 in both cases.
  map::tile_controller::set_controller_on(w, nullptr, block, tile, to.has_value(), to.value_or(0));
}

}  // namespace

// Only someone ALIVE catches fire, so a second call does not restart the burning. A boss has no
// burning phase and dies at once.
void set_on_fire(world::World& w, PeopleRun& run, std::uint32_t person) {
  const auto* e = w.obj(person).data.entity();
  const std::uint8_t kind = e ? e->kind : 0;
  if (kind == GANG_BOSS) return boss_die(w, person);
  if (auto p = run.load(w, person); p && world::life_state(*p) == world::life::ALIVE) {
    world::set_life_state(*p, BURNING);
    if (!p->head) p->head = dying_route(people::new_order(run), {p->pos.x, p->pos.y, 48, 48});
    if (!p->goals.empty() && p->goals.front().kind() == BURNING_GOAL) {
      run.store(w, *p);
    } else if (const auto h = heading(*p, w, run)) {
      const std::uint32_t t = w.rng.next();
      auto g = world::goals::Goal::make(BURNING_GOAL);
      // A heading of (0, 0) would leave him standing, so it becomes (1, 0).
      g.set_u8(0x0C, static_cast<std::uint8_t>(h->first == 0 && h->second == 0 ? 1 : h->first));
      g.set_u8(0x0D, static_cast<std::uint8_t>(h->second));
      g.set_u8(0x0E, static_cast<std::uint8_t>(t % 100));
      p->goals.push_front(std::move(g));
      start_dying_goal(*p, w, run);
      run.store(w, *p);
    } else {
      // die loads the person again by id, so the burning state has to be stored first; die accepts
      // that state as well as ALIVE.
      run.store(w, *p);
      people::hood_goals::die(w, run, person);
    }
  }
  // Runs for these kinds even if the person was not ALIVE and nothing was set burning.
  if (kind == 0x1C || kind == 0x1F) keep_home(w, person);
}

}  // namespace sim::people::hood_goals
