/*
 * Starts gang people's goals, keeps their lists of seen people, picks an enemy from such a list
 * and reports sightings. A seen list is handled as a local copy: it is read, pruned, extended by
 * looking around and written back with set_seen. find_enemy goes through these steps itself before
 * choosing, so its choice rests on a fresh list. report_spotted is separate and adds to the game's
 * report, in more detail for the player's gang than for others.
 */
#include "sim/people/hood_goals/hood_goals.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "sim/combat/attack/targets.hpp"
#include "sim/combat/death_report.hpp"
#include "sim/combat/gangster_die.hpp"
#include "sim/law/patrol/officer/view.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/seen_marks.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people::hood_goals {

// Without a route head or a goal this does nothing and gives no sign of it, so both must be set
// beforehand.
void start_goal(world::Person& person, world::World& world, people::PeopleRun& run) {
  if (!person.head || person.goals.empty()) return;
  auto ctx = run.ctx(world);
  goals::start_hood_goal(person, person.goals, ctx);
}
// Pruning comes first, so that looking adds to a list already rid of old entries. Without the
// final set_seen, the changes would be lost with the local copy.
void prune_and_look(world::Person& person, world::World& world, people::PeopleRun& run) {
  Seen list = law::patrol::officer::seen(world, person.id);
  prune(person, world, run, list);
  look_for_head(person, world, run, list);
  law::patrol::officer::set_seen(world, person.id, list.list());
}

namespace {

using world::object::ObjId;
namespace rec = formats::save::objects::person;

constexpr std::uint32_t SPOTTED = 2, SPOTTED_ELSEWHERE = 21;
constexpr std::size_t GROUP_MAX = combat::attack::MAX_TARGETS;

// Gives nothing for a missing link, a target beyond the object table or a dead target, so callers
// can use the id directly.
std::optional<ObjId> linked(const world::World& w, ObjId id, std::string_view field) {
  auto r = w.obj(id).link(field);
  auto t = r ? r->to() : std::nullopt;
  if (!t || *t >= w.objects.size() || w.is_dead(*t)) return std::nullopt;
  return t;
}

// Shooting at the looker's gang is enough by itself. Otherwise only kinds 0x1A to 0x1F of gangs 0
// to 3 count, judged by the gang's stance and a score. With fear 40, hostility 0 and loyalty 80
// the score is 216 / 2 - 10 = 98: hostile at stance 3, and at stance 2 only inside a block set in
// grid_b, where the limit is 34 and not 184.
bool hostile(const world::Person& looker, const world::World& w, ObjId id, std::uint8_t gang) {
  const auto rc = law::patrol::officer::shooting_at(w, id);
  if (rc == gang) return true;
  const auto* e = w.obj(id).data.entity();
  if (!e || e->kind < 0x1A || e->kind > 0x1F) return false;
  const std::uint8_t g = gang_of(w, id);
  if (g == 15 || g > 3) return false;
  const auto gobj = world::person_links::live_gang_of(w, looker.id);
  const auto* gang_rec = gobj ? w.obj(*gobj).data.get<world::object::Class::Gang>() : nullptr;
  if (!gang_rec) return false;
  const std::uint8_t b = gang_rec->stance[g];
  const bool inside = world::gbit(gang_rec->grid_b, world::block_of(e->pos.x), world::block_of(e->pos.y));
  const auto* a = w.obj(looker.id).data.actor();
  const auto* lh = w.obj(looker.id).data.part<rec::HoodBase>();
  const std::int32_t fear = a ? a->fear[g] : 0, hostility = a ? a->hostility[g] : 0;
  const std::int32_t score = ((256 - fear) + hostility) / 2 - (lh ? lh->loyalty : 0) / 8;
  return b == 4 || (b == 3 && score > 34) || (b == 2 && score > (inside ? 34 : 184));
}

}  // namespace

std::optional<world::object::ObjId> find_enemy(world::Person& person, world::World& world, people::PeopleRun& run,
                                               std::uint32_t extra) {
  const std::uint8_t gang = gang_of(world, person.id);
  Seen list = law::patrol::officer::seen(world, person.id);
  // The old list is dropped here, so its gang marks are taken back first and set again for the
  // people put in. Of the visible group members, just the first four enter the list.
  if (extra != 0) {
    for (ObjId id : list.list()) people::hood_goals::unseen_by_gang(world, id, gang);
    list = Seen{};
    std::vector<ObjId> visible;
    for (ObjId id : combat::attack::group(world, extra - 1).people) {
      if (visible.size() >= GROUP_MAX) break;
      if (can_see(person, world, run, id)) visible.push_back(id);
    }
    for (std::size_t i = 0; i < visible.size() && i < 4; ++i) {
      seen_add(list, visible[i], run.opt(Opt::GB2) != 0);
      people::hood_goals::seen_by_gang(world, visible[i], gang);
    }
  }
  prune(person, world, run, list);
  look_for_head(person, world, run, list);
  law::patrol::officer::set_seen(world, person.id, list.list());

  std::optional<ObjId> best;
  // The strict comparison makes 10 itself too far and lets the earlier entry win a tie. An enemy 3
  // tiles across and 4 down is at 7.
  std::int32_t best_d = 10;
  for (ObjId id : list.list()) {
    const auto* e = world.obj(id).data.entity();
    if (!e || !alive(world, id) || !hostile(person, world, id, gang)) continue;
    const std::int32_t d = std::abs(e->pos.x - person.pos.x) + std::abs(e->pos.y - person.pos.y);
    if (d < best_d) {
      best_d = d;
      best = id;
    }
  }
  return best;
}

void report_spotted(world::World& w, people::PeopleRun& run, ObjId spotter, ObjId spotted,
                    const std::optional<rec::RouteHead>& head) {
  namespace report = formats::save::report;
  if (!world::person_links::live_gang_of(w, spotter)) return;
  // The counter moves even when no entry follows, and wraps from 65535 to 0.
  if (run.route_counter) *run.route_counter = static_cast<std::uint16_t>(*run.route_counter + 1);
  auto& entries = w.game.report.entries;
  if (gang_of(w, spotter) != w.player_gang) {
    if (head) entries.push_back(report::Entry{SPOTTED_ELSEWHERE, 0, report::Plain{}});
    return;
  }
  // A route already reported is not reported again. Without a route head there is nothing to
  // compare, so each such call adds an entry.
  if (head && std::any_of(entries.begin(), entries.end(), [&](const report::Entry& e) {
        const auto* m = std::get_if<report::MaybeObject>(&e.data);
        return e.kind == SPOTTED && m && m->object && m->object->order_id == static_cast<std::uint16_t>(head->order_id);
      }))
    return;
  const auto* spotter_actor = w.obj(spotter).data.actor();
  const auto* seen_actor = w.obj(spotted).data.actor();
  report::MaybeObject r;
  if (head) r.object = combat::gangster_die::report_object(*head);
  r.value = seen_actor ? seen_actor->game_id : 0;
  if (const auto* e = w.obj(spotted).data.entity()) {
    r.pos_a = combat::death_report::low_byte_if_negative(e->pos.x);
    r.pos_b = combat::death_report::low_byte_if_negative(e->pos.y);
  }
  // The link names the new entry by its index, which equals the size only before the push: with 5
  // entries it is 5. The link must therefore be made first.
  if (const auto target = linked(w, spotted, world::person_links::ROUTE_TARGET))
    w.game_links.push(world::object::Link{
        world::link_names::REPORT_OBJECT, {static_cast<std::uint32_t>(entries.size()), 0, 0}, world::object::To{*target}});
  entries.push_back(report::Entry{SPOTTED, spotter_actor ? spotter_actor->game_id : 0, std::move(r)});
}

}  // namespace sim::people::hood_goals
